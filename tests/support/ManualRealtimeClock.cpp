/*
 * Keeps pending callbacks in a map ordered by due time and start number, and runs them only while
 * advance() moves the time. singleShot() adds an entry and returns a ManualTimer whose destruction
 * removes it. The clock and a running advance() own the shared state; timers only watch it.
 */
#include "tests/support/ManualRealtimeClock.h"

namespace TestSupport {

namespace {

class ManualTimer final : public Supabase::RealtimeClock::Timer {
public:
    using Key = std::pair<std::chrono::milliseconds, quint64>;
    using Timers = std::map<Key, std::function<void()>>;

    ManualTimer(std::weak_ptr<void> state, Timers* timers, Key key)
        : m_state(std::move(state))
        , m_timers(timers)
        , m_key(key)
    {
    }
    ~ManualTimer() override
    {
        // The map lives inside the state, so the pointer holds only while the state exists. After
        // firing, the key is gone and erase() does nothing.
        if (!m_state.expired())
            m_timers->erase(m_key);
    }

private:
    std::weak_ptr<void> m_state;
    Timers* m_timers;
    Key m_key;
};

} // namespace

ManualRealtimeClock::ManualRealtimeClock()
    : m_state(std::make_shared<State>())
{
}

std::chrono::milliseconds ManualRealtimeClock::now() const
{
    return m_state->now;
}

std::unique_ptr<Supabase::RealtimeClock::Timer> ManualRealtimeClock::singleShot(std::chrono::milliseconds delay,
                                                                                 std::function<void()> callback)
{
    const std::pair key { m_state->now + delay, m_state->nextId++ };
    m_state->timers.emplace(key, std::move(callback));
    return std::make_unique<ManualTimer>(m_state, &m_state->timers, key);
}

void ManualRealtimeClock::advance(std::chrono::milliseconds step)
{
    const auto state = m_state;
    const auto target = state->now + step;
    while (!state->timers.empty() && state->timers.begin()->first.first <= target) {
        // Taken out before the call, so the callback may start or cancel timers.
        auto due = state->timers.extract(state->timers.begin());
        state->now = due.key().first;
        due.mapped()();
    }
    state->now = target;
}

std::size_t ManualRealtimeClock::pendingTimers() const
{
    return m_state->timers.size();
}

} // namespace TestSupport
