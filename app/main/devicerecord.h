#pragma once

#include "adb/adbissue.h"
#include "adb/usbdevice.h"
#include "batch/phase.h"

#include <QString>

#include <optional>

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
};
