#include "usbstate.h"

QDebug operator<<(QDebug debug, UsbState state)
{
    QDebugStateSaver saver(debug);
    switch (state) {
    case UsbState::ready:
        return debug.nospace() << "UsbState::ready";
    case UsbState::unauthorized:
        return debug.nospace() << "UsbState::unauthorized";
    case UsbState::offline:
        return debug.nospace() << "UsbState::offline";
    }
    return debug;
}
