#pragma once

#include <QDebug>

// The kinds of expected failure of the device bridge. The screens turn each into the message of the
// same name; the order is fixed (index = position).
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

const char *adbIssueName(AdbIssue issue);
QDebug operator<<(QDebug debug, AdbIssue issue);
