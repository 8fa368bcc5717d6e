#include "applocalizations.h"

#include "pluralselector.h"

AppLocalizations::AppLocalizations(QString canonicalLocaleName)
    : m_canonicalLocaleName(std::move(canonicalLocaleName))
{}

AppLocalizations::~AppLocalizations() = default;

PluralForm AppLocalizations::pluralForm(qint64 count, PluralForms available) const
{
    return PluralSelector::select(m_canonicalLocaleName, count, available);
}
