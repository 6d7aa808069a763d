/*
 * Keeps pending callbacks in a map sorted by due time, then by scheduling order; advance() takes
 * them from the front, setting the elapsed time to each due time before the call.
 */
#include "tests/support/ManualClock.h"

namespace TestSupport {

ManualClock::ManualClock(QDateTime start)
    : m_start(std::move(start))
    , m_timers(std::make_shared<std::map<Key, std::function<void()>>>())
{
}

Supabase::TimerHandle ManualClock::singleShot(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const Key key { m_elapsed + std::max(delay, std::chrono::milliseconds(0)), m_nextOrder++ };
    m_timers->emplace(key, std::move(callback));
    // The weak pointer lets a handle outlive the clock; cancelling then does nothing.
    std::weak_ptr<std::map<Key, std::function<void()>>> timers = m_timers;
    return Supabase::TimerHandle([timers, key] {
        if (auto map = timers.lock())
            map->erase(key);
    });
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const auto target = m_elapsed + step;
    for (;;) {
        auto first = m_timers->begin();
        if (first == m_timers->end() || first->first.due > target)
            break;
        m_elapsed = std::max(m_elapsed, first->first.due);
        // Moved out and erased first, since the callback may itself add or cancel timers. A 10 ms
        // timer that re-arms itself fires three times in advance(30ms).
        auto callback = std::move(first->second);
        m_timers->erase(first);
        callback();
    }
    m_elapsed = target;
}

std::optional<std::chrono::milliseconds> ManualClock::nextDue() const
{
    if (m_timers->empty())
        return std::nullopt;
    return std::max(std::chrono::milliseconds(0), m_timers->begin()->first.due - m_elapsed);
}

} // namespace TestSupport
