#pragma once

#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinMac/Shell/RootView.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QMainWindow>

class OrbrinCommands;
class QSettings;

// The window "main": the root view per session phase (or the configuration
// problem) under the menu bar. Its size and position survive restarts.
class ShellWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* geometryKey = "OrbrinMainWindow/geometry";

    // Without a session the window shows the configuration problem.
    ShellWindow(const ShellContext& context, QSettings* defaults, const OrbrinConfig::LoadResult& configuration,
                RootScreens screens, std::function<void()> quit, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    OrbrinCommands* commands() const { return m_commands; }
    // Shows, raises and activates the window.
    void bringForward();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class MainWindow* mainWindow() const;

    QSettings* m_defaults;
    RootView* m_root = nullptr;
    OrbrinCommands* m_commands = nullptr;
};
