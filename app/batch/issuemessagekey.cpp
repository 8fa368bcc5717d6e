#include "issuemessagekey.h"

QString issueMessageKey(AdbIssue issue)
{
    switch (issue) {
    case AdbIssue::missingAdb:
        return u"missingAdb"_qs;
    case AdbIssue::serverUnavailable:
        return u"serverUnavailable"_qs;
    case AdbIssue::usbAccess:
        return u"usbAccess"_qs;
    case AdbIssue::unauthorized:
        return u"unauthorized"_qs;
    case AdbIssue::offline:
        return u"offline"_qs;
    case AdbIssue::deviceGone:
        return u"deviceGone"_qs;
    case AdbIssue::timedOut:
        return u"timedOut"_qs;
    case AdbIssue::rejected:
        return u"rejected"_qs;
    }
    Q_UNREACHABLE();
    return {};
}
