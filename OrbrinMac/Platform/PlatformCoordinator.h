#pragma once

#include "OrbrinKit/Profile/RunningTimerModel.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "SupabaseClient/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class AppState;
class QSettings;

// The application state's companion on the desktop side: it measures whether
// the application is in front, refreshes the badges and the running timer at
// a pace that follows that, and follows the session (its marks in the
// preferences, and clearing what is personal on sign-out). Main thread.
class PlatformCoordinator final : public QObject {
    Q_OBJECT

public:
    enum class Presence { front, behind, hidden, asleep };

    static constexpr const char* lastOrgNameKey = "orbrin.mac.lastOrgName";
    static constexpr const char* signedInKey = "orbrin.mac.signedIn";

    PlatformCoordinator(QSettings* defaults, Supabase::Clock* clock, QObject* parent = nullptr);
    ~PlatformCoordinator() override;

    // Binds the coordinator to the state and starts its work; later calls do nothing.
    void start(AppState& app);
    bool started() const { return !m_app.isNull(); }

    Presence presence() const { return m_presence; }
    static std::chrono::milliseconds pause(Presence presence);
    // Measures the presence again and restarts the loop when it changed.
    void updatePresence();
    // How the presence is measured; the application's state by default.
    void setMeasure(std::function<Presence()> measure) { m_measure = std::move(measure); }
    void setSleeping(bool sleeping);

    RunningTimerModel& timer() { return m_timer; }
    // One pass of the loop: badges, then the running timer when work changed.
    QCoro::Task<> tick();
    // Stops the running timer; pages reload when none runs afterwards.
    QCoro::Task<> stopTimer();
    int passes() const { return m_passes; }

signals:
    void presenceChanged();

private slots:
    // The system is about to sleep (true) or has woken (false).
    void prepareForSleep(bool sleeping) { setSleeping(sleeping); }

private:
    Presence measure() const;
    void startLoop(bool immediate);
    void scheduleNext();
    void followSession();
    void signedOut();

    QSettings* m_defaults;
    Supabase::Clock* m_clock;
    Presence m_presence = Presence::front;
    RunningTimerModel m_timer;
    QPointer<AppState> m_app;
    Supabase::TimerHandle m_loop;
    bool m_looping = false;
    bool m_sleeping = false;
    qint64 m_timerVersion = -1;
    int m_passes = 0;
    struct SeenPhase {
        ShellSession::Phase phase;
        std::optional<OrbrinError> failure;
        bool operator==(const SeenPhase&) const = default;
    };
    std::optional<SeenPhase> m_phase;
    std::function<Presence()> m_measure;
};
