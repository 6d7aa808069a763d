/*
 * Refreshes badges and the running timer at a pace set by how visible the application is, and
 * keeps the session's marks in the settings up to date. `start` wires the signals; from then on,
 * changes of application state and of sleep go through `updatePresence`, which restarts the loop
 * when the presence differs. `startLoop` and `scheduleNext` keep one pending shot in `m_loop`, and
 * its firing runs `tick` and arms the next. Session changes take a separate path through
 * `followSession` to `signedOut`.
 */
#include "OrbrinMac/Platform/PlatformCoordinator.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QSettings>
#include <QWindow>

using namespace std::chrono_literals;

PlatformCoordinator::PlatformCoordinator(QSettings* defaults, Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
{
}

PlatformCoordinator::~PlatformCoordinator() = default;

std::chrono::milliseconds PlatformCoordinator::pause(Presence presence)
{
    switch (presence) {
    case Presence::front: return 60s;
    case Presence::behind: return 120s;
    case Presence::hidden:
    case Presence::asleep: return 300s;
    }
    return 60s;
}

// Sleep outranks everything, then a supplied measuring function replaces the look at real windows.
// Otherwise one visible window that is not minimised is enough for `behind`.
PlatformCoordinator::Presence PlatformCoordinator::measure() const
{
    if (m_sleeping)
        return Presence::asleep;
    if (m_measure)
        return m_measure();
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (state == Qt::ApplicationActive)
        return Presence::front;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->windowStates().testFlag(Qt::WindowMinimized) == false)
            return Presence::behind;
    return Presence::hidden;
}

void PlatformCoordinator::start(AppState& app)
{
    // Only the first call has an effect; a second would double the connections.
    if (m_app)
        return;
    m_app = &app;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                updatePresence();
                return;
            }
            if (m_app) {
                // On leaving the foreground the tabs are saved and the timer is refreshed at once,
                // without waiting for the next pass.
                m_app->navigator().saveTabs();
                if (auto workplace = m_app->workplace())
                    m_timer.refresh(std::move(*workplace));
            }
            updatePresence();
        });
    // Sleep and wake of the system, where the login manager reports them.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (ShellSession* session = app.session())
        connect(session, &ShellSession::changed, this, &PlatformCoordinator::followSession);
    // Both are run once by hand, since the signals report later changes and not the present state.
    followSession();
    updatePresence();
}

void PlatformCoordinator::setSleeping(bool sleeping)
{
    m_sleeping = sleeping;
    updatePresence();
}

void PlatformCoordinator::updatePresence()
{
    const Presence old = m_presence;
    const Presence now = measure();
    if (now != old) {
        m_presence = now;
        emit presenceChanged();
    }
    // Asleep, no shot stays pending. Clearing `m_looping` lets a later call start the loop again.
    if (now == Presence::asleep) {
        m_loop.cancel();
        m_looping = false;
        return;
    }
    // Coming to the front or waking runs a pass at once. Going from front to behind only drops the
    // pending shot, and the next pass follows after 120 seconds.
    if (now != old || !m_looping)
        startLoop(old == Presence::asleep || now == Presence::front);
}

void PlatformCoordinator::startLoop(bool immediate)
{
    m_loop.cancel();
    m_looping = true;
    if (immediate)
        tick();
    scheduleNext();
}

void PlatformCoordinator::scheduleNext()
{
    m_loop = m_clock->singleShot(pause(m_presence), [this] {
        // The pass is started but not awaited, so the next pause counts from its start. The pause
        // is read anew at each arming.
        tick();
        scheduleNext();
    });
}

QCoro::Task<> PlatformCoordinator::tick()
{
    if (!m_app || !m_app->isSignedIn())
        co_return;
    auto workplace = m_app->workplace();
    if (!workplace)
        co_return;
    ++m_passes;
    // The coroutine can resume after this object is gone, so members are touched again only once
    // the guard has been checked.
    QPointer<PlatformCoordinator> self(this);
    QPointer<AppState> app = m_app;
    co_await app->badges().refresh(*workplace, false, m_clock->now());
    if (!self)
        co_return;
    const qint64 version = WorkChanges::shared().version();
    // The timer is fetched only when work has changed since the last fetch. The version is stored
    // before waiting, so a pass that begins meanwhile does not fetch again for the same change.
    if (version != m_timerVersion) {
        m_timerVersion = version;
        co_await m_timer.refresh(std::move(*workplace));
    }
}

QCoro::Task<> PlatformCoordinator::stopTimer()
{
    QPointer<PlatformCoordinator> self(this);
    co_await m_timer.stop();
    // The change is announced only if the timer did stop. The guard is tested first because
    // `m_timer` belongs to this object.
    if (self && !m_timer.running())
        WorkChanges::shared().bump();
}

void PlatformCoordinator::followSession()
{
    if (!m_app)
        return;
    ShellSession* session = m_app->session();
    // This comes before the comparison below, so a new organisation name is stored even when the
    // phase stays the same.
    if (session)
        if (const auto organization = session->organization(); organization && m_defaults)
            m_defaults->setValue(QLatin1String(lastOrgNameKey), organization->name);
    std::optional<SeenPhase> seen;
    // The failure is part of what is compared, so a different failure counts as new, but it is
    // looked at only in the failed phase. Repeated signals with the same state stop at the
    // comparison and do not repeat the sign-out.
    if (session)
        seen = SeenPhase {session->phase(), session->phase() == ShellSession::Phase::failed
                                                ? session->failure()
                                                : std::nullopt};
    if (seen == m_phase)
        return;
    m_phase = seen;
    if (!seen)
        return;
    if (seen->phase == ShellSession::Phase::signedOut)
        signedOut();
    else if (seen->phase == ShellSession::Phase::signedIn && m_defaults)
        m_defaults->setValue(QLatin1String(signedInKey), true);
}

// Relies on `followSession` having checked `m_app`. It resets what belonged to the session: the
// stored marks, the tabs, the personal drafts, the timer and both badge counts.
void PlatformCoordinator::signedOut()
{
    if (m_defaults) {
        m_defaults->setValue(QLatin1String(signedInKey), false);
        m_defaults->remove(QLatin1String(lastOrgNameKey));
    }
    m_app->navigator().switchOrganization();
    m_app->navigator().forgetStoredTabs();
    if (m_defaults) {
        // Personal drafts stay with the person who wrote them.
        for (const QString& key : m_defaults->allKeys())
            if (key.startsWith(QLatin1String("personal.draft.")))
                m_defaults->remove(key);
    }
    m_timer.apply(std::nullopt);
    m_app->badges().setInbox(0);
    m_app->badges().setChat(0);
}
