#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a local event loop and returns its value or rethrows its exception.
// QCoro::waitFor() hangs for ever when the task throws, so the tests use this instead. A task still
// running after `limit` ends the test program with a message rather than hanging it.
namespace sync_detail {
void run(QEventLoop &loop, const bool &done, std::chrono::milliseconds limit);
}

template <typename T>
T runSync(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value = true;
            } else {
                value = co_await task;
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = wrapper();
    sync_detail::run(loop, done, limit);
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}
