#pragma once

#include "OrbrinCore/Navigation/Destination.h"

#include <QWidget>

// The page of a place whose area is not available yet: its title, its icon
// and one plain line.
class PlaceholderPage final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const Destination& destination, QWidget* parent = nullptr);

    // The line under the title.
    static QString notAvailableText();
};
