#pragma once

#include "adb/adbissue.h"
#include "adb/usbstate.h"
#include "batch/issuemessagekey.h"
#include "batch/phase.h"
#include "devicerecord.h"
#include "l10n/messagekey.h"
#include "reach/reachability.h"
#include "theme/statustone.h"

#include <QString>

#include <optional>

// What a row's status line shows: the message of its text, the name of its icon (a file of
// qrc:/assets/icons) and the tone it is drawn in.
struct RowStatus
{
    MessageKey textKey;
    QString icon;
    StatusTone tone;

    friend bool operator==(const RowStatus &, const RowStatus &) = default;
};

// By the phase of the record the row shows, or by the device's state when it shows none.
RowStatus rowStatus(std::optional<Phase> phase, std::optional<AdbIssue> issue, UsbState state);
// The status line of an enabled device once turning it off has been asked for.
RowStatus turnOffStatus(const TurnOff &turnOff);
// The line under an enabled device's address once it has been checked from this computer.
RowStatus reachStatus(Reachability reachability);
