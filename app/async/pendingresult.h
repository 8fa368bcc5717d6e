#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace async {

// A result that any number of coroutines can await, completed once by its producer. Awaiters that
// arrive after completion get the stored value or exception at once.
template <typename T> class PendingResult
{
public:
    bool isDone() const { return m_state->done; }

    void setValue(T value)
    {
        m_state->value = std::move(value);
        complete();
    }

    void setError(std::exception_ptr error)
    {
        m_state->error = std::move(error);
        complete();
    }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> awaiting) { state->waiters.push_back(awaiting); }
            T await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                return *state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    void complete()
    {
        // Hold the state: a resumed waiter may drop the last other reference to it.
        const auto state = m_state;
        state->done = true;
        const auto waiters = std::exchange(state->waiters, {});
        for (const auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace async
