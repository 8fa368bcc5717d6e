/*
 * Runs a PreferencesStore against real files in a temporary folder and compares what it returns,
 * throws and logs with the bytes then on disk. init() gives a test function, or each of its data
 * rows, a fresh folder and the path m_path; the test puts a file there if it needs one, then
 * builds the store and waits for its tasks with runSync. The content has to be in place before the
 * first access, because the store reads the file once and works from memory afterwards. Where a
 * test needs proof that a value reached the disk, it asks a second store on the same path. A full
 * disk and a sudden kill are tried in child processes, whose programs are named by
 * PELMORA_SAVE_ONCE and PELMORA_SAVE_LOOP.
 */
#include "logcapture.h"
#include "preferences/preferencesfailure.h"
#include "preferences/preferencesstore.h"
#include "sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a comparison can tell it
// from an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// By default a failed check here marks the running test as failed but returns only from this
// helper, so the caller carries on. The file is closed on return, which flushes the content before
// a store reads it.
void writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Invalid JSON parses to a null document, which comes back as empty bytes.
QByteArray compact(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
}

// A JSON object of exactly `size` bytes that holds the language tag "de".
QByteArray paddedTag(qsizetype size)
{
    // The head is 31 bytes and the tail 2, so a size of 100 gets 67 padding bytes. The size must
    // be at least 33.
    const QByteArray head = R"({"languageTag":"de","padding":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'p') + tail;
}

// Ends the test program when a test function is still running after `limit`: a read that blocks or
// never ends would otherwise hang it, and QTest's own watchdog waits for minutes.
class Deadline
{
public:
    // The thread starts waiting at once, so the time counts from construction and covers the rest
    // of the enclosing scope.
    explicit Deadline(std::chrono::seconds limit)
        : m_thread([this, limit] {
            std::unique_lock lock(m_mutex);
            // The predicate handles spurious wake-ups and a finish that comes before the wait
            // begins. The result is false only if the limit passed with m_finished still unset,
            // and qFatal then ends the whole program, not just the one test.
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                qFatal("the test did not finish within %lld s", qlonglong(limit.count()));
        })
    {}
    // Also runs when a failed check returns early from the test. The join is required, since
    // destroying a joinable std::thread terminates the program.
    ~Deadline()
    {
        {
            // The lock must be released again before the join: the waiting thread needs the mutex
            // to return from wait_for, so joining while holding it would deadlock.
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    // The thread holds a pointer to this object, so the object must stay where it was built.
    Q_DISABLE_COPY_MOVE(Deadline)

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last so that the mutex, the condition and the flag exist before the thread that
    // uses them starts.
    std::thread m_thread;
};

} // namespace

class PreferencesStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and again for each data row. emplace() destroys
    // the previous QTemporaryDir, which deletes its folder, so no file carries over.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"preferences.json"_s);
    }

    void noFileUntilTheFirstSave()
    {
        // None of these folders exist yet: the read must not create anything, and the save has to
        // create the whole chain.
        const QString path = m_dir->filePath(u"roaming/com.quenby/Pelmora/preferences.json"_s);
        PreferencesStore store(path);
        QCOMPARE(runSync(store.languageTag()), std::nullopt);
        QVERIFY(!QFile::exists(path));

        runSync(store.saveLanguageTag(u"pt-BR"_s));
        QCOMPARE(readAll(path), QByteArray(R"({"languageTag":"pt-BR"})"));
        // A new store has nothing in memory, so this tag can only come from the disk.
        QCOMPARE(runSync(PreferencesStore(path).languageTag()), u"pt-BR"_s);
    }

    // Reads the tag of a file, then saves a tag and removes it again. A file that is not valid JSON
    // (`others` empty) must stay byte for byte as it was, with both saves failing and nothing logged;
    // any other file ends up as `others` plus the tag, then as `others` alone, compactly written
    // (`others` is given as Qt writes it: members sorted by name).
    void existingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QByteArray>("others");

        QTest::newRow("empty object") << QByteArray("{}") << QString() << QByteArray("{}");
        // Zero bytes count as an empty object, unlike the "blank" row below, where whitespace
        // alone is refused as invalid JSON.
        QTest::newRow("empty file") << QByteArray() << QString() << QByteArray("{}");
        QTest::newRow("tag") << QByteArray(R"({"languageTag":"sr-Latn"})") << u"sr-Latn"_s
                             << QByteArray("{}");
        // Shows the rewriting at work: "h" moves before "w", and -3e-7 comes back as -3e-07.
        QTest::newRow("other members")
            << QByteArray(
                   R"({"window":{"w":800,"h":600.5},"languageTag":"de","z":[1,"two",null,true,-3e-7]})")
            << u"de"_s << QByteArray(R"({"window":{"h":600.5,"w":800},"z":[1,"two",null,true,-3e-07]})");
        QTest::newRow("formatted") << QByteArray("{\n  \"languageTag\" : \"fa\",\n  \"x\" : \"y\"\n}\n")
                                   << u"fa"_s << QByteArray(R"({"x":"y"})");
        QTest::newRow("non-ASCII") << QByteArray(R"({"name":"Ελληνικά 日本語 😀","languageTag":"el"})")
                                   << u"el"_s << QByteArray(R"({"name":"Ελληνικά 日本語 😀"})");
        // A tag that is not a string reads as no tag, yet the file is valid, so a save replaces
        // the member and keeps "b".
        QTest::newRow("number tag") << QByteArray(R"({"languageTag":42,"b":"c"})") << QString()
                                    << QByteArray(R"({"b":"c"})");
        QTest::newRow("null tag") << QByteArray(R"({"languageTag":null})") << QString() << QByteArray("{}");
        QTest::newRow("object tag") << QByteArray(R"({"languageTag":{"tag":"de"}})") << QString()
                                    << QByteArray("{}");
        // Valid JSON without an object at the top counts as having no members, so the first save
        // replaces it with an object.
        QTest::newRow("array at the top") << QByteArray(R"(["de"])") << QString() << QByteArray("{}");
        QTest::newRow("string at the top") << QByteArray(R"("de")") << QString() << QByteArray("{}");
        QTest::newRow("number at the top") << QByteArray(" 42\n") << QString() << QByteArray("{}");

        // From here on the content is invalid JSON, marked by empty `others`.
        QTest::newRow("cut short") << QByteArray(R"({"languageTag":"de")") << QString() << QByteArray();
        QTest::newRow("trailing garbage")
            << QByteArray(R"({"languageTag":"de"} x)") << QString() << QByteArray();
        QTest::newRow("trailing comma")
            << QByteArray(R"({"languageTag":"de",})") << QString() << QByteArray();
        QTest::newRow("two values") << QByteArray(R"("de" "fr")") << QString() << QByteArray();
        // Put between one pair of brackets this would read [1],[2]: the pieces look well formed,
        // but the whole is not one JSON value.
        QTest::newRow("array piece") << QByteArray(R"(1],[2)") << QString() << QByteArray();
        QTest::newRow("blank") << QByteArray(" \n") << QString() << QByteArray();
        // An ordinary literal, because a raw one would keep \xff as four characters. The byte 0xFF
        // never occurs in UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("{\"languageTag\":\"d\xff\"}") << QString() << QByteArray();
    }

    void existingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, tag);
        QFETCH(QByteArray, others);
        writeAll(m_path, content);
        // Created before the store, so that lines logged by the first read are caught too.
        const LogCapture log;
        PreferencesStore store(m_path);

        // A null tag in the row means that no tag is expected.
        QCOMPARE(runSync(store.languageTag()), tag.isNull() ? std::nullopt : std::optional(tag));

        if (others.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(PreferencesFailure, runSync(store.saveLanguageTag(u"fr"_s)));
            QVERIFY_THROWS_EXCEPTION(PreferencesFailure, runSync(store.saveLanguageTag(std::nullopt)));
            QCOMPARE(readAll(m_path), content);
            // The failed saves must not leave "fr" behind in memory either.
            QCOMPARE(runSync(store.languageTag()), std::nullopt);
        } else {
            // Checks the row itself: `others` not in Qt's compact form would make the byte
            // comparisons below fail for no fault of the store.
            QVERIFY(compact(others) == others);
            runSync(store.saveLanguageTag(u"fr"_s));
            // Inserting into the parsed object puts the tag in sorted place. For the "formatted"
            // row the file becomes {"languageTag":"fr","x":"y"}, and after the removal {"x":"y"}.
            QJsonObject expected = QJsonDocument::fromJson(others).object();
            expected.insert(u"languageTag"_s, u"fr"_s);
            QCOMPARE(readAll(m_path), QJsonDocument(expected).toJson(QJsonDocument::Compact));
            QCOMPARE(runSync(PreferencesStore(m_path).languageTag()), u"fr"_s);

            runSync(store.saveLanguageTag(std::nullopt));
            QCOMPARE(readAll(m_path), others);
            QCOMPARE(runSync(store.languageTag()), std::nullopt);
        }
        QCOMPARE(log.lines(), QStringList());
    }

    // What sits at the path is not a small regular file: it reads as empty and is never replaced. A
    // file of exactly the limit is still read.
    void notASmallRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readable");

        // Reading this device never reaches an end, and opening the pipe of the next row for
        // reading blocks while nobody writes to it.
        QTest::newRow("link to /dev/zero") << u"zero"_s << false;
        QTest::newRow("named pipe") << u"fifo"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("one byte over the limit") << u"over"_s << false;
        QTest::newRow("at the limit") << u"limit"_s << true;
    }

    void notASmallRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        if (kind == u"zero")
            QVERIFY(QFile::link(u"/dev/zero"_s, m_path));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(m_path));
        else
            writeAll(m_path, paddedTag(PreferencesStore::maxFileSize + (kind == u"over" ? 1 : 0)));
        const QFileInfo before(m_path);
        // Only the two regular files are read here, since reading the device or the pipe would
        // hang the test itself.
        const QByteArray content = kind == u"over" || kind == u"limit" ? readAll(m_path) : QByteArray();

        const Deadline deadline(std::chrono::seconds(5));
        PreferencesStore store(m_path);
        if (readable) {
            QCOMPARE(runSync(store.languageTag()), u"de"_s);
            // "fr" is as long as "de", so the saved file is again exactly at the limit and the new
            // store must still accept it.
            runSync(store.saveLanguageTag(u"fr"_s));
            QCOMPARE(runSync(PreferencesStore(m_path).languageTag()), u"fr"_s);
            return;
        }
        QCOMPARE(runSync(store.languageTag()), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(PreferencesFailure, runSync(store.saveLanguageTag(u"fr"_s)));

        const QFileInfo after(m_path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.fileTime(QFileDevice::FileModificationTime),
                 before.fileTime(QFileDevice::FileModificationTime));
        if (!content.isEmpty())
            QVERIFY(readAll(m_path) == content);
        // QDir::System makes the listing include the named pipe. A single entry shows that the
        // refused save left no temporary file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{u"preferences.json"_s});
    }

    void removingAnAbsentMemberRewritesTheFile()
    {
        writeAll(m_path, "{ \"a\" : [ 1 , 2 ] }\n");
        PreferencesStore store(m_path);
        // The spacing is the witness: the file can turn compact only if remove() writes even
        // though there was no member to drop.
        runSync(store.remove(u"languageTag"_s));
        QCOMPARE(readAll(m_path), QByteArray(R"({"a":[1,2]})"));
    }

    void savesLandInTheOrderMade()
    {
        PreferencesStore store(m_path);
        // Both saves are requested before either is waited for, and they are then waited for in
        // reverse. "B" must still win, because the order of the calls decides and not the order of
        // waiting.
        QCoro::Task<> first = store.saveLanguageTag(u"A"_s);
        QCoro::Task<> second = store.saveLanguageTag(u"B"_s);
        runSync(std::move(second));
        runSync(std::move(first));
        QCOMPARE(readAll(m_path), QByteArray(R"({"languageTag":"B"})"));
        QCOMPARE(runSync(store.languageTag()), u"B"_s);
    }

    // The file is read once: what others write to it later is neither seen nor kept.
    void fileReadOnlyAtTheFirstAccess()
    {
        writeAll(m_path, R"({"languageTag":"de"})");
        PreferencesStore store(m_path);
        QCOMPARE(runSync(store.languageTag()), u"de"_s);

        writeAll(m_path, R"({"languageTag":"fr","extra":1})");
        QCOMPARE(runSync(store.languageTag()), u"de"_s);
        // Saving one member writes out all those held in memory, so "fr" turns back into "de" and
        // "extra" disappears.
        runSync(store.setString(u"other"_s, u"x"_s));
        QCOMPARE(readAll(m_path), QByteArray(R"({"languageTag":"de","other":"x"})"));
        QCOMPARE(runSync(store.string(u"other"_s)), u"x"_s);
    }

    void failedWriteIsLoggedAndThrown()
    {
        // A file where the folder should be: neither the folder nor the file can be made.
        writeAll(m_dir->filePath(u"blocker"_s), "not a folder");
        const QString path = m_dir->filePath(u"blocker/preferences.json"_s);
        const LogCapture log;
        PreferencesStore store(path);
        QCOMPARE(runSync(store.languageTag()), std::nullopt);

        QVERIFY_THROWS_EXCEPTION(PreferencesFailure, runSync(store.saveLanguageTag(u"de"_s)));
        // The count covers the read above as well: a file that cannot be there is no failure and
        // logs nothing, so the one line belongs to the save.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().constFirst().startsWith(u"pelmora.preferences: "),
                 qPrintable(log.lines().constFirst()));
        QVERIFY2(log.lines().constFirst().contains(path), qPrintable(log.lines().constFirst()));
        QCOMPARE(readAll(m_dir->filePath(u"blocker"_s)), QByteArray("not a folder"));
    }

    // A full disk: the save fails naming the system's reason, and the old file stays whole.
    void noRoomToWrite()
    {
        const QByteArray before = R"({"languageTag":"de","window":{"w":800}})";
        writeAll(m_path, before);
        QProcess child;
        // The file size limit applies to a whole process, so it is set in a child and leaves this
        // program able to write.
        child.start(QStringLiteral(PELMORA_SAVE_ONCE), {m_path, u"fr"_s});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        // The child exits with 1 only for a PreferencesFailure; 0 would mean that the save went
        // through, and 2 a usage error or a limit that could not be set.
        QCOMPARE(child.exitCode(), 1);
        // RLIMIT_FSIZE makes the write fail with EFBIG; a full disk would say "No space left on device".
        QVERIFY2(output.startsWith(u"failed: ") && output.contains(u"File too large"), qPrintable(output));
        QCOMPARE(readAll(m_path), before);
        // The failed save must not leave a temporary file behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"preferences.json"_s});
    }

    // Left by saves killed half-way: ours go at the first access, whatever else is there stays.
    void staleTemporariesRemoved_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("beside the file") << true;
        QTest::newRow("without the file") << false;
    }

    void staleTemporariesRemoved()
    {
        QFETCH(bool, fileExists);
        if (fileExists)
            writeAll(m_path, R"({"languageTag":"de"})");
        // A leftover is the file's own name, a dot and exactly six letters or digits. Each name in
        // `kept` misses this in one way: three characters, seven characters, another base name, or
        // a hyphen among the six.
        const QStringList stale = {u"preferences.json.aB3xZ9"_s, u"preferences.json.000000"_s};
        const QStringList kept = {u"preferences.json.bak"_s, u"preferences.json.aB3xZ9x"_s,
                                  u"other.json.aB3xZ9"_s, u"preferences.json.aB-xZ9"_s};
        for (const QString &name : stale + kept)
            writeAll(m_dir->filePath(name), R"({"languageTag":"fr"})");
        PreferencesStore store(m_path);
        // This first access triggers the removal. The leftovers hold "fr", so the result also
        // shows that none of them is taken for the real file.
        QCOMPARE(runSync(store.languageTag()), fileExists ? std::optional(u"de"_s) : std::nullopt);
        QStringList expected = kept;
        if (fileExists)
            expected.append(u"preferences.json"_s);
        expected.sort();
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), expected);
    }

    void unknownFolderReadsNothingAndSavesNothing()
    {
        const LogCapture log;
        PreferencesStore store{QString()};
        QCOMPARE(runSync(store.languageTag()), std::nullopt);
        // Without a path a save does nothing and still counts as done: it neither throws nor logs.
        runSync(store.saveLanguageTag(u"de"_s));
        runSync(store.saveLanguageTag(std::nullopt));
        QCOMPARE(runSync(store.languageTag()), std::nullopt);
        QCOMPARE(log.lines(), QStringList());
    }

    // A child saves "A" and "B" in turn, with a large other member so that each save takes a while,
    // and is killed at a random moment, many times over: the file must always be whole.
    void killedWhileSaving()
    {
        const QString padding(256 * 1024, u'p');
        // The padding is in the file from the start, so the child has to read it and carry it
        // through its saves. The file is not reset between kills: each child starts from what the
        // one before left behind.
        writeAll(m_path, QJsonDocument(QJsonObject{{u"languageTag"_s, u"A"_s}, {u"padding"_s, padding}})
                             .toJson(QJsonDocument::Compact));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        // Logged so that a failing run's sequence of delays can be generated again, though the
        // exact moment of a kill still varies.
        qInfo("random seed %u", seed);

        constexpr int kills = 50;
        for (int i = 0; i < kills; ++i) {
            QProcess child;
            // Only the error channel is forwarded; standard output stays piped, because the wait
            // below depends on it.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QStringLiteral(PELMORA_SAVE_LOOP), {m_path});
            // Returns when the child prints its line after the first save, so the kill hits the
            // save loop and not the start-up.
            QVERIFY2(child.waitForReadyRead(30000), "the child never started saving");
            // Waits from 0 to 19999 microseconds, just under 20 ms.
            QThread::usleep(random.bounded(20000));
            // On Unix this sends SIGKILL, which the child cannot handle, so it gets no chance to
            // finish a save or tidy up.
            child.kill();
            // The child must be gone before the file is read, or it could still be saving.
            QVERIFY(child.waitForFinished());

            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(readAll(m_path), &error);
            const QString where = u"after kill %1: "_s.arg(i);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(where + error.errorString()));
            const QString tag = document.object().value(u"languageTag"_s).toString();
            // Either tag is right, depending on which save was the last to land; anything else
            // means a damaged or lost file.
            QVERIFY2(tag == u"A"_s || tag == u"B"_s, qPrintable(where + tag));
            QVERIFY2(document.object().value(u"padding"_s).toString() == padding, qPrintable(where));
        }
    }

    void defaultFolder_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("folder");

        const QString home = QDir::homePath() + u"/.local/share/com.quenby/Pelmora"_s;
        QTest::newRow("set") << QByteArray("/srv/data") << u"/srv/data/com.quenby/Pelmora"_s;
        QTest::newRow("trailing slash") << QByteArray("/srv/data/") << u"/srv/data/com.quenby/Pelmora"_s;
        // A null value stands for an unset variable. Both this row and the relative path fall back
        // to the folder under the home directory.
        QTest::newRow("unset") << QByteArray() << home;
        QTest::newRow("relative") << QByteArray("data") << home;
    }

    void defaultFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the roaming application-data folder, tested under Wine");
#endif
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, folder);
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        // Kept apart from the value, so that a variable that was not set is removed again instead
        // of being left behind empty.
        const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        const QString path = PreferencesStore::defaultFilePath();
        // Restored before the comparison, because a failed QCOMPARE returns at once and later rows
        // would then run with the changed variable.
        wasSet ? qputenv("XDG_DATA_HOME", saved) : qunsetenv("XDG_DATA_HOME");

        QCOMPARE(path, folder + u"/preferences.json"_s);
    }

private:
    // Optional so that init() can replace the folder for each run; the last one is deleted
    // together with the test object.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

// Provides a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "tst_preferencesstore.moc"
