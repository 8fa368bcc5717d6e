#include "l10n/generator/messageschema.h"
#include "l10n/localizationcontext.h"
#include "l10n/supportedlocales.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Pelmora_L10nPlugin)

using namespace Qt::StringLiterals;

// The catalogue as the screens read it.
class TestMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MessageKey names every message of the schema by its key, in the schema's order; in every locale the
    // plain texts are properties and text(key) gives the same, and a message with parameters has no
    // plain text.
    void everyMessageKeyHasItsText()
    {
        const QMetaEnum keys = QMetaEnum::fromType<MessageKey>();
        QCOMPARE(keys.keyCount(), int(messageSchemas.size()));
        for (int i = 0; i < keys.keyCount(); ++i) {
            const std::string_view key = messageSchemas[std::size_t(i)].key;
            QCOMPARE(keys.value(i), i);
            QCOMPARE(QLatin1StringView(keys.key(i)), QLatin1StringView(key.data(), qsizetype(key.size())));
        }

        for (const AppLocale &locale : supportedLocales()) {
            LocalizationContext context(locale);
            const Messages *messages = context.messages();
            for (int i = 0; i < keys.keyCount(); ++i) {
                const MessageKey key = MessageKey(keys.value(i));
                const QVariant property = messages->property(keys.key(i));
                const QString where = locale.toLanguageTag() + u' ' + QLatin1StringView(keys.key(i));
                if (messageSchemas[std::size_t(i)].parameterCount() > 0 ||
                    messageSchemas[std::size_t(i)].plural) {
                    QVERIFY2(!property.isValid(), qPrintable(where));
                    QVERIFY2(messages->text(key).isEmpty(), qPrintable(where));
                    continue;
                }
                QVERIFY2(property.isValid(), qPrintable(where));
                QCOMPARE(messages->text(key), property.toString());
                QVERIFY2(!property.toString().isEmpty(), qPrintable(where));
            }
        }
        // A number from QML that is no message.
        const LocalizationContext english(AppLocale(u"en"_s));
        QCOMPARE(english.messages()->text(MessageKey(keys.keyCount())), QString());
        QCOMPARE(english.messages()->text(MessageKey(-1)), QString());
    }

    void rightToLeftLanguages()
    {
        QStringList rightToLeft;
        for (const AppLocale &locale : supportedLocales()) {
            if (LocalizationContext(locale).rightToLeft())
                rightToLeft << locale.toLanguageTag();
        }
        QCOMPARE(rightToLeft, (QStringList{u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s}));
    }

    // A binding through `messages` follows a change of language, and only a change signals.
    void bindingsFollowTheLanguage()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Pelmora.L10n
            QtObject {
                required property LocalizationContext context
                readonly property string title: context.messages.appTitle
                readonly property string summary: context.messages.enabledSummary(2, 3)
                readonly property string missing: context.messages.text(Message.Key.missingAdb)
                readonly property string noRoute: context.messages.reachability(
                    Message.Key.unreachableNoRoute, "wlan0", "10.0.0.9")
            })",
                          QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        LocalizationContext context(AppLocale(u"en"_s));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{u"context"_s, QVariant::fromValue(&context)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("title").toString(), u"Pelmora"_s);
        QCOMPARE(object->property("missing").toString(), context.localizations().missingAdb());
        QCOMPARE(object->property("noRoute").toString(),
                 context.localizations().unreachableNoRoute(u"wlan0"_s, u"10.0.0.9"_s));

        QSignalSpy changes(&context, &LocalizationContext::localizationsChanged);
        context.setLocale(AppLocale(u"de"_s));
        context.setLocale(AppLocale(u"de"_s));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(object->property("title").toString(), context.localizations().appTitle());
        QCOMPARE(object->property("summary").toString(), context.localizations().enabledSummary(2, 3));
        QCOMPARE(object->property("missing").toString(), context.localizations().missingAdb());
        QVERIFY(object->property("title").toString() != u"Pelmora"_s);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
