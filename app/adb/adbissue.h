#pragma once

#include <QDebug>
#include <QObject>

namespace adbissue {
Q_NAMESPACE

// The kinds of expected failure of the device bridge. The screens turn each into the message of the
// same name; the order is fixed (index = position). The names come from the meta-object, so they are
// written here only.
enum class AdbIssue {
    missingAdb,
    serverUnavailable,
    usbAccess,
    unauthorized,
    offline,
    deviceGone,
    timedOut,
    rejected,
};
Q_ENUM_NS(AdbIssue)

} // namespace adbissue

using adbissue::AdbIssue;

// "deviceGone": the value's name, as the command-line program's JSON and the message keys spell it.
const char *adbIssueName(AdbIssue issue);
QDebug operator<<(QDebug debug, AdbIssue issue);
