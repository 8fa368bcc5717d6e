#include "unsupportedlocaleerror.h"

using namespace Qt::StringLiterals;

UnsupportedLocaleError::UnsupportedLocaleError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

UnsupportedLocaleError UnsupportedLocaleError::forCatalogue(const AppLocale &locale)
{
    return UnsupportedLocaleError(
        u"AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely an "
        "issue with the localizations generation tool. Please file a report with a "
        "reproducible sample app and the catalogue generator configuration that was used."_s.arg(
            locale.toUnderscoreName()));
}
