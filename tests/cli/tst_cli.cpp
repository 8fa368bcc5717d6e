// pelmora-cli as a script runs it: a child process from a run tree with the fake adb server as adb/adb,
// its output, its exit code, and what it leaves behind.

#include "fakeadbfixture.h"
#include "l10n/applocalizations.h"
#include "networkscene.h"
#include "pelmoraversion.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

const QString address = u"192.168.1.37:5555"_s;

QJsonObject device(const QString &serial, int transportId, const QString &state = u"DEVICE"_s)
{
    return {{u"serial"_s, serial},
            {u"model"_s, u"Model"_s + serial},
            {u"busAddress"_s, u"usb:1-%1"_s.arg(transportId)},
            {u"transportId"_s, transportId},
            {u"state"_s, state},
            {u"addresses"_s,
             u"30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\\       "
             u"valid_lft forever preferred_lft forever\n"_s}};
}

// A ready device whose Wi-Fi has `ip`.
QJsonObject deviceAt(const QString &serial, int transportId, const QString &ip)
{
    QJsonObject at = device(serial, transportId);
    at.insert(u"addresses"_s, u"30: wlan0    inet %1/24 scope global wlan0\n"_s.arg(ip));
    return at;
}

QJsonObject scenario(const QJsonArray &devices, const QJsonArray &changes = {})
{
    return {{u"devices"_s, devices}, {u"changes"_s, changes}};
}

QString programIn(const QString &runTree)
{
    return QDir(runTree).filePath(u"pelmora-cli"_s);
}

// A home of the tests' own: no adb chosen in the tester's preferences, no SDK in the tester's home.
const QTemporaryDir &home()
{
    static const QTemporaryDir dir;
    return dir;
}

// The preferences file of that home.
QString preferencesFile()
{
    return home().filePath(u"data/com.quenby/Pelmora/preferences.json"_s);
}

// English unless `language` says otherwise; whatever the machine running the tests prefers plays no part,
// nor does an Android SDK of the tester's.
QProcessEnvironment environment(const QString &language = u"en"_s)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"LC_ALL"_s);
    env.remove(u"LC_MESSAGES"_s);
    env.insert(u"LANGUAGE"_s, language);
    env.insert(u"LANG"_s, language + u".UTF-8"_s);
    env.remove(u"ANDROID_HOME"_s);
    env.remove(u"ANDROID_SDK_ROOT"_s);
    env.insert(u"HOME"_s, home().path());
    env.insert(u"XDG_DATA_HOME"_s, home().filePath(u"data"_s));
    return env;
}

Result run(const QStringList &arguments, const QString &runTree = QStringLiteral(PELMORA_CLI_RUN_TREE),
           const QProcessEnvironment &env = environment())
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programIn(runTree), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
    }
    const QByteArray out = program.readAllStandardOutput();
    const Result result{program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                        QString::fromUtf8(out), QString::fromUtf8(program.readAllStandardError()), out};
    // A crash (a sanitizer's report among them) says why on standard error.
    if (result.exitCode < 0)
        qWarning("pelmora-cli crashed:\n%s", qPrintable(result.err));
    return result;
}

QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// The line of the output that starts with `serial`, split at runs of two or more blanks.
QStringList cellsOf(const QString &text, const QString &serial)
{
    static const QRegularExpression gap(u" {2,}"_s);
    for (const QString &line : lines(text)) {
        if (line.startsWith(serial + u' '))
            return line.split(gap);
    }
    return {};
}

// What a terminal must never get from a device, looked for in the bytes written: control characters
// but the line feed that ends a line, and the characters that reorder, hide or break text.
QStringList unsafeIn(const QByteArray &bytes)
{
    QStringList found;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value < 0x20 && value != '\n') || value == 0x7f)
            found.append(u"byte %1"_s.arg(value, 2, 16, QChar(u'0')));
    }
    for (const QChar c : QString::fromUtf8(bytes)) {
        const QChar::Category category = c.category();
        if ((category == QChar::Other_Control && c != u'\n') || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            found.append(u"U+%1"_s.arg(c.unicode(), 4, 16, QChar(u'0')));
    }
    return found;
}

QJsonObject hostileScenario()
{
    QJsonArray devices;
    for (const HostileDevice &device : hostileDevices())
        devices.append(device.scenario);
    return scenario(devices);
}

std::unique_ptr<AppLocalizations> catalogue(const QString &language = u"en"_s)
{
    return lookupAppLocalizations(AppLocale(language));
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badUsage_data();
    void badUsage();
    void helpAndVersion();
    void list();
    void listAsJson();
    void enableAllWithOneRejected();
    void namedSerials();
    void waitsForDevicesThatArriveLater();
    void reachabilityOfEachDevice();
    void disable();
    void hostileTextOnOneLineEach_data();
    void hostileTextOnOneLineEach();
    void hostileTextExactInJson();
    void namedByTheSerialAsPrinted_data();
    void namedByTheSerialAsPrinted();
    void ambiguousSerial();
    void serverBreaksOffTheList_data();
    void serverBreaksOffTheList();
    void missingAdb();
    void adbCommand_data();
    void adbCommand();
    void progressOnATerminalInTheSystemLanguage();
    void terminationDuringABatch_data();
    void terminationDuringABatch();
};

void TestCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{u"switch"_s} << "unknown command 'switch'";
    QTest::newRow("list with a serial") << QStringList{u"list"_s, u"A"_s} << "'list' takes no arguments";
    QTest::newRow("list --all") << QStringList{u"list"_s, u"--all"_s} << "unknown option '--all'";
    QTest::newRow("enable nothing") << QStringList{u"enable"_s} << "give --all";
    QTest::newRow("disable nothing") << QStringList{u"disable"_s} << "name the devices to disable";
    QTest::newRow("disable --no-check")
        << QStringList{u"disable"_s, u"--no-check"_s, u"A"_s} << "unknown option '--no-check'";
    QTest::newRow("--all and serials") << QStringList{u"enable"_s, u"--all"_s, u"A"_s} << "not both";
    QTest::newRow("--wait without seconds")
        << QStringList{u"enable"_s, u"A"_s, u"--wait"_s} << "--wait needs a number";
    QTest::newRow("--wait negative") << QStringList{u"enable"_s, u"A"_s, u"--wait=-1"_s} << "not '-1'";
    QTest::newRow("--wait words") << QStringList{u"enable"_s, u"--wait"_s, u"soon"_s, u"A"_s} << "not 'soon'";
    QTest::newRow("--wait with --all")
        << QStringList{u"enable"_s, u"--all"_s, u"--wait"_s, u"5"_s} << "does not go with --all";
    QTest::newRow("unknown option") << QStringList{u"enable"_s, u"--force"_s, u"A"_s}
                                    << "unknown option '--force'";
    // What the user typed is echoed as device text is printed: a pasted argument may set the
    // terminal's title or reorder the line.
    QTest::newRow("terminal escape in an option")
        << QStringList{u"enable"_s, u"--x\x1b]0;owned\x07"_s, u"A"_s}
        << "unknown option '--x\\x1b]0;owned\\x07' for 'enable'";
    QTest::newRow("bidi override in a command")
        << QStringList{u"\u202eelbane"_s} << "unknown command '\\u202eelbane'";
    QTest::newRow("line break in --wait")
        << QStringList{u"enable"_s, u"A"_s, u"--wait=1\n2"_s} << "not '1\\n2'";
}

// Refused before anything starts: no server, nothing on standard output.
void TestCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    FakeAdbFixture fake;
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(unsafeIn(result.err.toUtf8()).isEmpty(), qPrintable(unsafeIn(result.err.toUtf8()).join(u", ")));
    QVERIFY(result.err.contains(u"Usage:"));
    QCOMPARE(result.out, QString());
    QVERIFY(fake.starts().isEmpty());
}

// Answered before anything starts: no server.
void TestCli::helpAndVersion()
{
    FakeAdbFixture fake;
    const Result result = run({u"enable"_s, u"--help"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith(u"Usage:"));
    QVERIFY(result.out.contains(u"--wait SECONDS"));

    // The project's version, the one of the Windows version block and the packages.
    const Result version = run({u"list"_s, u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, u"pelmora-cli " PELMORA_VERSION_TEXT "\n"_s);
    QVERIFY(fake.starts().isEmpty());
}

void TestCli::list()
{
    FakeAdbFixture fake(scenario(
        {device(u"R1"_s, 1), device(u"U2"_s, 2, u"UNAUTHORIZED"_s), device(u"P3"_s, 3, u"NOPERMISSION"_s)}));
    const Result result = run({u"list"_s});
    QCOMPARE(result.exitCode, 0);
    const auto words = catalogue();
    QCOMPARE(lines(result.out),
             (QStringList{u"R1  ModelR1  ready"_s, u"U2  ModelU2  unauthorized  "_s + words->unauthorized(),
                          words->usbAccess()}));
    QCOMPARE(result.err, QString());

    // Nothing attached: nothing on standard output, the hint on standard error.
    FakeAdbFixture empty;
    const Result none = run({u"list"_s});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, QString());
    QCOMPARE(none.err, words->emptyHelp() + u'\n');
}

void TestCli::listAsJson()
{
    FakeAdbFixture fake(scenario({device(u"R1"_s, 1), device(u"O2"_s, 2, u"OFFLINE"_s)}));
    const Result result = run({u"list"_s, u"--json"_s});
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray devices = document.value(u"devices").toArray();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices[0].toObject(), (QJsonObject{{u"serial"_s, u"R1"_s},
                                                 {u"model"_s, u"ModelR1"_s},
                                                 {u"state"_s, u"ready"_s},
                                                 {u"busAddress"_s, u"usb:1-1"_s},
                                                 {u"transportId"_s, 1}}));
    QCOMPARE(devices[1].toObject().value(u"state"), u"offline"_s);
    QCOMPARE(devices[1].toObject().value(u"message"), catalogue()->offline());
    QCOMPARE(document.value(u"usbAccessIssue"), false);
}

void TestCli::enableAllWithOneRejected()
{
    QJsonObject rejecting = device(u"B"_s, 2);
    rejecting.insert(u"switchReply"_s, u"error: closed\n"_s);
    // Not ready, so not part of "every ready one".
    FakeAdbFixture fake(
        scenario({device(u"A"_s, 1), rejecting, device(u"C"_s, 3), device(u"D"_s, 4, u"UNAUTHORIZED"_s)}));
    const Result result = run({u"enable"_s, u"--all"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(lines(result.out).size(), 3);
    // Enabled devices are tried from here: nothing in the tests' namespace is on the phones' network.
    const QString elsewhere = catalogue()->unreachableOtherNetwork();
    QCOMPARE(cellsOf(result.out, u"A"_s), (QStringList{u"A"_s, u"ModelA"_s, address, elsewhere}));
    QCOMPARE(cellsOf(result.out, u"B"_s), (QStringList{u"B"_s, u"ModelB"_s, catalogue()->rejected()}));
    QCOMPARE(cellsOf(result.out, u"C"_s), (QStringList{u"C"_s, u"ModelC"_s, address, elsewhere}));
    // Standard error is no terminal here: no progress.
    QCOMPARE(result.err, QString());
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 3);
}

// Only the named devices, in the order named; a serial nobody lists is a device no longer available,
// and the others are enabled all the same.
void TestCli::namedSerials()
{
    FakeAdbFixture fake(scenario({device(u"A"_s, 1), device(u"B"_s, 2), device(u"C"_s, 3)}));
    const Result result = run({u"enable"_s, u"--json"_s, u"C"_s, u"GONE"_s, u"A"_s, u"C"_s});
    QCOMPARE(result.exitCode, 1);
    const QJsonObject document = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QStringList serials;
    for (const QJsonValue &entry : document.value(u"devices").toArray())
        serials.append(entry.toObject().value(u"serial").toString());
    QCOMPARE(serials, (QStringList{u"C"_s, u"GONE"_s, u"A"_s}));
    const QJsonArray devices = document.value(u"devices").toArray();
    QCOMPARE(devices[0].toObject().value(u"address"), address);
    QCOMPARE(devices[0].toObject().value(u"enabled"), true);
    QCOMPARE(devices[1].toObject(), (QJsonObject{{u"serial"_s, u"GONE"_s},
                                                 {u"model"_s, QJsonValue::Null},
                                                 {u"enabled"_s, false},
                                                 {u"address"_s, QJsonValue::Null},
                                                 {u"issue"_s, u"deviceGone"_s},
                                                 {u"message"_s, catalogue()->deviceGone()}}));
    QCOMPARE(document.value(u"enabledCount"), 2);
    QCOMPARE(document.value(u"total"), 3);
    // B was left alone: two switches, each asked once.
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 2);
}

void TestCli::waitsForDevicesThatArriveLater()
{
    // Not there for the first two lists, there from the third on.
    FakeAdbFixture fake(scenario({device(u"LATE"_s, 1), device(u"A"_s, 2)},
                                 {QJsonObject{{u"afterInventories"_s, 0}, {u"unplug"_s, u"LATE"_s}},
                                  QJsonObject{{u"afterInventories"_s, 2}, {u"replug"_s, u"LATE"_s}}}));
    const Result result = run({u"enable"_s, u"LATE"_s, u"--wait"_s, u"20"_s, u"--no-check"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(lines(result.out), QStringList{u"LATE  ModelLATE  "_s + address});
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 1);

    // Without --wait it is not there yet.
    FakeAdbFixture again(scenario({device(u"LATE"_s, 1)},
                                  {QJsonObject{{u"afterInventories"_s, 0}, {u"unplug"_s, u"LATE"_s}},
                                   QJsonObject{{u"afterInventories"_s, 2}, {u"replug"_s, u"LATE"_s}}}));
    const Result early = run({u"enable"_s, u"LATE"_s});
    QCOMPARE(early.exitCode, 1);
    QCOMPARE(cellsOf(early.out, u"LATE"_s), (QStringList{u"LATE"_s, u"-"_s, catalogue()->deviceGone()}));
}

// Each enabled address is tried from this computer; the outcomes are told apart in words and in JSON, and
// none of them makes the run fail.
void TestCli::reachabilityOfEachDevice()
{
    NetworkScene network;
    network.interfaceWithoutRoute(u"10.23.0.10/24"_s);
    network.answering(u"10.23.0.21"_s);
    network.refusing(u"10.23.0.22"_s);
    network.silent(u"10.23.0.23"_s);
    network.interfaceWithoutRoute(u"10.23.9.10/24"_s);
    FakeAdbFixture fake(scenario({deviceAt(u"R"_s, 1, u"10.23.0.21"_s), deviceAt(u"F"_s, 2, u"10.23.0.22"_s),
                                  deviceAt(u"S"_s, 3, u"10.23.0.23"_s), deviceAt(u"N"_s, 4, u"10.23.9.24"_s),
                                  deviceAt(u"O"_s, 5, u"10.24.0.25"_s)}));
    const auto words = catalogue();
    const Result text = run({u"enable"_s, u"--all"_s});
    QCOMPARE(text.exitCode, 0);
    const QList<std::pair<QString, QString>> said{
        {u"R"_s, words->reachable()},
        {u"F"_s, words->unreachableRefused()},
        {u"S"_s, words->unreachableTimedOut()},
        {u"N"_s, words->unreachableNoRoute(u"lo"_s, u"10.23.9.10"_s)},
        {u"O"_s, words->unreachableOtherNetwork()},
    };
    for (const auto &[serial, expected] : said)
        QCOMPARE(cellsOf(text.out, serial).value(3), expected);

    const Result json = run({u"enable"_s, u"--json"_s, u"R"_s, u"N"_s});
    const QJsonArray devices =
        QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"devices").toArray();
    QCOMPARE(devices[0].toObject().value(u"reachability"), u"reachable"_s);
    QCOMPARE(devices[1].toObject().value(u"reachability"), u"noRoute"_s);
    QCOMPARE(devices[1].toObject().value(u"reachabilityMessage"), said[3].second);
    QCOMPARE(devices[1].toObject().value(u"interface"),
             (QJsonObject{{u"name"_s, u"lo"_s}, {u"address"_s, u"10.23.9.10"_s}}));

    const Result unchecked = run({u"enable"_s, u"--json"_s, u"--no-check"_s, u"R"_s});
    const QJsonObject entry =
        QJsonDocument::fromJson(unchecked.out.toUtf8()).object().value(u"devices").toArray()[0].toObject();
    QVERIFY(!entry.contains(u"reachability"));
    QCOMPARE(entry.value(u"enabled"), true);
}

// Back to USB only, for the named devices or every ready one, with the same exit codes as enable.
void TestCli::disable()
{
    QJsonObject refusing = device(u"B"_s, 2);
    refusing.insert(u"usbReply"_s, u"error: closed\n"_s);
    FakeAdbFixture fake(scenario({device(u"A"_s, 1), refusing, device(u"C"_s, 3)}));
    const auto words = catalogue();
    const Result named = run({u"disable"_s, u"A"_s, u"C"_s});
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(lines(named.out),
             (QStringList{u"A  ModelA  "_s + words->turnedOff(), u"C  ModelC  "_s + words->turnedOff()}));
    QCOMPARE(fake.requests().count(u"usb:"_s), 2);
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 0);

    const Result all = run({u"disable"_s, u"--all"_s, u"--json"_s});
    QCOMPARE(all.exitCode, 1);
    const QJsonObject document = QJsonDocument::fromJson(all.out.toUtf8()).object();
    const QJsonArray devices = document.value(u"devices").toArray();
    QCOMPARE(devices.size(), 3);
    QCOMPARE(devices[0].toObject(),
             (QJsonObject{{u"serial"_s, u"A"_s}, {u"model"_s, u"ModelA"_s}, {u"disabled"_s, true}}));
    QCOMPARE(devices[1].toObject(), (QJsonObject{{u"serial"_s, u"B"_s},
                                                 {u"model"_s, u"ModelB"_s},
                                                 {u"disabled"_s, false},
                                                 {u"issue"_s, u"rejected"_s},
                                                 {u"message"_s, words->turnOffRejected()}}));
    QCOMPARE(document.value(u"disabledCount"), 2);
    QCOMPARE(document.value(u"total"), 3);

    const Result gone = run({u"disable"_s, u"GONE"_s});
    QCOMPARE(gone.exitCode, 1);
    QCOMPARE(cellsOf(gone.out, u"GONE"_s), (QStringList{u"GONE"_s, u"-"_s, words->deviceGone()}));
}

void TestCli::hostileTextOnOneLineEach_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("enabling");
    QTest::newRow("list") << QStringList{u"list"_s} << false;
    QTest::newRow("enable --all") << QStringList{u"enable"_s, u"--all"_s} << true;
}

// Whatever the devices report, the terminal gets one line per device and no byte it was not meant to: the
// serial escaped as one word, the name escaped and cut short.
void TestCli::hostileTextOnOneLineEach()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, enabling);
    FakeAdbFixture fake(hostileScenario());
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(unsafeIn(result.outBytes).isEmpty(), qPrintable(unsafeIn(result.outBytes).join(u", ")));
    QCOMPARE(lines(result.out).size(), hostileDevices().size());
    const QString longName = u"Long name "_s.repeated(7).chopped(7) + u"…"_s;
    const QList<QStringList> shown{
        {u"ESC1"_s, u"Evil\\x1b[2J\\x1b[31mRED\\x07\\x9b0m"_s},
        {u"EVIL2\\nFAKE\\x20\\x20Pixel\\x20\\x20192.168.1.99:5555"_s, u"Pixel"_s},
        {u"RTL3"_s, u"Pay\\u202egpj.exe"_s},
        {u"LONG4"_s, longName},
        {u"NONAME5"_s, u"-"_s},
        {u"BAD\\x05\ufffd"_s, u"Phone\ufffd"_s},
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QStringList cells = cellsOf(result.out, shown[i][0]);
        QCOMPARE(cells.mid(0, 2), shown[i]);
        QCOMPARE(cells.value(2), enabling ? u"192.168.1.%1:5555"_s.arg(i + 1) : u"ready"_s);
    }
}

// Scripts get the exact text, escaped in the document so that printing it on a terminal is safe too.
void TestCli::hostileTextExactInJson()
{
    QList<HostileDevice> devices = hostileDevices();
    // DEL, C1, bidi marks and isolates, a line separator, and a tag character beyond U+FFFF.
    const QString marks = u"DEL\x7f NEL\u0085 ALM\u061c LRM\u200e RLM\u200f LRI\u2066 PDI\u2069 LS\u2028 "_s +
                          QString::fromUcs4(U"TAG\U000e0041");
    QJsonObject scenarioOfMarks = device(u"MARKS7"_s, 7);
    scenarioOfMarks.insert(u"model"_s, marks);
    devices.append(HostileDevice{scenarioOfMarks, u"MARKS7"_s, marks});
    QJsonObject hostile = hostileScenario();
    QJsonArray all = hostile.value(u"devices").toArray();
    all.append(scenarioOfMarks);
    hostile.insert(u"devices"_s, all);
    FakeAdbFixture fake(hostile);
    const Result result = run({u"list"_s, u"--json"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(unsafeIn(result.outBytes).isEmpty(), qPrintable(unsafeIn(result.outBytes).join(u", ")));
    QVERIFY(result.out.contains(u"\\u202e"_s));
    QJsonParseError error;
    const QJsonArray listed =
        QJsonDocument::fromJson(result.outBytes, &error).object().value(u"devices").toArray();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(listed.size(), devices.size());
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QCOMPARE(listed[i].toObject().value(u"serial").toString(), devices[i].serial);
        QCOMPARE(listed[i].toObject().value(u"model"),
                 devices[i].model ? QJsonValue(*devices[i].model) : QJsonValue(QJsonValue::Null));
    }
}

void TestCli::namedByTheSerialAsPrinted_data()
{
    const HostileDevice forged = hostileDevices().at(1);
    QTest::addColumn<QString>("serial");
    QTest::newRow("exact") << forged.serial;
    QTest::newRow("as printed") << u"EVIL2\\nFAKE\\x20\\x20Pixel\\x20\\x20192.168.1.99:5555"_s;
}

// A serial is still a key: the command line takes it as the device reports it and as it was printed.
void TestCli::namedByTheSerialAsPrinted()
{
    QFETCH(QString, serial);
    FakeAdbFixture fake(hostileScenario());
    const Result result = run({u"enable"_s, u"--no-check"_s, serial});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(
        lines(result.out),
        QStringList{u"EVIL2\\nFAKE\\x20\\x20Pixel\\x20\\x20192.168.1.99:5555  Pixel  192.168.1.2:5555"_s});
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 1);
}

// "A\x20B" is one device's serial as it reports it and another's as printed: which one the user meant
// nothing tells, so nothing is switched.
void TestCli::ambiguousSerial()
{
    FakeAdbFixture fake(scenario({device(u"A\\x20B"_s, 1), device(u"A B"_s, 2), device(u"C"_s, 3)}));
    const Result result = run({u"enable"_s, u"--no-check"_s, u"C"_s, u"A\\x20B"_s});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith(u"pelmora-cli: serial 'A\\\\x20B' is ambiguous"_s),
             qPrintable(result.err));
    QVERIFY(result.err.contains(u"Usage:"));
    QCOMPARE(result.out, QString());
    QCOMPARE(fake.requests().count(u"tcpip:5555"_s), 0);

    // Each is still named one way only: the first as printed, the second by its own serial.
    for (const QString &serial : {u"A\\\\x20B"_s, u"A B"_s}) {
        const Result one = run({u"enable"_s, u"--no-check"_s, u"--json"_s, serial});
        QCOMPARE(one.exitCode, 0);
        const QJsonArray switched =
            QJsonDocument::fromJson(one.outBytes).object().value(u"devices").toArray();
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched[0].toObject().value(u"serial").toString(),
                 serial == u"A B" ? u"A B"_s : u"A\\x20B"_s);
    }
}

void TestCli::serverBreaksOffTheList_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    const QJsonObject cut{{u"fault"_s, u"closeMidFrame"_s}};
    QTest::newRow("text format") << QJsonObject{
        {u"devices"_s, QJsonArray{device(u"A"_s, 1)}},
        {u"services"_s, QJsonObject{{u"host:track-devices-proto-text"_s, cut}}}};
    QTest::newRow("an old server's list")
        << QJsonObject{{u"legacy"_s, true},
                       {u"devices"_s, QJsonArray{device(u"A"_s, 1)}},
                       {u"services"_s, QJsonObject{{u"host:devices-l"_s, cut}}}};
}

// No device was named or asked about: a list cut short is the server's failure, not a device's.
void TestCli::serverBreaksOffTheList()
{
    QFETCH(QJsonObject, scenario);
    FakeAdbFixture fake(scenario);
    const Result result = run({u"list"_s});
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.err, catalogue()->serverUnavailable() + u'\n');
    QCOMPARE(result.out, QString());
}

// Neither beside the program, nor in an SDK, nor on PATH (which holds Debian's adb on a test machine).
QProcessEnvironment withoutAdb()
{
    QProcessEnvironment env = environment();
    env.insert(u"PATH"_s, home().filePath(u"bin"_s));
    return env;
}

void TestCli::missingAdb()
{
    for (const QStringList &arguments : {QStringList{u"list"_s}, QStringList{u"enable"_s, u"--all"_s}}) {
        const Result result = run(arguments, QStringLiteral(PELMORA_CLI_RUN_TREE_WITHOUT_ADB), withoutAdb());
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.err, catalogue()->missingAdb() + u'\n');
        QCOMPARE(result.out, QString());
    }
}

void TestCli::adbCommand_data()
{
    QTest::addColumn<bool>("inRunTree");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("androidHome");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("exitCode");

    const QString runTreeAdb = QStringLiteral(PELMORA_CLI_RUN_TREE) + u"/adb/adb"_s;
    const QString script = home().filePath(u"sdk/platform-tools/adb"_s);
    QTest::newRow("beside the program")
        << true << QString() << QString() << runTreeAdb << u"35.0.2"_s << u"besideProgram"_s << 0;
    QTest::newRow("chosen in the window, no version named")
        << true << script << QString() << script << QString() << u"chosen"_s << 0;
    QTest::newRow("ANDROID_HOME") << false << QString() << home().filePath(u"sdk"_s) << script << QString()
                                  << u"androidHome"_s << 0;
    QTest::newRow("a chosen adb that is gone, nothing else")
        << false << home().filePath(u"gone/adb"_s) << QString() << QString() << QString() << QString() << 3;
}

// `adb` says which adb the window and the other commands use, as a line each or as JSON; with none, the
// advice and the places looked at, and exit code 3.
void TestCli::adbCommand()
{
    QFETCH(bool, inRunTree);
    QFETCH(QString, chosen);
    QFETCH(QString, androidHome);
    QFETCH(QString, path);
    QFETCH(QString, version);
    QFETCH(QString, source);
    QFETCH(int, exitCode);

    const QString script = home().filePath(u"sdk/platform-tools/adb"_s);
    QVERIFY(QDir().mkpath(QFileInfo(script).absolutePath()));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho 'Android Debug Bridge version 1.0.41'\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    QFile::remove(preferencesFile());
    if (!chosen.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(preferencesFile()).absolutePath()));
        QFile preferences(preferencesFile());
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        preferences.write(QJsonDocument(QJsonObject{{u"adbExecutable"_s, chosen}}).toJson());
    }
    QProcessEnvironment env = withoutAdb();
    if (!androidHome.isEmpty())
        env.insert(u"ANDROID_HOME"_s, androidHome);
    const QString runTree =
        inRunTree ? QStringLiteral(PELMORA_CLI_RUN_TREE) : QStringLiteral(PELMORA_CLI_RUN_TREE_WITHOUT_ADB);

    const Result text = run({u"adb"_s}, runTree, env);
    const Result json = run({u"adb"_s, u"--json"_s}, runTree, env);
    QFile::remove(preferencesFile());
    QCOMPARE(text.exitCode, exitCode);
    QCOMPARE(json.exitCode, exitCode);
    const QJsonObject document = QJsonDocument::fromJson(json.outBytes).object();
    if (exitCode == 0) {
        QCOMPARE(lines(text.out), (QStringList{u"path     "_s + path,
                                               u"version  "_s + (version.isEmpty() ? u"unknown"_s : version),
                                               u"source   "_s + source}));
        QCOMPARE(text.err, QString());
        QCOMPARE(document,
                 (QJsonObject{{u"path"_s, path},
                              {u"version"_s, version.isEmpty() ? QJsonValue() : QJsonValue(version)},
                              {u"source"_s, source},
                              {u"runs"_s, true}}));
        return;
    }
    const QStringList lookedAt{chosen, QStringLiteral(PELMORA_CLI_RUN_TREE_WITHOUT_ADB) + u"/adb/adb"_s,
                               home().filePath(u"Android/Sdk/platform-tools/adb"_s),
                               home().filePath(u"bin/adb"_s)};
    QCOMPARE(text.out, QString());
    QStringList advice{catalogue()->missingAdb(), catalogue()->adbLookedIn()};
    for (const QString &place : lookedAt)
        advice.append(u"  "_s + place);
    QCOMPARE(lines(text.err), advice);
    QCOMPARE(document.value(u"path"_s), QJsonValue(QJsonValue::Null));
    QCOMPARE(document.value(u"runs"_s), QJsonValue(false));
    QCOMPARE(document.value(u"lookedAt"_s).toArray(), QJsonArray::fromStringList(lookedAt));
    QCOMPARE(document.value(u"message"_s).toString(), catalogue()->missingAdb());
}

// Standard error on a terminal (a pseudo-terminal here) gets "n of m finished" while the batch runs; the
// words are the system language's, the numbers ASCII.
void TestCli::progressOnATerminalInTheSystemLanguage()
{
    QJsonObject rejecting = device(u"B"_s, 2);
    rejecting.insert(u"switchReply"_s, u"error: closed\n"_s);
    FakeAdbFixture fake(scenario({device(u"A"_s, 1), rejecting}));
    int controller = -1;
    int terminal = -1;
    QVERIFY(::openpty(&controller, &terminal, nullptr, nullptr, nullptr) == 0);
    QProcess program;
    program.setProcessEnvironment(environment(u"de"_s));
    program.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
    program.start(programIn(QStringLiteral(PELMORA_CLI_RUN_TREE)), {u"enable"_s, u"--all"_s});
    QVERIFY(program.waitForFinished(30000));
    ::close(terminal);
    QByteArray shown;
    char buffer[4096];
    ::fcntl(controller, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = ::read(controller, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    ::close(controller);

    QCOMPARE(program.exitCode(), 1);
    const auto german = catalogue(u"de"_s);
    const QString progress = QString::fromUtf8(shown);
    QVERIFY2(progress.contains(german->batchProgress(0, 2)), qPrintable(progress));
    QVERIFY2(progress.contains(german->batchProgress(2, 2)), qPrintable(progress));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(cellsOf(out, u"B"_s).value(2), german->rejected());
    QVERIFY(!out.contains(german->batchProgress(2, 2)));
}

void TestCli::terminationDuringABatch_data()
{
    QTest::addColumn<int>("signal");
    // Ctrl+C, and what a lab's job runner sends.
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestCli::terminationDuringABatch()
{
    QFETCH(int, signal);
    QJsonObject slow = device(u"SLOW"_s, 1);
    slow.insert(u"services"_s, QJsonObject{{u"tcpip:"_s, QJsonObject{{u"delayMs"_s, 60000}}}});
    FakeAdbFixture fake(scenario({slow, device(u"A"_s, 2)}));
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(programIn(QStringLiteral(PELMORA_CLI_RUN_TREE)), {u"enable"_s, u"--all"_s});
    // Both switches were asked for: A's is over, SLOW's is in flight.
    QTRY_COMPARE_WITH_TIMEOUT(fake.requests().count(u"tcpip:5555"_s), 2, 20000);
    QCOMPARE(fake.starts().size(), 1);
    const qint64 server = fake.starts().first().first;
    QVERIFY(processAlive(server));

    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
    // The bridge stopped the server before the program left.
    QVERIFY2(!processAlive(server), qPrintable(u"adb server %1 is still running"_s.arg(server)));
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), QString());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
