// Where the private server's adb comes from: the order of the places searched, and what counts as found.

#include "adb/adblocator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The folders of one search, each a place where a stand-in adb may be put.
struct Places
{
    QString chosen;
    QString program;
    QString androidHome;
    QString sdkRoot;
    QString home;
    QString path1;
    QString path2;
};

// Relative to the test's folder: "chosen/adb", "program/adb/adb", "androidHome/platform-tools/adb",
// "sdkRoot/platform-tools/adb", "home/Android/Sdk/platform-tools/adb", "path1/adb", "path2/adb".
const QMap<QString, QString> standIns{
    {u"chosen"_s, u"chosen/adb"_s},
    {u"besideProgram"_s, u"program/adb/adb"_s},
    {u"androidHome"_s, u"androidHome/platform-tools/adb"_s},
    {u"androidSdkRoot"_s, u"sdkRoot/platform-tools/adb"_s},
    {u"sdkDefault"_s, u"home/Android/Sdk/platform-tools/adb"_s},
    {u"path1"_s, u"path1/adb"_s},
    {u"path2"_s, u"path2/adb"_s},
};

bool putScript(const QString &file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile script(file);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\necho 'Android Debug Bridge version 1.0.41'\n");
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TestAdbLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchOrder_data();
    void searchOrder();
    void windowsNeedsTheUsbLibrary();
    void relativeAndEmptyFoldersAreSkipped();

private:
    // Every place lies inside `dir`, so an SDK or adb installed on the computer running the test
    // cannot win. Without `withChosen` the choice is empty and adds no place to the list, which
    // makes each later place's position one lower.
    AdbSearch searchIn(const QTemporaryDir &dir, bool withChosen) const
    {
        AdbSearch search;
        search.chosen = withChosen ? dir.filePath(standIns[u"chosen"_s]) : QString();
        search.programFolder = dir.filePath(u"program"_s);
        search.homeFolder = dir.filePath(u"home"_s);
        search.environment.insert(u"ANDROID_HOME"_s, dir.filePath(u"androidHome"_s));
        search.environment.insert(u"ANDROID_SDK_ROOT"_s, dir.filePath(u"sdkRoot"_s));
        search.environment.insert(u"PATH"_s, dir.filePath(u"path1"_s) + u':' + dir.filePath(u"path2"_s));
        return search;
    }
};

void TestAdbLocator::searchOrder_data()
{
    // `present` and `folders` hold keys of standIns: the places given a file and those given a
    // folder named adb. `lookedAt` counts the places tried, the winner included. ANDROID_HOME with
    // a choice is 3: the choice, the program's folder, then itself.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("withChosen");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<int>("lookedAt");

    // QMap sorts its keys, so this list is not in search order; it only says which files exist.
    const QStringList all = standIns.keys();
    QTest::newRow("chosen beats everything") << all << QStringList() << true << u"chosen"_s << 1;
    QTest::newRow("beside the program beats the SDK")
        << QStringList{u"besideProgram"_s, u"androidHome"_s, u"androidSdkRoot"_s, u"sdkDefault"_s, u"path1"_s}
        << QStringList() << false << u"besideProgram"_s << 1;
    // The missing choice is still counted as looked at, hence 2 and not 1.
    QTest::newRow("a chosen adb that is gone falls through")
        << QStringList{u"besideProgram"_s, u"path1"_s} << QStringList() << true << u"besideProgram"_s << 2;
    QTest::newRow("ANDROID_HOME beats ANDROID_SDK_ROOT")
        << QStringList{u"androidHome"_s, u"androidSdkRoot"_s, u"sdkDefault"_s, u"path1"_s} << QStringList()
        << true << u"androidHome"_s << 3;
    QTest::newRow("ANDROID_SDK_ROOT beats the default SDK")
        << QStringList{u"androidSdkRoot"_s, u"sdkDefault"_s, u"path1"_s} << QStringList() << false
        << u"androidSdkRoot"_s << 3;
    QTest::newRow("the default SDK beats PATH")
        << QStringList{u"sdkDefault"_s, u"path1"_s} << QStringList() << false << u"sdkDefault"_s << 4;
    QTest::newRow("PATH, first entry")
        << QStringList{u"path1"_s, u"path2"_s} << QStringList() << false << u"path1"_s << 5;
    QTest::newRow("PATH, a later entry")
        << QStringList{u"path2"_s} << QStringList() << false << u"path2"_s << 6;
    // The three folders are passed over but stay in the count, so path2 is the seventh place.
    QTest::newRow("a folder named adb is not adb")
        << QStringList{u"path2"_s} << QStringList{u"chosen"_s, u"besideProgram"_s, u"path1"_s} << true
        << u"path2"_s << 7;
    QTest::newRow("nowhere") << QStringList() << QStringList() << true << QString() << 7;
}

void TestAdbLocator::searchOrder()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, folders);
    QFETCH(bool, withChosen);
    QFETCH(QString, winner);
    QFETCH(int, lookedAt);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &place : present)
        QVERIFY(putScript(dir.filePath(standIns[place])));
    for (const QString &place : folders)
        QVERIFY(QDir().mkpath(dir.filePath(standIns[place])));

    const AdbLocation location = locateAdb(searchIn(dir, withChosen));

    QStringList expectedLookedAt;
    // The search order is written out here by hand, as the map's own order is alphabetical.
    for (const QString &place : {u"chosen"_s, u"besideProgram"_s, u"androidHome"_s, u"androidSdkRoot"_s,
                                 u"sdkDefault"_s, u"path1"_s, u"path2"_s}) {
        if (place != u"chosen" || withChosen)
            expectedLookedAt.append(dir.filePath(standIns[place]));
    }
    // The search stops at its first hit, so the list is cut there. For "PATH, first entry" six
    // places remain without a choice, and the first five end with path1.
    QCOMPARE(location.lookedAt, expectedLookedAt.mid(0, lookedAt));
    if (winner.isEmpty()) {
        QVERIFY(!location.found);
        // Nothing was found, so the checks below, which read `found`, must not be reached.
        return;
    }
    QVERIFY(location.found);
    QCOMPARE(location.found->executable, dir.filePath(standIns[winner]));
    // Both PATH entries report the one source "path". The other keys must equal the names given by
    // adbSourceName(), so renaming a key breaks this comparison.
    const QString source = winner.startsWith(u"path") ? u"path"_s : winner;
    QCOMPARE(QString::fromLatin1(adbSourceName(location.found->source)), source);
}

// On Windows adb.exe counts only with AdbWinApi.dll beside it: a lone adb.exe (a copy of the program
// alone) makes the search go on. Paths in the Windows form, with PATH separated by ";".
void TestAdbLocator::windowsNeedsTheUsbLibrary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(putScript(dir.filePath(u"program/adb/adb.exe"_s)));
    QVERIFY(putScript(dir.filePath(u"local/Android/Sdk/platform-tools/adb.exe"_s)));
    QVERIFY(putScript(dir.filePath(u"local/Android/Sdk/platform-tools/AdbWinApi.dll"_s)));
    AdbSearch search;
    // The rules follow this flag and not the system the test runs on, so the Windows search can be
    // tested elsewhere.
    search.windows = true;
    search.programFolder = dir.filePath(u"program"_s);
    search.homeFolder = dir.filePath(u"home"_s);
    search.environment.insert(u"LOCALAPPDATA"_s, dir.filePath(u"local"_s));
    // The first entry is in quotes and the second is not; the quotes must be gone from the p1 path
    // expected below.
    search.environment.insert(u"PATH"_s, u"\"%1\";%2"_s.arg(dir.filePath(u"p1"_s), dir.filePath(u"p2"_s)));

    const AdbLocation location = locateAdb(search);
    QVERIFY(location.found);
    QCOMPARE(location.found->source, AdbSource::sdkDefault);
    QCOMPARE(QDir::fromNativeSeparators(location.found->executable),
             dir.filePath(u"local/Android/Sdk/platform-tools/adb.exe"_s));

    // Now the library lies there without adb.exe, which is not a find either.
    QVERIFY(QFile::remove(dir.filePath(u"local/Android/Sdk/platform-tools/adb.exe"_s)));
    const AdbLocation none = locateAdb(search);
    QVERIFY(!none.found);
    QStringList looked;
    for (const QString &path : none.lookedAt)
        looked.append(QDir::fromNativeSeparators(path));
    // The lone adb.exe in the program's folder is listed although it was refused. The unset
    // ANDROID_HOME and ANDROID_SDK_ROOT add nothing, so four places remain.
    QCOMPARE(looked, (QStringList{dir.filePath(u"program/adb/adb.exe"_s),
                                  dir.filePath(u"local/Android/Sdk/platform-tools/adb.exe"_s),
                                  dir.filePath(u"p1/adb.exe"_s), dir.filePath(u"p2/adb.exe"_s)}));
}

// The adb found must not depend on the folder Pelmora was started from: a relative PATH entry, an
// empty one (the current folder to a shell) and a relative ANDROID_HOME are not searched.
void TestAdbLocator::relativeAndEmptyFoldersAreSkipped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With the test's folder as the current one, following the relative entry "bin" would find
    // this file.
    QVERIFY(putScript(dir.filePath(u"bin/adb"_s)));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    AdbSearch search;
    search.environment.insert(u"ANDROID_HOME"_s, u"."_s);
    // Splits into "bin" and two empty entries.
    search.environment.insert(u"PATH"_s, u"bin::"_s);
    const AdbLocation location = locateAdb(search);
    // The current folder belongs to the whole process. It is put back before the checks, because a
    // failing QVERIFY returns at once and would leave later code in a folder that is being
    // removed.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!location.found);
    // Skipped entries are not even listed as looked at, and the choice, program folder and home
    // folder left unset add no place.
    QVERIFY(location.lookedAt.isEmpty());
}

QTEST_GUILESS_MAIN(TestAdbLocator)
#include "tst_adblocator.moc"
