/*
 * Owns an unregister callback that moves with the object and runs on cancellation, destruction or
 * replacement by move assignment.
 */
#include "SupabaseClient/Realtime/RealtimeSubscription.h"

#include <utility>

namespace Supabase {

RealtimeSubscription::RealtimeSubscription(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
}

RealtimeSubscription::~RealtimeSubscription()
{
    cancel();
}

RealtimeSubscription::RealtimeSubscription(RealtimeSubscription&& other) noexcept
    : m_cancel(std::exchange(other.m_cancel, nullptr))
{
}

RealtimeSubscription& RealtimeSubscription::operator=(RealtimeSubscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, nullptr);
    }
    return *this;
}

void RealtimeSubscription::cancel()
{
    // The member is emptied before the call, so repeated or nested cancels do nothing.
    if (auto cancel = std::exchange(m_cancel, nullptr))
        cancel();
}

} // namespace Supabase
