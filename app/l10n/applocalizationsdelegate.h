#pragma once

#include "applocale.h"
#include "applocalizations.h"

#include <memory>

// Hands catalogues to whoever switches the UI language. Stateless. Loading is synchronous (the texts
// are compiled in), so a language change rebuilds the screens in the same frame.
class AppLocalizationsDelegate
{
public:
    // True for the 77 languages with a catalogue, whatever the region or script (es-MX, pt-PT and
    // zh-Hant are supported; nn is not).
    bool isSupported(const AppLocale &locale) const;
    std::unique_ptr<AppLocalizations> load(const AppLocale &locale) const;
    bool shouldReload(const AppLocalizationsDelegate &) const { return false; }
};
