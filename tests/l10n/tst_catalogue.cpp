#include "l10n/applocalizations.h"
#include "l10n/applocalizationsdelegate.h"
#include "l10n/localizationcontext.h"
#include "l10n/pluralselector.h"
#include "l10n/unsupportedlocaleerror.h"

#include "applocalizationses.h"
#include "applocalizationsesus.h"

#include <QSignalSpy>
#include <QTest>

#include <unicode/msgfmt.h>

#include <limits>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PluralForm)

namespace {

PluralForms formsFrom(const QString &names)
{
    const QStringList list = names.split(u',', Qt::SkipEmptyParts);
    return PluralForms{.one = list.contains(u"one"_s),
                       .two = list.contains(u"two"_s),
                       .few = list.contains(u"few"_s),
                       .many = list.contains(u"many"_s)};
}

// What ICU's MessageFormat picks for the same count when every form is spelled out as a keyword.
QString messageFormatChoice(const QString &locale, qint64 count)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat format(u"{0,plural,zero{zero} one{one} two{two} few{few} many{many} other{other}}",
                              icu::Locale(locale.toLatin1().constData()), status);
    const icu::Formattable arguments[] = {icu::Formattable(int64_t(count))};
    icu::UnicodeString result;
    icu::FieldPosition position;
    format.format(arguments, 1, result, position, status);
    if (U_FAILURE(status))
        return u"ICU error"_s;
    return QString(reinterpret_cast<const QChar *>(result.getBuffer()), result.length());
}

const char *formName(PluralForm form)
{
    switch (form) {
    case PluralForm::zero:
        return "zero";
    case PluralForm::one:
        return "one";
    case PluralForm::two:
        return "two";
    case PluralForm::few:
        return "few";
    case PluralForm::many:
        return "many";
    case PluralForm::other:
        return "other";
    }
    return "?";
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("canonicalName");
        QTest::newRow("regional es-US") << u"es-US"_s << u"es_US"_s;
        QTest::newRow("es-MX: language") << u"es-MX"_s << u"es"_s;
        QTest::newRow("fr-CA") << u"fr-CA"_s << u"fr_CA"_s;
        QTest::newRow("pt-BR") << u"pt-BR"_s << u"pt_BR"_s;
        QTest::newRow("pt-PT: language") << u"pt-PT"_s << u"pt"_s;
        QTest::newRow("zh-HK") << u"zh-HK"_s << u"zh_HK"_s;
        QTest::newRow("zh-TW") << u"zh-TW"_s << u"zh_TW"_s;
        QTest::newRow("zh-MO: Simplified") << u"zh-MO"_s << u"zh"_s;
        QTest::newRow("zh-CN") << u"zh-CN"_s << u"zh"_s;
        QTest::newRow("script never consulted") << u"zh-Hant"_s << u"zh"_s;
        QTest::newRow("script with region") << u"zh-Hant-TW"_s << u"zh_TW"_s;
        QTest::newRow("lower-case region is no region") << u"es-us"_s << u"es"_s;
        QTest::newRow("deprecated iw") << u"iw"_s << u"he"_s;
        QTest::newRow("deprecated in") << u"in"_s << u"id"_s;
        QTest::newRow("deprecated mo") << u"mo"_s << u"ro"_s;
        QTest::newRow("three-letter language") << u"fil-PH"_s << u"fil"_s;
        QTest::newRow("nb") << u"nb"_s << u"nb"_s;
        QTest::newRow("no") << u"no"_s << u"no"_s;
    }
    void lookup()
    {
        QFETCH(QString, tag);
        QFETCH(QString, canonicalName);
        const auto catalogue = lookupAppLocalizations(AppLocale::fromBcp47(tag));
        QVERIFY(catalogue);
        QCOMPARE(catalogue->canonicalLocaleName(), canonicalName);
    }

    void regionalCatalogueDerivesFromItsLanguage()
    {
        const auto es = lookupAppLocalizations(AppLocale(u"es"_s));
        const auto esUs = lookupAppLocalizations(AppLocale(u"es"_s, std::nullopt, u"US"_s));
        QVERIFY(dynamic_cast<const AppLocalizationsEsUs *>(esUs.get()));
        QVERIFY(dynamic_cast<const AppLocalizationsEs *>(esUs.get()));
        QVERIFY(!dynamic_cast<const AppLocalizationsEsUs *>(es.get()));
        QCOMPARE(esUs->retry(), es->retry()); // not overridden
        QVERIFY(esUs->enable() != es->enable());
    }

    void unsupportedLocaleFails_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");
        QTest::newRow("unknown") << u"xx"_s << u"xx"_s;
        QTest::newRow("Nynorsk") << u"nn-NO"_s << u"nn_NO"_s;
        QTest::newRow("all parts") << u"xx-Latn-YY"_s << u"xx_Latn_YY"_s;
    }
    void unsupportedLocaleFails()
    {
        QFETCH(QString, tag);
        QFETCH(QString, written);
        try {
            lookupAppLocalizations(AppLocale::fromBcp47(tag));
            QFAIL("the lookup did not fail");
        } catch (const UnsupportedLocaleError &error) {
            const QString start = u"AppLocalizations.delegate failed to load unsupported locale \""_s +
                                  written +
                                  u"\". This is likely an issue with the localizations generation tool. "_s;
            QVERIFY2(error.message().startsWith(start), qPrintable(error.message()));
            QCOMPARE(QString::fromUtf8(error.what()), error.message());
        }
    }

    void delegateSupport_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("supported");
        QTest::newRow("en-AU") << u"en-AU"_s << true;
        QTest::newRow("zh-Hant-TW") << u"zh-Hant-TW"_s << true;
        QTest::newRow("es-MX") << u"es-MX"_s << true;
        QTest::newRow("pt-PT") << u"pt-PT"_s << true;
        QTest::newRow("deprecated iw") << u"iw"_s << true;
        QTest::newRow("nn") << u"nn"_s << false;
        QTest::newRow("xx") << u"xx"_s << false;
        QTest::newRow("region code as language") << u"US"_s << false;
    }
    void delegateSupport()
    {
        QFETCH(QString, tag);
        QFETCH(bool, supported);
        const AppLocalizationsDelegate delegate;
        const AppLocale locale = AppLocale::fromBcp47(tag);
        QCOMPARE(delegate.isSupported(locale), supported);
        if (supported)
            QCOMPARE(delegate.load(locale)->canonicalLocaleName(),
                     lookupAppLocalizations(locale)->canonicalLocaleName());
        else
            QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, delegate.load(locale));
        QVERIFY(!delegate.shouldReload(AppLocalizationsDelegate()));
    }

    void englishParameterisedMessages()
    {
        const auto en = lookupAppLocalizations(AppLocale(u"en"_s));
        QCOMPARE(en->batchProgress(2, 5), u"2 of 5 finished"_s);
        QCOMPARE(en->enabledSummary(1, 3), u"Wireless debugging enabled on 1 of 3 devices"_s);
        QCOMPARE(en->deviceSelection(u"Pixel {8}"_s), u"Select Pixel {8}"_s);
        QCOMPARE(en->linkQrCode(u"Android USB debugging guide"_s),
                 u"QR code for Android USB debugging guide"_s);
        QCOMPARE(en->batchProgress(std::numeric_limits<qint64>::max(), -1),
                 u"9223372036854775807 of -1 finished"_s);
        QCOMPARE(en->selectionCount(0), u"No devices selected"_s);
        QCOMPARE(en->selectionCount(1), u"1 device selected"_s);
        QCOMPARE(en->selectionCount(2), u"2 devices selected"_s);
        QCOMPARE(en->selectionCount(21), u"21 devices selected"_s);
    }

    // Arabic digits would be the locale's own in a formatted number; the catalogue writes ASCII.
    void arabicWritesAsciiDigits()
    {
        const auto ar = lookupAppLocalizations(AppLocale(u"ar"_s));
        const QString text = ar->batchProgress(37, 49);
        QVERIFY2(text.contains(u"37"_s) && text.contains(u"49"_s), qPrintable(text));
        QVERIFY(ar->selectionCount(13).contains(u"13"_s));
    }

    void pluralForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("forms"); // optional forms the catalogue has
        QTest::addColumn<qint64>("count");
        QTest::addColumn<PluralForm>("expected");
        const QString en = u"one"_s;
        QTest::newRow("en 0") << u"en"_s << en << qint64(0) << PluralForm::zero;
        QTest::newRow("en 1") << u"en"_s << en << qint64(1) << PluralForm::one;
        QTest::newRow("en 2") << u"en"_s << en << qint64(2) << PluralForm::other;
        QTest::newRow("en 21") << u"en"_s << en << qint64(21) << PluralForm::other;
        QTest::newRow("en -1") << u"en"_s << en << qint64(-1) << PluralForm::one;
        const QString fr = u"one,many"_s;
        QTest::newRow("fr 0: zero form, not CLDR one") << u"fr"_s << fr << qint64(0) << PluralForm::zero;
        QTest::newRow("fr 1") << u"fr"_s << fr << qint64(1) << PluralForm::one;
        QTest::newRow("fr 2") << u"fr"_s << fr << qint64(2) << PluralForm::other;
        QTest::newRow("fr 1000000") << u"fr"_s << fr << qint64(1000000) << PluralForm::many;
        const QString ru = u"one,few,many"_s;
        QTest::newRow("ru 1") << u"ru"_s << ru << qint64(1) << PluralForm::one;
        QTest::newRow("ru 21: CLDR one") << u"ru"_s << ru << qint64(21) << PluralForm::one;
        QTest::newRow("ru 3") << u"ru"_s << ru << qint64(3) << PluralForm::few;
        QTest::newRow("ru 22") << u"ru"_s << ru << qint64(22) << PluralForm::few;
        QTest::newRow("ru 5") << u"ru"_s << ru << qint64(5) << PluralForm::many;
        QTest::newRow("ru 11") << u"ru"_s << ru << qint64(11) << PluralForm::many;
        QTest::newRow("ru lacking many: other") << u"ru"_s << u"one,few"_s << qint64(5) << PluralForm::other;
        const QString lv = u"one"_s;
        QTest::newRow("lv 0") << u"lv"_s << lv << qint64(0) << PluralForm::zero;
        QTest::newRow("lv 10: CLDR zero is other") << u"lv"_s << lv << qint64(10) << PluralForm::other;
        QTest::newRow("lv 20") << u"lv"_s << lv << qint64(20) << PluralForm::other;
        QTest::newRow("lv 21") << u"lv"_s << lv << qint64(21) << PluralForm::one;
        const QString all = u"one,two,few,many"_s;
        QTest::newRow("ar 0") << u"ar"_s << all << qint64(0) << PluralForm::zero;
        QTest::newRow("ar 1") << u"ar"_s << all << qint64(1) << PluralForm::one;
        QTest::newRow("ar 2") << u"ar"_s << all << qint64(2) << PluralForm::two;
        QTest::newRow("ar 3") << u"ar"_s << all << qint64(3) << PluralForm::few;
        QTest::newRow("ar 11") << u"ar"_s << all << qint64(11) << PluralForm::many;
        QTest::newRow("ar 100") << u"ar"_s << all << qint64(100) << PluralForm::other;
        QTest::newRow("ar 102") << u"ar"_s << all << qint64(102) << PluralForm::other;
        QTest::newRow("cy 0") << u"cy"_s << all << qint64(0) << PluralForm::zero;
        QTest::newRow("cy 2") << u"cy"_s << all << qint64(2) << PluralForm::two;
        QTest::newRow("cy 3") << u"cy"_s << all << qint64(3) << PluralForm::few;
        QTest::newRow("cy 6") << u"cy"_s << all << qint64(6) << PluralForm::many;
        QTest::newRow("cy 7") << u"cy"_s << all << qint64(7) << PluralForm::other;
        QTest::newRow("sl 102: CLDR two") << u"sl"_s << u"one,two,few"_s << qint64(102) << PluralForm::two;
        QTest::newRow("sl 102 without two: few") << u"sl"_s << u"one,few"_s << qint64(102) << PluralForm::few;
        QTest::newRow("sl 102 without two or few") << u"sl"_s << u"one"_s << qint64(102) << PluralForm::other;
        QTest::newRow("exact 1 beats the rules") << u"ja"_s << u"one"_s << qint64(1) << PluralForm::one;
        QTest::newRow("but only for 1") << u"ja"_s << u"one"_s << qint64(21) << PluralForm::other;
        QTest::newRow("exact 2 beats the rules") << u"en"_s << u"one,two"_s << qint64(2) << PluralForm::two;
        QTest::newRow("regional name") << u"pt_BR"_s << u"one,many"_s << qint64(0) << PluralForm::zero;
    }
    void pluralForm()
    {
        QFETCH(QString, locale);
        QFETCH(QString, forms);
        QFETCH(qint64, count);
        QFETCH(PluralForm, expected);
        const PluralForm form = PluralSelector::select(locale, count, formsFrom(forms));
        QVERIFY2(form == expected, formName(form));
    }

    // Where these rules and ICU's MessageFormat part ways (the CLDR zero category, an exact 0 in a
    // language whose rule files 0 under one) and where they agree.
    void comparedWithMessageFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("messageFormat");
        QTest::addColumn<PluralForm>("ours");
        QTest::newRow("lv 10") << u"lv"_s << qint64(10) << u"zero"_s << PluralForm::other;
        QTest::newRow("fr 0") << u"fr"_s << qint64(0) << u"one"_s << PluralForm::zero;
        QTest::newRow("ru 21") << u"ru"_s << qint64(21) << u"one"_s << PluralForm::one;
        QTest::newRow("ar 100") << u"ar"_s << qint64(100) << u"other"_s << PluralForm::other;
        QTest::newRow("ar 0") << u"ar"_s << qint64(0) << u"zero"_s << PluralForm::zero;
    }
    void comparedWithMessageFormat()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, messageFormat);
        QFETCH(PluralForm, ours);
        QCOMPARE(messageFormatChoice(locale, count), messageFormat);
        const PluralForm form = PluralSelector::select(locale, count, formsFrom(u"one,two,few,many"_s));
        QVERIFY2(form == ours, formName(form));
    }

    void contextSwitchesCatalogue()
    {
        LocalizationContext context(AppLocale(u"en"_s));
        QSignalSpy changed(&context, &LocalizationContext::localizationsChanged);
        QCOMPARE(AppLocalizations::of(context).appTitle(), u"Pelmora"_s);
        const std::shared_ptr<const AppLocalizations> held = context.sharedLocalizations();

        context.setLocale(AppLocale(u"de"_s, std::nullopt, u"AT"_s));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(AppLocalizations::of(context).canonicalLocaleName(), u"de"_s);
        QCOMPARE(held->canonicalLocaleName(), u"en"_s); // an old holder keeps its catalogue

        context.setLocale(AppLocale(u"de"_s, std::nullopt, u"AT"_s));
        QCOMPARE(changed.size(), 1);

        QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, context.setLocale(AppLocale(u"xx"_s)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(context.locale().toLanguageTag(), u"de-AT"_s);
        QCOMPARE(AppLocalizations::of(context).canonicalLocaleName(), u"de"_s);
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
