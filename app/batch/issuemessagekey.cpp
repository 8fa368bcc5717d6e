/*
 * Maps a bridge failure to the key of its catalogue message. The switch has no default, so a
 * compiler can warn about an enumerator without a case; the final return also covers values
 * outside the enumeration.
 */
#include "issuemessagekey.h"

MessageKey issueMessageKey(AdbIssue issue)
{
    switch (issue) {
    case AdbIssue::missingAdb:
        return MessageKey::missingAdb;
    case AdbIssue::serverUnavailable:
        return MessageKey::serverUnavailable;
    case AdbIssue::usbAccess:
        return MessageKey::usbAccess;
    case AdbIssue::unauthorized:
        return MessageKey::unauthorized;
    case AdbIssue::offline:
        return MessageKey::offline;
    case AdbIssue::deviceGone:
        return MessageKey::deviceGone;
    case AdbIssue::timedOut:
        return MessageKey::timedOut;
    case AdbIssue::rejected:
        break;
    }
    return MessageKey::rejected;
}
