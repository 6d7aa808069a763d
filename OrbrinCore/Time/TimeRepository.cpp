/*
 * Asks the server for the running timer and stops it. Each call sends an empty record, awaits an
 * answer decoded into one of the private records below, and turns that into the public type.
 * Errors thrown by the awaited call reach the caller, as nothing here catches them.
 */
#include "OrbrinCore/Time/TimeRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Base/Timestamp.h"

namespace {

// A body without keys: `fields` visits nothing.
struct Empty {
    template <class F>
    static void fields(F&)
    {
    }
};

// The received form of RunningTimer: the start is still text here and becomes an Instant in
// `running()`.
struct RunningEntry {
    QString id;
    QString startedAt;
    QString workspaceId;
    std::optional<QString> spaceName;
    std::optional<QString> taskId;
    std::optional<QString> taskTitle;
    template <class F>
    static void fields(F& f)
    {
        f("id", &RunningEntry::id);
        f("startedAt", &RunningEntry::startedAt);
        f("workspaceId", &RunningEntry::workspaceId);
        f("spaceName", &RunningEntry::spaceName);
        f("taskId", &RunningEntry::taskId);
        f("taskTitle", &RunningEntry::taskTitle);
    }
};

struct RunningAnswer {
    bool ok = false;
    // None when no timer runs.
    std::optional<RunningEntry> running;
    template <class F>
    static void fields(F& f)
    {
        f("ok", &RunningAnswer::ok);
        f("running", &RunningAnswer::running);
    }
};

struct StopAnswer {
    bool ok = false;
    std::optional<qint64> minutes;
    std::optional<bool> discarded;
    template <class F>
    static void fields(F& f)
    {
        f("ok", &StopAnswer::ok);
        f("minutes", &StopAnswer::minutes);
        f("discarded", &StopAnswer::discarded);
    }
};

} // namespace

QCoro::Task<std::optional<RunningTimer>> TimeRepository::running() const
{
    // Lives in the coroutine's frame, so it outlasts the wait below.
    const Empty body;
    const auto answer =
        co_await m_backend.api().send<RunningAnswer>(QStringLiteral("work/time/running"), body, std::optional(true));
    // Must come before the accesses below, which read the optional unchecked.
    if (!answer.running)
        co_return std::nullopt;
    const auto started = Timestamp::parse(answer.running->startedAt);
    if (!started)
        co_return std::nullopt;
    const auto& r = *answer.running;
    // Filled by position, so the order must follow the members of RunningTimer. Swapping two texts
    // such as `taskId` and `taskTitle` would still compile.
    co_return RunningTimer {r.id, *started, r.workspaceId, r.spaceName, r.taskId, r.taskTitle};
}

QCoro::Task<TimeRepository::Stopped> TimeRepository::stopTimer() const
{
    const Empty body;
    const auto answer = co_await m_backend.api().send<StopAnswer>(QStringLiteral("work/time/timer/stop"), body,
                                                                  std::optional(false));
    // Both stay optional, so the caller can tell a missing number of minutes from 0.
    co_return Stopped {answer.minutes, answer.discarded};
}
