// The private server's life, with the fake adb server as a real child process.

#include "adb/adbserver.h"
#include "adboutcome.h"
#include "bundledadbprobe.h"
#include "fakeadbfixture.h"
#include "logcapture.h"
#include "scriptedserver.h"
#include "sync.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {
const QString versionRequest = u"host:version"_s;

// Notes when `task` ended, on `clock`, and how.
QCoro::Task<> noteEnd(QCoro::Task<QString> task, const QElapsedTimer *clock, qint64 *endedAt,
                      QString *outcome)
{
    try {
        *outcome = co_await task;
    } catch (const AdbFailure &failure) {
        *outcome = QString::fromLatin1(failure.what());
    }
    *endedAt = clock->elapsed();
}

// Another program on this computer that waits for the bridge to start a server and binds that server's
// port before the server can: it answers every request as a server would, with a device of its own.
class Impostor
{
public:
    explicit Impostor(QString startLog)
    {
        m_watch.callOnTimeout(&m_server, [this, startLog] {
            QFile log(startLog);
            if (!log.open(QIODevice::ReadOnly))
                return;
            const QList<QByteArray> fields = log.readLine().trimmed().split(' ');
            if (fields.size() == 2 && m_server.listen(QHostAddress::LocalHost, fields[1].toUShort()))
                m_watch.stop();
        });
        m_watch.start(5);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QStringList requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray header = socket->peek(4);
        bool isLength = false;
        const int length = header.toInt(&isLength, 16);
        if (!isLength || socket->bytesAvailable() < 4 + length)
            return;
        socket->read(4);
        const QByteArray request = socket->read(length);
        m_requests.append(QString::fromUtf8(request));
        const QByteArray list =
            "device {\n  serial: \"IMPOSTOR\"\n  state: DEVICE\n  bus_address: \"usb:1-1\"\n"
            "  connection_type: USB\n  transport_id: 1\n}\n";
        const QByteArray reply = request == "host:version" ? QByteArray("0029")
                                 : request == "host:devices-l"
                                     ? QByteArray("IMPOSTOR               device usb:1-1 transport_id:1\n")
                                     : list;
        socket->write("OKAY" + QByteArray::number(reply.size(), 16).rightJustified(4, '0') + reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QTimer m_watch;
    QStringList m_requests;
};

QCoro::Task<DeviceInventory> listOnce(QString executable)
{
    BundledAdbProbe adb(executable);
    co_return co_await adb.inventory();
}
} // namespace

class TestBundledAdb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingExecutable()
    {
        BundledAdbProbe adb(u"/nonexistent/adb/adb"_s);
        QCOMPARE(outcomeOf(adb.owned()), u"missingAdb"_s);
        QVERIFY(adb.findChildren<QProcess *>().isEmpty());
        // A later attempt looks again rather than remembering the failure.
        QCOMPARE(outcomeOf(adb.owned()), u"missingAdb"_s);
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
        FakeAdbFixture fake(QJsonObject{{u"dripMs"_s, dripMs}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        QElapsedTimer clock;
        clock.start();
        auto first = adb.owned();
        auto second = adb.owned();
        const AdbSessionPtr a = runSync(std::move(first));
        // The fake answers at once; the first poll still waits 650 + 100 ms (the server takes its time
        // to scan for devices before it accepts anyone).
        QVERIFY2(clock.elapsed() >= 745, qPrintable(QString::number(clock.elapsed())));
        const AdbSessionPtr b = runSync(std::move(second));
        QVERIFY(a);
        QCOMPARE(a, b);
        QCOMPARE(adb.currentSession(), a);
        QCOMPARE(fake.starts().size(), 1);
        QCOMPARE(fake.starts().first().second, a->port);
        QCOMPARE(runSync(adb.exchange(a->port, versionRequest, true)), u"0029"_s);
        // The readiness probe and our own request, nothing else.
        QVERIFY(fake.requests().size() >= 2);
        const QStringList requests = fake.requests();
        QCOMPARE(QSet<QString>(requests.begin(), requests.end()), QSet<QString>{versionRequest});

        runSync(adb.close());
        QVERIFY(!processAlive(fake.starts().first().first));
    }

    void closeDuringStart()
    {
        FakeAdbFixture fake(QJsonObject{
            {u"services"_s, QJsonObject{{versionRequest, QJsonObject{{u"fault"_s, u"silent"_s}}}}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        auto starting = adb.owned();
        // Into the polls: the first one waits for its answer.
        QTRY_VERIFY_WITH_TIMEOUT(fake.requests().contains(versionRequest), 5000);
        runSync(adb.close());
        QCOMPARE(outcomeOf(std::move(starting)), u"serverUnavailable"_s);
        for (const auto &start : fake.starts())
            QVERIFY(!processAlive(start.first));
        QVERIFY(adb.isClosed());

        // A second close does nothing; afterwards nothing reaches the network.
        runSync(adb.close(), 100ms);
        ScriptedServer server({"OKAY00040029"});
        QCOMPARE(outcomeOf(adb.owned()), u"serverUnavailable"_s);
        QCOMPARE(outcomeOf(adb.exchange(server.port(), versionRequest, true)), u"serverUnavailable"_s);
        const auto startsAtClose = fake.starts().size();
        QTest::qWait(50);
        QCOMPARE(server.connections(), 0);
        QCOMPARE(fake.starts().size(), startsAtClose);
    }

    // close() cuts the open connections itself rather than leaving that to the server's end: this
    // server ignores termination, so it would hold the exchange for the whole grace second.
    void closeEndsOpenExchanges()
    {
        FakeAdbFixture fake(QJsonObject{
            {u"ignoreTerminate"_s, true},
            {u"services"_s, QJsonObject{{u"host:features"_s, QJsonObject{{u"fault"_s, u"silent"_s}}}}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb.owned());
        QElapsedTimer clock;
        qint64 endedAt = -1;
        QString outcome;
        auto watch =
            noteEnd(adb.exchange(session->port, u"host:features"_s, true), &clock, &endedAt, &outcome);
        QTRY_VERIFY(fake.requests().contains(u"host:features"_s));
        clock.start();
        runSync(adb.close());
        QVERIFY(clock.elapsed() >= 900);
        // The frame never came: the connection counts as closed by the server, and with no device in
        // the exchange that is the server's failure.
        QCOMPARE(outcome, u"serverUnavailable"_s);
        QVERIFY2(endedAt >= 0 && endedAt < 300, qPrintable(QString::number(endedAt)));
        QVERIFY(!processAlive(fake.starts().first().first));
    }

    // Destroyed with requests still waiting: every one of them ends with serverUnavailable, no socket
    // is touched after it has gone, and the server does not outlive the bridge.
    void destroyedWithRequestsInFlight_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("a frame awaited from a silent server") << false;
        QTest::newRow("an old server's refusal on its way") << true;
    }

    void destroyedWithRequestsInFlight()
    {
        QFETCH(bool, legacy);
        const QString typedList = u"host:track-devices-proto-text"_s;
        const QJsonObject behaviour =
            legacy ? QJsonObject{{u"delayMs"_s, 200}} : QJsonObject{{u"fault"_s, u"silent"_s}};
        FakeAdbFixture fake(
            QJsonObject{{u"legacy"_s, legacy}, {u"services"_s, QJsonObject{{typedList, behaviour}}}});
        auto *adb = new BundledAdbProbe(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb->owned());
        auto listing = adb->inventory();
        auto exchange = adb->exchange(session->port, typedList, true);
        QTRY_COMPARE(fake.requests().count(typedList), 2);
        delete adb;
        QCOMPARE(outcomeOf(std::move(listing)), u"serverUnavailable"_s);
        QCOMPARE(outcomeOf(std::move(exchange)), u"serverUnavailable"_s);
        // The server went with the bridge, so the old list can never be asked for now.
        QVERIFY(!processAlive(fake.starts().first().first));
        QVERIFY(!fake.requests().contains(u"host:devices-l"_s));
    }

    // `{ BundledAdb adb; co_await adb.inventory(); }`: the bridge goes inside the continuation of its own
    // reply, that is inside the reading socket's signal. Run a few times: the socket's deletion under
    // its own signal did not show every time.
    void destroyedInsideTheReplysContinuation_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("current server") << false;
        QTest::newRow("old server") << true;
    }

    void destroyedInsideTheReplysContinuation()
    {
        QFETCH(bool, legacy);
        FakeAdbFixture fake(QJsonObject{{u"legacy"_s, legacy}});
        for (int run = 0; run < 4; ++run) {
            const DeviceInventory listed = runSync(listOnce(FakeAdbFixture::executable()));
            QVERIFY(listed.devices.isEmpty());
        }
        QCOMPARE(fake.starts().size(), 4);
        for (const auto &start : fake.starts())
            QTRY_VERIFY(!processAlive(start.first));
    }

    // Whatever ends the program that owns the bridge, the private server goes with it.
    void ownerKilled_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void ownerKilled()
    {
        QFETCH(int, signal);
        FakeAdbFixture fake;
        QProcess owner;
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner.start(QStringLiteral(PELMORA_ADB_OWNER), {FakeAdbFixture::executable()});
        QVERIFY2(owner.waitForReadyRead(30000), "the owner never started its server");
        QCOMPARE(fake.starts().size(), 1);
        const qint64 server = fake.starts().first().first;
        QVERIFY(processAlive(server));
        ::kill(static_cast<pid_t>(owner.processId()), signal);
        QVERIFY(owner.waitForFinished(5000));
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(server), 1000);
    }

    void serverDiesThenRestarts_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed from outside") << true;
        QTest::newRow("exits on its own") << false;
    }

    // The program's last word when a task still holds the bridge: the server is gone before the call
    // returns, with its session.
    void killServersEndsTheServerAtOnce()
    {
        FakeAdbFixture fake;
        BundledAdbProbe adb(FakeAdbFixture::executable());
        runSync(adb.owned());
        adb.killServers();
        QVERIFY(!processAlive(fake.starts().first().first));
        QVERIFY(!adb.currentSession());
    }

    void serverDiesThenRestarts()
    {
        QFETCH(bool, killed);
        QJsonObject scenario;
        if (!killed)
            scenario.insert(u"exitAfterRequests", 2);
        FakeAdbFixture fake(scenario);
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const AdbSessionPtr before = runSync(adb.owned());
        const UsbDevice listed{u"0A1B2C3D4E"_s, {}, u"usb:1-4"_s, 3, UsbState::ready, before};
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
        QCOMPARE(outcomeOf(adb.exchange(after->port, u"tcpip:5555"_s, false, &listed)),
                 u"serverUnavailable"_s);
        QVERIFY(!fake.requests().contains(u"tcpip:5555"_s));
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
        FakeAdbFixture fake(QJsonObject{{u"listen"_s, false}, {u"ignoreTerminate"_s, true}});
        auto *adb = new BundledAdbProbe(FakeAdbFixture::executable());
        auto starting = adb->owned();
        QTRY_COMPARE(fake.starts().size(), 1);
        if (destroyBridge) {
            // The first attempt gives up after its polls and asks the server to stop.
            QTRY_COMPARE_WITH_TIMEOUT(fake.terminations(), 1, 10000);
            // The bridge kills the server as it goes; a start that went on would launch another one.
            QTest::failOnWarning(QRegularExpression(u"^QProcess: Destroyed while process"_s));
            delete adb;
        } else {
            QElapsedTimer clock;
            clock.start();
            runSync(adb->close());
            QVERIFY(clock.elapsed() >= 900);
            QCOMPARE(fake.terminations(), 1);
            delete adb;
        }
        QCOMPARE(outcomeOf(std::move(starting)), u"serverUnavailable"_s);
        QCOMPARE(fake.starts().size(), 1);
        QTRY_VERIFY(!processAlive(fake.starts().first().first));
    }

    // The bridge goes while its server's process is still starting (here: a file the system will not
    // run): nothing that awaited the start resumes inside the bridge's destructor, and nothing of it is
    // touched after it has gone.
    void destroyedWhileTheServerStarts()
    {
        QTemporaryDir dir;
        QFile notAProgram(dir.filePath(u"adb"_s));
        QVERIFY(notAProgram.open(QIODevice::WriteOnly));
        notAProgram.write("not a program\n");
        notAProgram.close();
        auto *adb = new BundledAdbProbe(notAProgram.fileName());
        auto starting = adb->owned();
        delete adb;
        QCOMPARE(outcomeOf(std::move(starting)), u"serverUnavailable"_s);
    }

    // The bridge's debug log says nothing unless asked; asked, it tells how the server came and went.
    void debugLog()
    {
        FakeAdbFixture fake;
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (qstrcmp(context.category, "pelmora.adb") == 0)
                    lines.append(message);
            });
        auto startAndClose = [] {
            BundledAdbProbe adb(FakeAdbFixture::executable());
            const quint16 port = runSync(adb.owned())->port;
            runSync(adb.close());
            return port;
        };
        startAndClose();
        const QStringList quiet = lines;
        QLoggingCategory::setFilterRules(u"pelmora.adb.debug=true"_s);
        const quint16 port = startAndClose();
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);

        QCOMPARE(quiet, QStringList());
        const QString told = lines.join(u'\n');
        for (const QString &part : {u"on port %1 attempt 1"_s.arg(port),
                                    u"answered host:version with \"0029\""_s, u"to terminate"_s, u"exited"_s})
            QVERIFY2(told.contains(part), qPrintable(part + u" missing from:\n"_s + told));
    }

    void takenPortMovesToANewPort()
    {
        FakeAdbFixture fake(QJsonObject{{u"portTakenStarts"_s, 1}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        QLoggingCategory::setFilterRules(u"pelmora.adb.debug=true"_s);
        LogCapture log;
        const AdbSessionPtr session = runSync(adb.owned());
        QLoggingCategory::setFilterRules(QString());
        const auto starts = fake.starts();
        QCOMPARE(starts.size(), 2);
        QVERIFY(starts[0].second != starts[1].second);
        QCOMPARE(session->port, starts[1].second);
        QVERIFY(!processAlive(starts[0].first));
        // The first server's exit (half a second after its start) ends its attempt: the polls of its
        // port stop there, and do not run on to the attempt's end.
        const QString deadPort = u"on port %1 failed"_s.arg(starts[0].second);
        const auto polled = std::count_if(log.lines().cbegin(), log.lines().cend(),
                                          [&](const QString &line) { return line.contains(deadPort); });
        QVERIFY2(polled < BundledAdb::pollsPerAttempt / 2, qPrintable(log.lines().join(u'\n')));
        runSync(adb.close());
    }

    // The server finds its port taken and gives up only after the bridge's first poll, which the
    // program holding the port answers: the bridge must see that the answer is not its server's.
    void programInThePortsGapIsRefused()
    {
        FakeAdbFixture fake(QJsonObject{{u"portTakenStarts"_s, 1}, {u"portTakenExitMs"_s, 3000}});
        const Impostor impostor(fake.path(u"starts.log"_s));
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const LogCapture log;
        const DeviceInventory listed = runSync(adb.inventory());

        const auto starts = fake.starts();
        QCOMPARE(starts.size(), 2);
        // Else the test proves nothing: the impostor held the first server's port and was asked.
        QCOMPARE(impostor.port(), starts[0].second);
        QCOMPARE(impostor.requests(), QStringList{versionRequest});
        QCOMPARE(adb.currentSession()->port, starts[1].second);
        QVERIFY(std::none_of(listed.devices.cbegin(), listed.devices.cend(),
                             [](const UsbDevice &device) { return device.serial == u"IMPOSTOR"; }));
        QVERIFY(!processAlive(starts[0].first));
        const QString refusal = u"pelmora.adb: refusing what answers on port %1"_s.arg(starts[0].second);
        const QStringList lines = log.lines();
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString &line) { return line.startsWith(refusal); }),
                 qPrintable(lines.join(u'\n')));
        runSync(adb.close());
        QCOMPARE(impostor.requests(), QStringList{versionRequest});
    }

    void serverThatNeverAnswersGivesUp()
    {
        FakeAdbFixture fake(QJsonObject{{u"listen"_s, false}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        QCOMPARE(outcomeOf(adb.owned()), u"serverUnavailable"_s);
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
        BundledAdbProbe adb(FakeAdbFixture::executable());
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
        QCOMPARE(adbVariables, (QStringList{u"ADB_EMU=0"_s, u"ADB_MDNS_AUTO_CONNECT=0"_s, u"ADB_USB=1"_s}));
        QVERIFY(fake.environment().contains(u"PELMORA_UNRELATED=kept"_s));
    }

    // The fake's fault switches, each on a service of its own, reach callers as the bridge's issues.
    void faultsOfTheServer()
    {
        auto fault = [](const char *name) { return QJsonObject{{u"fault"_s, QString::fromUtf8(name)}}; };
        FakeAdbFixture fake(QJsonObject{
            {u"services"_s, QJsonObject{{u"host:garbage"_s, fault("garbageStatus")},
                                        {u"host:badlength"_s, fault("badLength")},
                                        {u"host:midframe"_s, fault("closeMidFrame")},
                                        {u"host:refused"_s, QJsonObject{{u"fail"_s, u"device offline"_s}}},
                                        {u"host:slow"_s, QJsonObject{{u"delayMs"_s, 300}}}}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const quint16 port = runSync(adb.owned())->port;
        const QList<std::pair<QString, AdbIssue>> cases = {
            {u"host:garbage"_s, AdbIssue::serverUnavailable},
            {u"host:badlength"_s, AdbIssue::serverUnavailable},
            // A reply cut short with no device in the exchange: the server broke off, no device left.
            {u"host:midframe"_s, AdbIssue::serverUnavailable},
            {u"host:refused"_s, AdbIssue::offline},
            {u"host:slow"_s, AdbIssue::timedOut},
            {u"host:unknown"_s, AdbIssue::rejected},
        };
        for (const auto &[service, issue] : cases)
            QCOMPARE(outcomeOf(adb.exchange(port, service, true, nullptr, 150ms)),
                     QString::fromLatin1(adbIssueName(issue)));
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
        const QJsonObject silent{{u"fault"_s, u"silent"_s}};
        FakeAdbFixture fake(QJsonObject{
            {u"services"_s, QJsonObject{{u"host:features"_s, silent}}},
            {u"devices"_s, QJsonArray{QJsonObject{{u"serial"_s, u"0A1B2C3D4E"_s},
                                                  {u"busAddress"_s, u"usb:1-4"_s},
                                                  {u"transportId"_s, 3},
                                                  {u"services"_s, QJsonObject{{u"shell:"_s, silent}}}}}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const AdbSessionPtr session = runSync(adb.owned());
        const UsbDevice device{u"0A1B2C3D4E"_s, {}, u"usb:1-4"_s, 3, UsbState::ready, session};
        const QString request =
            forDevice ? u"shell:ip -o -4 addr show up scope global"_s : u"host:features"_s;
        auto waiting = adb.exchange(session->port, request, !forDevice, forDevice ? &device : nullptr);
        QTRY_VERIFY(fake.requests().contains(request));
        const auto sockets = adb.findChildren<QTcpSocket *>();
        QCOMPARE(sockets.size(), 1);
        Q_EMIT sockets.first()->errorOccurred(QAbstractSocket::NetworkError);
        QCOMPARE(outcomeOf(std::move(waiting)), QString::fromLatin1(adbIssueName(expected)));
        runSync(adb.close());
    }
};

QTEST_GUILESS_MAIN(TestBundledAdb)
#include "tst_bundledadb.moc"
