// The root: the chosen language, its saves in order, and the locale in effect.
#include "l10n/materiallocalizations.h"

#include "shell/adbapp.h"
#include "preferences/preferencesstore.h"
#include "scriptedbridge.h"
#include "sync.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Saves that the test lets through one at a time, recording what each was asked to store.
struct HeldSaves
{
    QList<std::optional<QString>> asked;
    QList<async::PendingResult<bool>> gates;
    bool failNext = false;

    std::function<QCoro::Task<>(std::optional<QString>)> callback()
    {
        return [this](std::optional<QString> tag) -> QCoro::Task<> {
            asked.append(tag);
            const async::PendingResult<bool> gate;
            gates.append(gate);
            co_await gate;
            if (std::exchange(failNext, false))
                throw std::runtime_error("disk full");
        };
    }
};

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestAdbApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Selections switch the UI at once; saves run one after another in the order chosen, a failed save
    // does not stop the next, and the same choice again writes nothing.
    void savesRunInOrder()
    {
        HeldSaves saves;
        AdbApp app(std::make_shared<ScriptedBridge>(), std::nullopt, saves.callback());
        app.setSystemLocales({AppLocale(u"fr"_s)});
        QCOMPARE(app.localization()->locale(), AppLocale(u"fr"_s));
        QCOMPARE(app.page()->currentLanguageTag(), QString());

        // "" while following the system: nothing changes, nothing is written.
        app.selectLanguage(QString());
        QCOMPARE(saves.asked.size(), 0);

        saves.failNext = true;
        app.selectLanguage(u"de"_s);
        app.selectLanguage(u"ja"_s);
        app.selectLanguage(u"ja"_s);
        QCOMPARE(app.localization()->locale(), AppLocale(u"ja"_s));
        QCOMPARE(app.page()->currentLanguageTag(), u"ja"_s);
        // The second save waits for the first.
        QCOMPARE(saves.asked, (QList<std::optional<QString>>{u"de"_s}));
        saves.gates.takeFirst().setValue(true);
        QCOMPARE(saves.asked, (QList<std::optional<QString>>{u"de"_s, u"ja"_s}));
        saves.gates.takeFirst().setValue(true);
        runSync(app.pendingSave());

        // Back to the system's language: the saved choice is removed.
        app.selectLanguage(QString());
        QCOMPARE(app.localization()->locale(), AppLocale(u"fr"_s));
        QCOMPARE(app.page()->currentLanguageTag(), QString());
        saves.gates.takeFirst().setValue(true);
        runSync(app.pendingSave());
        QCOMPARE(saves.asked.last(), std::optional<QString>());
        QCOMPARE(saves.asked.size(), 3);
    }

    // Through the real preferences file: A then B leaves B; "" after a choice removes the key.
    void preferencesFileEndsWithTheLastChoice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.json"_s);
        PreferencesStore store(path);
        AdbApp app(std::make_shared<ScriptedBridge>(), std::nullopt,
                   [&store](std::optional<QString> tag) { return store.saveLanguageTag(tag); });
        app.selectLanguage(u"pt-BR"_s);
        app.selectLanguage(u"zh-TW"_s);
        runSync(app.pendingSave());
        QCOMPARE(readJson(path).value(u"languageTag"_s).toString(), u"zh-TW"_s);
        app.selectLanguage(QString());
        runSync(app.pendingSave());
        QVERIFY(!readJson(path).contains(u"languageTag"_s));
    }

    // The saved tag at start: a supported one wins over the system; an unknown one follows the system
    // and hands "" to the page, and nothing is written.
    void savedTagAtStart_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pageTag");
        QTest::newRow("zh-TW") << u"zh-TW"_s << u"zh-TW"_s << u"zh-TW"_s;
        QTest::newRow("unknown") << u"pt_BR"_s << u"en"_s << QString();
    }
    void savedTagAtStart()
    {
        QFETCH(QString, saved);
        QFETCH(QString, locale);
        QFETCH(QString, pageTag);
        int writes = 0;
        AdbApp app(std::make_shared<ScriptedBridge>(), saved, [&writes](std::optional<QString>) -> QCoro::Task<> {
            ++writes;
            co_return;
        });
        app.setSystemLocales({AppLocale(u"en"_s, std::nullopt, u"GB"_s)});
        QCOMPARE(app.localization()->locale().toLanguageTag(), locale);
        QCOMPARE(app.page()->currentLanguageTag(), pageTag);
        QCOMPARE(writes, 0);
    }

    // The system's languages change while running: the UI follows unless a language was chosen.
    void systemLanguageChanges()
    {
        AdbApp app(std::make_shared<ScriptedBridge>(), std::nullopt, {});
        QSignalSpy changes(app.localization(), &LocalizationContext::localizationsChanged);
        app.setSystemLocales({AppLocale(u"de"_s, std::nullopt, u"AT"_s)});
        QCOMPARE(app.localization()->locale(), AppLocale(u"de"_s));
        QCOMPARE(app.selectionLabels()->copy(), lookupMaterialLocalizations(AppLocale(u"de"_s))->copyButtonLabel());
        app.setSystemLocales({AppLocale(u"de"_s)});
        QCOMPARE(changes.size(), 1);
        app.selectLanguage(u"ps"_s);
        app.setSystemLocales({AppLocale(u"sv"_s)});
        QCOMPARE(app.localization()->locale(), AppLocale(u"ps"_s));
        QVERIFY(app.localization()->rightToLeft());
    }
};

QTEST_MAIN(TestAdbApp)
#include "tst_adbapp.moc"
