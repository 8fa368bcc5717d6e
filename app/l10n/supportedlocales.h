#pragma once

#include "applocale.h"

#include <QList>
#include <QStringView>

#include <optional>

// The 82 supported locales in menu order (see supportedtags.h): no script, a region only for the five
// regional variants.
const QList<AppLocale> &supportedLocales();

// The supported locale whose tag is exactly `tag` (case-sensitive), or none. A null or empty tag, and
// anything that is not one of the 82 tags ("pt_BR", "de-DE"), means the UI follows the system language.
std::optional<AppLocale> localeFromTag(QStringView tag);

// Picks the UI locale from the system's preferred locales (an absent list is an empty one): the first
// Chinese locale settles the matter by script and region; otherwise the first locale whose language and
// region, then language alone, is supported wins; "en" when nothing matches.
AppLocale resolveSystemLocale(const QList<AppLocale> &preferred, const QList<AppLocale> &supported);

// The system's preferred locales, most preferred first (QLocale::uiLanguages of the system locale).
QList<AppLocale> systemPreferredLocales();
