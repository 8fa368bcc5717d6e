#include "adb/lanaddress.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> address = lanAddress(output);
    // The address is always a piece of the output itself.
    if (address && !output.contains(*address))
        __builtin_trap();
    return 0;
}
