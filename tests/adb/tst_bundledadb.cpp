// The private server's life, with the fake adb server as a real child process.

#include "adb/adbfailure.h"
#include "adb/bundledadb.h"
#include "fakeadbfixture.h"
#include "scriptedserver.h"
#include "sync.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

using namespace std::chrono_literals;

namespace {
template <typename T> AdbIssue issueOf(QCoro::Task<T> task)
{
    try {
        runSync(std::move(task));
    } catch (const AdbFailure &failure) {
        return failure.issue();
    }
    throw std::runtime_error("expected an AdbFailure");
}

const QString versionRequest = QStringLiteral("host:version");
} // namespace

class TestBundledAdb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingExecutable()
    {
        BundledAdb adb(QStringLiteral("/nonexistent/adb/adb"));
        QCOMPARE(issueOf(adb.owned()), AdbIssue::missingAdb);
        QVERIFY(adb.findChildren<QProcess *>().isEmpty());
        // A later attempt looks again rather than remembering the failure.
        QCOMPARE(issueOf(adb.owned()), AdbIssue::missingAdb);
    }

    void concurrentRequestsShareOneStart_data()
    {
        QTest::addColumn<int>("dripMs");
        QTest::newRow("replies in one piece") << 0;
        QTest::newRow("replies a byte at a time") << 2;
    }

    void concurrentRequestsShareOneStart()
    {
        QFETCH(int, dripMs);
        FakeAdbFixture fake(QJsonObject{{QStringLiteral("dripMs"), dripMs}});
        BundledAdb adb(FakeAdbFixture::executable());
        auto first = adb.owned();
        auto second = adb.owned();
        const AdbSessionPtr a = runSync(std::move(first));
        const AdbSessionPtr b = runSync(std::move(second));
        QVERIFY(a);
        QCOMPARE(a, b);
        QCOMPARE(adb.currentSession(), a);
        QCOMPARE(fake.starts().size(), 1);
        QCOMPARE(fake.starts().first().second, a->port);
        QCOMPARE(runSync(adb.exchange(a->port, versionRequest, true)), QStringLiteral("0029"));
        // The readiness probe and our own request, nothing else.
        QVERIFY(fake.requests().size() >= 2);
        const QStringList requests = fake.requests();
        QCOMPARE(QSet<QString>(requests.begin(), requests.end()), QSet<QString>{versionRequest});

        runSync(adb.close());
        QVERIFY(!processAlive(fake.starts().first().first));
    }

    void closeDuringStart()
    {
        FakeAdbFixture fake(QJsonObject{{QStringLiteral("listenDelayMs"), 60000}});
        BundledAdb adb(FakeAdbFixture::executable());
        auto starting = adb.owned();
        QTRY_COMPARE(fake.starts().size(), 1);
        // Past the first wait, into the polls.
        QTest::qWait(900);
        runSync(adb.close());
        QCOMPARE(issueOf(std::move(starting)), AdbIssue::serverUnavailable);
        for (const auto &start : fake.starts())
            QVERIFY(!processAlive(start.first));
        QVERIFY(adb.isClosed());

        // A second close does nothing; afterwards nothing reaches the network.
        runSync(adb.close(), 100ms);
        ScriptedServer server({"OKAY00040029"});
        QCOMPARE(issueOf(adb.owned()), AdbIssue::serverUnavailable);
        QCOMPARE(issueOf(adb.exchange(server.port(), versionRequest, true)), AdbIssue::serverUnavailable);
        const auto startsAtClose = fake.starts().size();
        QTest::qWait(50);
        QCOMPARE(server.connections(), 0);
        QCOMPARE(fake.starts().size(), startsAtClose);
    }

    void closeEndsOpenExchanges()
    {
        FakeAdbFixture fake(
            QJsonObject{{QStringLiteral("services"),
                         QJsonObject{{QStringLiteral("host:features"),
                                      QJsonObject{{QStringLiteral("fault"), QStringLiteral("silent")}}}}}});
        BundledAdb adb(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb.owned());
        auto waiting = adb.exchange(session->port, QStringLiteral("host:features"), true);
        QTRY_VERIFY(fake.requests().contains(QStringLiteral("host:features")));
        runSync(adb.close());
        // The frame never came: the connection counts as closed by the server.
        QCOMPARE(issueOf(std::move(waiting)), AdbIssue::deviceGone);
        QVERIFY(!processAlive(fake.starts().first().first));
    }

    void serverDiesThenRestarts_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed from outside") << true;
        QTest::newRow("exits on its own") << false;
    }

    void serverDiesThenRestarts()
    {
        QFETCH(bool, killed);
        QJsonObject scenario;
        if (!killed)
            scenario.insert(u"exitAfterRequests", 2);
        FakeAdbFixture fake(scenario);
        BundledAdb adb(FakeAdbFixture::executable());
        const AdbSessionPtr before = runSync(adb.owned());
        const UsbDevice listed{
            QStringLiteral("0A1B2C3D4E"), {}, QStringLiteral("usb:1-4"), 3, UsbState::ready, before};
        if (killed)
            ::kill(static_cast<pid_t>(fake.starts().first().first), SIGKILL);
        else
            runSync(adb.exchange(before->port, versionRequest, true));
        QTRY_VERIFY(!adb.currentSession());

        const AdbSessionPtr after = runSync(adb.owned());
        QVERIFY(after != before);
        QCOMPARE(fake.starts().size(), 2);
        QVERIFY(after->port != before->port);
        // A device of the old server is refused before anything is sent for it.
        QCOMPARE(issueOf(adb.exchange(after->port, QStringLiteral("tcpip:5555"), false, &listed)),
                 AdbIssue::serverUnavailable);
        QVERIFY(!fake.requests().contains(QStringLiteral("tcpip:5555")));
        runSync(adb.close());
    }

    // A server that ignores termination is killed after the grace second; a bridge destroyed while it
    // waits for that ends its start without touching anything of its own again.
    void stubbornServer_data()
    {
        QTest::addColumn<bool>("destroyBridge");
        QTest::newRow("closed") << false;
        QTest::newRow("bridge destroyed while stopping") << true;
    }

    void stubbornServer()
    {
        QFETCH(bool, destroyBridge);
        FakeAdbFixture fake(
            QJsonObject{{QStringLiteral("listen"), false}, {QStringLiteral("ignoreTerminate"), true}});
        auto *adb = new BundledAdb(FakeAdbFixture::executable());
        auto starting = adb->owned();
        QTRY_COMPARE(fake.starts().size(), 1);
        if (destroyBridge) {
            // The first attempt gives up after its polls and asks the server to stop.
            QTRY_COMPARE_WITH_TIMEOUT(fake.terminations(), 1, 10000);
            // Its QProcess kills the server as it goes; a start that went on would launch another one.
            const QRegularExpression killedRunning(QStringLiteral("^QProcess: Destroyed while process"));
            QTest::ignoreMessage(QtWarningMsg, killedRunning);
            QTest::failOnWarning(killedRunning);
            delete adb;
        } else {
            QTest::qWait(900);
            QElapsedTimer clock;
            clock.start();
            runSync(adb->close());
            QVERIFY(clock.elapsed() >= 900);
            QCOMPARE(fake.terminations(), 1);
            delete adb;
        }
        QCOMPARE(issueOf(std::move(starting)), AdbIssue::serverUnavailable);
        QCOMPARE(fake.starts().size(), 1);
        QTRY_VERIFY(!processAlive(fake.starts().first().first));
    }

    void takenPortMovesToANewPort()
    {
        FakeAdbFixture fake(QJsonObject{{QStringLiteral("portTakenStarts"), 1}});
        BundledAdb adb(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb.owned());
        const auto starts = fake.starts();
        QCOMPARE(starts.size(), 2);
        QVERIFY(starts[0].second != starts[1].second);
        QCOMPARE(session->port, starts[1].second);
        QVERIFY(!processAlive(starts[0].first));
        runSync(adb.close());
    }

    void serverThatNeverAnswersGivesUp()
    {
        FakeAdbFixture fake(QJsonObject{{QStringLiteral("listen"), false}});
        BundledAdb adb(FakeAdbFixture::executable());
        QCOMPARE(issueOf(adb.owned()), AdbIssue::serverUnavailable);
        const auto starts = fake.starts();
        QCOMPARE(starts.size(), BundledAdb::startAttempts);
        for (const auto &start : starts)
            QVERIFY(!processAlive(start.first));
        QVERIFY(adb.findChildren<QProcess *>().isEmpty() ||
                adb.findChildren<QProcess *>().first()->state() == QProcess::NotRunning);
    }

    void serverEnvironmentIsCleaned()
    {
        const QList<QByteArray> removed = {"ADB_SERVER_SOCKET",
                                           "android_adb_server_port",
                                           "Android_Adb_Server_Address",
                                           "adb_mdns_auto_connect",
                                           "ADB_EMU",
                                           "Adb_Usb"};
        for (const QByteArray &name : removed)
            qputenv(name.constData(), "tcp:localhost:5037");
        qputenv("ANDROID_ADB_SERVER_PORT", "5037");
        qputenv("PELMORA_UNRELATED", "kept");
        FakeAdbFixture fake;
        BundledAdb adb(FakeAdbFixture::executable());
        runSync(adb.owned());
        runSync(adb.close());
        for (const QByteArray &name : removed)
            qunsetenv(name.constData());
        qunsetenv("ANDROID_ADB_SERVER_PORT");
        qunsetenv("PELMORA_UNRELATED");

        QStringList adbVariables;
        for (const QString &line : fake.environment()) {
            const QString name = line.section(u'=', 0, 0).toUpper();
            if (name.startsWith(u"ADB_") || name.startsWith(u"ANDROID_ADB_"))
                adbVariables.append(line);
        }
        adbVariables.sort();
        QCOMPARE(adbVariables,
                 (QStringList{QStringLiteral("ADB_EMU=0"), QStringLiteral("ADB_MDNS_AUTO_CONNECT=0"),
                              QStringLiteral("ADB_USB=1")}));
        QVERIFY(fake.environment().contains(QStringLiteral("PELMORA_UNRELATED=kept")));
    }

    // The fake's fault switches, each on a service of its own, reach callers as the bridge's issues.
    void faultsOfTheServer()
    {
        auto fault = [](const char *name) {
            return QJsonObject{{QStringLiteral("fault"), QString::fromUtf8(name)}};
        };
        FakeAdbFixture fake(QJsonObject{
            {QStringLiteral("services"),
             QJsonObject{{QStringLiteral("host:garbage"), fault("garbageStatus")},
                         {QStringLiteral("host:badlength"), fault("badLength")},
                         {QStringLiteral("host:midframe"), fault("closeMidFrame")},
                         {QStringLiteral("host:refused"),
                          QJsonObject{{QStringLiteral("fail"), QStringLiteral("device offline")}}},
                         {QStringLiteral("host:slow"), QJsonObject{{QStringLiteral("delayMs"), 300}}}}}});
        BundledAdb adb(FakeAdbFixture::executable());
        const quint16 port = runSync(adb.owned())->port;
        const QList<std::pair<QString, AdbIssue>> cases = {
            {QStringLiteral("host:garbage"), AdbIssue::serverUnavailable},
            {QStringLiteral("host:badlength"), AdbIssue::serverUnavailable},
            {QStringLiteral("host:midframe"), AdbIssue::deviceGone},
            {QStringLiteral("host:refused"), AdbIssue::offline},
            {QStringLiteral("host:slow"), AdbIssue::timedOut},
            {QStringLiteral("host:unknown"), AdbIssue::rejected},
        };
        for (const auto &[service, issue] : cases)
            QCOMPARE(issueOf(adb.exchange(port, service, true, nullptr, 150ms)), issue);
        runSync(adb.close());
    }

    void socketErrorDuringExchange_data()
    {
        QTest::addColumn<bool>("forDevice");
        QTest::addColumn<AdbIssue>("expected");
        QTest::newRow("a device's exchange") << true << AdbIssue::deviceGone;
        QTest::newRow("a server exchange") << false << AdbIssue::serverUnavailable;
    }

    // Loopback cannot produce a socket error other than a close, so the test raises one on the bridge's
    // own socket while the server keeps it waiting.
    void socketErrorDuringExchange()
    {
        QFETCH(bool, forDevice);
        QFETCH(AdbIssue, expected);
        const QJsonObject silent{{QStringLiteral("fault"), QStringLiteral("silent")}};
        FakeAdbFixture fake(
            QJsonObject{{QStringLiteral("services"), QJsonObject{{QStringLiteral("host:features"), silent}}},
                        {QStringLiteral("devices"),
                         QJsonArray{QJsonObject{{QStringLiteral("serial"), QStringLiteral("0A1B2C3D4E")},
                                                {QStringLiteral("busAddress"), QStringLiteral("usb:1-4")},
                                                {QStringLiteral("transportId"), 3},
                                                {QStringLiteral("services"),
                                                 QJsonObject{{QStringLiteral("shell:"), silent}}}}}}});
        BundledAdb adb(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb.owned());
        const UsbDevice device{
            QStringLiteral("0A1B2C3D4E"), {}, QStringLiteral("usb:1-4"), 3, UsbState::ready, session};
        const QString request = forDevice ? QStringLiteral("shell:ip -o -4 addr show up scope global")
                                          : QStringLiteral("host:features");
        auto waiting = adb.exchange(session->port, request, !forDevice, forDevice ? &device : nullptr);
        QTRY_VERIFY(fake.requests().contains(request));
        const auto sockets = adb.findChildren<QTcpSocket *>();
        QCOMPARE(sockets.size(), 1);
        Q_EMIT sockets.first()->errorOccurred(QAbstractSocket::NetworkError);
        QCOMPARE(issueOf(std::move(waiting)), expected);
        runSync(adb.close());
    }
};

QTEST_GUILESS_MAIN(TestBundledAdb)
#include "tst_bundledadb.moc"
