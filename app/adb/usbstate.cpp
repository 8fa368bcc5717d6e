#include "usbstate.h"

#include <QMetaEnum>

QDebug operator<<(QDebug debug, UsbState state)
{
    QDebugStateSaver saver(debug);
    const char *name = QMetaEnum::fromType<UsbState>().valueToKey(int(state));
    debug.nospace() << "UsbState::" << (name ? name : "unknown");
    return debug;
}
