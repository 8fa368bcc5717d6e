#pragma once

#include "encodablevalue.h"
#include "methodcall.h"
#include "methodresult.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string>

// The standard binary method-call encoding, little-endian. A value is a type byte and its data:
//   0 null, 1 true, 2 false, 3 int32, 4 int64, 6 float64 (after padding to a multiple of 8 counted from the
//   start of the message), 7 UTF-8 string, 8 byte list, 9 int32 list, 10 int64 list, 11 float64 list,
//   14 float32 list, 12 list of values, 13 map (key value, value value, ...).
// Strings and lists carry their size (bytes or elements) first: below 254 in one byte, up to 65535 as 254
// and two bytes, above as 255 and four bytes. Numeric lists pad after the size to their element's size.
// A call is the method name (a string value) and one arguments value. A reply is a success envelope
// (byte 0, value), an error envelope (byte 1, code string, message string or null, details value) or the
// empty reply, which says "not implemented".
//
// Decoding takes a whole message: anything malformed, truncated, nested deeper than `maxDepth` or followed
// by further bytes gives nothing. It never reads past the buffer, and never reserves memory for more
// elements than the remaining bytes could hold. Sizes written in a longer form than needed are accepted,
// and padding bytes are skipped whatever they hold; the encoder always writes the shortest form and zeros.
class StandardCodec
{
public:
    // Lists and maps inside each other deeper than this do not decode: the decoder recurses.
    static constexpr int maxDepth = 256;

    static QByteArray encodeValue(const EncodableValue &value);
    static std::optional<EncodableValue> decodeValue(QByteArrayView message);

    static QByteArray encodeMethodCall(const MethodCall &call);
    static std::optional<MethodCall> decodeMethodCall(QByteArrayView message);

    static QByteArray encodeSuccessEnvelope(const EncodableValue &value = {});
    // An absent message is sent as null.
    static QByteArray encodeErrorEnvelope(const std::string &code,
                                          const std::optional<std::string> &message = std::nullopt,
                                          const EncodableValue &details = {});
    // The empty reply decodes as "not implemented"; nothing when the reply is malformed.
    static std::optional<MethodResult> decodeEnvelope(QByteArrayView reply);
};
