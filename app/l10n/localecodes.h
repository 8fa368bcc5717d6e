#pragma once

#include <QString>

// Deprecated language and region subtags are read as their preferred values from the IANA Language
// Subtag Registry, so that a locale saved or reported with an old code ("iw", "in", "mo") still finds
// its catalogue. Any other code comes back unchanged; letter case is never touched.
QString canonicalLanguageCode(const QString &language);
QString canonicalRegionCode(const QString &region);
