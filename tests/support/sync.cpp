#include "sync.h"

#include <QTimer>

void sync_detail::run(QEventLoop &loop, const bool &done, std::chrono::milliseconds limit)
{
    if (done)
        return;
    QTimer::singleShot(limit, &loop, [limit] {
        qFatal("runSync: the task did not finish within %lld ms", static_cast<long long>(limit.count()));
    });
    loop.exec();
}
