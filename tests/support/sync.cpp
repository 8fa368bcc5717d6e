#include "sync.h"

#include <QCoreApplication>

void sync_detail::spinUntil(const bool &done, std::chrono::milliseconds limit)
{
    QElapsedTimer clock;
    clock.start();
    while (!done) {
        if (std::chrono::milliseconds(clock.elapsed()) > limit)
            qFatal("runSync: the task did not finish within %lld ms", static_cast<long long>(limit.count()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}
