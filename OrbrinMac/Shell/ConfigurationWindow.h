#pragma once

// The application's window until the main window exists: it shows what the
// build configuration holds (host names and the URL scheme, never the key) or
// which key keeps it from loading.

#include "OrbrinCore/Config/OrbrinConfig.h"

#include <QString>
#include <QWidget>

class QLabel;

// The window's text for a load result.
QString configurationSummary(const OrbrinConfig::LoadResult& result);

class ConfigurationWindow : public QWidget {
    Q_OBJECT

public:
    explicit ConfigurationWindow(const OrbrinConfig::LoadResult& result, QWidget* parent = nullptr);

private:
    QLabel* m_text;
};
