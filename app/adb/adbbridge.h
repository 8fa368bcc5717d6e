#pragma once

#include "deviceinventory.h"
#include "usbdevice.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// What the screens ask of the device bridge: the devices attached now, switching one of them to network
// debugging and back to USB only, and closing for good. BundledAdb is the real one; tests put scripted
// bridges in its place.
class AdbBridge
{
public:
    virtual ~AdbBridge() = default;

    virtual QCoro::Task<DeviceInventory> inventory() = 0;
    virtual QCoro::Task<std::optional<QString>> enable(UsbDevice device) = 0;
    virtual QCoro::Task<> disable(UsbDevice device) = 0;
    virtual QCoro::Task<> close() = 0;
};
