// Whose listener answers on a loopback port, with real sockets of this process and of a child.

#include "adb/listenerowner.h"
#include "fakeadbfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

class TestListenerOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownListener()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        QVERIFY(ownsLoopbackListener(QCoreApplication::applicationPid(), port));
        QVERIFY(!ownsLoopbackListener(startChild(), port));
        // A connection to it adds sockets on the port that listen nowhere.
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(server.waitForNewConnection(5000));
        QVERIFY(ownsLoopbackListener(QCoreApplication::applicationPid(), port));

        server.close();
        QVERIFY(!ownsLoopbackListener(QCoreApplication::applicationPid(), port));
    }

    // The fake adb server, a child process, on a port of its own: it owns the listener, and this
    // process, though connected to it, does not.
    void childsListener()
    {
        const qint64 child = startChild();
        const quint16 port = m_childPort;
        QVERIFY(child > 0);
        QTcpSocket client;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                client.abort();
                client.connectToHost(QHostAddress::LocalHost, port);
                return client.waitForConnected(1000);
            }(),
            10000);
        QVERIFY(ownsLoopbackListener(child, port));
        QVERIFY(!ownsLoopbackListener(QCoreApplication::applicationPid(), port));
        QVERIFY(!ownsLoopbackListener(0, port));
        QVERIFY(!ownsLoopbackListener(-1, port));
    }

    void nobodyListens()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        server.close();
        QVERIFY(!ownsLoopbackListener(QCoreApplication::applicationPid(), port));
        QVERIFY(!ownsLoopbackListener(startChild(), port));
    }

    void cleanup()
    {
        if (m_child) {
            m_child->kill();
            m_child->waitForFinished();
        }
        m_child.reset();
        m_fake.reset();
    }

private:
    // The fake adb server on a free port, as a process that is not this one.
    qint64 startChild()
    {
        m_fake.emplace();
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        m_childPort = probe.serverPort();
        probe.close();
        m_child.emplace();
        m_child->start(FakeAdbFixture::executable(),
                       {u"-L"_s, u"tcp:%1"_s.arg(m_childPort), u"server"_s, u"nodaemon"_s});
        if (!m_child->waitForStarted(5000))
            return 0;
        return m_child->processId();
    }

    std::optional<FakeAdbFixture> m_fake;
    std::optional<QProcess> m_child;
    quint16 m_childPort = 0;
};

QTEST_GUILESS_MAIN(TestListenerOwner)
#include "tst_listenerowner.moc"
