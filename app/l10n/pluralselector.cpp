#include "pluralselector.h"

#include "logging.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>

using namespace Qt::StringLiterals;

QString PluralSelector::cldrCategory(const QString &localeName, qint64 count)
{
    // The rules are looked up per call: a plural message is built only when the selection changes,
    // and a cache would be shared state for nothing.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toLatin1().constData());
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status)) {
        qCWarning(lcL10n) << "ICU has no plural rules for" << localeName << "-" << u_errorName(status);
        return u"other"_s;
    }
    // ICU evaluates the rules on doubles, so a count beyond 2^53 may read as a neighbour's category;
    // a selection of devices never comes near.
    const icu::UnicodeString keyword = rules->select(double(count));
    return QString(reinterpret_cast<const QChar *>(keyword.getBuffer()), keyword.length());
}

PluralForm PluralSelector::select(const QString &localeName, qint64 count, PluralForms available)
{
    if (count == 0)
        return PluralForm::zero;
    if (count == 1 && available.one)
        return PluralForm::one;
    if (count == 2 && available.two)
        return PluralForm::two;

    const QString category = cldrCategory(localeName, count);
    if (category == u"one" && available.one)
        return PluralForm::one;
    if (category == u"two") {
        if (available.two)
            return PluralForm::two;
        if (available.few)
            return PluralForm::few;
    }
    if (category == u"few" && available.few)
        return PluralForm::few;
    if (category == u"many" && available.many)
        return PluralForm::many;
    return PluralForm::other;
}
