#pragma once

#include "SupabaseClient/Realtime/RealtimeClock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace TestSupport {

// A realtime clock that only moves when the test advances it. Due timers fire
// in order of their due time (then of their start), each at its own time.
class ManualRealtimeClock final : public Supabase::RealtimeClock {
public:
    ManualRealtimeClock();

    std::chrono::milliseconds now() const override;
    [[nodiscard]] std::unique_ptr<Timer> singleShot(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) override;

    // Moves the time forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds step);
    // Timers started and not yet fired or cancelled.
    std::size_t pendingTimers() const;

private:
    struct State {
        std::chrono::milliseconds now { 0 };
        quint64 nextId = 1;
        std::map<std::pair<std::chrono::milliseconds, quint64>, std::function<void()>> timers;
    };
    std::shared_ptr<State> m_state;
};

} // namespace TestSupport
