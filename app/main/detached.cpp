#include "detached.h"

#include "async/detached.h"
#include "logging.h"

void runDetached(QCoro::Task<> task, const char *what)
{
    runDetached(std::move(task), what, lcMain);
}
