/*
 * Runs a task to its end for callers that do not await it, and turns whatever it throws into one
 * warning.
 */
#include "detached.h"

#include <QLoggingCategory>

#include <exception>

namespace async {

namespace {
// Takes the task by value so that this coroutine's frame owns it; `what` stays a bare pointer and
// must remain valid until the task ends, as a string literal does.
QCoro::Task<> report(QCoro::Task<> task, const char *what, QMessageLogger::CategoryFunction category)
{
    try {
        co_await task;
    } catch (const std::exception &error) {
        qCWarning(category, "%s failed: %s", what, error.what());
    } catch (...) {
        qCWarning(category, "%s failed", what);
    }
}
} // namespace

void runDetached(QCoro::Task<> task, const char *what, QMessageLogger::CategoryFunction category)
{
    report(std::move(task), what, category);
}

} // namespace async
