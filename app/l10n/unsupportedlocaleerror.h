#pragma once

#include "applocale.h"

#include <QByteArray>
#include <QString>

#include <exception>

// Raised when a catalogue or label set is asked for a locale it has none for. The providers only load
// locales they declared supported, so in a running application this means the generated data is broken.
class UnsupportedLocaleError : public std::exception
{
public:
    explicit UnsupportedLocaleError(QString message);

    // The catalogue's own failure, naming the locale with underscores ("xx_YY").
    static UnsupportedLocaleError forCatalogue(const AppLocale &locale);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
