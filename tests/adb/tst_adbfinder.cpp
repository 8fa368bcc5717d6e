// Which adb the private server runs: what `adb version` tells of it, whether it runs at all, and a choice
// made while a server runs.

#include "adb/adbfinder.h"
#include "adboutcome.h"
#include "bundledadbprobe.h"
#include "fakeadbfixture.h"
#include "sync.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// Creates the missing parent folders first, because opening a file for writing does not, then
// writes `body` under a `#!/bin/sh` line. False means a folder, the file or its permissions could
// not be set up, so callers wrap it in QVERIFY.
bool putScript(const QString &file, const QByteArray &body, bool executable = true)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile script(file);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n" + body);
    script.close();
    // With `executable` false the permissions are left as they are and the result is true: a new
    // file then has no execute bit, which the tests of an adb that cannot be run rely on.
    return !executable || script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

// A search of `folder` only: its adb/ as the program's, nothing in the environment.
AdbFinder::Places placesIn(const QString &folder)
{
    // `folder` is captured by value, since the function returned is kept and called after the
    // argument has gone.
    return [folder](QString chosen) {
        AdbSearch search;
        search.chosen = std::move(chosen);
        search.programFolder = folder;
        return search;
    };
}

} // namespace

class TestAdbFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseVersion_data();
    void parseVersion();
    void readVersion_data();
    void readVersion();
    void versionRememberedUntilTheFileChanges();
    void foundButNotRunning();
    void checkWhatTheUserTyped();
    void choosingAnotherAdbStopsTheServer();
};

void TestAdbFinder::parseVersion_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("version");
    QTest::newRow("platform-tools")
        << u"Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\nInstalled as /opt/adb\n"_s
        << u"35.0.2"_s;
    QTest::newRow("Debian") << u"Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n"_s
                            << u"29.0.6"_s;
    QTest::newRow("Windows line ends")
        << u"Android Debug Bridge version 1.0.41\r\nVersion 34.0.5-10900879\r\n"_s << u"34.0.5"_s;
    QTest::newRow("no version line") << u"Android Debug Bridge version 1.0.41\n"_s << QString();
    QTest::newRow("nothing") << QString() << QString();
    // The version line counts only at the start of a line, so the same words further along give no
    // version.
    QTest::newRow("not at a line's start") << u"Build: Version 35.0.2\n"_s << QString();
    // What follows the number matters too: the whole line is refused, not cut down to 35.0.2.
    QTest::newRow("escape after the number") << u"Version 35.0.2\x1b[31m\n"_s << QString();
    // `%1` becomes 200 nines, a number too long to be accepted as a version.
    QTest::newRow("an endless number") << u"Version 35.0.%1\n"_s.arg(QString(200, u'9')) << QString();
}

void TestAdbFinder::parseVersion()
{
    QFETCH(QString, output);
    QFETCH(QString, version);
    // An empty `version` column stands for no version at all, as value_or() turns the missing
    // value into an empty string.
    QCOMPARE(parseAdbVersion(output).value_or(QString()), version);
}

void TestAdbFinder::readVersion_data()
{
    // `runs` and `version` are separate answers: a program that replies without naming a version
    // still runs, while one that cannot start or is too slow has neither.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("version");
    QTest::newRow("answers") << QByteArray(
                                    "echo 'Android Debug Bridge version 1.0.41'; echo 'Version 35.0.2-1'\n")
                             << true << true << u"35.0.2"_s;
    QTest::newRow("answers on standard error")
        << QByteArray("echo 'Version 29.0.6-debian' >&2\n") << true << true << u"29.0.6"_s;
    QTest::newRow("names no version") << QByteArray("echo hello\n") << true << true << QString();
    QTest::newRow("cannot be run") << QByteArray("echo 'Version 1.0.0'\n") << false << false << QString();
    // `exec` puts sleep in the shell's place, so the process started is the sleeper itself and
    // ending it leaves no child behind.
    QTest::newRow("does not answer in time") << QByteArray("exec sleep 30\n") << true << false << QString();
}

void TestAdbFinder::readVersion()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, executable);
    QFETCH(bool, runs);
    QFETCH(QString, version);
    QTemporaryDir dir;
    QVERIFY(putScript(dir.filePath(u"adb"_s), script, executable));
    QElapsedTimer clock;
    clock.start();
    // The 500 ms limit is far below the 30 s of the sleeping script, so that row can only end
    // through the limit.
    const AdbVersion answer = runSync(readAdbVersion(dir.filePath(u"adb"_s), 500ms));
    QCOMPARE(answer.runs, runs);
    QCOMPARE(answer.version.value_or(QString()), version);
    // Ten times the limit leaves room for a slow machine, yet waiting for the sleeping script to
    // finish would still fail here.
    QVERIFY2(clock.elapsed() < 5000, "the limit was not kept");
}

// Every start of the server asks for the adb's version: it runs once, until the file changes.
void TestAdbFinder::versionRememberedUntilTheFileChanges()
{
    QTemporaryDir dir;
    const QString adb = dir.filePath(u"adb"_s);
    // Each run appends one line to the file `runs`, so its line count tells how often the script
    // was really started.
    const QByteArray counting =
        "echo run >>'" + dir.filePath(u"runs"_s).toUtf8() + "'\necho 'Version 1.0.0'\n";
    QVERIFY(putScript(adb, counting));
    // Before the first run there is no such file, which counts as 0.
    auto runs = [&dir] {
        QFile file(dir.filePath(u"runs"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    QCOMPARE(runSync(readAdbVersion(adb)).version, u"1.0.0"_s);
    QCOMPARE(runSync(readAdbVersion(adb)).version, u"1.0.0"_s);
    QCOMPARE(runs(), 1);

    // The new script prints 1.0.0 and then 2.0.0. The first version line wins, so the version read
    // stays 1.0.0 and it is the count going from 1 to 2 that shows the file was run again.
    QVERIFY(putScript(adb, counting + "echo 'Version 2.0.0'\n"));
    QFile file(adb);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Both writes may fall within one tick of the file system's clock; a time 60 s ahead makes the
    // change visible in any case.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(runSync(readAdbVersion(adb)).version, u"1.0.0"_s);
    QCOMPARE(runs(), 2);
}

// The first adb found is the one: when it does not run, the bridge says adb is missing and the lookup
// names it, rather than quietly taking another.
void TestAdbFinder::foundButNotRunning()
{
    QTemporaryDir dir;
    QVERIFY(putScript(dir.filePath(u"chosen/adb"_s), "echo 'Version 1.0.0'\n", false));
    QVERIFY(QDir().mkpath(dir.filePath(u"program/adb"_s)));
    // This copy would run, so a finder that fell back to it would return its path below instead of
    // missingAdb.
    QVERIFY(QFile::copy(FakeAdbFixture::executable(), dir.filePath(u"program/adb/adb"_s)));
    AdbFinder finder(dir.filePath(u"chosen/adb"_s), placesIn(dir.filePath(u"program"_s)));
    QSignalSpy changed(&finder, &AdbFinder::lookupChanged);
    QCOMPARE(outcomeOf(finder.find()), u"missingAdb"_s);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(finder.lookup().location.found->source, AdbSource::chosen);
    // `run` being set means the adb was tried; `runs` being false means it failed. Both are
    // checked, as an adb never tried would leave `run` empty.
    QVERIFY(finder.lookup().run && !finder.lookup().run->runs);

    // Nothing changed: nothing is signalled.
    QCOMPARE(outcomeOf(finder.find()), u"missingAdb"_s);
    QCOMPARE(changed.size(), 1);

    // With the choice cleared the search reaches the program's folder. Clearing and finding
    // together signal once, hence 2 in all.
    finder.setChosen(QString());
    QCOMPARE(outcomeOf(finder.find()), dir.filePath(u"program/adb/adb"_s));
    QCOMPARE(changed.size(), 2);
    QVERIFY(finder.lookup().usable());
    QCOMPARE(finder.lookup().run->version, u"35.0.2"_s);
}

void TestAdbFinder::checkWhatTheUserTyped()
{
    QTemporaryDir dir;
    const QString sdkAdb = dir.filePath(u"sdk/platform-tools/adb"_s);
    QVERIFY(putScript(sdkAdb, "echo 'Version 33.0.3-8952118'\n"));
    QVERIFY(QDir().mkpath(dir.filePath(u"empty"_s)));
    const AdbFinder finder(QString(), placesIn(QString()));
    // Each row pairs what was typed with the adb expected. Blanks and quotes around a path are
    // dropped, and a platform-tools folder or the SDK folder above it leads to the adb inside. An
    // empty folder, a missing file, a relative path and no text give an empty path.
    const struct
    {
        QString typed;
        QString executable;
    } cases[] = {
        {sdkAdb, sdkAdb},
        {u"  \"%1\" "_s.arg(sdkAdb), sdkAdb},
        {dir.filePath(u"sdk/platform-tools"_s), sdkAdb},
        {dir.filePath(u"sdk"_s), sdkAdb},
        {dir.filePath(u"empty"_s), QString()},
        {dir.filePath(u"nothing/adb"_s), QString()},
        {u"sdk/platform-tools/adb"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &[typed, executable] : cases) {
        const AdbCheck check = runSync(finder.check(typed));
        QCOMPARE(check.executable, executable);
        QCOMPARE(check.run.runs, !executable.isEmpty());
    }
}

// A choice made while a server runs from another adb stops that server; the next request starts one
// from the adb chosen. A choice of the adb already running changes nothing.
void TestAdbFinder::choosingAnotherAdbStopsTheServer()
{
    FakeAdbFixture fake;
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(u"program/adb"_s)) && QDir().mkpath(dir.filePath(u"other"_s)));
    QVERIFY(QFile::copy(FakeAdbFixture::executable(), dir.filePath(u"program/adb/adb"_s)));
    QVERIFY(QFile::copy(FakeAdbFixture::executable(), dir.filePath(u"other/adb"_s)));
    // The finder is shared with the probe, so the test can change the choice while the probe is
    // using it.
    auto finder = std::make_shared<AdbFinder>(QString(), placesIn(dir.filePath(u"program"_s)));
    BundledAdbProbe adb(finder);
    QCOMPARE(outcomeOf(adb.inventory()), u"ok"_s);
    QCOMPARE(finder->lookup().location.found->source, AdbSource::besideProgram);
    QCOMPARE(fake.starts().size(), 1);

    // The same file is now named by choice instead of found beside the program; the path is equal,
    // so the session must survive.
    finder->setChosen(dir.filePath(u"program/adb/adb"_s));
    QVERIFY(adb.currentSession());

    finder->setChosen(dir.filePath(u"other/adb"_s));
    // The session is gone as soon as setChosen() returns, with no turn of the event loop between;
    // the process may take longer to end, so the next check waits for it.
    QVERIFY(!adb.currentSession());
    QTRY_VERIFY(!processAlive(fake.starts().first().first));
    QCOMPARE(outcomeOf(adb.inventory()), u"ok"_s);
    QCOMPARE(fake.starts().size(), 2);
    QCOMPARE(finder->lookup().location.found->source, AdbSource::chosen);
    runSync(adb.close());
}

QTEST_GUILESS_MAIN(TestAdbFinder)
#include "tst_adbfinder.moc"
