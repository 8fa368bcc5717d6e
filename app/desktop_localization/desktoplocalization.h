#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AppLocalizations;
class Messenger;

// Keeps the native window title in the UI language: the root hands it the catalogue in effect at start
// and after every change, and each new locale sends "setLocalization" with {"title": appTitle} to the
// program on the localisation channel. One instance lives as long as the application's content.
//
// The locale is remembered before the call is answered and never forgotten on failure, so a failed send
// is not repeated until the locale changes again. No handler (another platform, an older program) is
// silent; an error reply writes one debug line with its code; anything else goes to the unhandled-error
// report.
class DesktopLocalization : public QObject
{
    Q_OBJECT

public:
    // A null messenger behaves as a program without the channel.
    explicit DesktopLocalization(Messenger *messenger, QObject *parent = nullptr);

    void catalogueChanged(const AppLocalizations &catalogue);

    // Sends the catalogue's title; completes when the call has been answered. Needs nothing of the
    // catalogue after it returns.
    QCoro::Task<> updateNativeStrings(const AppLocalizations &catalogue);

    // The canonical locale name of the catalogue whose title was last sent; none before the first.
    const std::optional<QString> &lastLocaleName() const { return m_lastLocaleName; }

private:
    QPointer<Messenger> m_messenger;
    std::optional<QString> m_lastLocaleName;
};
