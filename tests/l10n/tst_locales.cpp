#include "l10n/applocale.h"
#include "l10n/localecodes.h"
#include "l10n/supportedlocales.h"
#include "l10n/supportedtags.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<AppLocale> localeList(const QString &tags)
{
    QList<AppLocale> list;
    for (const QString &tag : tags.split(u',', Qt::SkipEmptyParts))
        list.append(AppLocale::fromBcp47(tag.trimmed()));
    return list;
}

} // namespace

class TestLocales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void canonicalLanguageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("iw") << u"iw"_s << u"he"_s;
        QTest::newRow("in") << u"in"_s << u"id"_s;
        QTest::newRow("ji") << u"ji"_s << u"yi"_s;
        QTest::newRow("jw") << u"jw"_s << u"jv"_s;
        QTest::newRow("mo") << u"mo"_s << u"ro"_s;
        QTest::newRow("three letters, first") << u"aam"_s << u"aas"_s;
        QTest::newRow("drw") << u"drw"_s << u"prs"_s;
        QTest::newRow("kzj") << u"kzj"_s << u"dtp"_s;
        QTest::newRow("three letters, last") << u"zkb"_s << u"kjh"_s;
        QTest::newRow("yuu") << u"yuu"_s << u"yug"_s;
        QTest::newRow("current code") << u"de"_s << u"de"_s;
        QTest::newRow("current three letters") << u"fil"_s << u"fil"_s;
        QTest::newRow("case is kept, so no match") << u"IW"_s << u"IW"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void canonicalLanguageCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalLanguageCode(code), canonical);
    }

    void canonicalRegionCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("canonical");
        for (const auto &[from, to] : {std::pair{u"BU", u"MM"},
                                       {u"DD", u"DE"},
                                       {u"FX", u"FR"},
                                       {u"TP", u"TL"},
                                       {u"YD", u"YE"},
                                       {u"ZR", u"CD"},
                                       {u"US", u"US"},
                                       {u"bu", u"bu"},
                                       {u"419", u"419"}}) {
            QTest::newRow(QString::fromUtf16(from).toLatin1())
                << QString::fromUtf16(from) << QString::fromUtf16(to);
        }
    }
    void canonicalRegionCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalRegionCode(code), canonical);
    }

    void tagsAndEquality_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("tag");
        // Null script or region strings stand for "absent".
        QTest::newRow("regional") << u"es"_s << QString() << u"US"_s << u"es-US"_s;
        QTest::newRow("deprecated language") << u"iw"_s << QString() << QString() << u"he"_s;
        QTest::newRow("deprecated both") << u"in"_s << QString() << u"BU"_s << u"id-MM"_s;
        QTest::newRow("script") << u"zh"_s << u"Hant"_s << u"TW"_s << u"zh-Hant-TW"_s;
        QTest::newRow("empty parts left out") << u"de"_s << u""_s << u""_s << u"de"_s;
        QTest::newRow("case kept") << u"EN"_s << QString() << u"gb"_s << u"EN-gb"_s;
    }
    void tagsAndEquality()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(QString, region);
        QFETCH(QString, tag);
        const auto optional = [](const QString &s) { return s.isNull() ? std::nullopt : std::optional(s); };
        const AppLocale locale(language, optional(script), optional(region));
        QCOMPARE(locale.toLanguageTag(), tag);
        // The same locale built from its canonical codes is equal to it.
        const AppLocale canonical(canonicalLanguageCode(language), optional(script),
                                  region.isNull() ? std::nullopt
                                                  : std::optional(canonicalRegionCode(region)));
        QVERIFY(locale == canonical);
    }

    void inequality()
    {
        const AppLocale he(u"he"_s);
        QVERIFY(AppLocale(u"iw"_s) == he);
        QVERIFY(AppLocale(u"he"_s, std::nullopt, u""_s) == he);
        QVERIFY(!(AppLocale(u"he"_s, std::nullopt, u"IL"_s) == he));
        QVERIFY(!(AppLocale(u"zh"_s, u"Hant"_s) == AppLocale(u"zh"_s)));
        QVERIFY(!(AppLocale(u"nb"_s) == AppLocale(u"no"_s)));
        QVERIFY(!(AppLocale(u"pt"_s, std::nullopt, u"br"_s) == AppLocale(u"pt"_s, std::nullopt, u"BR"_s)));
    }

    void fromBcp47_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("hasScript");
        QTest::newRow("language") << u"de"_s << u"de"_s << false;
        QTest::newRow("script and region") << u"zh-Hant-TW"_s << u"zh-Hant-TW"_s << true;
        QTest::newRow("underscores") << u"sr_Latn_RS"_s << u"sr-Latn-RS"_s << true;
        QTest::newRow("numeric region") << u"es-419"_s << u"es-419"_s << false;
        QTest::newRow("extension dropped") << u"de-DE-u-co-phonebk"_s << u"de-DE"_s << false;
        QTest::newRow("variant dropped") << u"ca-ES-valencia"_s << u"ca-ES"_s << false;
        QTest::newRow("deprecated") << u"iw-IL"_s << u"he-IL"_s << false;
    }
    void fromBcp47()
    {
        QFETCH(QString, input);
        QFETCH(QString, tag);
        QFETCH(bool, hasScript);
        const AppLocale locale = AppLocale::fromBcp47(input);
        QCOMPARE(locale.toLanguageTag(), tag);
        QCOMPARE(locale.scriptCode().has_value(), hasScript);
    }

    void supportedList()
    {
        const QList<AppLocale> &locales = supportedLocales();
        QCOMPARE(locales.size(), 82);
        QStringList tags;
        for (qsizetype i = 0; i < locales.size(); ++i) {
            const AppLocale &locale = locales.at(i);
            QVERIFY(!locale.scriptCode());
            tags << locale.toLanguageTag();
            QCOMPARE(tags.last(), QString::fromUtf16(supportedLocaleTags.at(size_t(i)).data(),
                                                     qsizetype(supportedLocaleTags.at(size_t(i)).size())));
            if (locale.regionCode()) // a regional variant comes right after its language (or its sibling)
                QCOMPARE(locales.at(i - 1).languageCode(), locale.languageCode());
        }
        QCOMPARE(tags.removeDuplicates(), 0);
        QCOMPARE(tags.first(), u"af"_s);
        QCOMPARE(tags.last(), u"zu"_s);
    }

    void localeFromTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected"); // null: no locale
        QTest::newRow("pt-BR") << u"pt-BR"_s << u"pt-BR"_s;
        QTest::newRow("fil") << u"fil"_s << u"fil"_s;
        QTest::newRow("zh-HK") << u"zh-HK"_s << u"zh-HK"_s;
        QTest::newRow("nb") << u"nb"_s << u"nb"_s;
        QTest::newRow("no") << u"no"_s << u"no"_s;
        QTest::newRow("underscore") << u"pt_BR"_s << QString();
        QTest::newRow("upper case") << u"PT-BR"_s << QString();
        QTest::newRow("lower-case region") << u"pt-br"_s << QString();
        QTest::newRow("unsupported region") << u"de-DE"_s << QString();
        QTest::newRow("script") << u"zh-Hant"_s << QString();
        QTest::newRow("deprecated code") << u"iw"_s << QString();
        QTest::newRow("empty") << u""_s << QString();
        QTest::newRow("absent") << QString() << QString();
    }
    void localeFromTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        const std::optional<AppLocale> locale = ::localeFromTag(tag);
        QCOMPARE(locale.has_value(), !expected.isNull());
        if (locale)
            QCOMPARE(locale->toLanguageTag(), expected);
    }

    void nbAndNoAreDifferentLocales() { QVERIFY(!(*::localeFromTag(u"nb") == *::localeFromTag(u"no"))); }

    void resolveSystemLocale_data()
    {
        QTest::addColumn<QString>("preferred"); // comma-separated, most preferred first
        QTest::addColumn<QString>("expected");
        QTest::newRow("language with other region") << u"de-AT,en-US"_s << u"de"_s;
        QTest::newRow("regional variant") << u"es-US"_s << u"es-US"_s;
        QTest::newRow("numeric region") << u"es-419"_s << u"es"_s;
        QTest::newRow("pt-PT") << u"pt-PT"_s << u"pt"_s;
        QTest::newRow("pt-BR") << u"pt-BR"_s << u"pt-BR"_s;
        QTest::newRow("fr-CA") << u"fr-CA"_s << u"fr-CA"_s;
        QTest::newRow("fr-BE") << u"fr-BE"_s << u"fr"_s;
        QTest::newRow("no Nynorsk: walk on") << u"nn-NO,nb-NO"_s << u"nb"_s;
        QTest::newRow("first Chinese decides") << u"xx,zh-Hant-TW,de"_s << u"zh-TW"_s;
        QTest::newRow("a later Chinese without region decides by script") << u"xx,zh-Hant,de"_s << u"zh-TW"_s;
        QTest::newRow("a later Chinese region outside the list") << u"xx,zh-MO"_s << u"zh-HK"_s;
        QTest::newRow("earlier supported wins") << u"de,zh-TW"_s << u"de"_s;
        QTest::newRow("zh-MO") << u"zh-MO"_s << u"zh-HK"_s;
        QTest::newRow("zh-HK") << u"zh-HK"_s << u"zh-HK"_s;
        QTest::newRow("zh-Hans-HK: script first") << u"zh-Hans-HK"_s << u"zh"_s;
        QTest::newRow("zh-Hant-HK: region before script") << u"zh-Hant-HK"_s << u"zh-HK"_s;
        QTest::newRow("zh-Hant") << u"zh-Hant"_s << u"zh-TW"_s;
        QTest::newRow("zh-Hant-CN") << u"zh-Hant-CN"_s << u"zh-TW"_s;
        QTest::newRow("zh-SG") << u"zh-SG"_s << u"zh"_s;
        QTest::newRow("zh-CN") << u"zh-CN"_s << u"zh"_s;
        QTest::newRow("zh") << u"zh"_s << u"zh"_s;
        QTest::newRow("deprecated in-ID") << u"in-ID"_s << u"id"_s;
        QTest::newRow("deprecated mo") << u"mo"_s << u"ro"_s;
        QTest::newRow("deprecated iw-IL") << u"iw-IL"_s << u"he"_s;
        QTest::newRow("deprecated region") << u"de-DD"_s << u"de"_s;
        QTest::newRow("other script") << u"sr-Latn-RS"_s << u"sr"_s;
        QTest::newRow("script without region") << u"uz-Cyrl"_s << u"uz"_s;
        QTest::newRow("fil-PH") << u"fil-PH"_s << u"fil"_s;
        QTest::newRow("empty list") << u""_s << u"en"_s;
        QTest::newRow("nothing supported") << u"xx,nn"_s << u"en"_s;
    }
    void resolveSystemLocale()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, expected);
        const AppLocale resolved = ::resolveSystemLocale(localeList(preferred), supportedLocales());
        QCOMPARE(resolved.toLanguageTag(), expected);
        QVERIFY(supportedLocales().contains(resolved));
    }

    // An explicit choice passes through the same callback, so it must come back unchanged.
    void supportedLocaleResolvesToItself()
    {
        for (const AppLocale &locale : supportedLocales())
            QCOMPARE(::resolveSystemLocale({locale}, supportedLocales()), locale);
    }
};

QTEST_APPLESS_MAIN(TestLocales)
#include "tst_locales.moc"
