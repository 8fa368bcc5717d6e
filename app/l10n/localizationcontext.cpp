#include "localizationcontext.h"

#include "applocalizationsdelegate.h"

using namespace Qt::StringLiterals;

LocalizationContext::LocalizationContext(const AppLocale &locale, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
    , m_localizations(AppLocalizationsDelegate().load(locale))
    , m_messages(new Messages(m_localizations, rightToLeft(), this))
{}

bool LocalizationContext::rightToLeft() const
{
    static const QStringList languages{u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s};
    return languages.contains(m_locale.languageCode());
}

void LocalizationContext::setLocale(const AppLocale &locale)
{
    if (locale == m_locale)
        return;
    m_localizations = AppLocalizationsDelegate().load(locale);
    m_locale = locale;
    // Bindings still hold the old object until they are evaluated again: let it go after that.
    Messages *previous = m_messages;
    m_messages = new Messages(m_localizations, rightToLeft(), this);
    if (previous)
        previous->deleteLater();
    Q_EMIT localizationsChanged();
}

// Here rather than beside the catalogues: they know nothing of the context that holds them.
const AppLocalizations &AppLocalizations::of(const LocalizationContext &context)
{
    return context.localizations();
}
