// The readers of the servers' device lists and of the text format's quoted strings.

#include "adb/deviceinventory.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The texts go through fromUtf8(), so a row can spell a non-ASCII serial as raw bytes:
// "caf\xc3\xa9" becomes "café". An empty model argument, {}, means no model, which is not the same
// as an empty one.
UsbDevice device(const char *serial, std::optional<QString> model, const char *bus, qint64 transport,
                 UsbState state)
{
    return UsbDevice{
        QString::fromUtf8(serial), std::move(model), QString::fromUtf8(bus), transport, state, nullptr};
}

// The body must end with its own line end. Otherwise the closing brace would join the last field's
// line and the block would stay open.
QString block(const char *body)
{
    return u"device {\n"_s + QString::fromUtf8(body) + u"}\n"_s;
}

// A file that can't be opened gives an empty text. Each row that reads a fixture expects at least
// one device, so a missing file makes that row fail instead of passing unnoticed.
QString fixture(const char *name)
{
    QFile file(QFINDTESTDATA(u"fixtures/"_s + QString::fromUtf8(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const auto ready = UsbState::ready;
const auto unauthorized = UsbState::unauthorized;
const auto offline = UsbState::offline;
} // namespace

namespace QTest {
template <> char *toString(const UsbDevice &d)
{
    return qstrdup(
        u"%1 model=%2 bus=%3 id=%4 state=%5"_s.arg(d.serial, d.model.value_or(u"<none>"_s), d.busAddress)
            .arg(d.transportId)
            .arg(int(d.state))
            .toUtf8());
}
} // namespace QTest

// Each test slot runs once for every row that the slot of the same name with "_data" adds. Two
// readers, parseInventory() for the text format and parseDevicesLong() for the line-based list,
// give the same DeviceInventory, so their tables share the columns and the device() helper.
// protoString() is tested alone, and the work done by parseInventory() is measured by its own step
// count, not by time.
class TestDeviceInventory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A block becomes a device when it has a quoted, non-empty serial, a non-zero numeric
    // transport id, a USB connection and one of the accepted states. The rows for skipped blocks
    // mostly break one of these conditions at a time, so a failure points to the condition that
    // was lost.
    void textFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<UsbDevice>>("devices");
        QTest::addColumn<bool>("permissionIssue");

        QTest::newRow("empty frame") << QString() << QList<UsbDevice>{} << false;
        QTest::newRow("a lab's mix: network and emulator skipped, no-permission noted")
            << fixture("proto-lab.txt")
            << QList<UsbDevice>{device("0A1B2C3D4E", u"Pixel 7"_s, "usb:1-4", 3, ready),
                                device("R58M12ABCDE", {}, "usb:1-5", 4, unauthorized),
                                device("HT7A1JT01234", {}, "usb:2-2", 6, offline)}
            << true;
        // Two passing states fold into lasting ones: AUTHORIZING counts as unauthorized and
        // CONNECTING as offline. The missing bus_address line gives an empty address and does not
        // cost the device its place.
        QTest::newRow("authorizing and connecting")
            << block("  serial: \"a\"\n  state: AUTHORIZING\n  connection_type: USB\n  transport_id: 1\n") +
                   block("  serial: \"b\"\n  state: CONNECTING\n  connection_type: USB\n  transport_id: 2\n")
            << QList<UsbDevice>{device("a", {}, "", 1, unauthorized), device("b", {}, "", 2, offline)}
            << false;
        // The third block has no state line at all; it must not fall back to ready or any other
        // default.
        QTest::newRow("other states skipped")
            << block("  serial: \"a\"\n  state: BOOTLOADER\n  connection_type: USB\n  transport_id: 1\n") +
                   block("  serial: \"b\"\n  state: RECOVERY\n  connection_type: USB\n  transport_id: 2\n") +
                   block("  serial: \"c\"\n  connection_type: USB\n  transport_id: 3\n")
            << QList<UsbDevice>{} << false;
        // protoString() tells these two apart, none for the first and an empty string for the
        // second, yet neither may name a device here.
        QTest::newRow("unquoted and empty serials skipped")
            << block("  serial: abc\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n") +
                   block("  serial: \"\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 2\n")
            << QList<UsbDevice>{} << false;
        // "3x" must be refused as a whole. A reader that stops at the first non-digit would take
        // it for transport 3.
        QTest::newRow("transport id 0, missing or not a number skipped")
            << block("  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 0\n") +
                   block("  serial: \"b\"\n  state: DEVICE\n  connection_type: USB\n") +
                   block("  serial: \"c\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 3x\n")
            << QList<UsbDevice>{} << false;
        // The reader sees the characters \303\251, which stand for the bytes C3 A9, the UTF-8 form
        // of é. Byte FF can't occur in UTF-8, so \377 becomes U+FFFD and the X before it stays.
        QTest::newRow("octal escapes forming UTF-8, and a lone high byte")
            << block("  serial: \"caf\\303\\251\"\n  state: DEVICE\n  model: \"X\\377\"\n  connection_type: "
                     "USB\n"
                     "  transport_id: 9\n")
            << QList<UsbDevice>{device("caf\xc3\xa9", u"X\uFFFD"_s, "", 9, ready)} << false;
        // A bad model drops just the model, while a bad serial drops the device. The key ends at
        // the first ": ", so the second one in "usb: 1-4" belongs to the value.
        QTest::newRow("unquoted model gives none; a value holding \": \" stays whole")
            << block("  serial: \"a\"\n  state: DEVICE\n  model: Pixel_7\n  bus_address: \"usb: 1-4\"\n"
                     "  connection_type: USB\n  transport_id: 1\n")
            << QList<UsbDevice>{device("a", {}, "usb: 1-4", 1, ready)} << false;
        // Equal devices are not merged: two blocks give two entries. Within the first block DEVICE
        // replaces OFFLINE, so the state is ready.
        QTest::newRow("the same device twice, CR LF ends, a later key wins")
            << u"device {\r\n  serial: \"a\"\r\n  state: OFFLINE\r\n  state: DEVICE\r\n"
               "  connection_type: USB\r\n  transport_id: 1\r\n}\r\n"_s +
                   block("  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n")
            << QList<UsbDevice>{device("a", {}, "", 1, ready), device("a", {}, "", 1, ready)} << false;
        // The second block mixes all three line ends, so the reader can't settle on one kind for
        // the whole text or even for one block.
        QTest::newRow("lone CR ends lines, the opening and the closing one too")
            << u"device {\r  serial: \"a\"\r  state: DEVICE\r  connection_type: USB\r"
               "  transport_id: 1\r}\rdevice {\r\n  serial: \"b\"\r\n  state: DEVICE\r"
               "  connection_type: USB\n  transport_id: 2\r}\n"_s
            << QList<UsbDevice>{device("a", {}, "", 1, ready), device("b", {}, "", 2, ready)} << false;
        // The octal bytes EF BB BF are the UTF-8 form of U+FEFF. The expected device is built
        // without device(), because fromUtf8() drops a leading byte-order mark and would leave an
        // empty serial.
        QTest::newRow("a serial that is only a byte-order mark")
            << block("  serial: \"\\357\\273\\277\"\n  state: DEVICE\n  connection_type: USB\n"
                     "  transport_id: 1\n")
            << QList<UsbDevice>{UsbDevice{QString(QChar(0xfeff)), {}, {}, 1, ready, nullptr}} << false;
        QTest::newRow("text outside blocks and an unclosed block ignored")
            << u"noise\n"_s +
                   block("  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n") +
                   u"device {\n  serial: \"b\"\n  state: DEVICE\n"_s
            << QList<UsbDevice>{device("a", {}, "", 1, ready)} << false;
        // Both halves form one block. Serial b and id 2 replace a and 1, while the state and the
        // connection type come from the first half, so the one device is b, ready, with id 2.
        QTest::newRow("an opening inside a block is a line of its body; the first closing ends it")
            << u"device {\n  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n"_s +
                   block("  serial: \"b\"\n  transport_id: 2\n")
            << QList<UsbDevice>{device("b", {}, "", 2, ready)} << false;
        // The trailing lines hold every field a device needs, so the missing closing is the one
        // reason that b is left out.
        QTest::newRow("openings after the last closing are skipped, the blocks before kept")
            << block("  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n") +
                   u"device {\n"_s.repeated(50) +
                   u"  serial: \"b\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 2\n"_s
            << QList<UsbDevice>{device("a", {}, "", 1, ready)} << false;
        // The first block has neither serial nor transport id and gives no device, but it still
        // sets permissionIssue. The flag therefore can't be derived from the list of devices.
        QTest::newRow("no permission noted even without a serial")
            << block("  state: NOPERMISSION\n  bus_address: \"usb:1-6\"\n  connection_type: USB\n") +
                   block("  serial: \"a\"\n  state: DEVICE\n  connection_type: USB\n  transport_id: 1\n")
            << QList<UsbDevice>{device("a", {}, "", 1, ready)} << true;
        QTest::newRow("no permission only for USB devices")
            << block("  serial: \"a\"\n  state: NOPERMISSION\n  connection_type: SOCKET\n  transport_id: 1\n")
            << QList<UsbDevice>{} << false;
    }

    void textFormat()
    {
        QFETCH(QString, text);
        QFETCH(QList<UsbDevice>, devices);
        QFETCH(bool, permissionIssue);
        const DeviceInventory inventory = parseInventory(text);
        // Comparing whole lists also checks the order of the devices and how many times each
        // occurs.
        QCOMPARE(inventory.devices, devices);
        QCOMPARE(inventory.permissionIssue, permissionIssue);
    }

    void workGrowsWithTheFrame_data()
    {
        // A frame's lines come from a unit repeated up to 64 KiB (the most one frame holds), then four
        // times that: the reader must step over each line a bounded number of times, not search the rest
        // of the frame again from every opening.
        QTest::addColumn<QString>("unit");
        // This must equal the number of line ends in the unit, as the limit on the steps is
        // computed from it.
        QTest::addColumn<int>("linesPerUnit");
        QTest::addColumn<QString>("tail");

        QTest::newRow("openings never closed") << u"device {\n"_s << 1 << QString();
        QTest::newRow("openings never closed, lone CR ends") << u"device {\r"_s << 1 << QString();
        // The one closing turns the whole frame into a single block, with every opening but the
        // first as a line of its body.
        QTest::newRow("openings closed once at the end") << u"device {\n"_s << 1 << u"}\n"_s;
        QTest::newRow("openings with fields, never closed")
            << u"device {\n  serial: \"a\"\n  transport_id: 1\n"_s << 3 << QString();
        QTest::newRow("empty blocks") << u"device {\n}\n"_s << 2 << QString();
        QTest::newRow("closings alone") << u"}\n"_s << 1 << QString();
    }

    void workGrowsWithTheFrame()
    {
        QFETCH(QString, unit);
        QFETCH(int, linesPerUnit);
        QFETCH(QString, tail);
        // The division rounds down. "device {\n" has 9 characters, so 7281 units make 65529
        // characters. Searching the rest again from each opening would take about 26 million
        // steps; the limit below allows 14566.
        const qsizetype units = 65536 / unit.size();
        for (const qsizetype repeat : {units, 4 * units}) {
            const QString text = unit.repeated(repeat) + tail;
            // The extra line stands for the tail, or for the empty rest after the last line end.
            const qsizetype lines = repeat * linesPerUnit + 1;
            // No count can be -1, so the check that steps is not negative proves that
            // parseInventory() stored one.
            qsizetype steps = -1;
            parseInventory(text, &steps);
            QVERIFY2(steps >= 0 && steps <= 2 * lines + 2,
                     qPrintable(u"%1 lines, %2 steps"_s.arg(lines).arg(steps)));
        }
    }

    // The result is optional because "no valid quoted string" and "a valid but empty one" are
    // different answers.
    void protoString_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<QString>>("decoded");
        const auto none = std::optional<QString>();
        auto text = [](const char16_t *s) { return std::optional<QString>(QString::fromUtf16(s)); };

        QTest::newRow("absent") << none << none;
        // The one character is both the first and the last, so looking at the two ends is not
        // enough; the length has to be checked too.
        QTest::newRow("a lone quote") << text(u"\"") << none;
        QTest::newRow("unquoted") << text(u"abc") << none;
        QTest::newRow("open quote only") << text(u"\"abc") << none;
        QTest::newRow("empty") << text(u"\"\"") << text(u"");
        QTest::newRow("escaped quote and backslash") << text(u"\"a\\\"b\\\\c\"") << text(u"a\"b\\c");
        // An unknown escape such as \q loses its backslash and keeps its letter.
        QTest::newRow("named escapes") << text(u"\"\\n\\r\\t\\q\"") << text(u"\n\r\tq");
        QTest::newRow("octal UTF-8") << text(u"\"\\303\\251t\\303\\251\"") << text(u"\u00e9t\u00e9");
        // An octal escape takes three digits. With two, the backslash goes and the digits stay as
        // text, so \12 gives "12" and not a line feed.
        QTest::newRow("two octal digits are not an octal escape") << text(u"\"\\12\"") << text(u"12");
        QTest::newRow("lone high byte") << text(u"\"a\\377b\"") << text(u"a\uFFFDb");
        // The expected value is joined from a QChar because fromUtf16(), used by text(), would
        // drop a leading U+FEFF.
        QTest::newRow("a leading byte-order mark is kept")
            << text(u"\"\\357\\273\\277x\"") << std::optional(QChar(0xfeff) + u"x"_s);
        QTest::newRow("text that is already Unicode") << text(u"\"\u00e9\"") << text(u"\u00e9");
    }

    void protoString()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<QString>, decoded);
        // The leading :: is needed: inside the class the plain name finds this test slot, which
        // hides the function under test.
        QCOMPARE(::protoString(value), decoded);
    }

    void devicesLong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<UsbDevice>>("devices");
        QTest::addColumn<bool>("permissionIssue");

        // Here the "usb:" prefix is taken off the bus address, while the text format's addresses
        // keep it.
        QTest::newRow("Linux: bus addresses tell USB devices apart")
            << fixture("devices-l-linux.txt")
            << QList<UsbDevice>{device("0A1B2C3D4E", u"Pixel 7"_s, "1-4", 3, ready),
                                device("0A1B2C3D4F", {}, "1-5", 4, unauthorized)}
            << true;
        QTest::newRow("Windows: no bus addresses, network and emulator serials skipped")
            << fixture("devices-l-windows.txt")
            << QList<UsbDevice>{device("0A1B2C3D4E", u"Pixel 7"_s, "", 3, ready),
                                device("R58M12ABCDE", {}, "", 4, unauthorized)}
            << false;
        // Lines a and b are kept, with connecting read as offline. The others fall out for their
        // state (c), a missing transport id (d), nothing but a serial (e), an empty line, and
        // transport id 0 before a CR LF end (f).
        QTest::newRow("states off, unknown or malformed")
            << u"a  offline usb:1-1 transport_id:1\nb  connecting usb:1-2 transport_id:2\n"
               "c  bootloader usb:1-3 transport_id:3\nd  device usb:1-4\ne\n\n"
               "f  device usb:1-6 transport_id:0\r\n"_s
            << QList<UsbDevice>{device("a", {}, "1-1", 1, offline), device("b", {}, "1-2", 2, offline)}
            << false;
    }

    void devicesLong()
    {
        QFETCH(QString, text);
        QFETCH(QList<UsbDevice>, devices);
        QFETCH(bool, permissionIssue);
        const DeviceInventory inventory = parseDevicesLong(text);
        QCOMPARE(inventory.devices, devices);
        QCOMPARE(inventory.permissionIssue, permissionIssue);
    }
};

// The tests need no window system, so they run under a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestDeviceInventory)
#include "tst_deviceinventory.moc"
