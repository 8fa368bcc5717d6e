#pragma once

#include "applocale.h"
#include "materiallocalizations.h"

// Provides the selection-menu labels of the UI language. Stateless; loading is synchronous.
class MaterialLocalizationsDelegate
{
public:
    bool isSupported(const AppLocale &locale) const;
    // Throws UnsupportedLocaleError for a locale isSupported declines.
    MaterialLocalizations load(const AppLocale &locale) const;
    bool shouldReload(const MaterialLocalizationsDelegate &) const { return false; }
};
