#pragma once

#include <QString>

#include <optional>

class QDebug;

// A UI locale: language code, optional script code, optional region code. Immutable. The language
// and region codes are always read in canonical form (deprecated codes replaced), so a locale built
// from "iw" is the locale "he" for every comparison, lookup and tag.
class AppLocale
{
public:
    explicit AppLocale(QString language, std::optional<QString> script = std::nullopt,
                       std::optional<QString> region = std::nullopt);

    // Reads a BCP 47 tag as the system reports it ("zh-Hant-TW", "sr_Latn_RS", "es-419"): the first
    // subtag is the language, a four-letter subtag the script, a two-letter or three-digit subtag the
    // region; variants and extensions are dropped. Not for saved tags: those go through localeFromTag.
    static AppLocale fromBcp47(QStringView tag);

    QString languageCode() const;
    std::optional<QString> scriptCode() const { return m_script; }
    std::optional<QString> regionCode() const;

    // language[-Script][-REGION]; empty script and region codes are left out.
    QString toLanguageTag() const;
    // The same parts joined by underscores, as error messages write a locale.
    QString toUnderscoreName() const;

    friend bool operator==(const AppLocale &a, const AppLocale &b);

private:
    // The canonical codes that are present, joined by `separator`.
    QString joined(QChar separator) const;

    QString m_language;
    std::optional<QString> m_script;
    std::optional<QString> m_region;
};

QDebug operator<<(QDebug debug, const AppLocale &locale);
