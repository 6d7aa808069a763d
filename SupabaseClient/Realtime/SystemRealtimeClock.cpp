/*
 * Supplies elapsed time and one-shot timers whose lifetime belongs to whoever holds the returned
 * object.
 */
#include "SupabaseClient/Realtime/SystemRealtimeClock.h"

#include <QObject>
#include <QTimer>

namespace Supabase {

namespace {

// The timer's context object: deleting it cancels the pending single shot.
class QtTimer final : public RealtimeClock::Timer {
public:
    QtTimer(std::chrono::milliseconds delay, std::function<void()> callback)
    {
        // The callback runs only while m_context lives and its thread has a running event loop, so
        // dropping the Timer early means it is never called.
        QTimer::singleShot(delay, Qt::PreciseTimer, &m_context, std::move(callback));
    }

private:
    QObject m_context;
};

} // namespace

SystemRealtimeClock::SystemRealtimeClock()
{
    // Fixes the zero point of now(); elapsed() needs a started timer.
    m_elapsed.start();
}

std::chrono::milliseconds SystemRealtimeClock::now() const
{
    return std::chrono::milliseconds(m_elapsed.elapsed());
}

std::unique_ptr<RealtimeClock::Timer> SystemRealtimeClock::singleShot(std::chrono::milliseconds delay,
                                                                      std::function<void()> callback)
{
    return std::make_unique<QtTimer>(delay, std::move(callback));
}

} // namespace Supabase
