#include "adb/deviceinventory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DeviceInventory inventory =
        parseInventory(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const UsbDevice &device : inventory.devices) {
        // Whatever the input, a listed device has a serial and a usable transport id.
        if (device.serial.isEmpty() || device.transportId < 1)
            __builtin_trap();
    }
    return 0;
}
