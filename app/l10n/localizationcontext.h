#pragma once

#include "applocale.h"
#include "applocalizations.h"
#include "messages.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Holds the catalogue in effect for the screens, the one AppLocalizations::of returns. The root creates
// one and switches its locale; screens read texts through it and rebuild on localizationsChanged(). A
// screen that keeps a catalogue beyond a change holds the shared pointer, so the old catalogue lives
// until the last holder drops it.
//
// The screens read the same catalogue through `messages`, which is replaced on every change of language.
class LocalizationContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root creates the one context.")
    Q_PROPERTY(Messages *messages READ messages NOTIFY localizationsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localizationsChanged)
public:
    explicit LocalizationContext(const AppLocale &locale, QObject *parent = nullptr);

    const AppLocale &locale() const { return m_locale; }
    const AppLocalizations &localizations() const { return *m_localizations; }
    std::shared_ptr<const AppLocalizations> sharedLocalizations() const { return m_localizations; }
    Messages *messages() const { return m_messages; }
    // Arabic, Persian, Hebrew, Pashto and Urdu lay the screens out from right to left.
    bool rightToLeft() const;

    // Loads the locale's catalogue; a locale equal to the current one changes nothing. Throws
    // UnsupportedLocaleError (and keeps the current catalogue) when the locale has none.
    void setLocale(const AppLocale &locale);

Q_SIGNALS:
    void localizationsChanged();

private:
    AppLocale m_locale;
    std::shared_ptr<const AppLocalizations> m_localizations;
    QPointer<Messages> m_messages;
};
