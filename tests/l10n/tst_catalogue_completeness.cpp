// Checks every catalogue and resource file for the slips translations are prone to: a missing or empty
// text, a lost or doubled placeholder, a plural form the language needs, a broken sharing rule, locale
// digits. Fails while a resource file is missing, listing the locales, so nothing ships half-translated.

#include "l10n/applocalizations.h"
#include "l10n/generator/messageschema.h"
#include "l10n/supportedlocales.h"
#include "translationfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Ties a message key to the getter that returns its text and to the expected English. The getter
// type takes no arguments, so a message with placeholders or a count can't be a row here;
// englishTexts, placeholders and pluralTexts call those by name instead.
struct PlainMessage
{
    // Only labels a failure; which text gets read depends on the member pointer alone, so key and
    // getter have to be kept in step by hand.
    const char *key;
    // Called as ((*catalogue).*message.text)(). The outer parentheses are needed because a call
    // binds more tightly than the .* operator.
    QString (AppLocalizations::*text)() const;
    // Zero-terminated UTF-16: QString::fromUtf16 gets no length and reads up to the terminator.
    const char16_t *english;
};

// The English texts are the reference every translation was made from: checked here to the character.
const PlainMessage plainMessages[] = {
    {"appTitle", &AppLocalizations::appTitle, u"Pelmora"},
    {"corvetta", &AppLocalizations::corvetta, u"Corvetta - Debug Toolbox"},
    {"corvettaDescription", &AppLocalizations::corvettaDescription,
     u"Manage apps, transfer files, run Shell commands and control Android TV from your Android phone. Built "
     u"by "
     u"Quenby Studio, Corvetta brings everyday device tools together for maintenance, monitoring and "
     u"troubleshooting."},
    {"addressCopied", &AppLocalizations::addressCopied, u"Address copied"},
    {"androidDevice", &AppLocalizations::androidDevice, u"Android device"},
    {"clearSelection", &AppLocalizations::clearSelection, u"Clear selection"},
    {"closeDialog", &AppLocalizations::closeDialog, u"Close dialog"},
    {"copyAddress", &AppLocalizations::copyAddress, u"Copy address"},
    {"copyGuideLink", &AppLocalizations::copyGuideLink, u"Copy guide link"},
    {"copyStoreLink", &AppLocalizations::copyStoreLink, u"Copy download link"},
    {"deviceGone", &AppLocalizations::deviceGone,
     u"The device is no longer available. Reconnect it and try again."},
    {"devices", &AppLocalizations::devices, u"USB devices"},
    {"emptyHelp", &AppLocalizations::emptyHelp,
     u"Connect your device with a USB data cable and turn on USB debugging."},
    {"enable", &AppLocalizations::enable, u"Enable wireless debugging"},
    {"enabled", &AppLocalizations::enabled, u"Wireless debugging is on"},
    {"enabling", &AppLocalizations::enabling, u"Enabling wireless debugging\u2026"},
    {"getOnGooglePlay", &AppLocalizations::getOnGooglePlay, u"Get it on Google Play"},
    {"languageMenu", &AppLocalizations::languageMenu, u"Language"},
    {"linkCopied", &AppLocalizations::linkCopied, u"Link copied"},
    {"linkOpenFailed", &AppLocalizations::linkOpenFailed, u"Couldn't open the link."},
    {"missingAdb", &AppLocalizations::missingAdb,
     u"ADB not found. Install Android SDK Platform-Tools, or choose the adb you already have."},
    {"missingAddress", &AppLocalizations::missingAddress,
     u"Find your device\u2019s IP address in its network settings and connect on port 5555."},
    {"offline", &AppLocalizations::offline, u"Device offline. Unplug the USB cable, then plug it back in."},
    {"queued", &AppLocalizations::queued, u"Waiting\u2026"},
    {"ready", &AppLocalizations::ready, u"Ready"},
    {"rejected", &AppLocalizations::rejected,
     u"Couldn\u2019t enable wireless debugging. Make sure USB debugging is on."},
    {"retry", &AppLocalizations::retry, u"Retry"},
    {"retryFailed", &AppLocalizations::retryFailed, u"Retry failed attempts"},
    {"scanGuide", &AppLocalizations::scanGuide, u"Show QR code for the USB debugging guide"},
    {"scanStore", &AppLocalizations::scanStore, u"Show QR code for Google Play"},
    {"selectAll", &AppLocalizations::selectAll, u"Select all"},
    {"serverUnavailable", &AppLocalizations::serverUnavailable, u"Can\u2019t connect to ADB. Try again."},
    {"showQrCode", &AppLocalizations::showQrCode, u"Show QR code"},
    {"starting", &AppLocalizations::starting, u"Looking for USB devices\u2026"},
    {"systemDefaultLanguage", &AppLocalizations::systemDefaultLanguage, u"System default"},
    {"timedOut", &AppLocalizations::timedOut, u"ADB timed out. Try again."},
    {"unauthorized", &AppLocalizations::unauthorized, u"Unlock your device, then tap Allow."},
    {"usbAccess", &AppLocalizations::usbAccess,
     u"Can\u2019t access the device over USB. Close any other ADB tools using it. If the problem persists, "
     u"check "
     u"your USB drivers or permissions."},
    {"usbDebuggingGuide", &AppLocalizations::usbDebuggingGuide, u"Android USB debugging guide"},
    {"working", &AppLocalizations::working, u"Enabling\u2026"},
    {"commandCopied", &AppLocalizations::commandCopied, u"Command copied"},
    {"copyConnectCommand", &AppLocalizations::copyConnectCommand, u"Copy connect command"},
    {"reachable", &AppLocalizations::reachable, u"Reachable from this computer"},
    {"turnOff", &AppLocalizations::turnOff, u"Turn off wireless debugging"},
    {"turnOffRejected", &AppLocalizations::turnOffRejected,
     u"Couldn\u2019t turn off wireless debugging. Reconnect the USB cable and try again."},
    {"turnedOff", &AppLocalizations::turnedOff, u"Wireless debugging is off"},
    {"turningOff", &AppLocalizations::turningOff, u"Turning off\u2026"},
    {"unreachableOtherNetwork", &AppLocalizations::unreachableOtherNetwork,
     u"Not reachable: this computer isn\u2019t on the device\u2019s network. Connect both to the same Wi-Fi "
     u"network, or turn off your VPN."},
    {"unreachableRefused", &AppLocalizations::unreachableRefused,
     u"Not reachable: nothing answers on port 5555. The device may have restarted or turned wireless "
     u"debugging off. Enable it again."},
    {"unreachableTimedOut", &AppLocalizations::unreachableTimedOut,
     u"Not reachable: the connection timed out. A firewall, a guest network or client isolation on the "
     u"router may be blocking it."},
};

// Every message key, as the generator knows them.
QStringList allKeys()
{
    // Runs while regionalKeys is being initialised, before main, so messageSchemas has to be
    // usable by then. The size is passed with the pointer, so the keys needn't be zero-terminated,
    // but they must be Latin-1.
    QStringList keys;
    for (const MessageSchema &schema : messageSchemas)
        keys << QLatin1StringView(schema.key.data(), qsizetype(schema.key.size()));
    return keys;
}

// The exact keys each regional file must hold, apart from @textSelection.
// regionalFilesHoldTheirKeys takes its rows from this map and fails on an extra key as well as on
// a missing one, so adding or dropping an override means changing both the file and this list. The
// two Chinese entries are computed from allKeys, so a new message is required there at once.
const QMap<QString, QStringList> regionalKeys{
    {u"es-US"_s,
     {u"appTitle"_s,
      u"corvettaDescription"_s,
      u"emptyHelp"_s,
      u"enable"_s,
      u"enabled"_s,
      u"enabledSummary"_s,
      u"missingAdb"_s,
      u"missingAddress"_s,
      u"offline"_s,
      u"rejected"_s,
      u"scanGuide"_s,
      u"scanStore"_s,
      u"selectionCount"_s,
      u"timedOut"_s,
      u"unauthorized"_s,
      u"usbAccess"_s,
      u"usbDebuggingGuide"_s,
      u"reachable"_s,
      u"turnOff"_s,
      u"turnOffRejected"_s,
      u"turnedOff"_s,
      u"unreachableOtherNetwork"_s,
      u"unreachableRefused"_s,
      u"unreachableTimedOut"_s,
      u"unreachableNoRoute"_s,
      u"adbDoesNotRun"_s,
      u"adbLookedIn"_s,
      u"adbChecking"_s}},
    {u"fr-CA"_s,
     {u"corvettaDescription"_s, u"devices"_s, u"emptyHelp"_s, u"enabled"_s, u"missingAdb"_s,
      u"missingAddress"_s, u"rejected"_s, u"retryFailed"_s, u"selectionCount"_s, u"starting"_s,
      u"unauthorized"_s, u"usbAccess"_s, u"usbDebuggingGuide"_s, u"reachable"_s, u"turnedOff"_s}},
    {u"pt-BR"_s,
     {u"appTitle"_s,
      u"corvettaDescription"_s,
      u"copyGuideLink"_s,
      u"copyStoreLink"_s,
      u"deviceGone"_s,
      u"emptyHelp"_s,
      u"enable"_s,
      u"enabled"_s,
      u"enabledSummary"_s,
      u"enabling"_s,
      u"getOnGooglePlay"_s,
      u"linkCopied"_s,
      u"linkOpenFailed"_s,
      u"missingAdb"_s,
      u"missingAddress"_s,
      u"offline"_s,
      u"queued"_s,
      u"rejected"_s,
      u"retryFailed"_s,
      u"selectionCount"_s,
      u"serverUnavailable"_s,
      u"starting"_s,
      u"systemDefaultLanguage"_s,
      u"timedOut"_s,
      u"unauthorized"_s,
      u"usbAccess"_s,
      u"usbDebuggingGuide"_s,
      u"working"_s,
      u"copyConnectCommand"_s,
      u"turnOff"_s,
      u"turnOffRejected"_s,
      u"turnedOff"_s,
      u"turningOff"_s,
      u"unreachableOtherNetwork"_s,
      u"unreachableRefused"_s,
      u"unreachableTimedOut"_s,
      u"unreachableNoRoute"_s,
      u"adbDoesNotRun"_s,
      u"chooseAdbHint"_s,
      u"adbChecking"_s,
      u"useThisAdb"_s,
      u"downloadPlatformTools"_s,
      u"adbFromChosen"_s,
      u"adbFromBesideProgram"_s}},
    {u"zh-TW"_s,
     [] {
         // Traditional Chinese overrides everything but this one name, which sharedTexts requires
         // to read the same in every locale, so an override would have nothing to change.
         QStringList k = allKeys();
         k.removeOne(u"corvetta"_s);
         return k;
     }()},
    {u"zh-HK"_s,
     [] {
         // Texts that equal Taiwan's are required here too: the fallback for a regional tag is its
         // language, so zh-HK falls back to zh and not to zh-TW.
         QStringList k = allKeys();
         k.removeOne(u"corvetta"_s);
         return k;
     }()},
};

// The texts Hong Kong writes its own way; every other Traditional Chinese text is Taiwan's.
const QStringList hongKongOwnKeys{u"corvettaDescription"_s,
                                  u"batchProgress"_s,
                                  u"deviceGone"_s,
                                  u"emptyHelp"_s,
                                  u"missingAddress"_s,
                                  u"offline"_s,
                                  u"rejected"_s,
                                  u"retryFailed"_s,
                                  u"selectionCount"_s,
                                  u"serverUnavailable"_s,
                                  u"starting"_s,
                                  u"systemDefaultLanguage"_s,
                                  u"timedOut"_s,
                                  u"unauthorized"_s,
                                  u"usbAccess"_s,
                                  u"turnOffRejected"_s,
                                  u"unreachableOtherNetwork"_s,
                                  u"unreachableRefused"_s,
                                  u"unreachableTimedOut"_s,
                                  u"unreachableNoRoute"_s,
                                  u"adbLookedIn"_s,
                                  u"adbPathNoAdb"_s,
                                  u"adbFromBesideProgram"_s};

// Locales whose app title must differ from the "enable" text; for every other tag sharedTexts
// demands that the two are equal. Tags are matched whole, so an entry does not cover the regional
// variants of its language.
const QStringList ownAppTitle{u"en"_s, u"cs"_s, u"hr"_s, u"ru"_s, u"sl"_s, u"uk"_s};

// Cuts at the first hyphen: "pt-BR" gives "pt". A tag without a hyphen comes back whole, so
// callers can pass any tag without testing it first.
QString baseTag(const QString &tag)
{
    return tag.section(u'-', 0, 0);
}

// The text a locale shows for `key`: its own file's, or for a regional locale its language's.
QJsonValue effectiveValue(const QString &tag, const QString &key)
{
    // The files are read afresh on each call; nothing is cached between tests.
    const QJsonObject own = readTranslationFile(tag);
    // Asks whether the key is present, not whether its text is filled, so an empty override is
    // returned as it is and not hidden by the base text. A tag without a hyphen has nothing to
    // fall back to, and a key it lacks yields an undefined value.
    if (own.contains(key) || !tag.contains(u'-'))
        return own.value(key);
    return readTranslationFile(baseTag(tag)).value(key);
}

// The caller owns the catalogue returned. The result of localeFromTag is dereferenced directly, so
// the tag must be one it can resolve; the tests pass supported tags or fixed literals.
std::unique_ptr<AppLocalizations> catalogueFor(const QString &tag)
{
    return lookupAppLocalizations(*localeFromTag(tag));
}

// Asks ICU which cardinal plural categories a language uses. English gives "one" and "other",
// Russian also "few" and "many". The name is expected with an underscore, as in "pt_BR", which is
// why the caller replaces the hyphen.
QSet<QString> icuCategories(const QString &canonicalName)
{
    // Has to start as success: ICU functions return without doing their work when they are handed
    // a status that already holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    // ICU hands over ownership of the rules, and of the keyword enumeration below, so both are
    // held in smart pointers.
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(canonicalName.toLatin1().constData()), status));
    const std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    QSet<QString> categories;
    // The string belongs to the enumeration and is only good until the next step, so it is copied
    // into a QString. Its buffer need not be zero-terminated, hence the explicit length; the cast
    // works because both character types are 16-bit UTF-16 units. A null pointer ends the loop.
    while (const icu::UnicodeString *keyword = keywords->snext(status))
        categories << QString(reinterpret_cast<const QChar *>(keyword->getBuffer()), keyword->length());
    return categories;
}

// Walks nested objects depth first and records each string with its dotted path:
// {"selectionCount": {"one": "x"}} appends "selectionCount.one" with "x". The first call passes an
// empty path, so top-level names get no leading dot. Arrays, numbers, booleans and nulls are
// passed over.
void collectStrings(const QJsonValue &value, const QString &where, QList<std::pair<QString, QString>> &out)
{
    if (value.isString()) {
        out.append({where, value.toString()});
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), where.isEmpty() ? it.key() : where + u'.' + it.key(), out);
    }
}

// Gives a test one row per supported locale, named after its tag so that a failure shows the
// locale. The column name must stay "tag", because QFETCH looks it up by the variable's name.
void addTagRows()
{
    QTest::addColumn<QString>("tag");
    for (const QString &tag : supportedTags())
        QTest::newRow(tag.toLatin1().constData()) << tag;
}

// Only reports; QSKIP must stand in the test itself because it returns from the function it is
// written in. The base file counts too, since pt-BR is compared with, and falls back to, pt. A
// skip doesn't hide a gap in a supported locale: everyLocaleHasItsResourceFile fails for it.
bool skipIfMissing(const QString &tag)
{
    return !QFile::exists(translationFilePath(tag)) || !QFile::exists(translationFilePath(baseTag(tag)));
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. Some tests question the compiled catalogues, others the JSON resource
// files, and a few compare both. The tests share no state, so they can be run singly. Those that
// need a particular resource file skip when it is absent.
class TestCatalogueCompleteness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLocaleHasItsResourceFile()
    {
        // Gathers every gap before failing, so that one run lists all the locales still to be
        // done.
        QStringList missing;
        for (const QString &tag : supportedTags()) {
            if (!QFile::exists(translationFilePath(tag)))
                missing << tag;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"no resource file (the English texts stand in) for: "_s +
                                               missing.join(u", "_s)));
    }

    void englishTexts()
    {
        // Messages with arguments follow the table one by one, because their getters don't fit its
        // pointer type.
        const auto en = catalogueFor(u"en"_s);
        for (const PlainMessage &message : plainMessages)
            QCOMPARE(((*en).*message.text)(), QString::fromUtf16(message.english));
        // The two numbers differ so that swapped arguments show: they would read "5 of 2
        // finished".
        QCOMPARE(en->batchProgress(2, 5), u"2 of 5 finished"_s);
        QCOMPARE(en->enabledSummary(1, 3), u"Wireless debugging enabled on 1 of 3 devices"_s);
        // The counts 0, 1 and 7 reach the three English forms: zero, one and other.
        QCOMPARE(en->selectionCount(0), u"No devices selected"_s);
        QCOMPARE(en->selectionCount(1), u"1 device selected"_s);
        QCOMPARE(en->selectionCount(7), u"7 devices selected"_s);
        QCOMPARE(en->deviceSelection(u"Pixel"_s), u"Select Pixel"_s);
        QCOMPARE(en->linkQrCode(u"Guide"_s), u"QR code for Guide"_s);
        QCOMPARE(
            en->unreachableNoRoute(u"wlan0"_s, u"192.168.1.10"_s),
            u"Not reachable: wlan0 (192.168.1.10) on this computer is on the device\u2019s network, but the "
            u"connection goes another way. Turn off your VPN and try again."_s);
    }

    void plainTexts_data() { addTagRows(); }
    void plainTexts()
    {
        QFETCH(QString, tag);
        const auto catalogue = catalogueFor(tag);
        for (const PlainMessage &message : plainMessages) {
            QString text = ((*catalogue).*message.text)();
            QVERIFY2(!text.trimmed().isEmpty(), message.key);
            // A literal's data lives in the binary; anything else would have been allocated on reading.
            QVERIFY2(text.data_ptr().d_ptr() == nullptr, message.key);
        }
    }

    void placeholders_data() { addTagRows(); }
    void placeholders()
    {
        QFETCH(QString, tag);
        const auto catalogue = catalogueFor(tag);
        // Exactly one occurrence: a count of 0 means a lost placeholder, 2 a doubled one.
        const auto once = [](const QString &text, const QString &part) { return text.count(part) == 1; };
        // The numbers share no digit, so neither can be mistaken for part of the other. With four
        // digits they also show that numbers go in ungrouped: "4,107" would not contain "4107" and
        // would fail.
        const QString progress = catalogue->batchProgress(4107, 9358);
        QVERIFY2(once(progress, u"4107"_s) && once(progress, u"9358"_s) && !progress.contains(u'{'),
                 qPrintable(progress));
        const QString summary = catalogue->enabledSummary(4107, 9358);
        QVERIFY2(once(summary, u"4107"_s) && once(summary, u"9358"_s) && !summary.contains(u'{'),
                 qPrintable(summary));
        // The snowman makes the marker something no translation would contain by itself. The
        // marker is 7 UTF-16 units long, so a size above 7 proves that the locale puts words of
        // its own around the name; for the link below the limit is 5.
        const QString device = catalogue->deviceSelection(u"\u2603DEVICE"_s);
        QVERIFY2(once(device, u"\u2603DEVICE"_s) && device.size() > 7, qPrintable(device));
        const QString qr = catalogue->linkQrCode(u"\u2603LINK"_s);
        QVERIFY2(once(qr, u"\u2603LINK"_s) && qr.size() > 5, qPrintable(qr));
        // Only the number of occurrences is checked, not the order, so a language may put the
        // address before the name.
        const QString route = catalogue->unreachableNoRoute(u"\u2603NAME"_s, u"\u2603ADDRESS"_s);
        QVERIFY2(once(route, u"\u2603NAME"_s) && once(route, u"\u2603ADDRESS"_s) && !route.contains(u'{'),
                 qPrintable(route));
    }

    // A form shown for several counts must show the count: two counts giving the same text mean a form
    // without {count} where the language's rules send more than one number.
    void pluralTexts_data() { addTagRows(); }
    void pluralTexts()
    {
        QFETCH(QString, tag);
        const auto catalogue = catalogueFor(tag);
        const QString zero = catalogue->selectionCount(0);
        QVERIFY(!zero.isEmpty());
        // The text for an empty selection must say so in words: isDigit catches the decimal digits
        // of any script, not only 0 to 9.
        QVERIFY2(std::none_of(zero.begin(), zero.end(), [](QChar c) { return c.isDigit(); }),
                 qPrintable(zero));
        // Starts with the zero text, so a later count that reads the same as "none selected" fails
        // too.
        QMap<QString, qint64> seen{{zero, 0}};
        // Plural rules often look at the last one or two digits, so 1 to 120 takes in cases such
        // as 11 to 14, 21, 101 and 111. The larger counts reach rules that treat thousands or
        // millions apart.
        QList<qint64> counts;
        for (qint64 n = 1; n <= 120; ++n)
            counts << n;
        counts << 1000 << 1001 << 1000000 << 1000001;
        for (qint64 count : std::as_const(counts)) {
            const QString text = catalogue->selectionCount(count);
            QVERIFY2(!text.trimmed().isEmpty() && !text.contains(u'{'), qPrintable(text));
            // In Russian 1 and 21 both take the "one" form. If that form spelled out the number
            // instead of using {count}, the text stored for 1 would turn up again at 21 and the
            // failure would name both counts.
            QVERIFY2(!seen.contains(text),
                     qPrintable(u"%1 and %2 both read \"%3\""_s.arg(seen.value(text)).arg(count).arg(text)));
            seen.insert(text, count);
        }
    }

    void pluralFormsMatchTheLanguage_data() { addTagRows(); }
    void pluralFormsMatchTheLanguage()
    {
        QFETCH(QString, tag);
        if (skipIfMissing(tag))
            QSKIP("resource file missing");
        // Reads the file and not the catalogue, because only the file shows which forms were
        // written. A value that isn't an object becomes an empty one and fails the check for
        // "zero" and "other" below.
        const QJsonObject forms = effectiveValue(tag, u"selectionCount"_s).toObject();
        const QStringList formNames = forms.keys();
        QSet<QString> present(formNames.begin(), formNames.end());
        QVERIFY(present.contains(u"zero"_s) && present.contains(u"other"_s));
        // Both are required in every locale whatever its grammar, and have just been checked, so
        // they are set aside. English then compares "one" with "one"; Japanese, for which ICU
        // knows only "other", compares two empty sets.
        present -= {u"zero"_s, u"other"_s};
        // Turkish's one form would read like its other form, so it gives only zero and other.
        QSet<QString> needed =
            tag == u"tr" ? QSet<QString>() : icuCategories(QString(tag).replace(u'-', u'_'));
        needed -= {u"zero"_s, u"other"_s};
        // Equality works both ways: a form the language needs but lacks fails, and so does a form
        // its rules would not select.
        QCOMPARE(present, needed);
    }

    void noLocaleDigits_data() { addTagRows(); }
    void noLocaleDigits()
    {
        QFETCH(QString, tag);
        if (skipIfMissing(tag))
            QSKIP("resource file missing");
        QList<std::pair<QString, QString>> strings;
        // Takes only the file's own strings, without those inherited from the base language, but
        // includes nested ones such as plural forms.
        collectStrings(readTranslationFile(tag), QString(), strings);
        for (const auto &[where, text] : std::as_const(strings)) {
            // Goes by whole code points, because some scripts have their digits beyond the 16-bit
            // range, where a single UTF-16 unit would show up as a surrogate and not as a digit.
            // ASCII digits pass, as in "port 5555"; an Arabic-Indic five (U+0665) fails.
            for (char32_t c : text.toUcs4())
                QVERIFY2(c < 0x80 || QChar::category(c) != QChar::Number_DecimalDigit, qPrintable(where));
        }
    }

    void sharedTexts_data() { addTagRows(); }
    void sharedTexts()
    {
        QFETCH(QString, tag);
        const auto catalogue = catalogueFor(tag);
        QCOMPARE(catalogue->corvetta(), u"Corvetta - Debug Toolbox"_s);
        const QString description = catalogue->corvettaDescription();
        // Both names must survive in Latin letters, even where the rest of the description is in
        // another script.
        QVERIFY2(description.contains(u"Corvetta"_s) && description.contains(u"Quenby Studio"_s),
                 qPrintable(description));
        // A locale moves from one rule to the other only through ownAppTitle, so giving it a title
        // of its own needs an entry there as well.
        if (ownAppTitle.contains(tag))
            QVERIFY(catalogue->appTitle() != catalogue->enable());
        else
            QCOMPARE(catalogue->appTitle(), catalogue->enable());
    }

    void regionalFilesHoldTheirKeys_data()
    {
        // The rows come from regionalKeys, not from the supported tags, so a further regional
        // locale is tested here once it has an entry in that map.
        QTest::addColumn<QString>("tag");
        for (auto it = regionalKeys.begin(); it != regionalKeys.end(); ++it)
            QTest::newRow(it.key().toLatin1().constData()) << it.key();
    }
    void regionalFilesHoldTheirKeys()
    {
        QFETCH(QString, tag);
        if (skipIfMissing(tag))
            QSKIP("resource file missing");
        const QJsonObject own = readTranslationFile(tag);
        const QJsonObject base = readTranslationFile(baseTag(tag));
        QStringList keys = own.keys();
        // removeOne reports whether it found the key, so the labels are compulsory for Chinese and
        // optional elsewhere. Either way the key is gone before the comparison, since regionalKeys
        // doesn't list it.
        if (tag.startsWith(u"zh-"))
            QVERIFY2(keys.removeOne(u"@textSelection"_s),
                     "Traditional Chinese needs its own selection labels");
        else
            keys.removeOne(u"@textSelection"_s);
        const QStringList listed = regionalKeys.value(tag);
        // As sets, the order of the keys doesn't matter, and subtracting them each way names the
        // extra and the missing keys in one message.
        const QSet<QString> expected(listed.begin(), listed.end());
        const QSet<QString> actual(keys.begin(), keys.end());
        QVERIFY2(actual == expected, qPrintable(u"extra: %1; missing: %2"_s.arg(
                                         QStringList((actual - expected).values()).join(u", "_s),
                                         QStringList((expected - actual).values()).join(u", "_s))));
        // An override that repeats its language's text is a copy left untranslated. The store badge is
        // exempt: its wording is the store's, and Portugal's and Brazil's badges read the same. So is
        // "Cancel", whose two characters are the same in Simplified and Traditional Chinese.
        for (const QString &key : std::as_const(keys)) {
            // Values are compared as a whole, so a plural counts as changed as soon as one of its
            // forms differs from the base.
            if (key != u"getOnGooglePlay" && !(tag.startsWith(u"zh-") && key == u"cancel"))
                QVERIFY2(own.value(key) != base.value(key), qPrintable(key + u" repeats the base text"_s));
        }
    }

    void norwegianFilesAreIdentical()
    {
        if (skipIfMissing(u"nb"_s) || skipIfMissing(u"no"_s))
            QSKIP("resource file missing");
        const QJsonObject nbFile = readTranslationFile(u"nb"_s);
        const QJsonObject noFile = readTranslationFile(u"no"_s);
        // QJsonObject returns its keys sorted, so the order in which the two files list them makes
        // no difference.
        QCOMPARE(noFile.keys(), nbFile.keys());
        for (const QString &key : nbFile.keys())
            QVERIFY2(noFile.value(key) == nbFile.value(key), qPrintable(key));
        const auto nb = catalogueFor(u"nb"_s);
        const auto no = catalogueFor(u"no"_s);
        // Makes sure that "no" keeps its own identity. Were it resolved to nb, the comparisons
        // below would set one catalogue against itself and prove nothing.
        QCOMPARE(no->canonicalLocaleName(), u"no"_s);
        for (const PlainMessage &message : plainMessages)
            QCOMPARE(((*no).*message.text)(), ((*nb).*message.text)());
        // Reaches the zero form with 0, the singular with 1 and the general form with 2 and 5.
        for (qint64 count : {0, 1, 2, 5})
            QCOMPARE(no->selectionCount(count), nb->selectionCount(count));
    }

    void chineseRegionsShareTheirTexts()
    {
        if (skipIfMissing(u"zh-HK"_s) || skipIfMissing(u"zh-TW"_s))
            QSKIP("resource file missing");
        const QJsonObject hongKong = readTranslationFile(u"zh-HK"_s);
        const QJsonObject taiwan = readTranslationFile(u"zh-TW"_s);
        QStringList shared;
        // Sorts each key into one of two groups: listed in hongKongOwnKeys, where the texts must
        // differ, or not listed, where they must be equal. A text changed in only one of the two
        // files therefore fails unless the list is changed too.
        for (const QString &key : regionalKeys.value(u"zh-HK"_s)) {
            if (hongKongOwnKeys.contains(key))
                QVERIFY2(hongKong.value(key) != taiwan.value(key), qPrintable(key));
            else if (hongKong.value(key) == taiwan.value(key))
                shared << key;
            else
                QFAIL(qPrintable(key + u" differs between zh-HK and zh-TW"_s));
        }
        // Every text Hong Kong writes its own way is one of its keys; the others are Taiwan's.
        QCOMPARE(shared.size() + hongKongOwnKeys.size(), regionalKeys.value(u"zh-HK"_s).size());
    }
};

QTEST_APPLESS_MAIN(TestCatalogueCompleteness)
#include "tst_catalogue_completeness.moc"
