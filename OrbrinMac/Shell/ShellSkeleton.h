#pragma once

#include <QWidget>

class QSettings;

// A still placeholder of the main window for a returning user whose session
// is still starting: sidebar column, tab row and an empty stage.
class ShellSkeleton final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* lastOrgNameKey = "orbrin.mac.lastOrgName";

    ShellSkeleton(bool sidebarHidden, QSettings* defaults, QWidget* parent = nullptr);
};
