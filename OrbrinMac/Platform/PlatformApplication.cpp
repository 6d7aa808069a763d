/*
 * Connects the running application to the desktop: launch arguments, the tray icon, the signed-in
 * mark in the settings and an orderly quit. Session changes pass through `followSession`, which
 * acts once for a phase by comparing it with the last one seen. Tray clicks and launch requests
 * both end in calls on AppState. `keepsRunning` depends on `installTray` having made an icon
 * first.
 */
#include "OrbrinMac/Platform/PlatformApplication.h"

#include "OrbrinCore/Localisation/L10n/ActivityFeed.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Platform/PlatformCommandLine.h"
#include "OrbrinMac/Platform/PlatformDrafts.h"
#include "OrbrinMac/Shell/RootView.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>

#include <cstdio>

PlatformApplication::PlatformApplication(AppState& app, QSettings* defaults, Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_defaults(defaults)
    , m_clock(clock)
{
    if (ShellSession* session = m_app.session()) {
        connect(session, &ShellSession::changed, this, &PlatformApplication::followSession);
        // The session may have reached its phase before the connection was made, so the current
        // phase is handled once directly.
        followSession();
    }
}

PlatformApplication::~PlatformApplication() = default;

void PlatformApplication::followSession()
{
    const ShellSession::Phase phase = m_app.session()->phase();
    if (m_phase == phase)
        return;
    // Taken before `m_phase` is overwritten. It is false for the first phase seen, so starting up
    // signed out does not discard stored tabs here.
    const bool wasSignedIn = m_phase == ShellSession::Phase::signedIn;
    m_phase = phase;
    if (phase == ShellSession::Phase::signedIn && m_defaults)
        m_defaults->setValue(QLatin1String(RootView::signedInKey), true);
    if (phase == ShellSession::Phase::signedOut) {
        if (m_defaults)
            m_defaults->setValue(QLatin1String(RootView::signedInKey), false);
        if (wasSignedIn) {
            // No organisation's tabs survive a sign-out.
            m_app.navigator().switchOrganization();
            m_app.navigator().forgetStoredTabs();
        }
    }
}

// An unreadable argument is reported but does not stop the others. With `--open foo` alone there
// is a message and no request, so the window still comes forward.
void PlatformApplication::handleArguments(const QStringList& arguments)
{
    const PlatformCommandLine::Parsed parsed = PlatformCommandLine::parse(arguments);
    if (parsed.error)
        std::fprintf(stderr, "orbrin: ignored argument %s\n", qPrintable(*parsed.error));
    if (parsed.requests.isEmpty()) {
        m_app.bringForward();
        return;
    }
    for (const PlatformCommandLine::Request& request : parsed.requests) {
        if (const auto* url = std::get_if<QUrl>(&request))
            m_app.handleURL(*url);
        else
            m_app.perform(std::get<PlatformAction>(request));
    }
}

void PlatformApplication::quit(std::function<void()> terminate)
{
    if (m_quitting)
        return;
    // Set before any work so that a second call cannot start the savers again or call its own
    // `terminate`.
    m_quitting = true;
    // Tabs are saved before the drafts, so they do not depend on how long the savers take.
    m_app.navigator().saveTabs();
    const QList<PlatformDrafts::Saver> savers = PlatformDrafts::shared().snapshot();
    PlatformDrafts::saveAll(savers, PlatformDrafts::quitLimit, m_clock, std::move(terminate));
}

bool PlatformApplication::keepsRunning() const
{
    // Without a tray icon there would be no tray menu to return through, so the stored preference
    // is not even read.
    if (!m_tray)
        return false;
    const QVariant value = m_defaults ? m_defaults->value(QLatin1String(keepRunningKey)) : QVariant();
    if (!value.isValid())
        return true;
    // Comparing text covers both a stored boolean, whose text is "false", and a settings file that
    // returns plain strings. Any other stored value counts as yes, and so does a missing one.
    const QString text = value.toString();
    if (text == QLatin1String("false"))
        return false;
    return true;
}

void PlatformApplication::installTray()
{
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::sparkles, false, 22, Qt::black, 2.0)), this);
    auto* menu = new QMenu();
    // The menu has no parent, and `setContextMenu` does not take ownership, so its deletion is
    // tied to this object.
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    auto rebuild = [this, menu] {
        // Rebuilding before the menu is shown keeps it in step with the session: signed out, it is
        // empty. `clear` deletes the old actions, and their connections go with them.
        menu->clear();
        if (!m_app.isSignedIn())
            return;
        connect(menu->addAction(L10n::ActivityFeed::taskCreated()), &QAction::triggered, this,
                [this] { m_app.perform(PlatformAction::newTask()); });
        connect(menu->addAction(L10n::Shell::inbox()), &QAction::triggered, this,
                [this] { m_app.perform(PlatformAction::page(PlatformAction::Page::inbox)); });
    };
    connect(menu, &QMenu::aboutToShow, this, rebuild);
    rebuild();
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_app.bringForward();
    });
    m_tray->show();
}
