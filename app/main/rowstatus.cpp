#include "rowstatus.h"

RowStatus rowStatus(std::optional<Phase> phase, std::optional<AdbIssue> issue, UsbState state)
{
    if (phase) {
        switch (*phase) {
        case Phase::queued:
            return {u"queued"_qs, u"schedule"_qs, u"onSurfaceVariant"_qs};
        case Phase::working:
            return {u"working"_qs, u"sync"_qs, u"primary"_qs};
        case Phase::enabled:
            return {u"enabled"_qs, u"check_circle"_qs, u"enabledStatus"_qs};
        case Phase::failed:
            // A failed record always carries its issue; "rejected" is what a switch that failed says.
            return {issueMessageKey(issue.value_or(AdbIssue::rejected)), u"error"_qs, u"error"_qs};
        }
    }
    switch (state) {
    case UsbState::ready:
        return {u"ready"_qs, u"usb"_qs, u"onSurfaceVariant"_qs};
    case UsbState::unauthorized:
        return {u"unauthorized"_qs, u"lock"_qs, u"onSurfaceVariant"_qs};
    case UsbState::offline:
        return {u"offline"_qs, u"link_off"_qs, u"onSurfaceVariant"_qs};
    }
    Q_UNREACHABLE();
    return {};
}

RowStatus reachStatus(Reachability reachability)
{
    if (reachability == Reachability::reachable)
        return {reachMessageKey(reachability), u"wifi"_qs, u"enabledStatus"_qs};
    return {reachMessageKey(reachability), u"error"_qs, u"error"_qs};
}

RowStatus turnOffStatus(const TurnOff &turnOff)
{
    switch (turnOff.phase) {
    case TurnOff::Phase::working:
        return {u"turningOff"_qs, u"sync"_qs, u"primary"_qs};
    case TurnOff::Phase::done:
        return {u"turnedOff"_qs, u"usb"_qs, u"onSurfaceVariant"_qs};
    case TurnOff::Phase::failed:
        break;
    }
    // A device that would not switch says so in words of its own; the other failures as when enabling.
    const AdbIssue issue = turnOff.issue.value_or(AdbIssue::rejected);
    return {issue == AdbIssue::rejected ? u"turnOffRejected"_qs : issueMessageKey(issue), u"error"_qs,
            u"error"_qs};
}
