/*
 * Converts values, method calls and reply envelopes to and from bytes. Writer appends to a buffer
 * and Reader walks a view of one; they mirror each other step by step, so a change to one layout
 * must be made in both. Containers recurse through the value methods, and the static functions at
 * the end combine several values into one message. Padding depends on the offset from the start of
 * the message, so a message is written by a single Writer and read by a single Reader.
 */
#include "standardcodec.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

// These numbers are the type bytes on the wire, so renumbering one breaks the exchange with the
// other side. The gap at 5 is deliberate to keep: Reader::value refuses that byte like any other
// it has no case for.
enum Type : std::uint8_t {
    nullType = 0,
    trueType = 1,
    falseType = 2,
    int32Type = 3,
    int64Type = 4,
    float64Type = 6,
    stringType = 7,
    byteListType = 8,
    int32ListType = 9,
    int64ListType = 10,
    float64ListType = 11,
    listType = 12,
    mapType = 13,
    float32ListType = 14,
};

// First byte of a reply that is not empty; decodeEnvelope gives nothing for any other value.
enum Envelope : std::uint8_t {
    successEnvelope = 0,
    errorEnvelope = 1,
};

// Appends to one buffer that holds the whole message, so that padding counts from its start.
class Writer
{
public:
    // Keeps a reference, so the buffer must outlive the writer. It must also start empty, or the
    // padding would count from the wrong place.
    explicit Writer(QByteArray &out)
        : m_out(out)
    {}

    void byte(std::uint8_t value) { m_out.append(char(value)); }

    // The bytes 254 and 255 are markers for a longer size, so 253 is the largest size that fits in
    // one byte. For example 254 is written as 254, 254, 0 and 65536 as 255, 0, 0, 1, 0.
    void size(std::size_t size)
    {
        if (size < 254) {
            byte(std::uint8_t(size));
        } else if (size <= 0xffff) {
            byte(254);
            scalar(std::uint16_t(size));
        } else {
            byte(255);
            scalar(std::uint32_t(size));
        }
    }

    // Adds zeros until the buffer's length is a multiple of the alignment, and none if it already
    // is. With 11 bytes written and an alignment of 8, five zeros follow.
    void align(qsizetype alignment)
    {
        while (m_out.size() % alignment != 0)
            byte(0);
    }

    template <typename T> void scalar(T value)
    {
        // A floating-point value is reinterpreted as an unsigned integer of the same size and
        // passed through this method again, so its bits are kept exactly and one branch handles
        // the byte order.
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
            scalar(std::bit_cast<Bits>(value));
        } else {
            char bytes[sizeof(T)];
            qToLittleEndian(value, bytes);
            m_out.append(bytes, sizeof(T));
        }
    }

    void bytes(const void *data, std::size_t size)
    {
        m_out.append(static_cast<const char *>(data), qsizetype(size));
    }

    // The padding comes after the size because the size itself takes one, three or five bytes. Two
    // int32 values as a whole message give the type at offset 0, the size at 1, two zeros, then
    // the elements at 4 and 8. An empty list is padded too, and Reader::numbers expects that.
    template <typename T> void numbers(Type type, const std::vector<T> &values)
    {
        byte(type);
        size(values.size());
        align(sizeof(T));
        for (const T value : values)
            scalar(value);
    }

    void value(const EncodableValue &value)
    {
        // Picks the write overload for the held type. A new alternative in the variant needs an
        // overload here and a case in Reader::value.
        std::visit([this](const auto &held) { write(held); }, value.variant());
    }

private:
    void write(std::monostate) { byte(nullType); }
    void write(bool value) { byte(value ? trueType : falseType); }
    void write(std::int32_t value)
    {
        byte(int32Type);
        scalar(value);
    }
    void write(std::int64_t value)
    {
        byte(int64Type);
        scalar(value);
    }
    // Unlike the two integer types, a double is padded after its type byte: alone in a message it
    // has its type at offset 0, seven zeros, and its bits from offset 8.
    void write(double value)
    {
        byte(float64Type);
        align(8);
        scalar(value);
    }
    void write(const std::string &utf8)
    {
        byte(stringType);
        size(utf8.size());
        bytes(utf8.data(), utf8.size());
    }
    // Same layout as a string; only the type byte tells the two apart on reading.
    void write(const std::vector<std::uint8_t> &values)
    {
        byte(byteListType);
        size(values.size());
        bytes(values.data(), values.size());
    }
    void write(const std::vector<std::int32_t> &values) { numbers(int32ListType, values); }
    void write(const std::vector<std::int64_t> &values) { numbers(int64ListType, values); }
    void write(const std::vector<double> &values) { numbers(float64ListType, values); }
    void write(const std::vector<float> &values) { numbers(float32ListType, values); }
    void write(const EncodableList &values)
    {
        byte(listType);
        size(values.size());
        for (const EncodableValue &item : values)
            value(item);
    }
    // The size counts pairs, not values. Entries are written in their stored order, repeated keys
    // included.
    void write(const EncodableMap &entries)
    {
        byte(mapType);
        size(entries.size());
        for (const auto &[key, item] : entries) {
            value(key);
            value(item);
        }
    }

    QByteArray &m_out;
};

// Reads from a position in the whole message. Every read checks the bytes left first; after a failed
// read the reader's state does not matter, as the whole decode fails.
class Reader
{
public:
    // Only a view: the message bytes must stay alive while the reader is used. Decoded values are
    // copies and do not depend on them.
    explicit Reader(QByteArrayView message)
        : m_data(message)
    {}

    bool atEnd() const { return m_position == m_data.size(); }
    // The position moves only after a check against the bytes left, so it never passes the end and
    // this difference is never negative.
    std::size_t remaining() const { return std::size_t(m_data.size() - m_position); }

    bool byte(std::uint8_t &value)
    {
        if (remaining() < 1)
            return false;
        value = std::uint8_t(m_data[m_position++]);
        return true;
    }

    // Reverses Writer::size. The bytes 254, 44, 1 give 44 + 256 = 300.
    bool size(std::size_t &size)
    {
        std::uint8_t first = 0;
        if (!byte(first))
            return false;
        if (first < 254) {
            size = first;
            return true;
        }
        if (first == 254) {
            std::uint16_t value = 0;
            if (!scalar(value))
                return false;
            size = value;
            return true;
        }
        std::uint32_t value = 0;
        if (!scalar(value))
            return false;
        size = value;
        return true;
    }

    // Skips to the next multiple of the alignment, counted from the start of the message: from
    // position 9 with alignment 8, the misalignment is 1 and 7 bytes are skipped. Fails when the
    // padding would run past the end.
    bool align(std::size_t alignment)
    {
        const std::size_t misalignment = std::size_t(m_position) % alignment;
        if (misalignment == 0)
            return true;
        return skip(alignment - misalignment);
    }

    template <typename T> bool scalar(T &value)
    {
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
            Bits bits = 0;
            if (!scalar(bits))
                return false;
            value = std::bit_cast<T>(bits);
            return true;
        } else {
            if (remaining() < sizeof(T))
                return false;
            // Reads from a raw address, which need not be aligned in memory: the padding is
            // relative to the message, not to where the buffer lies.
            value = qFromLittleEndian<T>(m_data.data() + m_position);
            m_position += qsizetype(sizeof(T));
            return true;
        }
    }

    // `count` elements of `elementSize` bytes, refused before anything is reserved when they do not fit.
    bool fits(std::size_t count, std::size_t elementSize) const { return count <= remaining() / elementSize; }

    template <typename T> bool numbers(std::vector<T> &values, std::size_t alignment)
    {
        std::size_t count = 0;
        // Follows the order used by Writer::numbers, and the count is tested only after the
        // padding is gone. The test divides instead of multiplying, so a huge count cannot
        // overflow it: with 22 bytes left and four-byte elements, up to 5 are accepted.
        if (!size(count) || !align(alignment) || !fits(count, sizeof(T)))
            return false;
        values.resize(count);
        // The results can be ignored because the fit of all elements was checked above.
        for (T &value : values)
            scalar(value);
        return true;
    }

    bool bytes(std::size_t count, void *out)
    {
        if (count > remaining())
            return false;
        // An empty container may give a null pointer, which memcpy must not receive even for zero
        // bytes.
        if (count > 0)
            std::memcpy(out, m_data.data() + m_position, count);
        m_position += qsizetype(count);
        return true;
    }

    // Reads one type byte and the data it calls for. `depth` is the number of lists and maps
    // around this value; it is passed on to nested containers to bound the recursion.
    std::optional<EncodableValue> value(int depth)
    {
        std::uint8_t type = 0;
        if (!byte(type))
            return std::nullopt;
        switch (type) {
        case nullType:
            return EncodableValue();
        case trueType:
            return EncodableValue(true);
        case falseType:
            return EncodableValue(false);
        case int32Type:
            return number<std::int32_t>();
        case int64Type:
            return number<std::int64_t>();
        case float64Type:
            if (!align(8))
                return std::nullopt;
            return number<double>();
        case stringType: {
            std::string utf8;
            if (!sized(utf8))
                return std::nullopt;
            return EncodableValue(std::move(utf8));
        }
        case byteListType: {
            std::vector<std::uint8_t> values;
            if (!sized(values))
                return std::nullopt;
            return EncodableValue(std::move(values));
        }
        case int32ListType:
            return list<std::int32_t>(4);
        case int64ListType:
            return list<std::int64_t>(8);
        case float64ListType:
            return list<double>(8);
        case float32ListType:
            return list<float>(4);
        case listType:
            return values(depth);
        case mapType:
            return entries(depth);
        default:
            return std::nullopt;
        }
    }

private:
    bool skip(std::size_t count)
    {
        if (count > remaining())
            return false;
        m_position += qsizetype(count);
        return true;
    }

    template <typename T> std::optional<EncodableValue> number()
    {
        T value{};
        if (!scalar(value))
            return std::nullopt;
        return EncodableValue(value);
    }

    // Serves strings and byte lists, whose elements are one byte each, so the size can be compared
    // directly with the bytes left. That happens before the resize, so a size larger than the
    // message allocates nothing.
    template <typename Container> bool sized(Container &out)
    {
        std::size_t count = 0;
        if (!size(count) || count > remaining())
            return false;
        out.resize(count);
        return bytes(count, out.data());
    }

    template <typename T> std::optional<EncodableValue> list(std::size_t alignment)
    {
        std::vector<T> values;
        if (!numbers(values, alignment))
            return std::nullopt;
        return EncodableValue(std::move(values));
    }

    // The outermost list has depth 0 and its items depth 1, so 256 nested containers decode and
    // one more, at depth 256, is refused even if it is empty. One bad item fails the whole list.
    std::optional<EncodableValue> values(int depth)
    {
        std::size_t count = 0;
        // Every value takes at least its type byte.
        if (depth >= StandardCodec::maxDepth || !size(count) || !fits(count, 1))
            return std::nullopt;
        EncodableList items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<EncodableValue> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return EncodableValue(std::move(items));
    }

    std::optional<EncodableValue> entries(int depth)
    {
        std::size_t count = 0;
        // A pair takes at least two type bytes, one for the key and one for the value, so 5
        // remaining bytes can hold no more than 2 pairs.
        if (depth >= StandardCodec::maxDepth || !size(count) || !fits(count, 2))
            return std::nullopt;
        EncodableMap items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<EncodableValue> key = value(depth + 1);
            if (!key)
                return std::nullopt;
            std::optional<EncodableValue> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            // Repeated keys are kept as separate entries in wire order, which EncodableValue::find
            // relies on to choose the last one.
            items.emplace_back(std::move(*key), std::move(*item));
        }
        return EncodableValue(std::move(items));
    }

    QByteArrayView m_data;
    qsizetype m_position = 0;
};

} // namespace

QByteArray StandardCodec::encodeValue(const EncodableValue &value)
{
    QByteArray out;
    Writer(out).value(value);
    return out;
}

std::optional<EncodableValue> StandardCodec::decodeValue(QByteArrayView message)
{
    Reader reader(message);
    std::optional<EncodableValue> value = reader.value(0);
    // A good value followed by further bytes is refused, so a message holds exactly one value.
    if (!value || !reader.atEnd())
        return std::nullopt;
    return value;
}

QByteArray StandardCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray out;
    // One writer for both values, because the padding in the arguments counts from the start of
    // the call. For the method "go" the name takes 4 bytes; a double argument then has its type at
    // offset 4, three zeros, and its bits from offset 8.
    Writer writer(out);
    writer.value(EncodableValue(call.method));
    writer.value(call.arguments);
    return out;
}

std::optional<MethodCall> StandardCodec::decodeMethodCall(QByteArrayView message)
{
    Reader reader(message);
    std::optional<EncodableValue> method = reader.value(0);
    if (!method || !method->is<std::string>())
        return std::nullopt;
    // The arguments must be present: a call without them still carries a null value, and a message
    // that ends after the name is refused.
    std::optional<EncodableValue> arguments = reader.value(0);
    if (!arguments || !reader.atEnd())
        return std::nullopt;
    return MethodCall{*method->getIf<std::string>(), std::move(*arguments)};
}

QByteArray StandardCodec::encodeSuccessEnvelope(const EncodableValue &value)
{
    QByteArray out;
    Writer writer(out);
    // The envelope byte counts towards the padding. A double result has its type at offset 1, six
    // zeros, and its bits from offset 8.
    writer.byte(successEnvelope);
    writer.value(value);
    return out;
}

QByteArray StandardCodec::encodeErrorEnvelope(const std::string &code,
                                              const std::optional<std::string> &message,
                                              const EncodableValue &details)
{
    QByteArray out;
    Writer writer(out);
    writer.byte(errorEnvelope);
    writer.value(EncodableValue(code));
    // The null keeps the message's place, so that the details are always the third value.
    writer.value(message ? EncodableValue(*message) : EncodableValue());
    writer.value(details);
    return out;
}

std::optional<MethodResult> StandardCodec::decodeEnvelope(QByteArrayView reply)
{
    if (reply.isEmpty())
        return MethodResult::notImplemented();
    Reader reader(reply);
    std::uint8_t kind = 0;
    // Cannot fail, since the empty reply was handled above.
    reader.byte(kind);
    if (kind == successEnvelope) {
        std::optional<EncodableValue> value = reader.value(0);
        if (!value || !reader.atEnd())
            return std::nullopt;
        return MethodResult::success(std::move(*value));
    }
    if (kind != errorEnvelope)
        return std::nullopt;
    std::optional<EncodableValue> code = reader.value(0);
    if (!code || !code->is<std::string>())
        return std::nullopt;
    std::optional<EncodableValue> message = reader.value(0);
    if (!message || !(message->isNull() || message->is<std::string>()))
        return std::nullopt;
    std::optional<EncodableValue> details = reader.value(0);
    if (!details || !reader.atEnd())
        return std::nullopt;
    // Null becomes an absent message, while an empty string stays a present one.
    std::optional<std::string> text;
    if (const std::string *held = message->getIf<std::string>())
        text = *held;
    return MethodResult::error(*code->getIf<std::string>(), std::move(text), std::move(*details));
}
