/*
 * Holds StandardCodec to its byte format in both directions. Encoded bytes are compared with
 * vectors written by hand and the same bytes decoded back, so a mistake made alike in writer and
 * reader still shows; round trips add values without written bytes. The tests of malformed input
 * expect no result from the decoders, for values, method calls and envelopes alike. Much of the
 * table is about alignment: zero padding stands before a float64 and before the elements of the
 * wider numeric lists, up to a multiple of the element's width.
 */
#include "channel/standardcodec.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// Lets EncodableValue travel through the data tables of addColumn() and QFETCH; the macro has to
// stand outside the namespaces.
Q_DECLARE_METATYPE(EncodableValue)

namespace {

// Hex digits with spaces between the parts of a value, as the byte vectors below are written.
QByteArray hex(const char *digits)
{
    // fromHex() skips characters that are not hex digits, so the spaces are free; a mistyped
    // letter is dropped just as silently and shifts the digits after it.
    return QByteArray::fromHex(digits);
}

QByteArray repeated(char byte, qsizetype count)
{
    return QByteArray(count, byte);
}

EncodableValue text(qsizetype size)
{
    return EncodableValue(std::string(std::size_t(size), 'x'));
}

EncodableMap map(std::initializer_list<std::pair<EncodableValue, EncodableValue>> entries)
{
    return EncodableMap(entries);
}

} // namespace

// Qt Test runs the slot named like a test with "_data" added first, then calls the test once per
// row, so the two names of a pair have to keep matching. The row's name is what a failure reports.
class TestStandardCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every vector is written out from the encoding's rules, then checked both ways.
    void handWrittenVectors_data()
    {
        QTest::addColumn<EncodableValue>("value");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("null") << EncodableValue() << hex("00");
        QTest::newRow("true") << EncodableValue(true) << hex("01");
        QTest::newRow("false") << EncodableValue(false) << hex("02");
        // Integers are written low byte first, 0x12345678 as 78 56 34 12, and directly after the
        // type byte: an integer on its own gets no padding, unlike the float64 below.
        QTest::newRow("int32") << EncodableValue(std::int32_t(0x12345678)) << hex("03 78563412");
        QTest::newRow("int32 negative") << EncodableValue(std::int32_t(-2)) << hex("03 feffffff");
        QTest::newRow("int64") << EncodableValue(std::int64_t(0x0102030405060708))
                               << hex("04 0807060504030201");
        QTest::newRow("int64 min") << EncodableValue(std::numeric_limits<std::int64_t>::min())
                                   << hex("04 0000000000000080");
        // The type byte at 0, padding up to 8.
        QTest::newRow("float64") << EncodableValue(1.0) << hex("06 00000000000000 000000000000f03f");
        // The size counts UTF-8 bytes, not characters: the word has five letters, but the accented
        // one takes two bytes (c3 a9), so the size is 6.
        QTest::newRow("string") << EncodableValue("h\xc3\xa9llo") << hex("07 06 68c3a96c6c6f");
        QTest::newRow("empty string") << EncodableValue("") << hex("07 00");
        QTest::newRow("byte list") << EncodableValue(std::vector<std::uint8_t>{1, 2, 255})
                                   << hex("08 03 0102ff");
        // Type and size take 2 bytes, so 2 zero bytes bring the first int32 to offset 4; in the
        // int64 list below, 6 bring its element to offset 8.
        QTest::newRow("int32 list") << EncodableValue(std::vector<std::int32_t>{1, -1})
                                    << hex("09 02 0000 01000000 ffffffff");
        QTest::newRow("int64 list") << EncodableValue(std::vector<std::int64_t>{1})
                                    << hex("0a 01 000000000000 0100000000000000");
        QTest::newRow("float64 list") << EncodableValue(std::vector<double>{1.0, -2.0})
                                      << hex("0b 02 000000000000 000000000000f03f 00000000000000c0");
        QTest::newRow("float32 list")
            << EncodableValue(std::vector<float>{1.0f}) << hex("0e 01 0000 0000803f");
        // An empty numeric list still pads: the padding follows the size, not the first element.
        QTest::newRow("empty int64 list")
            << EncodableValue(std::vector<std::int64_t>{}) << hex("0a 00 000000000000");
        QTest::newRow("list") << EncodableValue(EncodableList{std::int32_t(1), "a"})
                              << hex("0c 02 03 01000000 07 01 61");
        QTest::newRow("map") << EncodableValue(map({{"title", "Pelmora"}}))
                             << hex("0d 01 07 05 7469746c65 07 07 50656c6d6f7261");
        // Entries are written in the order given, each as key then value with their own type
        // bytes. Here "a" leads to a one-entry map whose value is null (00), and the int32 key 2
        // to an empty list (0c 00).
        QTest::newRow("nested maps") << EncodableValue(map({{"a", map({{"b", EncodableValue()}})},
                                                            {std::int32_t(2), EncodableList{}}}))
                                     << hex("0d 02 07 01 61 0d 01 07 01 62 00 03 02000000 0c 00");
        QTest::newRow("byte-list key")
            << EncodableValue(map({{std::vector<std::uint8_t>{'a'}, true}})) << hex("0d 01 08 01 61 01");

        // Alignment counts from the start of the message, not of the value.
        QTest::newRow("float64 after 6 bytes")
            << EncodableValue(EncodableList{"a", 1.0}) << hex("0c 02 07 01 61 06 0000 000000000000f03f");
        QTest::newRow("float64 after 7 bytes")
            << EncodableValue(EncodableList{"ab", 1.0}) << hex("0c 02 07 02 6162 06 00 000000000000f03f");
        QTest::newRow("float64 after 8 bytes, no padding")
            << EncodableValue(EncodableList{"abc", 1.0}) << hex("0c 02 07 03 616263 06 000000000000f03f");
        QTest::newRow("int32 list after 5 bytes")
            << EncodableValue(EncodableList{true, std::vector<std::int32_t>{5}})
            << hex("0c 02 01 09 01 000000 05000000");
        QTest::newRow("float32 list after 5 bytes")
            << EncodableValue(EncodableList{true, std::vector<float>{1.0f}})
            << hex("0c 02 01 0e 01 000000 0000803f");
        QTest::newRow("float32 list after 8 bytes, no padding")
            << EncodableValue(EncodableList{"ab", std::vector<float>{1.0f}})
            << hex("0c 02 07 02 6162 0e 01 0000803f");
        QTest::newRow("int64 list after 5 bytes")
            << EncodableValue(EncodableList{true, std::vector<std::int64_t>{-1}})
            << hex("0c 02 01 0a 01 000000 ffffffffffffffff");
        // 2 bytes of list header, 7 of string and 2 of type and size make 11, so 5 zero bytes lead
        // to offset 16.
        QTest::newRow("float64 list after 11 bytes")
            << EncodableValue(EncodableList{"abcde", std::vector<double>{1.0}})
            << hex("0c 02 07 05 6162636465 0b 01 0000000000 000000000000f03f");

        // The three size forms at their edges.
        QTest::newRow("size 253") << text(253) << hex("07 fd") + repeated('x', 253);
        // 254 is the first size that no longer fits the single byte, because fe and ff mark the
        // longer forms: fe is followed by two bytes and ff by four, low byte first. So 65536
        // becomes ff 00 00 01 00.
        QTest::newRow("size 254") << text(254) << hex("07 fe fe00") + repeated('x', 254);
        QTest::newRow("size 65535") << text(65535) << hex("07 fe ffff") + repeated('x', 65535);
        QTest::newRow("size 65536") << text(65536) << hex("07 ff 00000100") + repeated('x', 65536);
        QTest::newRow("list of 254") << EncodableValue(EncodableList(254, EncodableValue()))
                                     << hex("0c fe fe00") + repeated(0, 254);
        // Padding of a numeric list follows the long size form.
        QTest::newRow("int64 list of 254") << EncodableValue(std::vector<std::int64_t>(254, 0))
                                           << hex("0a fe fe00 00000000") + repeated(0, 254 * 8);
    }

    void handWrittenVectors()
    {
        QFETCH(EncodableValue, value);
        QFETCH(QByteArray, bytes);

        QCOMPARE(StandardCodec::encodeValue(value).toHex(' '), bytes.toHex(' '));
        const std::optional<EncodableValue> decoded = StandardCodec::decodeValue(bytes);
        QVERIFY(decoded.has_value());
        QVERIFY(*decoded == value);
    }

    void methodCallsAndEnvelopes()
    {
        // A call is two values in a row, the name as a string and then the arguments, with no
        // header around them: 0f is the 15 bytes of "setLocalization", and 0d opens the map.
        const QByteArray call =
            hex("07 0f 7365744c6f63616c697a6174696f6e 0d 01 07 05 7469746c65 07 07 50656c6d6f7261");
        const MethodCall expected{"setLocalization", map({{"title", "Pelmora"}})};
        QCOMPARE(StandardCodec::encodeMethodCall(expected).toHex(' '), call.toHex(' '));
        QVERIFY(StandardCodec::decodeMethodCall(call) == expected);

        // The arguments' float64 pads from the start of the call, after the method name.
        const QByteArray withNumber = hex("07 01 6d 06 00000000 000000000000e03f");
        QCOMPARE(StandardCodec::encodeMethodCall({"m", 0.5}).toHex(' '), withNumber.toHex(' '));
        QVERIFY(StandardCodec::decodeMethodCall(withNumber) == (MethodCall{"m", 0.5}));
        QVERIFY(StandardCodec::decodeMethodCall(hex("07 01 6d 00")) == (MethodCall{"m", {}}));

        // The first 00 is the kind, success; the second is the null value written when no result
        // is given.
        QCOMPARE(StandardCodec::encodeSuccessEnvelope().toHex(' '), hex("00 00").toHex(' '));
        QVERIFY(StandardCodec::decodeEnvelope(hex("00 00")) == MethodResult::success());
        // The success byte shifts the value: a float64 pads after 2 bytes.
        QCOMPARE(StandardCodec::encodeSuccessEnvelope(1.0).toHex(' '),
                 hex("00 06 000000000000 000000000000f03f").toHex(' '));

        // After the kind byte 01 come code, message and details, each as a value. A message and
        // details left out are written as null, hence the two closing 00 bytes.
        const QByteArray error = hex("01 07 0d 6261642d617267756d656e7473 00 00");
        QCOMPARE(StandardCodec::encodeErrorEnvelope("bad-arguments").toHex(' '), error.toHex(' '));
        QVERIFY(StandardCodec::decodeEnvelope(error) == MethodResult::error("bad-arguments"));
        const QByteArray fullError = hex("01 07 01 65 07 02 6d73 03 07000000");
        QCOMPARE(StandardCodec::encodeErrorEnvelope("e", "ms", std::int32_t(7)).toHex(' '),
                 fullError.toHex(' '));
        QVERIFY(StandardCodec::decodeEnvelope(fullError) == MethodResult::error("e", "ms", std::int32_t(7)));

        // A reply of no bytes at all means not implemented, which is why the malformed envelopes
        // below have no "empty" row, while values and calls do.
        QVERIFY(StandardCodec::decodeEnvelope(QByteArray()) == MethodResult::notImplemented());
    }

    // Readers accept what the rules allow even where our writer never produces it.
    void lenientButValid()
    {
        // A short size written in a longer form.
        QVERIFY(StandardCodec::decodeValue(hex("07 fe 0100 61")) == EncodableValue("a"));
        QVERIFY(StandardCodec::decodeValue(hex("07 ff 01000000 61")) == EncodableValue("a"));
        // Padding that is not zero.
        QVERIFY(StandardCodec::decodeValue(hex("06 ffffffffffffff 000000000000f03f")) == EncodableValue(1.0));
        // Strings are not checked for UTF-8 on the way in: the receiver decides.
        QVERIFY(StandardCodec::decodeValue(hex("07 02 c328")) == EncodableValue(std::string("\xc3\x28")));
        // A key twice: lookups take the last.
        const std::optional<EncodableValue> twice =
            StandardCodec::decodeValue(hex("0d 02 07 01 6b 01 07 01 6b 02"));
        // The key was written first with true (01), then with false (02). The lookup with the byte
        // list {'k'} finds nothing, because a key's type is part of the key.
        QVERIFY(twice.has_value());
        QVERIFY(twice->find("k") && *twice->find("k") == EncodableValue(false));
        QVERIFY(!twice->find(std::vector<std::uint8_t>{'k'}));
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("type 5") << hex("05 01 30");
        QTest::newRow("type 15") << hex("0f");
        QTest::newRow("type 255") << hex("ff");
        QTest::newRow("int32 short") << hex("03 010203");
        QTest::newRow("int64 short") << hex("04 01020304050607");
        // The number is looked for at offset 8, so seven of these eight bytes count as padding and
        // one is left for the value.
        QTest::newRow("float64 without padding") << hex("06 000000000000f03f");
        QTest::newRow("float64 short") << hex("06 00000000000000 0000f03f");
        QTest::newRow("string past the end") << hex("07 05 6162");
        QTest::newRow("size 254 cut") << hex("07 fe 01");
        QTest::newRow("size 255 cut") << hex("07 ff 010000");
        QTest::newRow("size byte missing") << hex("08");
        QTest::newRow("int32 list without padding") << hex("09 01 05000000");
        QTest::newRow("int32 list short") << hex("09 02 0000 05000000");
        QTest::newRow("int64 list padding cut") << hex("0a 01 0000");
        QTest::newRow("float32 list short") << hex("0e 01 0000 0000");
        QTest::newRow("float64 list huge") << hex("0b ff ffffffff 00 0000000000000000");
        // 2^31 elements of 8 bytes are 2^34 bytes, which is 0 in 32-bit arithmetic; a length check
        // done in 32 bits would take the list for one that fits.
        QTest::newRow("int64 list 2^31") << hex("0a ff 00000080 00 0000000000000000");
        // An item takes at least one byte, so 4294967295 items cannot come from the one byte left;
        // a reader that reserved room by the count first would ask for billions of items.
        QTest::newRow("list huge") << hex("0c ff ffffffff 00");
        QTest::newRow("list short") << hex("0c 02 00");
        QTest::newRow("list item bad") << hex("0c 01 05");
        QTest::newRow("map huge") << hex("0d ff ffffffff 00 00");
        QTest::newRow("map without value") << hex("0d 01 07 01 61");
        QTest::newRow("map with half entries") << hex("0d 02 00 00 00");
        // A null is complete after its first byte; anything left over makes the whole message
        // invalid.
        QTest::newRow("trailing byte") << hex("00 00");
        QTest::newRow("trailing after list") << hex("0c 00 00");
    }

    void malformed()
    {
        QFETCH(QByteArray, bytes);
        // A copy with no spare capacity, so that a read past the end is a read past the allocation.
        const std::vector<char> exact(bytes.cbegin(), bytes.cend());
        QVERIFY(!StandardCodec::decodeValue(QByteArrayView(exact.data(), qsizetype(exact.size()))));
    }

    void everyPrefixOfAGoodMessageIsRejected()
    {
        // Holds one of each type that the vectors above use, so that the cuts fall inside sizes,
        // padding, numbers and nested values. A type added to the codec belongs here too.
        const EncodableValue value(EncodableList{
            std::int32_t(1), std::int64_t(2), 3.0, "four", std::vector<std::uint8_t>{5},
            std::vector<std::int32_t>{6}, std::vector<std::int64_t>{7}, std::vector<double>{8.0},
            std::vector<float>{9.0f}, map({{"ten", EncodableList{EncodableValue(), true, false}}})});
        const QByteArray bytes = StandardCodec::encodeValue(value);
        QVERIFY(StandardCodec::decodeValue(bytes) == value);
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            const std::vector<char> prefix(bytes.cbegin(), bytes.cbegin() + length);
            if (StandardCodec::decodeValue(QByteArrayView(prefix.data(), length)))
                QFAIL(qPrintable(u"a prefix of %1 bytes decoded"_s.arg(length)));
        }
    }

    void depthLimit()
    {
        // One-item lists inside each other around a null: nested(2) is 0c 01 0c 01 00. The null
        // adds no depth, so exactly maxDepth lists pass and one more fails.
        const auto nested = [](int lists) { return QByteArray("\x0c\x01", 2).repeated(lists) + hex("00"); };
        QVERIFY(StandardCodec::decodeValue(nested(StandardCodec::maxDepth)).has_value());
        QVERIFY(!StandardCodec::decodeValue(nested(StandardCodec::maxDepth + 1)).has_value());
        // Maps count the same way, and deep nesting cannot hide in a key.
        QVERIFY(!StandardCodec::decodeValue(QByteArray("\x0d\x01", 2).repeated(StandardCodec::maxDepth + 1) +
                                            hex("00 00"))
                     .has_value());
    }

    void malformedCalls_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("method not a string") << hex("03 00000000 00");
        QTest::newRow("method as byte list") << hex("08 01 6d 00");
        // Arguments may be null but not absent: 07 01 6d 00 is a good call, the same bytes without
        // the 00 are not.
        QTest::newRow("no arguments") << hex("07 01 6d");
        QTest::newRow("arguments cut") << hex("07 01 6d 07 02 61");
        QTest::newRow("trailing byte") << hex("07 01 6d 00 00");
    }

    void malformedCalls()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!StandardCodec::decodeMethodCall(bytes));
    }

    void malformedEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown kind") << hex("02 00");
        QTest::newRow("success without value") << hex("00");
        QTest::newRow("success with two values") << hex("00 00 00");
        QTest::newRow("error without code") << hex("01");
        QTest::newRow("error code not a string") << hex("01 00 00 00");
        // The message may be a string or null but not a number, while details may be a number,
        // like the 7 in methodCallsAndEnvelopes().
        QTest::newRow("error message a number") << hex("01 07 01 65 03 00000000 00");
        QTest::newRow("error without details") << hex("01 07 01 65 00");
        QTest::newRow("error with a fourth value") << hex("01 07 01 65 00 00 00");
    }

    void malformedEnvelopes()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!StandardCodec::decodeEnvelope(bytes));
    }

    void roundTrips()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The string that begins with a zero byte is built with its length, since it would
        // otherwise end before its first letter. The 70000 letters need the four-byte size form.
        const std::vector<EncodableValue> values = {
            EncodableValue(map({{"title", "\xd0\x9f\xd0\xb5\xd0\xbb\xd0\xbc\xd0\xbe\xd1\x80\xd0\xb0"},
                                {std::int32_t(-1), std::vector<double>{-0.0, 1e300}},
                                {EncodableList{}, map({})},
                                {std::vector<std::uint8_t>{0, 255}, std::vector<float>{0.5f, -1.5f}}})),
            EncodableValue(EncodableList{std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int64_t>::max(), std::string("\0nul", 4),
                                         EncodableList{EncodableList{1.5}}, text(70000)}),
        };
        for (const EncodableValue &value : values) {
            const QByteArray bytes = StandardCodec::encodeValue(value);
            QVERIFY(StandardCodec::decodeValue(bytes) == value);
        }
        // NaN never equals itself: compare its bits after the trip.
        const std::optional<EncodableValue> decoded =
            StandardCodec::decodeValue(StandardCodec::encodeValue(nan));
        // Asks for the double first, so that a value decoded as another type fails the check
        // instead of a null pointer being read.
        QVERIFY(decoded && decoded->getIf<double>() && std::isnan(*decoded->getIf<double>()));
    }
};

QTEST_GUILESS_MAIN(TestStandardCodec)
#include "tst_standardcodec.moc"
