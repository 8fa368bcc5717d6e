#include "adb/deviceinventory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> decoded = protoString(value);
    // Escapes only ever shorten the text.
    if (decoded && decoded->toUtf8().size() > value.toUtf8().size())
        __builtin_trap();
    return 0;
}
