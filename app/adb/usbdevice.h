#pragma once

#include "adbsession.h"
#include "usbstate.h"

#include <QString>

#include <optional>

// One USB-attached device as a server listed it. An immutable value.
struct UsbDevice
{
    QString serial;
    std::optional<QString> model;
    QString busAddress;
    qint64 transportId = 0;
    UsbState state = UsbState::offline;
    // The server that listed the device; none only while a reply is being parsed.
    AdbSessionPtr session;

    // Names the device across polls: the bus address keeps two devices with the same serial apart.
    QString key() const { return busAddress + QChar(u'\0') + serial; }

    friend bool operator==(const UsbDevice &, const UsbDevice &) = default;
};
