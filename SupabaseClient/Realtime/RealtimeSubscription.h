#pragma once

#include <functional>

namespace Supabase {

// Keeps one realtime callback registered; destroying or cancelling it unregisters the callback.
class [[nodiscard]] RealtimeSubscription {
public:
    RealtimeSubscription() = default;
    explicit RealtimeSubscription(std::function<void()> cancel);
    ~RealtimeSubscription();

    RealtimeSubscription(RealtimeSubscription&& other) noexcept;
    RealtimeSubscription& operator=(RealtimeSubscription&& other) noexcept;
    RealtimeSubscription(const RealtimeSubscription&) = delete;
    RealtimeSubscription& operator=(const RealtimeSubscription&) = delete;

    void cancel();
    bool isActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace Supabase
