#include "l10n/localizationcontext.h"
#include "l10n/supportedlocales.h"
#include "translationfiles.h"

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
    // Every plain text of the resource files is a property, and text(key) gives the same in every locale.
    void everyPlainTextIsReachable()
    {
        const QJsonObject english = readTranslationFile(u"en"_s);
        QStringList plainKeys;
        for (auto it = english.begin(); it != english.end(); ++it) {
            // Texts with placeholders are calls, not properties.
            if (it.value().isString() && !it.key().startsWith(u'@') && !it.value().toString().contains(u'{'))
                plainKeys << it.key();
        }
        QVERIFY(plainKeys.size() >= 40);

        for (const AppLocale &locale : supportedLocales()) {
            LocalizationContext context(locale);
            const Messages *messages = context.messages();
            for (const QString &key : plainKeys) {
                const QVariant property = messages->property(key.toLatin1().constData());
                QVERIFY2(property.isValid(), qPrintable(key));
                QCOMPARE(messages->text(key), property.toString());
                QVERIFY2(!property.toString().isEmpty(), qPrintable(locale.toLanguageTag() + u' ' + key));
            }
        }
        QCOMPARE(LocalizationContext(AppLocale(u"en"_s)).messages()->text(u"noSuchKey"_s), QString());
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
            })",
                          QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        LocalizationContext context(AppLocale(u"en"_s));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{u"context"_s, QVariant::fromValue(&context)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("title").toString(), u"Pelmora"_s);

        QSignalSpy changes(&context, &LocalizationContext::localizationsChanged);
        context.setLocale(AppLocale(u"de"_s));
        context.setLocale(AppLocale(u"de"_s));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(object->property("title").toString(), context.localizations().appTitle());
        QCOMPARE(object->property("summary").toString(), context.localizations().enabledSummary(2, 3));
        QVERIFY(object->property("title").toString() != u"Pelmora"_s);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
