#pragma once

#include "applocale.h"
#include "pashtocupertinolocalizations.h"

#include <memory>

// Supplies the iOS-style labels for Pashto, the one supported language that would otherwise have none.
// Declines every other language, which then keeps the English iOS-style defaults. Stateless.
class PashtoCupertinoDelegate
{
public:
    // True exactly for the language "ps", whatever the region or script (ps-AF, ps-PK).
    bool isSupported(const AppLocale &locale) const;
    // Loads the selection-menu set of the same locale first; its failure propagates unchanged.
    std::unique_ptr<PashtoCupertinoLocalizations> load(const AppLocale &locale) const;
    bool shouldReload(const PashtoCupertinoDelegate &) const { return false; }
};
