#pragma once

#include "adb/adbissue.h"
#include "adb/usbstate.h"
#include "batch/issuemessagekey.h"
#include "batch/phase.h"

#include <QString>

#include <optional>

// What a row's status line shows: the message key of its text, the name of its icon (a file of
// qrc:/assets/icons) and the colour role it is drawn in.
struct RowStatus
{
    QString textKey;
    QString icon;
    QString color;

    friend bool operator==(const RowStatus &, const RowStatus &) = default;
};

// By the phase of the record the row shows, or by the device's state when it shows none.
RowStatus rowStatus(std::optional<Phase> phase, std::optional<AdbIssue> issue, UsbState state);
