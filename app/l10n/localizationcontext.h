#pragma once

#include "applocale.h"
#include "applocalizations.h"

#include <QObject>

#include <memory>

// Holds the catalogue in effect for the screens, the one AppLocalizations::of returns. The root creates
// one and switches its locale; screens read texts through it and rebuild on localizationsChanged(). A
// screen that keeps a catalogue beyond a change holds the shared pointer, so the old catalogue lives
// until the last holder drops it.
class LocalizationContext : public QObject
{
    Q_OBJECT
public:
    explicit LocalizationContext(const AppLocale &locale, QObject *parent = nullptr);

    const AppLocale &locale() const { return m_locale; }
    const AppLocalizations &localizations() const { return *m_localizations; }
    std::shared_ptr<const AppLocalizations> sharedLocalizations() const { return m_localizations; }

    // Loads the locale's catalogue; a locale equal to the current one changes nothing. Throws
    // UnsupportedLocaleError (and keeps the current catalogue) when the locale has none.
    void setLocale(const AppLocale &locale);

Q_SIGNALS:
    void localizationsChanged();

private:
    AppLocale m_locale;
    std::shared_ptr<const AppLocalizations> m_localizations;
};
