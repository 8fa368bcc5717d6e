#include "rowstatus.h"

using namespace Qt::StringLiterals;

RowStatus rowStatus(std::optional<Phase> phase, std::optional<AdbIssue> issue, UsbState state)
{
    if (phase) {
        switch (*phase) {
        case Phase::queued:
            return {u"queued"_s, u"schedule"_s, u"onSurfaceVariant"_s};
        case Phase::working:
            return {u"working"_s, u"sync"_s, u"primary"_s};
        case Phase::enabled:
            return {u"enabled"_s, u"check_circle"_s, u"enabledStatus"_s};
        case Phase::failed:
            // A failed record always carries its issue; "rejected" is what a switch that failed says.
            return {issueMessageKey(issue.value_or(AdbIssue::rejected)), u"error"_s, u"error"_s};
        }
    }
    switch (state) {
    case UsbState::ready:
        return {u"ready"_s, u"usb"_s, u"onSurfaceVariant"_s};
    case UsbState::unauthorized:
        return {u"unauthorized"_s, u"lock"_s, u"onSurfaceVariant"_s};
    case UsbState::offline:
        return {u"offline"_s, u"link_off"_s, u"onSurfaceVariant"_s};
    }
    Q_UNREACHABLE();
    return {};
}

RowStatus reachStatus(Reachability reachability)
{
    if (reachability == Reachability::reachable)
        return {reachMessageKey(reachability), u"wifi"_s, u"enabledStatus"_s};
    return {reachMessageKey(reachability), u"error"_s, u"error"_s};
}

RowStatus turnOffStatus(const TurnOff &turnOff)
{
    switch (turnOff.phase) {
    case TurnOff::Phase::working:
        return {u"turningOff"_s, u"sync"_s, u"primary"_s};
    case TurnOff::Phase::done:
        return {u"turnedOff"_s, u"usb"_s, u"onSurfaceVariant"_s};
    case TurnOff::Phase::failed:
        break;
    }
    // A device that would not switch says so in words of its own; the other failures as when enabling.
    const AdbIssue issue = turnOff.issue.value_or(AdbIssue::rejected);
    return {issue == AdbIssue::rejected ? u"turnOffRejected"_s : issueMessageKey(issue), u"error"_s,
            u"error"_s};
}
