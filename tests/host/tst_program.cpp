// The program itself, started from a run tree with the fake adb server in its adb/ folder, on an X
// server (xvfb-run): the window as the X server sees it, the exit code, and what is left behind.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// What a window manager sees of the program's window, through a connection of its own to the X server.
class XDisplay
{
public:
    XDisplay()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_utf8String = atom("UTF8_STRING");
        m_netWmName = atom("_NET_WM_NAME");
        m_wmProtocols = atom("WM_PROTOCOLS");
        m_wmDeleteWindow = atom("WM_DELETE_WINDOW");
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(XDisplay)

    bool isOpen() const { return !xcb_connection_has_error(m_connection); }

    // Whether the window carries pictures of its own for the window manager (_NET_WM_ICON).
    bool hasIcon(xcb_window_t window) { return !property(window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL).isEmpty(); }
    // What a compositing window manager draws of the window, 0 (nothing) to 0xffffffff (all of it), as
    // _NET_WM_WINDOW_OPACITY says; without the property, all of it.
    quint32 opacity(xcb_window_t window)
    {
        const QByteArray value = property(window, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL);
        quint32 result = 0xffffffff;
        if (value.size() == sizeof result)
            memcpy(&result, value.constData(), sizeof result);
        return result;
    }

    struct Window
    {
        xcb_window_t id = 0;
        QString title;
        QRect geometry;
        bool viewable = false;
    };

    // The top-level windows (children of the root, there being no window manager) of the process `pid`.
    QList<Window> windowsOf(qint64 pid)
    {
        QList<Window> found;
        const xcb_atom_t netWmPid = atom("_NET_WM_PID");
        auto *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t id = children[i];
            const QByteArray pidValue = property(id, netWmPid, XCB_ATOM_CARDINAL);
            if (pidValue.size() != 4 || *reinterpret_cast<const quint32 *>(pidValue.constData()) != pid)
                continue;
            auto *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, id), nullptr);
            auto *geometry =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
            if (attributes && geometry && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
                found.append({id, QString::fromUtf8(property(id, m_netWmName, m_utf8String)),
                              QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                              attributes->map_state == XCB_MAP_STATE_VIEWABLE});
            }
            free(attributes);
            free(geometry);
        }
        free(tree);
        return found;
    }

    // What a window manager sends when the user presses the close button.
    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_wmProtocols;
        event.data.data32[0] = m_wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        auto *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, name, type, 0, 1024), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_utf8String = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_wmProtocols = 0;
    xcb_atom_t m_wmDeleteWindow = 0;
};

bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void runAndClose_data();
    void runAndClose();
    void savedLanguageTitleFromTheStart();
    void failsWithoutItsModules();

private:
    // Starts the program of `runTree` with a fake adb scenario; the program's own log goes to stderr.
    std::unique_ptr<QProcess> start(const QString &runTree, const QJsonObject &scenario,
                                    const QStringList &environment = {});

    QTemporaryDir m_temp;
    XDisplay m_display;
};

void TestProgram::initTestCase()
{
    QVERIFY2(m_display.isOpen(), "needs an X server: run under xvfb-run");
    QVERIFY(m_temp.isValid());
}

std::unique_ptr<QProcess> TestProgram::start(const QString &runTree, const QJsonObject &scenario,
                                             const QStringList &environment)
{
    const QString scenarioFile = m_temp.filePath(u"scenario.json"_s);
    QFile file(scenarioFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    file.write(QJsonDocument(scenario).toJson());
    file.close();

    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"PELMORA_FAKE_ADB_SCENARIO"_s, scenarioFile);
    env.insert(u"QT_LOGGING_RULES"_s, u"pelmora.host.debug=true"_s);
    // The saved language lives here, not in the user's folder.
    env.insert(u"XDG_DATA_HOME"_s, m_temp.filePath(u"data"_s));
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    program->setProcessEnvironment(env);
    // Started from another folder: the program finds its files from its own path.
    program->setWorkingDirectory(m_temp.path());
    program->start(QDir(runTree).filePath(u"pelmora"_s),
                   {u"--ünïcode"_s, QString()});
    return program;
}

void TestProgram::runAndClose_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("scale");
    // A server that ignores termination, or one that never listens (its start outlasts the exit limit).
    QTest::addColumn<QString>("server");
    QTest::addColumn<QRect>("geometry");
    const QRect normal(10, 10, 960, 640);
    QTest::newRow("close button, 96 dpi") << "close"
                                          << "1"
                                          << "" << normal;
    QTest::newRow("close button, 144 dpi") << "close"
                                           << "1.5"
                                           << "" << QRect(15, 15, 1440, 960);
    QTest::newRow("SIGTERM, adb ignores termination") << "SIGTERM"
                                                      << "1"
                                                      << "ignoreTerminate" << normal;
    QTest::newRow("SIGINT") << "SIGINT"
                            << "1"
                            << "" << normal;
    QTest::newRow("SIGTERM, adb never listens") << "SIGTERM"
                                                << "1"
                                                << "silent" << normal;
}

void TestProgram::runAndClose()
{
    QFETCH(QString, road);
    QFETCH(QString, scale);
    QFETCH(QString, server);
    QFETCH(QRect, geometry);

    const QString startLog = m_temp.filePath(u"starts-%1.log"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QJsonObject scenario{
        {u"startLog"_s, startLog},
        {u"devices"_s,
         QJsonArray{QJsonObject{{u"serial"_s, u"R58M123"_s},
                                {u"model"_s, u"Pixel_7"_s},
                                {u"busAddress"_s, u"usb:1-4"_s}}}},
    };
    if (server == u"ignoreTerminate")
        scenario.insert(u"ignoreTerminate"_s, true);
    else if (server == u"silent")
        scenario.insert(u"listen"_s, false);
    auto program =
        start(QStringLiteral(PELMORA_TEST_RUN_TREE), scenario, {u"QT_SCALE_FACTOR="_s + scale});
    QVERIFY(program && program->waitForStarted());

    // The window is visible once the private server has been started by the first device list.
    std::optional<XDisplay::Window> window;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto windows = m_display.windowsOf(program->processId());
            for (const auto &candidate : windows) {
                if (candidate.viewable)
                    window = candidate;
            }
            return window.has_value();
        }(),
        20000);
    // The server creates its log before it writes its line: wait for the line.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(startLog);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains('\n');
        }(),
        10000);
    QCOMPARE(window->title, u"Pelmora"_s);
    QCOMPARE(window->geometry, geometry);
    QVERIFY(m_display.hasIcon(window->id));
    // Uncloaked once its first frame is on screen.
    QTRY_COMPARE(m_display.opacity(window->id), 0xffffffffu);

    QFile starts(startLog);
    QVERIFY(starts.open(QIODevice::ReadOnly));
    QList<qint64> serverPids;
    QList<quint16> serverPorts;
    for (const QByteArray &line : starts.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        serverPids.append(line.split(' ').value(0).toLongLong());
        serverPorts.append(line.split(' ').value(1).toUShort());
    }
    QVERIFY(!serverPids.isEmpty());

    if (road == u"close")
        m_display.askToClose(window->id);
    else
        ::kill(pid_t(program->processId()), road == u"SIGTERM" ? SIGTERM : SIGINT);
    QVERIFY(program->waitForFinished(15000));
    const QString log = QString::fromUtf8(program->readAllStandardError());
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QVERIFY2(program->exitCode() == 0, qPrintable(log));

    // Hidden until the first frame of the complete root, then seen; closed only after the bridge.
    QStringList events;
    for (const QString &line : log.split(u'\n')) {
        if (line.startsWith(u"pelmora.host: "))
            events.append(line.mid(14));
    }
    // On X11 it is shown cloaked (opacity 0) and uncloaked with its first frame, which is never rendered
    // twice (the offscreen way's "first frame rendered" does not appear).
    const QStringList expected{u"window created, hidden"_s, u"root complete"_s,
                               u"shown cloaked"_s, u"first frame on screen, uncloaked"_s};
    QStringList order;
    for (const QString &event : events) {
        if (!event.startsWith(u"arguments:"))
            order.append(event);
    }
    QVERIFY2(order.mid(0, 4) == expected, qPrintable(events.join(u'\n')));
    // A server that never answers may keep the exit waiting until its limit, no longer.
    QVERIFY2(events.contains(u"exit allowed"_s) ||
                 (server == u"silent" && events.contains(u"exit limit reached"_s)),
             qPrintable(events.join(u'\n')));
    // The arguments after the program's name, as UTF-8, the empty one included.
    QVERIFY2(events.contains(u"arguments: \"--ünïcode\" \"\""_s),
             qPrintable(events.join(u'\n')));

    for (const qint64 pid : serverPids)
        QVERIFY2(!processExists(pid), qPrintable(u"adb server %1 is still running"_s.arg(pid)));
    for (const quint16 port : serverPorts) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY2(!socket.waitForConnected(1000),
                 qPrintable(u"port %1 still listens"_s.arg(port)));
    }
}

// With a saved language the window shows with that language's title from its first moment: it is
// looked at every few milliseconds from before it is mapped.
void TestProgram::savedLanguageTitleFromTheStart()
{
    const QString folder = m_temp.filePath(u"data/com.quenby/Pelmora"_s);
    QVERIFY(QDir().mkpath(folder));
    QFile preferences(QDir(folder).filePath(u"preferences.json"_s));
    QVERIFY(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
    preferences.write(R"({"languageTag":"de"})");
    preferences.close();
    const auto removePreferences = qScopeGuard([&preferences] { preferences.remove(); });

    auto program = start(QStringLiteral(PELMORA_TEST_RUN_TREE), {});
    QVERIFY(program && program->waitForStarted());
    std::optional<XDisplay::Window> window;
    QElapsedTimer waited;
    waited.start();
    while (!window && waited.elapsed() < 20000) {
        for (const auto &candidate : m_display.windowsOf(program->processId())) {
            if (candidate.viewable)
                window = candidate;
        }
        QTest::qSleep(5);
    }
    QVERIFY(window);
    QCOMPARE(window->title, u"Debugging über WLAN aktivieren"_s);
    m_display.askToClose(window->id);
    QVERIFY(program->waitForFinished(15000));
    QCOMPARE(program->exitCode(), 0);
}

void TestProgram::failsWithoutItsModules()
{
    const QString startLog = m_temp.filePath(u"starts-broken.log"_s);
    auto program =
        start(QStringLiteral(PELMORA_TEST_BROKEN_RUN_TREE), {{u"startLog"_s, startLog}});
    QVERIFY(program && program->waitForStarted());
    QVERIFY(program->waitForFinished(15000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 1);
    const QString log = QString::fromUtf8(program->readAllStandardError());
    QVERIFY2(!log.contains(u"pelmora.host: shown"), qPrintable(log));
    QVERIFY2(log.contains(u"pelmora.host: exit allowed"), qPrintable(log));
    // The application had started its bridge already: it is closed on the way out all the same.
    QFile starts(startLog);
    if (starts.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : starts.readAll().split('\n')) {
            if (!line.isEmpty())
                QVERIFY(!processExists(line.split(' ').value(0).toLongLong()));
        }
    }
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
