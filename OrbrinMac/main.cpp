/*
 * Starts the application: moves old data, hands over to an instance that is already running, loads
 * the configuration, then builds the session, state, platform and window and enters the event
 * loop. The order matters, as later objects keep pointers or references to earlier ones. They all
 * live on the stack of `main`, so they are destroyed in reverse order, the window first.
 */
#include "OrbrinCore/Config/OrbrinBundle.h"
#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinCore/Config/OrbrinContainerMigration.h"
#include "OrbrinCore/Config/OrbrinPaths.h"
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/KeychainSessionStorage.h"
#include "OrbrinKit/Session/SessionModel.h"
#include "OrbrinKit/Session/SessionShell.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinMac/Platform/PlatformApplication.h"
#include "OrbrinMac/Platform/PlatformSingleInstance.h"
#include "OrbrinMac/Platform/PlatformTheme.h"
#include "OrbrinMac/Platform/PlatformURLScheme.h"
#include "OrbrinMac/Shell/ShellWindow.h"
#include "OrbrinMac/SignIn/SessionScreens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

// The application's own identifier; the old container and preferences file
// are named after it.
constexpr const char* bundleIdentifier = "app.orbrin.desktop";

// Moves the old container's data over before anything opens the application
// folders or the preferences. Only the effects matter; the report is dropped.
void migrateOldContainer()
{
    const QString identifier = QString::fromLatin1(bundleIdentifier);
    // A default-constructed `QSettings` takes its location from the organisation and application
    // names, so both must be set before this runs.
    QSettings defaults;
    OrbrinContainerMigration::run(OrbrinContainerMigration::containerDataURL(QDir::homePath(), identifier),
        OrbrinPaths::applicationSupport(), defaults, identifier, false);
}

// The session of the configured backend, its session kept in the keychain.
std::unique_ptr<SessionShell> makeSession(const OrbrinConfig& config, QSettings* defaults)
{
    auto backend = std::make_shared<Backend>(config, KeychainSessionStorage::standard());
    return std::make_unique<SessionShell>(std::make_unique<SessionModel>(std::move(backend), defaults));
}

} // namespace

int main(int argc, char** argv)
{
    // The preferences live in ~/.config/ORBRIN/orbrin.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("ORBRIN"));
    QCoreApplication::setApplicationName(QStringLiteral("orbrin"));
    migrateOldContainer();

    QApplication app(argc, argv);
    // Read after `QApplication` has removed the options Qt handles itself; `mid(1)` drops the
    // program's own path.
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    // A second launch hands its command line to the running instance.
    PlatformSingleInstance instance;
    if (instance.forward(arguments))
        return 0;
    instance.listen();

    const OrbrinConfig::LoadResult loaded = OrbrinConfig::load(OrbrinBundle::readInfo());
    // Exactly one of these two is filled, depending on what the load returned.
    std::optional<OrbrinConfig> config;
    std::optional<OrbrinConfig::Problem> problem;
    if (const auto* c = std::get_if<OrbrinConfig>(&loaded))
        config = *c;
    else
        problem = std::get<OrbrinConfig::Problem>(loaded);

    // Declared before the session, state, platform and window, which receive its address, so it
    // outlives them.
    QSettings defaults;
    PlatformTheme::applyStoredTheme(defaults);
    Supabase::Clock* clock = Supabase::Clock::system();
    std::unique_ptr<SessionShell> session;
    if (config)
        session = makeSession(*config, &defaults);
    // Taken before the move below empties `session`; it is null when there is no configuration.
    SessionShell* sessionView = session.get();
    const RootScreens screens = sessionScreens(sessionView);
    AppState state(std::move(session), config, problem, &defaults, clock);
    PlatformApplication platform(state, &defaults, clock);

    // The event loop is ended in the callback, so the platform decides when that happens.
    auto quit = [&platform] { platform.quit([] { QCoreApplication::quit(); }); };
    ShellWindow window(ShellContext {&state, &state.navigator(), sessionView}, &defaults, loaded, screens, quit);
    state.setOpenWindowAction([&window] { window.bringForward(); });

    platform.installTray();
    // Qt would otherwise quit by itself with the last window; the handler below quits only if the
    // platform does not keep running.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &platform, [&platform, quit] {
        if (!platform.keepsRunning())
            quit();
    });
    QObject::connect(&instance, &PlatformSingleInstance::argumentsReceived, &platform,
                     &PlatformApplication::handleArguments);
    if (config) {
        // An empty configured scheme falls back to "orbrin". Without a configuration nothing is
        // registered.
        const QString scheme = config->urlScheme.isEmpty() ? QStringLiteral("orbrin") : config->urlScheme;
        PlatformURLScheme::registerForUser(QCoreApplication::applicationFilePath(), scheme);
    }

    window.show();
    // This launch's own arguments take the same route as those forwarded by a later launch, once
    // the window exists.
    if (!arguments.isEmpty())
        platform.handleArguments(arguments);
    return app.exec();
}
