#include "applocalizationsdelegate.h"

#include "supportedlocales.h"

bool AppLocalizationsDelegate::isSupported(const AppLocale &locale) const
{
    const QString language = locale.languageCode();
    for (const AppLocale &supported : supportedLocales()) {
        if (!supported.regionCode() && supported.languageCode() == language)
            return true;
    }
    return false;
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const AppLocale &locale) const
{
    return lookupAppLocalizations(locale);
}
