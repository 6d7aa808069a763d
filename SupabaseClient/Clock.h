#pragma once

// Injected time: wall time, monotonic time and single-shot timers. The app
// uses Clock::system(); tests use a manual clock that they advance by hand,
// so waits, time-outs and refresh schedules never sleep.
//
//     Supabase::TimerHandle timer = clock->singleShot(5s, [this] { retry(); });
//     timer.cancel();                        // or just drop the handle
//     co_await Supabase::sleep(clock, 200ms, token);   // throws Cancelled when cancelled

#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>

namespace Supabase {

// A scheduled single-shot callback. Dropping or cancelling the handle before
// the timer fires means the callback never runs.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    TimerHandle(TimerHandle&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr))
    {
    }
    TimerHandle& operator=(TimerHandle&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }
    bool isActive() const { return m_cancel != nullptr; }

private:
    std::function<void()> m_cancel;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Wall time, UTC.
    virtual QDateTime now() const = 0;
    // Monotonic time since an arbitrary origin.
    virtual std::chrono::milliseconds monotonic() const = 0;
    // Runs `callback` once after `delay` (on the calling thread's event loop).
    [[nodiscard]] virtual TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;

    // The real clock of the process.
    static Clock* system();
};

// Waits `delay` on `clock`; throws Supabase::Cancelled when `token` is cancelled first.
QCoro::Task<> sleep(Clock* clock, std::chrono::milliseconds delay, CancelToken token = {});

} // namespace Supabase
