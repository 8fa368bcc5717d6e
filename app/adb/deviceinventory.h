#pragma once

#include "usbdevice.h"

#include <QList>
#include <QString>

#include <optional>

// The USB-attached devices one server listed, in its order (neither sorted nor de-duplicated).
// `permissionIssue`: at least one USB device was listed that this computer has no right to open; such
// devices are not in `devices`.
struct DeviceInventory
{
    QList<UsbDevice> devices;
    bool permissionIssue = false;

    friend bool operator==(const DeviceInventory &, const DeviceInventory &) = default;
};

// Reads the first frame of "host:track-devices-proto-text": blocks of `key: value` lines, one per
// device. Never fails; whatever does not fit is skipped. The devices carry no session. `lineSteps`, when
// given, receives the number of lines the reader stepped over, a measure of its work that tests bound.
DeviceInventory parseInventory(const QString &text, qsizetype *lineSteps = nullptr);

// Reads "host:devices-l", the only list servers before platform-tools 35 offer: one line per device,
//   0A1B2C3D4E             device usb:1-4 product:panther model:Pixel_7 device:panther transport_id:3
DeviceInventory parseDevicesLong(const QString &text);

// Decodes one quoted string of the text format: C escapes, bytes above 127 as three octal digits.
std::optional<QString> protoString(const std::optional<QString> &value);
