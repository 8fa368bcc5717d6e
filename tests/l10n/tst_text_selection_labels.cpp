#include "l10n/cupertinolocalizations.h"
#include "l10n/materiallocalizationsdelegate.h"
#include "l10n/pashtocupertinodelegate.h"
#include "l10n/supportedlocales.h"
#include "l10n/unsupportedlocaleerror.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList labelsOf(const MaterialLocalizations &set)
{
    return {set.cutButtonLabel(),       set.copyButtonLabel(),  set.pasteButtonLabel(),
            set.selectAllButtonLabel(), set.shareButtonLabel(), set.searchWebButtonLabel(),
            set.lookUpButtonLabel()};
}

QStringList labelsOf(const CupertinoLocalizations &set)
{
    return {set.cutButtonLabel(),       set.copyButtonLabel(),  set.pasteButtonLabel(),
            set.selectAllButtonLabel(), set.shareButtonLabel(), set.searchWebButtonLabel(),
            set.lookUpButtonLabel()};
}

} // namespace

class TestTextSelectionLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void englishMaterialLabels()
    {
        const MaterialLocalizations en =
            MaterialLocalizationsDelegate().load(AppLocale(u"en"_s, std::nullopt, u"AU"_s));
        QCOMPARE(labelsOf(en), QStringList({u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Select all"_s, u"Share"_s,
                                            u"Search Web"_s, u"Look Up"_s}));
    }

    void everySupportedLocaleHasLabels()
    {
        const MaterialLocalizationsDelegate delegate;
        for (const AppLocale &locale : supportedLocales()) {
            QVERIFY(delegate.isSupported(locale));
            for (const QString &label : labelsOf(delegate.load(locale)))
                QVERIFY2(!label.trimmed().isEmpty(), qPrintable(locale.toLanguageTag()));
        }
    }

    // Traditional Chinese has its own labels; a region without a set of its own reads its language's.
    void regionalLabels()
    {
        const MaterialLocalizationsDelegate delegate;
        const QStringList zh = labelsOf(delegate.load(AppLocale(u"zh"_s)));
        QVERIFY(labelsOf(delegate.load(AppLocale(u"zh"_s, std::nullopt, u"TW"_s))) != zh);
        QVERIFY(labelsOf(delegate.load(AppLocale(u"zh"_s, std::nullopt, u"HK"_s))) != zh);
        QCOMPARE(labelsOf(delegate.load(AppLocale(u"zh"_s, std::nullopt, u"SG"_s))), zh);
        QCOMPARE(labelsOf(delegate.load(AppLocale(u"es"_s, std::nullopt, u"MX"_s))),
                 labelsOf(delegate.load(AppLocale(u"es"_s))));
    }

    void unsupportedMaterialLoadFails()
    {
        const MaterialLocalizationsDelegate delegate;
        QVERIFY(!delegate.isSupported(AppLocale(u"nn"_s)));
        QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, delegate.load(AppLocale(u"nn"_s)));
    }

    void pashtoDelegateSupport_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("supported");
        QTest::newRow("ps") << u"ps"_s << true;
        QTest::newRow("ps-AF") << u"ps-AF"_s << true;
        QTest::newRow("ps-PK") << u"ps-PK"_s << true;
        QTest::newRow("script ignored") << u"ps-Arab-AF"_s << true;
        QTest::newRow("ur") << u"ur"_s << false;
        QTest::newRow("fa") << u"fa"_s << false;
        QTest::newRow("en") << u"en"_s << false;
    }
    void pashtoDelegateSupport()
    {
        QFETCH(QString, tag);
        QFETCH(bool, supported);
        const PashtoCupertinoDelegate delegate;
        QCOMPARE(delegate.isSupported(AppLocale::fromBcp47(tag)), supported);
        QVERIFY(!delegate.shouldReload(PashtoCupertinoDelegate()));
    }

    void pashtoLabels()
    {
        const AppLocale pashto(u"ps"_s, std::nullopt, u"AF"_s);
        const MaterialLocalizations material = MaterialLocalizationsDelegate().load(pashto);
        const auto labels = PashtoCupertinoDelegate().load(pashto);
        const CupertinoLocalizations english;

        QCOMPARE(labelsOf(*labels), labelsOf(material));
        QCOMPARE(labelsOf(labels->materialLocalizations()), labelsOf(material));
        // Pashto for the editing actions ...
        for (const QString &label : labelsOf(*labels).mid(0, 4)) {
            QVERIFY2(std::any_of(label.begin(), label.end(),
                                 [](QChar c) { return c.script() == QChar::Script_Arabic; }),
                     qPrintable(label));
        }
        QVERIFY(labels->cutButtonLabel() != english.cutButtonLabel());
        // ... and the English iOS-style texts for the other three.
        QCOMPARE(labels->shareButtonLabel(), english.shareButtonLabel());
        QCOMPARE(labels->searchWebButtonLabel(), english.searchWebButtonLabel());
        QCOMPARE(labels->lookUpButtonLabel(), english.lookUpButtonLabel());
        // Everything outside the selection menu stays English.
        QCOMPARE(labels->alertLabel(), u"Alert"_s);
        QCOMPARE(labels->todayLabel(), english.todayLabel());
        QCOMPARE(labels->searchPlaceholder(), english.searchPlaceholder());
    }
};

QTEST_APPLESS_MAIN(TestTextSelectionLabels)
#include "tst_text_selection_labels.moc"
