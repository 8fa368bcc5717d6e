#include "adbissue.h"

const char *adbIssueName(AdbIssue issue)
{
    switch (issue) {
    case AdbIssue::missingAdb:
        return "missingAdb";
    case AdbIssue::serverUnavailable:
        return "serverUnavailable";
    case AdbIssue::usbAccess:
        return "usbAccess";
    case AdbIssue::unauthorized:
        return "unauthorized";
    case AdbIssue::offline:
        return "offline";
    case AdbIssue::deviceGone:
        return "deviceGone";
    case AdbIssue::timedOut:
        return "timedOut";
    case AdbIssue::rejected:
        return "rejected";
    }
    return "unknown";
}

QDebug operator<<(QDebug debug, AdbIssue issue)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "AdbIssue::" << adbIssueName(issue);
    return debug;
}
