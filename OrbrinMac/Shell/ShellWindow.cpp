/*
 * Makes the top-level window, whose content is chosen once, at construction. With a session it
 * holds a root view and the menu commands; without one it shows the configuration problem and
 * creates neither. The commands reach the main window through hooks that look it up on each call,
 * because the root view replaces its screens as the session moves on. The geometry is restored
 * last, over the default size, and stored on closing.
 */
#include "OrbrinMac/Shell/ShellWindow.h"

#include "OrbrinMac/Shell/ConfigurationWindow.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Shell/OrbrinCommands.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSettings>

ShellWindow::ShellWindow(const ShellContext& context, QSettings* defaults,
                         const OrbrinConfig::LoadResult& configuration, RootScreens screens,
                         std::function<void()> quit, QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("ORBRIN"));
    setMinimumSize(720, 480);
    resize(1280, 820);
    if (context.session) {
        m_root = new RootView(context, defaults, std::move(screens), this);
        setCentralWidget(m_root);
        OrbrinCommands::Hooks hooks;
        hooks.sidebarShown = [this]() -> std::optional<bool> {
            if (MainWindow* main = mainWindow())
                return main->sidebarShown();
            // No value means there is no sidebar to report on, as on the sign-in screen.
            return std::nullopt;
        };
        hooks.setSidebarShown = [this](bool shown) {
            if (MainWindow* main = mainWindow())
                main->setSidebarShown(shown);
        };
        hooks.closeWindow = [this] { close(); };
        hooks.quit = std::move(quit);
        m_commands = new OrbrinCommands(context, menuBar(), std::move(hooks), this);
    } else {
        setCentralWidget(new ConfigurationWindow(configuration, this));
    }
    if (m_defaults)
        restoreGeometry(m_defaults->value(QLatin1String(geometryKey)).toByteArray());
}

// Null while the root view shows another screen. Fetch the pointer anew for each use and don't
// store it, since the screen may be replaced.
MainWindow* ShellWindow::mainWindow() const
{
    return m_root ? qobject_cast<MainWindow*>(m_root->screen()) : nullptr;
}

void ShellWindow::bringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    if (m_defaults)
        m_defaults->setValue(QLatin1String(geometryKey), saveGeometry());
    QMainWindow::closeEvent(event);
}
