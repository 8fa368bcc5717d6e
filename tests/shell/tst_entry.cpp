// The application's start-up: the saved language read from the preferences file (every failure counts
// as none), saves bound to the same store, and the window title sent at start and on every change.

#include "channel/messenger.h"
#include "channel/methodchannel.h"
#include "channel/windowlocalization.h"
#include "fakeadbfixture.h"
#include "l10n/applocale.h"
#include "shell/adbapp.h"
#include "shell/entry.h"
#include "sync.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void savedLanguage_data();
    void savedLanguage();
    void savesThroughTheSameStore();
    void sendsTheTitleAtStartAndOnEveryChange();
    void adbChosenAfterNotFoundIsUsedAndRemembered();

private:
    // A bridge over a program that does not exist: its first device list fails, nothing runs.
    EntryPlaces places(const QString &preferencesFile) const
    {
        return {preferencesFile, m_folder.filePath(u"no-adb"_s)};
    }

    QTemporaryDir m_folder;
    QString m_file;
};

void TestEntry::init()
{
    QVERIFY(m_folder.isValid());
    m_file = m_folder.filePath(u"preferences.json"_s);
    QFile::remove(m_file);
}

void TestEntry::savedLanguage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("nowhere");
    QTest::addColumn<QString>("tag");
    QTest::newRow("a saved tag") << QByteArray(R"({"languageTag":"pt-BR","other":1})") << false << "pt-BR";
    QTest::newRow("no file") << QByteArray() << false << "";
    QTest::newRow("not JSON") << QByteArray("{languageTag: de") << false << "";
    QTest::newRow("not a string") << QByteArray(R"({"languageTag":["de"]})") << false << "";
    QTest::newRow("an array at the top") << QByteArray(R"(["de"])") << false << "";
    QTest::newRow("no preferences folder") << QByteArray() << true << "";
}

void TestEntry::savedLanguage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, nowhere);
    QFETCH(QString, tag);
    if (!content.isEmpty()) {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QObject owner;
    AdbApp *app = runSync(runEntry(nullptr, &owner, places(nowhere ? QString() : m_file)));
    QVERIFY(app);
    QCOMPARE(app->parent(), &owner);
    QCOMPARE(app->languageTag(), tag);
}

void TestEntry::savesThroughTheSameStore()
{
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"other":"kept"})");
    }
    QObject owner;
    AdbApp *app = runSync(runEntry(nullptr, &owner, places(m_file)));
    app->selectLanguage(u"fr"_s);
    runSync(app->pendingSave());
    QCOMPARE(readObject(m_file), (QJsonObject{{u"other"_s, u"kept"_s}, {u"languageTag"_s, u"fr"_s}}));
    // Following the system again removes the member.
    app->selectLanguage(QString());
    runSync(app->pendingSave());
    QCOMPARE(readObject(m_file), (QJsonObject{{u"other"_s, u"kept"_s}}));
}

void TestEntry::sendsTheTitleAtStartAndOnEveryChange()
{
    // The program's end of the channel, recording the titles it is sent.
    Messenger messenger;
    QStringList titles;
    MethodChannel(windowlocalization::channelName, &messenger)
        .setMethodCallHandler([&titles](const MethodCall &call, MethodReply reply) {
            const EncodableMap *arguments = call.arguments.getIf<EncodableMap>();
            if (call.method == "setLocalization" && arguments) {
                for (const auto &[key, value] : *arguments) {
                    const std::string *name = key.getIf<std::string>();
                    const std::string *title = value.getIf<std::string>();
                    if (name && title && *name == "title")
                        titles.append(QString::fromStdString(*title));
                }
            }
            reply.success();
        });

    QObject owner;
    AdbApp *app = runSync(runEntry(&messenger, &owner, places(m_file)));
    QTRY_COMPARE(titles.size(), 1);
    QCOMPARE(titles.first(), app->localization()->localizations().appTitle());

    app->selectLanguage(u"ja"_s);
    QTRY_COMPARE(titles.size(), 2);
    QCOMPARE(titles.last(), app->localization()->localizations().appTitle());
    // The same language again is no change: the next title to arrive is that of the change after it.
    app->selectLanguage(u"ja"_s);
    app->selectLanguage(u"en"_s);
    QTRY_COMPARE(titles.size(), 3);
    QCOMPARE(titles.last(), app->localization()->localizations().appTitle());
}

// No adb anywhere: the page says so and lists where it looked. An adb chosen then is used at once (the
// page goes on without a restart), saved beside the language, and in force at the next start.
void TestEntry::adbChosenAfterNotFoundIsUsedAndRemembered()
{
    FakeAdbFixture fake;
    const QString program = m_folder.filePath(u"program"_s);
    const QString chosen = m_folder.filePath(u"sdk/platform-tools/adb"_s);
    QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
    QFile::remove(chosen);
    QVERIFY(QFile::copy(FakeAdbFixture::executable(), chosen));
    EntryPlaces searching{m_file, QString(), [program](QString chosen) {
                              AdbSearch search;
                              search.chosen = std::move(chosen);
                              search.programFolder = program;
                              return search;
                          }};
    {
        QObject owner;
        AdbApp *app = runSync(runEntry(nullptr, &owner, searching));
        QTRY_VERIFY(app->page()->showIssuePanel());
        QCOMPARE(app->page()->issueMessageKey(), MessageKey::missingAdb);
        QVERIFY(app->adb()->known());
        QVERIFY(!app->adb()->usable());
        QCOMPARE(app->adb()->lookedAt(), QStringList{program + u"/adb/adb"_s});

        runSync(app->adb()->choose(chosen));
        QTRY_VERIFY(!app->page()->issue());
        QVERIFY(app->adb()->usable());
        QCOMPARE(app->adb()->sourceKey(), MessageKey::adbFromChosen);
        QCOMPARE(app->adb()->version(), u"35.0.2"_s);
        QCOMPARE(readObject(m_file).value(u"adbExecutable"_s).toString(), chosen);
        runSync(app->page()->close());
    }
    QObject owner;
    AdbApp *app = runSync(runEntry(nullptr, &owner, searching));
    QTRY_VERIFY(app->adb()->usable());
    QCOMPARE(app->adb()->executable(), chosen);
    QVERIFY(!app->page()->issue());
    runSync(app->page()->close());
}

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
