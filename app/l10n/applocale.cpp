#include "applocale.h"

#include "localecodes.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

AppLocale::AppLocale(QString language, std::optional<QString> script, std::optional<QString> region)
    : m_language(std::move(language))
    , m_script(std::move(script))
    , m_region(std::move(region))
{}

AppLocale AppLocale::fromBcp47(QStringView tag)
{
    const auto all = [](QStringView s, auto test) { return std::all_of(s.begin(), s.end(), test); };
    const auto isAsciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    const QList<QStringView> parts = tag.split(QRegularExpression(u"[-_]"_s));
    std::optional<QString> script;
    std::optional<QString> region;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        if (!script && !region && part.size() == 4 && all(part, isAsciiLetter))
            script = part.toString();
        else if (!region &&
                 ((part.size() == 2 && all(part, isAsciiLetter)) || (part.size() == 3 && all(part, isDigit))))
            region = part.toString();
        else
            break; // a variant or an extension: nothing after it is a script or region
    }
    return AppLocale(parts.isEmpty() ? QString() : parts.first().toString(), script, region);
}

QString AppLocale::languageCode() const
{
    return canonicalLanguageCode(m_language);
}

std::optional<QString> AppLocale::regionCode() const
{
    if (!m_region)
        return std::nullopt;
    return canonicalRegionCode(*m_region);
}

QString AppLocale::joined(QChar separator) const
{
    QString name = languageCode();
    if (m_script && !m_script->isEmpty())
        name += separator + *m_script;
    if (const auto region = regionCode(); region && !region->isEmpty())
        name += separator + *region;
    return name;
}

QString AppLocale::toLanguageTag() const
{
    return joined(u'-');
}

QString AppLocale::toUnderscoreName() const
{
    return joined(u'_');
}

bool operator==(const AppLocale &a, const AppLocale &b)
{
    return a.languageCode() == b.languageCode() && a.m_script == b.m_script &&
           a.regionCode().value_or(QString()) == b.regionCode().value_or(QString());
}

QDebug operator<<(QDebug debug, const AppLocale &locale)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "AppLocale(" << locale.toLanguageTag() << ')';
    return debug;
}
