/*
 * Mirrors the person's running timer for one workplace. refresh() keeps the workplace and asks for
 * the timer if an active space tracks time; stop() depends on that workplace and on a timer
 * already known to be running.
 */
#include "OrbrinKit/Profile/RunningTimerModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Time/TimeRepository.h"

RunningTimerModel::RunningTimerModel(QObject* parent) : QObject(parent) { }

RunningTimerModel::~RunningTimerModel()
{
    *m_alive = false;
}

QCoro::Task<bool> RunningTimerModel::refresh(Workplace workplace)
{
    const auto alive = m_alive;
    m_workplace = workplace;
    emit changed();
    bool tracks = false;
    for (const Space& space : workplace.activeSpaces()) {
        if (workplace.account.timeTrackingEnabled(space)) {
            tracks = true;
            break;
        }
    }
    set(m_tracksTimer, tracks);
    // Without time tracking there is nothing to fetch, which counts as a successful refresh.
    if (!tracks) {
        set(m_running, std::optional<RunningTimer>());
        co_return true;
    }
    // The outer optional is none when the fetch failed; an inner none is a good answer saying that
    // no timer runs.
    std::optional<std::optional<RunningTimer>> answer;
    try {
        const TimeRepository repository(*workplace.backend);
        answer = co_await repository.running();
    } catch (...) {
    }
    if (!*alive || !answer)
        co_return false;
    apply(*answer);
    co_return true;
}

QCoro::Task<> RunningTimerModel::stop()
{
    const auto alive = m_alive;
    if (!m_workplace || !m_running || m_busy)
        co_return;
    set(m_busy, true);
    // Copied out because refresh() may replace m_workplace during the wait.
    const auto backend = m_workplace->backend;
    std::optional<TimeRepository::Stopped> stopped;
    std::exception_ptr failure;
    try {
        const TimeRepository repository(*backend);
        stopped = co_await repository.stopTimer();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (stopped) {
        // A discarded stop yields none whatever its minutes say; otherwise 25 minutes yield 25.
        const std::optional<qint64> minutes = stopped->discarded.value_or(false) ? std::nullopt : stopped->minutes;
        set(m_lastStopped, std::optional<std::optional<qint64>>(minutes));
        set(m_running, std::optional<RunningTimer>());
        set(m_stops, m_stops + 1);
    } else {
        setError(OrbrinError::from(failure));
    }
    set(m_busy, false);
}
