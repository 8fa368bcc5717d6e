// Which address of a device's interface list the user gets to connect to, and the one reader of the
// IPv4 addresses the network gives.

#include "adb/lanaddress.h"
#include "netaddress/ipv4address.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// One line of `ip -o -4 addr show up scope global`.
QString ipLine(int index, const char *name, const char *address)
{
    return u"%1: %2    inet %3/24 brd 192.168.1.255 scope global %2\\       valid_lft forever "
           "preferred_lft forever"_s.arg(index)
               .arg(QString::fromUtf8(name), QString::fromUtf8(address));
}
} // namespace

// Checks two pure functions with tables of rows. pick() feeds the whole output of an interface
// listing to lanAddress(), which has to choose one address or none; canonical() feeds single texts
// to canonicalIpv4(), which accepts just one spelling of an address. An empty optional stands for
// "no address" in both tables.
class TestLanAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pick_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<QString>>("address");
        // Typed, because a row's value must have exactly the type of its column; a bare
        // std::nullopt would not fit.
        const auto none = std::optional<QString>();
        auto ip = [](const char *a) { return std::optional<QString>(QString::fromUtf8(a)); };
        // The line end also follows the last line, as in real output: two lines with "\r\n" give
        // "a\r\nb\r\n".
        auto lines = [](std::initializer_list<QString> list, const char *end = "\n") {
            return QStringList(list).join(QString::fromUtf8(end)) + QString::fromUtf8(end);
        };
        // If the fixture cannot be opened, QVERIFY leaves this function before any row is added.
        QFile phone(QFINDTESTDATA("fixtures/ip-addr-phone.txt"));
        QVERIFY(phone.open(QIODevice::ReadOnly));

        QTest::newRow("a phone: loopback and mobile data before wlan0")
            << QString::fromUtf8(phone.readAll()) << ip("192.168.1.37");
        // Wireless is preferred over wired even when it is listed later.
        QTest::newRow("wlan after eth wins")
            << lines({ipLine(2, "eth0", "10.0.0.5"), ipLine(3, "wlan0", "192.168.1.37")})
            << ip("192.168.1.37");
        // Both names count as wired, so here the order of the lines decides.
        QTest::newRow("first wired wins: eth then en")
            << lines({ipLine(2, "eth0", "10.0.0.5"), ipLine(3, "en0", "10.0.0.6")}) << ip("10.0.0.5");
        QTest::newRow("wifi counts as wireless, any case")
            << lines({ipLine(2, "en0", "10.0.0.6"), ipLine(3, "WiFi0", "192.168.1.40")})
            << ip("192.168.1.40");
        // A mobile data address is not taken even as a last resort, since computers on the local
        // network cannot be expected to reach it.
        QTest::newRow("mobile data only")
            << lines({ipLine(5, "rmnet_data0", "10.148.62.19"), ipLine(6, "ccmni0", "10.1.1.1")}) << none;
        QTest::newRow("link-local wlan skipped, the next usable line decides")
            << lines({ipLine(3, "wlan0", "169.254.10.2"), ipLine(4, "eth0", "10.0.0.5")}) << ip("10.0.0.5");
        // The names are all wireless, so it is the address ranges alone that rule these lines out.
        QTest::newRow("loopback, multicast and 0.x skipped")
            << lines({ipLine(1, "wlan0", "127.0.0.2"), ipLine(2, "wlan1", "224.0.0.1"),
                      ipLine(3, "wlan2", "0.1.2.3"), ipLine(4, "wlan3", "239.255.255.250")})
            << none;
        QTest::newRow("not an IPv4 address")
            << lines({ipLine(3, "wlan0", "192.168.1.300"), ipLine(4, "wlan1", "10.1.2")}) << none;
        QTest::newRow("leading zeros skipped like any unreadable address, the next line decides")
            << lines({ipLine(3, "wlan0", "192.168.001.010"), ipLine(4, "wlan1", "010.0.0.1"),
                      ipLine(5, "eth0", "0x7f.0.0.1"), ipLine(6, "eth1", "10.0.0.7")})
            << ip("10.0.0.7");
        // The name still counts as wireless with its @if6 suffix, and the /24 is cut from the
        // address.
        QTest::newRow("virtual interface with @parent")
            << u"7: wlan0@if6    inet 192.168.49.1/24 brd 192.168.49.255 scope global wlan0\n"_s
            << ip("192.168.49.1");
        QTest::newRow("CR LF line ends")
            << lines({ipLine(2, "eth0", "10.0.0.5"), ipLine(3, "wlan0", "192.168.1.37")}, "\r\n")
            << ip("192.168.1.37");
        QTest::newRow("CR CR LF line ends of an old terminal")
            << lines({ipLine(2, "rmnet0", "10.0.0.5"), ipLine(3, "eth0", "192.168.1.37")}, "\r\r\n")
            << ip("192.168.1.37");
        // An error message is treated like an empty list, not as a failure of its own.
        QTest::newRow("no ip command on the device")
            << u"/system/bin/sh: ip: inaccessible or not found\n"_s << none;
        QTest::newRow("empty output") << QString() << none;
    }

    void pick()
    {
        QFETCH(QString, output);
        QFETCH(std::optional<QString>, address);
        QCOMPARE(lanAddress(output), address);
    }

    void canonical_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<quint32>>("address");
        const auto none = std::optional<quint32>();

        // The first part is the highest byte: 192, 168, 1, 10 are c0, a8, 01, 0a.
        QTest::newRow("private") << u"192.168.1.10"_s << std::optional<quint32>(0xc0a8010a);
        // A single 0 is a valid part, and 255 is the largest one.
        QTest::newRow("lowest and highest parts") << u"0.255.0.255"_s << std::optional<quint32>(0x00ff00ff);
        // The reader judges only the spelling; whether an address is usable is decided elsewhere,
        // as the skipped ranges in pick_data() show.
        QTest::newRow("all ones") << u"255.255.255.255"_s << std::optional<quint32>(0xffffffff);
        // Each of these a lenient reader takes as some address, rarely the one it looks like.
        QTest::newRow("leading zeros") << u"192.168.001.010"_s << none;
        QTest::newRow("a leading zero on the first part") << u"010.0.0.1"_s << none;
        // The value would be 0, which is fine when written "0"; the second digit makes it a
        // leading zero.
        QTest::newRow("a part of two zeros") << u"1.2.3.00"_s << none;
        QTest::newRow("256") << u"1.2.3.256"_s << none;
        QTest::newRow("four digits") << u"1.2.3.0255"_s << none;
        QTest::newRow("three parts") << u"1.2.3"_s << none;
        QTest::newRow("five parts") << u"1.2.3.4.5"_s << none;
        // As a 32-bit number this is 0x7f000001, that is 127.0.0.1.
        QTest::newRow("one number") << u"2130706433"_s << none;
        // A missing part is an error, not a zero.
        QTest::newRow("an empty part") << u"1..3.4"_s << none;
        QTest::newRow("a dot at the end") << u"1.2.3.4."_s << none;
        // Number parsers commonly accept a sign, so the characters have to be checked as well as
        // the value.
        QTest::newRow("a plus sign") << u"+1.2.3.4"_s << none;
        QTest::newRow("a minus sign") << u"1.2.3.-4"_s << none;
        QTest::newRow("a blank before") << u" 1.2.3.4"_s << none;
        QTest::newRow("a blank after") << u"1.2.3.4 "_s << none;
        QTest::newRow("a blank inside") << u"1.2. 3.4"_s << none;
        QTest::newRow("hex") << u"0x7f.0.0.1"_s << none;
        QTest::newRow("hex, one number") << u"0x7f000001"_s << none;
        // Unicode classes this character as a digit with the value 1, so a check such as
        // QChar::isDigit() would let it through; only 0 to 9 in ASCII count.
        QTest::newRow("digits of another script") << u"\u0661.2.3.4"_s << none;
        QTest::newRow("full-width digits") << u"\uff11.2.3.4"_s << none;
        QTest::newRow("empty") << QString() << none;
    }

    void canonical()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<quint32>, address);
        QCOMPARE(canonicalIpv4(text), address);
    }
};

QTEST_GUILESS_MAIN(TestLanAddress)
#include "tst_lanaddress.moc"
