#pragma once

// A result that a callback delivers later and a coroutine awaits. The waiting
// coroutine is resumed from the event loop, never from inside the code that
// delivers the result, so it cannot re-enter the client while that code runs.

#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace Supabase::Internal {

template <class T>
class Pending {
public:
    Pending() : m_state(std::make_shared<State>()) { }

    bool isDone() const { return m_state->done; }

    void resolve(T value) const
    {
        if (m_state->done)
            return;
        m_state->value.emplace(std::move(value));
        finish();
    }

    void fail(std::exception_ptr error) const
    {
        if (m_state->done)
            return;
        m_state->error = std::move(error);
        finish();
    }

    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<typename Pending::State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
            T await_resume()
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                return std::move(*state->value);
            }
        };
        return Awaiter { m_state };
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        bool done = false;
    };

    void finish() const
    {
        m_state->done = true;
        if (auto waiter = std::exchange(m_state->waiter, nullptr))
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }

    std::shared_ptr<State> m_state;
};

} // namespace Supabase::Internal
