#include "supportedlocales.h"

#include "logging.h"
#include "supportedtags.h"

#include <QLocale>

using namespace Qt::StringLiterals;

const QList<AppLocale> &supportedLocales()
{
    static const QList<AppLocale> locales = [] {
        QList<AppLocale> list;
        list.reserve(qsizetype(supportedLocaleTags.size()));
        for (std::u16string_view tag : supportedLocaleTags) {
            const QString text = QString::fromUtf16(tag.data(), qsizetype(tag.size()));
            const qsizetype dash = text.indexOf(u'-');
            if (dash < 0)
                list.append(AppLocale(text));
            else
                list.append(AppLocale(text.left(dash), std::nullopt, text.mid(dash + 1)));
        }
        return list;
    }();
    return locales;
}

std::optional<AppLocale> localeFromTag(QStringView tag)
{
    if (tag.isEmpty())
        return std::nullopt;
    for (const AppLocale &locale : supportedLocales()) {
        if (locale.toLanguageTag() == tag)
            return locale;
    }
    return std::nullopt;
}

namespace {

// The language alone does not pick a Chinese catalogue: Simplified or Traditional, and which
// Traditional one, follows from script and region, and the supported list is not consulted.
AppLocale resolveChinese(const std::optional<QString> &script, const std::optional<QString> &region)
{
    if (script == u"Hans"_s)
        return AppLocale(u"zh"_s);
    if (region == u"HK"_s || region == u"MO"_s)
        return AppLocale(u"zh"_s, std::nullopt, u"HK"_s);
    if (region == u"TW"_s || script == u"Hant"_s)
        return AppLocale(u"zh"_s, std::nullopt, u"TW"_s);
    return AppLocale(u"zh"_s);
}

AppLocale resolveFrom(const QList<AppLocale> &preferred, const QList<AppLocale> &supported)
{
    for (const AppLocale &wanted : preferred) {
        const QString language = wanted.languageCode();
        const std::optional<QString> region = wanted.regionCode();
        if (language == u"zh")
            return resolveChinese(wanted.scriptCode(), region);
        // The script is dropped: sr-Latn-RS and uz-Cyrl reach the sr and uz catalogues.
        const AppLocale withRegion(language, std::nullopt, region);
        for (const AppLocale &candidate : supported) {
            if (candidate == withRegion)
                return candidate;
        }
        const AppLocale languageOnly(language);
        for (const AppLocale &candidate : supported) {
            if (candidate == languageOnly)
                return candidate;
        }
    }
    return AppLocale(u"en"_s);
}

} // namespace

AppLocale resolveSystemLocale(const QList<AppLocale> &preferred, const QList<AppLocale> &supported)
{
    const AppLocale resolved = resolveFrom(preferred, supported);
    if (lcL10n().isDebugEnabled()) {
        QStringList tags;
        for (const AppLocale &locale : preferred)
            tags.append(locale.toLanguageTag());
        qCDebug(lcL10n) << "system locales" << tags << "resolved to" << resolved.toLanguageTag();
    }
    return resolved;
}

QList<AppLocale> systemPreferredLocales()
{
    QList<AppLocale> locales;
    const QStringList tags = QLocale::system().uiLanguages();
    for (const QString &tag : tags)
        locales.append(AppLocale::fromBcp47(tag));
    return locales;
}
