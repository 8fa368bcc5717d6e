#include "materiallocalizationsdelegate.h"

#include "applocalizationsdelegate.h"
#include "unsupportedlocaleerror.h"

bool MaterialLocalizationsDelegate::isSupported(const AppLocale &locale) const
{
    // Every language with a catalogue has its labels in the same resource file.
    return AppLocalizationsDelegate().isSupported(locale);
}

MaterialLocalizations MaterialLocalizationsDelegate::load(const AppLocale &locale) const
{
    std::optional<MaterialLocalizations> labels = lookupMaterialLocalizations(locale);
    if (!labels) {
        throw UnsupportedLocaleError(
            QStringLiteral("No text-selection labels for the locale \"%1\".").arg(locale.toUnderscoreName()));
    }
    return std::move(*labels);
}
