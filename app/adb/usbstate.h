#pragma once

#include <QDebug>

// What a USB-attached device lets the bridge do right now.
enum class UsbState {
    ready,
    unauthorized,
    offline,
};

QDebug operator<<(QDebug debug, UsbState state);
