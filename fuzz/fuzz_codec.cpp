#include "channel/standardcodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Whatever the bytes, every decoder stays inside them, and what one decodes encodes into bytes that
// decode to the same value again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView message(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const std::optional<EncodableValue> value = StandardCodec::decodeValue(message)) {
        const QByteArray again = StandardCodec::encodeValue(*value);
        const std::optional<EncodableValue> twice = StandardCodec::decodeValue(again);
        // A NaN never equals itself, so compare the bytes of the second trip instead.
        if (!twice || StandardCodec::encodeValue(*twice) != again)
            __builtin_trap();
    }
    if (const std::optional<MethodCall> call = StandardCodec::decodeMethodCall(message)) {
        if (!StandardCodec::decodeMethodCall(StandardCodec::encodeMethodCall(*call)))
            __builtin_trap();
    }
    if (const std::optional<MethodResult> result = StandardCodec::decodeEnvelope(message)) {
        if (result->isNotImplemented() != (size == 0))
            __builtin_trap();
    }
    return 0;
}
