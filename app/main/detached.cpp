#include "detached.h"

#include "logging.h"

#include <exception>

namespace {
QCoro::Task<> report(QCoro::Task<> task, const char *what)
{
    try {
        co_await task;
    } catch (const std::exception &error) {
        qCWarning(lcMain, "%s failed: %s", what, error.what());
    } catch (...) {
        qCWarning(lcMain, "%s failed", what);
    }
}
} // namespace

void runDetached(QCoro::Task<> task, const char *what)
{
    report(std::move(task), what);
}
