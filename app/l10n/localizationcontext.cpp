#include "localizationcontext.h"

#include "applocalizationsdelegate.h"

LocalizationContext::LocalizationContext(const AppLocale &locale, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
    , m_localizations(AppLocalizationsDelegate().load(locale))
{}

void LocalizationContext::setLocale(const AppLocale &locale)
{
    if (locale == m_locale)
        return;
    m_localizations = AppLocalizationsDelegate().load(locale);
    m_locale = locale;
    Q_EMIT localizationsChanged();
}
