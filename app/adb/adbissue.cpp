#include "adbissue.h"

#include <QMetaEnum>

const char *adbIssueName(AdbIssue issue)
{
    const char *name = QMetaEnum::fromType<AdbIssue>().valueToKey(int(issue));
    return name ? name : "unknown";
}

QDebug operator<<(QDebug debug, AdbIssue issue)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "AdbIssue::" << adbIssueName(issue);
    return debug;
}
