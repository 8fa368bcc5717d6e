#pragma once

#include "adb/adbissue.h"
#include "adb/usbdevice.h"
#include "batch/phase.h"
#include "reach/reachability.h"

#include <QString>

#include <optional>

// Turning wireless debugging off again on an enabled device.
struct TurnOff
{
    enum class Phase { working, done, failed };
    Phase phase = Phase::working;
    // Only when failed.
    std::optional<AdbIssue> issue;

    friend bool operator==(const TurnOff &, const TurnOff &) = default;
};

// A device's outcome in the batches of one page's life. Replaced whole, never changed in place.
struct DeviceRecord
{
    // Only when enabled, and only when the bridge found one: the address followed by ":5555".
    std::optional<QString> address;
    // The device as the inventory that started the batch listed it.
    UsbDevice device;
    // Only when failed.
    std::optional<AdbIssue> issue;
    Phase phase = Phase::queued;
    // Only when enabled with an address, once the check from this computer has ended.
    std::optional<ReachCheck> reach;
    // Only when enabled, once turning off has been asked for.
    std::optional<TurnOff> turnOff;
};
