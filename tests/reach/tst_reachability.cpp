/*
 * Checks how a connection attempt to an address and port is classed, and which local interface
 * shares the target's subnet. initTestCase() builds one NetworkScene, whose loopback addresses
 * accept, refuse or stay silent, and outcomes() runs its table against them, timing each call.
 * connectsSendsNothingAndCloses() watches the same attempt from the accepting server's side.
 * sharedSubnet() needs no network, since it passes a fixed interface list to the lookup.
 */
#include "networkscene.h"
#include "reach/reachability.h"
#include "sync.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Reachability)

class TestReachability : public QObject
{
    Q_OBJECT

    static constexpr std::chrono::milliseconds limit{300};
    std::unique_ptr<NetworkScene> m_scene;
    // Borrowed from m_scene, which owns the server; it dangles once cleanupTestCase() resets the
    // scene.
    QTcpServer *m_phone = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_scene = std::make_unique<NetworkScene>();
        // This computer is on 172.20.1.0/24 and has an address on 172.20.2.0/24 that nothing routes to.
        m_scene->interfaceWithoutRoute(u"172.20.1.10/24"_s);
        m_scene->interfaceWithoutRoute(u"172.20.2.10/24"_s);
        m_phone = &m_scene->answering(u"172.20.1.23"_s);
        m_scene->refusing(u"172.20.1.24"_s);
        m_scene->silent(u"172.20.1.25"_s);
    }

    void cleanupTestCase() { m_scene.reset(); }

    void outcomes_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Reachability>("expected");
        QTest::addColumn<QString>("shared"); // the interface address named, "" for none

        // The phone's own address is on lo too, as a /32, but the one named must be the /24's
        // 172.20.1.10.
        QTest::newRow("listening") << u"172.20.1.23:5555"_s << Reachability::reachable << u"172.20.1.10"_s;
        QTest::newRow("nothing listens")
            << u"172.20.1.24:5555"_s << Reachability::refused << u"172.20.1.10"_s;
        QTest::newRow("packets dropped")
            << u"172.20.1.25:5555"_s << Reachability::timedOut << u"172.20.1.10"_s;
        QTest::newRow("interface there, no route")
            << u"172.20.2.20:5555"_s << Reachability::noRoute << u"172.20.2.10"_s;
        QTest::newRow("another network") << u"10.250.1.1:5555"_s << Reachability::otherNetwork << QString();
        // What cannot be read is never connected to.
        QTest::newRow("no port") << u"172.20.1.23"_s << Reachability::otherNetwork << QString();
        QTest::newRow("port zero") << u"172.20.1.23:0"_s << Reachability::otherNetwork << QString();
        // Without brackets the final 5555 could be a port or one more group of the address.
        QTest::newRow("IPv6") << u"fd00::23:5555"_s << Reachability::otherNetwork << QString();
        QTest::newRow("a name") << u"phone.local:5555"_s << Reachability::otherNetwork << QString();
        // Each is the listening phone to a lenient reader (octal, hex, a last part of 16 bits), and shown
        // as something else.
        QTest::newRow("leading zeros") << u"172.024.1.027:5555"_s << Reachability::otherNetwork << QString();
        // 0xac is 172; in the row above, octal 024 is 20 and 027 is 23.
        QTest::newRow("hex part") << u"0xac.20.1.23:5555"_s << Reachability::otherNetwork << QString();
        // 279 is 1 * 256 + 23, so read as 16 bits the last part gives 1.23.
        QTest::newRow("three parts") << u"172.20.279:5555"_s << Reachability::otherNetwork << QString();
    }

    void outcomes()
    {
        QFETCH(QString, target);
        QFETCH(Reachability, expected);
        QFETCH(QString, shared);

        QElapsedTimer elapsed;
        elapsed.start();
        const ReachCheck check = runSync(checkReachability(target, limit));
        QCOMPARE(reachabilityName(check.outcome), reachabilityName(expected));
        QCOMPARE(check.sharedInterface ? check.sharedInterface->address.toString() : QString(), shared);
        if (check.sharedInterface)
            QCOMPARE(check.sharedInterface->name, u"lo"_s);
        // Only silence waits, and never much past the limit.
        QCOMPARE_LT(elapsed.elapsed(), (limit + 500ms).count());
        // A timeout must use up the limit, less 5 ms of timer tolerance; any other outcome must
        // come sooner, which shows it did not wait for the limit.
        if (expected == Reachability::timedOut)
            QCOMPARE_GE(elapsed.elapsed(), limit.count() - 5);
        else
            QCOMPARE_LT(elapsed.elapsed(), limit.count());
    }

    // The phone sees one connection that sends nothing and is closed at once.
    void connectsSendsNothingAndCloses()
    {
        // The server queues connections nobody has taken, such as the one from the "listening" row
        // of outcomes(); left there, it would be mistaken for the one made below.
        while (m_phone->hasPendingConnections())
            delete m_phone->nextPendingConnection();
        const ReachCheck check = runSync(checkReachability(u"172.20.1.23:5555"_s, limit));
        QCOMPARE(check.outcome, Reachability::reachable);
        QTRY_VERIFY(m_phone->hasPendingConnections());
        QTcpSocket *accepted = m_phone->nextPendingConnection();
        // Once the peer's close has arrived, anything it sent is already buffered, so the empty
        // read below proves that nothing was.
        QTRY_COMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(accepted->readAll(), QByteArray());
        QVERIFY(!m_phone->hasPendingConnections());
    }

    void sharedSubnet_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside the first") << u"192.168.1.99"_s << u"wlan0"_s;
        QTest::newRow("network edge") << u"192.168.1.255"_s << u"wlan0"_s;
        QTest::newRow("just outside") << u"192.168.2.1"_s << QString();
        // A /16 compares only 10.9, so the differing third part does not matter.
        QTest::newRow("wider prefix of the second") << u"10.9.200.1"_s << u"eth0"_s;
        QTest::newRow("host route only") << u"100.64.0.2"_s << QString();
    }

    void sharedSubnet()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const QList<ComputerInterface> interfaces{
            {u"lo"_s, QHostAddress(u"127.0.0.1"_s), 8},
            {u"wlan0"_s, QHostAddress(u"192.168.1.10"_s), 24},
            {u"eth0"_s, QHostAddress(u"10.9.0.4"_s), 16},
            {u"tun0"_s, QHostAddress(u"100.64.0.1"_s), 32},
        };
        const auto shared = interfaceSharingSubnet(interfaces, QHostAddress(address));
        QCOMPARE(shared ? shared->name : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "tst_reachability.moc"
