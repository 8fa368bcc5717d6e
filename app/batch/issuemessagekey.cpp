#include "issuemessagekey.h"

using namespace Qt::StringLiterals;

QString issueMessageKey(AdbIssue issue)
{
    switch (issue) {
    case AdbIssue::missingAdb:
        return u"missingAdb"_s;
    case AdbIssue::serverUnavailable:
        return u"serverUnavailable"_s;
    case AdbIssue::usbAccess:
        return u"usbAccess"_s;
    case AdbIssue::unauthorized:
        return u"unauthorized"_s;
    case AdbIssue::offline:
        return u"offline"_s;
    case AdbIssue::deviceGone:
        return u"deviceGone"_s;
    case AdbIssue::timedOut:
        return u"timedOut"_s;
    case AdbIssue::rejected:
        return u"rejected"_s;
    }
    Q_UNREACHABLE();
    return {};
}
