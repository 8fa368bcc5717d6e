/*
 * Turns phases, USB states and check outcomes into a message, an icon and a tone, keeping no
 * state. Failures share the error icon and tone and differ in their message; a failure without an
 * issue is worded as rejected.
 */
#include "rowstatus.h"

using namespace Qt::StringLiterals;

RowStatus rowStatus(std::optional<Phase> phase, std::optional<AdbIssue> issue, UsbState state)
{
    // A phase decides alone: failed on a ready device gives the error line, not "ready". The USB
    // state is read only when there is no phase.
    if (phase) {
        switch (*phase) {
        case Phase::queued:
            return {MessageKey::queued, u"schedule"_s, StatusTone::neutral};
        case Phase::working:
            return {MessageKey::working, u"sync"_s, StatusTone::progress};
        case Phase::enabled:
            return {MessageKey::enabled, u"check_circle"_s, StatusTone::enabled};
        case Phase::failed:
            // A failed record always carries its issue; "rejected" is what a switch that failed says.
            return {issueMessageKey(issue.value_or(AdbIssue::rejected)), u"error"_s, StatusTone::error};
        }
    }
    switch (state) {
    case UsbState::ready:
        return {MessageKey::ready, u"usb"_s, StatusTone::neutral};
    case UsbState::unauthorized:
        return {MessageKey::unauthorized, u"lock"_s, StatusTone::neutral};
    case UsbState::offline:
        return {MessageKey::offline, u"link_off"_s, StatusTone::neutral};
    }
    // The cases above return, and the compiler may assume that control never gets here. A new
    // UsbState therefore needs its own case.
    Q_UNREACHABLE();
    return {MessageKey::ready, u"usb"_s, StatusTone::neutral};
}

RowStatus reachStatus(Reachability reachability)
{
    // Any other outcome is drawn as an error, with only the message telling them apart.
    if (reachability == Reachability::reachable)
        return {reachMessageKey(reachability), u"wifi"_s, StatusTone::enabled};
    return {reachMessageKey(reachability), u"error"_s, StatusTone::error};
}

RowStatus turnOffStatus(const TurnOff &turnOff)
{
    switch (turnOff.phase) {
    case TurnOff::Phase::working:
        return {MessageKey::turningOff, u"sync"_s, StatusTone::progress};
    case TurnOff::Phase::done:
        return {MessageKey::turnedOff, u"usb"_s, StatusTone::neutral};
    // Leaves the switch for the shared failure code below.
    case TurnOff::Phase::failed:
        break;
    }
    // A device that would not switch says so in words of its own; the other failures as when enabling.
    const AdbIssue issue = turnOff.issue.value_or(AdbIssue::rejected);
    return {issue == AdbIssue::rejected ? MessageKey::turnOffRejected : issueMessageKey(issue), u"error"_s,
            StatusTone::error};
}
