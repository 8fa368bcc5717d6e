#include "materiallocalizationsdelegate.h"

#include "applocalizationsdelegate.h"
#include "unsupportedlocaleerror.h"

using namespace Qt::StringLiterals;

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
            u"No text-selection labels for the locale \"%1\"."_s.arg(locale.toUnderscoreName()));
    }
    return std::move(*labels);
}
