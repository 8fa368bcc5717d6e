#pragma once

#include <QDebug>
#include <QObject>

namespace usbstate {
Q_NAMESPACE

// What a USB-attached device lets the bridge do right now.
enum class UsbState {
    ready,
    unauthorized,
    offline,
};
Q_ENUM_NS(UsbState)

} // namespace usbstate

using usbstate::UsbState;

QDebug operator<<(QDebug debug, UsbState state);
