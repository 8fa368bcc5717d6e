#pragma once

#include "pluralform.h"

#include <QString>
#include <QtGlobal>

// Chooses the form of a plural message. Unlike ICU's MessageFormat, the CLDR zero category never
// chooses the zero form (Latvian 10 or Arabic 100 read as "other"), and a count of exactly 0 always
// does, even where CLDR files 0 under "one" (French).
class PluralSelector
{
public:
    // `localeName` is a catalogue's canonical name ("ru", "es_US").
    static PluralForm select(const QString &localeName, qint64 count, PluralForms available);

    // The CLDR category of `count` as ICU's rules give it ("zero", "one", "two", "few", "many", "other").
    static QString cldrCategory(const QString &localeName, qint64 count);
};
