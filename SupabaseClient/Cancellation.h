#pragma once

// Cooperative cancellation for every asynchronous call of the code base.
//
//     Supabase::CancellationSource source;
//     auto task = client.from("tasks").select("id").execute(source.token());
//     ...
//     source.cancel();   // the request is aborted; the task throws Supabase::Cancelled
//
// A default-constructed CancelToken is never cancelled. Tokens are cheap to
// copy and are used on one thread (the thread of the calls they cancel).

#include <functional>
#include <map>
#include <memory>

namespace Supabase {

namespace Internal {
struct CancelState {
    bool cancelled = false;
    int nextId = 0;
    std::map<int, std::function<void()>> callbacks;
};
} // namespace Internal

// Keeps a cancellation callback registered; dropping it unregisters.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<Internal::CancelState> state, int id);
    CancelRegistration(CancelRegistration&& other) noexcept;
    CancelRegistration& operator=(CancelRegistration&& other) noexcept;
    CancelRegistration(const CancelRegistration&) = delete;
    CancelRegistration& operator=(const CancelRegistration&) = delete;
    ~CancelRegistration();

    void reset();

private:
    std::weak_ptr<Internal::CancelState> m_state;
    int m_id = -1;
};

class CancelToken {
public:
    CancelToken() = default;

    bool isCancelled() const { return m_state && m_state->cancelled; }
    // Whether this token can be cancelled at all.
    bool canBeCancelled() const { return m_state != nullptr; }
    // Throws Supabase::Cancelled when cancelled.
    void throwIfCancelled() const;
    // Calls `callback` once when the token is cancelled (at once when it already
    // is), unless the registration is dropped first.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancelToken(std::shared_ptr<Internal::CancelState> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<Internal::CancelState> m_state;
};

class CancellationSource {
public:
    CancellationSource();

    CancelToken token() const { return CancelToken(m_state); }
    // Cancels every token of this source; later calls do nothing.
    void cancel();
    bool isCancelled() const { return m_state->cancelled; }

private:
    std::shared_ptr<Internal::CancelState> m_state;
};

} // namespace Supabase
