#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Supabase {

// The time source of the realtime client: a monotonic clock and single-shot
// timers. Timer callbacks run on the thread that started the timer.
class RealtimeClock {
public:
    // A started timer; destroying the handle cancels it.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~RealtimeClock() = default;

    virtual std::chrono::milliseconds now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Timer> singleShot(std::chrono::milliseconds delay,
                                                            std::function<void()> callback)
        = 0;
};

} // namespace Supabase
