/*
 * Supplies the real clock on top of Qt timers, and a cancellable wait that works with any clock.
 * The wait arms a timer and a cancel callback on one notifier and resumes when either fires.
 */
#include "SupabaseClient/Clock.h"

#include "SupabaseClient/Errors.h"
#include "SupabaseClient/Internal/Notifier.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace Supabase {

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_started.start(); }

    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    std::chrono::milliseconds monotonic() const override { return std::chrono::milliseconds(m_started.elapsed()); }

    TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(delay);
        // Becomes null once the timer is deleted, so cancelling a handle after its timer has fired
        // and gone does nothing.
        QPointer<QTimer> guard(timer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, callback = std::move(callback)] {
            // Deletion waits for the event loop, so the timer, which owns this lambda, outlives
            // the callback.
            timer->deleteLater();
            callback();
        });
        timer->start();
        return TimerHandle([guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    }

private:
    QElapsedTimer m_started;
};

} // namespace

Clock* Clock::system()
{
    static SystemClock clock;
    return &clock;
}

QCoro::Task<> sleep(Clock* clock, std::chrono::milliseconds delay, CancelToken token)
{
    token.throwIfCancelled();
    auto notifier = std::make_unique<Internal::Notifier>();
    // Declared before the timer and registration, the notifier is destroyed after them, so neither
    // can fire into a dead pointer.
    Internal::Notifier* raw = notifier.get();
    TimerHandle timer = clock->singleShot(delay, [raw] { raw->fire(); });
    CancelRegistration registration = token.onCancel([raw] { raw->fire(); });
    co_await raw->wait();
    // Both wake-ups look alike; this check turns a cancelled wait into an exception.
    token.throwIfCancelled();
}

} // namespace Supabase
