#include "applocalizations.h"

#include "localizationcontext.h"
#include "pluralselector.h"

AppLocalizations::AppLocalizations(QString canonicalLocaleName)
    : m_canonicalLocaleName(std::move(canonicalLocaleName))
{}

AppLocalizations::~AppLocalizations() = default;

const AppLocalizations &AppLocalizations::of(const LocalizationContext &context)
{
    return context.localizations();
}

PluralForm AppLocalizations::pluralForm(qint64 count, PluralForms available) const
{
    return PluralSelector::select(m_canonicalLocaleName, count, available);
}
