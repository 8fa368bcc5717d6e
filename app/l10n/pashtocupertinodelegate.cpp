#include "pashtocupertinodelegate.h"

#include "materiallocalizationsdelegate.h"

bool PashtoCupertinoDelegate::isSupported(const AppLocale &locale) const
{
    return locale.languageCode() == u"ps";
}

std::unique_ptr<PashtoCupertinoLocalizations> PashtoCupertinoDelegate::load(const AppLocale &locale) const
{
    return std::make_unique<PashtoCupertinoLocalizations>(MaterialLocalizationsDelegate().load(locale));
}
