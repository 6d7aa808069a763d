/*
 * Implements cancellation around one shared state that holds a flag and a map of callbacks. The
 * source and its tokens own that state, while registrations only watch it through a weak pointer
 * and so never prolong its life.
 */
#include "SupabaseClient/Cancellation.h"

#include "SupabaseClient/Errors.h"

namespace Supabase {

CancelRegistration::CancelRegistration(std::weak_ptr<Internal::CancelState> state, int id)
    : m_state(std::move(state))
    , m_id(id)
{
}

CancelRegistration::CancelRegistration(CancelRegistration&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(other.m_id)
{
    // Moving copies the int, so the old id must be cleared by hand to leave the source empty.
    other.m_id = -1;
}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept
{
    if (this != &other) {
        // Unregisters the callback held so far; overwriting the members first would leave it in
        // the map with no owner.
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
        other.m_id = -1;
    }
    return *this;
}

CancelRegistration::~CancelRegistration()
{
    reset();
}

void CancelRegistration::reset()
{
    if (auto state = m_state.lock(); state && m_id >= 0)
        state->callbacks.erase(m_id);
    m_state.reset();
    m_id = -1;
}

void CancelToken::throwIfCancelled() const
{
    if (isCancelled())
        throw Cancelled();
}

CancelRegistration CancelToken::onCancel(std::function<void()> callback) const
{
    if (!m_state)
        return {};
    // Runs the callback before onCancel returns, so the caller does not have its registration yet.
    if (m_state->cancelled) {
        callback();
        return {};
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return CancelRegistration(m_state, id);
}

CancellationSource::CancellationSource()
    : m_state(std::make_shared<Internal::CancelState>())
{
}

void CancellationSource::cancel()
{
    if (m_state->cancelled)
        return;
    // Set before any callback runs, so a nested cancel returns at once and a nested onCancel calls
    // back immediately.
    m_state->cancelled = true;
    // Callbacks may register or drop others while running: take them out first.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    const auto keep = m_state;
    for (auto& [id, callback] : callbacks)
        callback();
}

} // namespace Supabase
