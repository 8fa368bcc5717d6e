// The host-protocol framing, against scripted servers on loopback.

#include "adb/adbconnection.h"
#include "adboutcome.h"
#include "bundledadbprobe.h"
#include "scriptedserver.h"
#include "sync.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(AdbIssue)

namespace {
QByteArray failFrame(const QByteArray &message)
{
    return "FAIL" + QByteArray::number(message.size(), 16).rightJustified(4, '0') + message;
}

QString outcome(BundledAdbProbe &adb, quint16 port, bool framed, std::chrono::milliseconds limit = 5s)
{
    return outcomeOf(adb.exchange(port, u"host:version"_s, framed, nullptr, limit));
}
} // namespace

class TestAdbConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reply_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("expected");

        QTest::newRow("status split over two chunks")
            << QList<QByteArray>{"OK", "AY00040029"} << true << "0029";
        QTest::newRow("status and frame in one chunk") << QList<QByteArray>{"OKAY00040029"} << true << "0029";
        QTest::newRow("frame split everywhere")
            << QList<QByteArray>{"O", "KAY0", "00", "4002", "9"} << true << "0029";
        QTest::newRow("frame length in upper case")
            << QList<QByteArray>{"OKAY000A0123456789"} << true << "0123456789";
        QTest::newRow("bytes after the frame are left alone")
            << QList<QByteArray>{"OKAY00020029junk"} << true << "00";

        QTest::newRow("FAIL in mixed case")
            << QList<QByteArray>{failFrame("Device UnAuthorized.")} << true << "unauthorized";
        QTest::newRow("FAIL naming unauthorized and offline")
            << QList<QByteArray>{failFrame("device offline or unauthorized")} << true << "unauthorized";
        QTest::newRow("FAIL offline") << QList<QByteArray>{failFrame("device offline")} << true << "offline";
        QTest::newRow("FAIL permission")
            << QList<QByteArray>{failFrame("insufficient permissions for device: user in plugdev group")}
            << true << "usbAccess";
        QTest::newRow("FAIL serial then not found")
            << QList<QByteArray>{failFrame("device '0A1B2C3D4E' not found")} << true << "deviceGone";
        QTest::newRow("FAIL no device")
            << QList<QByteArray>{failFrame("no device with transport id '1'")} << true << "deviceGone";
        QTest::newRow("FAIL closed") << QList<QByteArray>{failFrame("closed")} << false << "deviceGone";
        QTest::newRow("FAIL with none of the words")
            << QList<QByteArray>{failFrame("unknown host service")} << true << "rejected";
        QTest::newRow("FAIL split across chunks")
            << QList<QByteArray>{"FA", "IL00", "0edevice offline"} << true << "offline";

        QTest::newRow("status neither OKAY nor FAIL")
            << QList<QByteArray>{"WHAT"} << true << "serverUnavailable";
        // A reply cut short: with no device in the exchange, the server broke off.
        QTest::newRow("close before the status") << QList<QByteArray>{} << true << "serverUnavailable";
        QTest::newRow("close in the middle of a frame")
            << QList<QByteArray>{"OKAY0010abc"} << true << "serverUnavailable";
        QTest::newRow("frame length not hex") << QList<QByteArray>{"OKAYzzzz"} << true << "serverUnavailable";
        QTest::newRow("frame length with a sign")
            << QList<QByteArray>{"OKAY+00a"} << true << "serverUnavailable";

        QTest::newRow("empty output") << QList<QByteArray>{"OKAY"} << false << "";
        QTest::newRow("output read to the end")
            << QList<QByteArray>{"OKAYrestarting", " in TCP mode"} << false << "restarting in TCP mode";
        QTest::newRow("output of exactly 65536 bytes")
            << QList<QByteArray>{"OKAY", QByteArray(40000, 'x'), QByteArray(25536, 'x')} << false
            << QString(65536, u'x');
        QTest::newRow("output one byte longer")
            << QList<QByteArray>{"OKAY", QByteArray(40000, 'x'), QByteArray(25537, 'x')} << false
            << "rejected";
        QTest::newRow("exactly 65536 bytes in one write")
            << QList<QByteArray>{"OKAY" + QByteArray(65536, 'y')} << false << QString(65536, u'y');
        QTest::newRow("a flood in one write")
            << QList<QByteArray>{"OKAY" + QByteArray(1 << 20, 'z')} << false << "rejected";
        QTest::newRow("invalid UTF-8")
            << QList<QByteArray>{"OKAYab\xff\xc3(z"} << false << u"ab\uFFFD\uFFFD(z"_s;
        QTest::newRow("a byte-order mark opening the output is kept")
            << QList<QByteArray>{"OKAY\xef\xbb\xbfrestarting"} << false << u"\uFEFFrestarting"_s;
        QTest::newRow("a frame that is only a byte-order mark")
            << QList<QByteArray>{"OKAY0003\xef\xbb\xbf"} << true << u"\uFEFF"_s;
        QTest::newRow("a sequence cut off at the end")
            << QList<QByteArray>{"OKAYab\xc3"} << false << u"ab\uFFFD"_s;
        QTest::newRow("invalid UTF-8 in a frame")
            << QList<QByteArray>{"OKAY0002\xffz"} << true << u"\uFFFDz"_s;
    }

    void reply()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, framed);
        QFETCH(QString, expected);
        ScriptedServer server(chunks);
        BundledAdbProbe adb(u"/nonexistent/adb"_s);
        QCOMPARE(outcome(adb, server.port(), framed), expected);
    }

    void requestIsFramed_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("host service")
            << u"host:track-devices-proto-text"_s << QByteArray("001dhost:track-devices-proto-text");
        QTest::newRow("length counts UTF-8 bytes")
            << u"shell:echo \u00e9"_s << QByteArray("000dshell:echo \xc3\xa9");
    }

    void requestIsFramed()
    {
        QFETCH(QString, payload);
        QFETCH(QByteArray, wire);
        ScriptedServer server({"OKAY"});
        BundledAdbProbe adb(u"/nonexistent/adb"_s);
        runSync(adb.exchange(server.port(), payload));
        QCOMPARE(server.received(), wire);
    }

    void refusedConnectionFailsAtOnce()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        BundledAdbProbe adb(u"/nonexistent/adb"_s);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(outcome(adb, port, true), u"serverUnavailable"_s);
        QVERIFY2(clock.elapsed() < 2000, "a refused connection must not wait for the exchange's limit");
    }

    void silentServerTimesOut()
    {
        ScriptedServer server({}, false);
        BundledAdbProbe adb(u"/nonexistent/adb"_s);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(outcome(adb, server.port(), true, 200ms), u"timedOut"_s);
        QVERIFY(clock.elapsed() >= 190);
        QVERIFY2(clock.elapsed() < 2000, "the limit must end the wait");
    }
};

QTEST_GUILESS_MAIN(TestAdbConnection)
#include "tst_adbconnection.moc"
