/*
 * Sends the application title to the program over a method channel when the catalogue's locale
 * changes. catalogueChanged() filters out a repeated locale and starts updateNativeStrings(),
 * which reads the title and leaves the call to sendTitle().
 */
#include "desktoplocalization.h"

#include "async/detached.h"
#include "channel/methodchannel.h"
#include "channel/windowlocalization.h"
#include "l10n/applocalizations.h"
#include "logging.h"

namespace {

// Owns its title and holds the messenger weakly, so neither the catalogue nor the
// DesktopLocalization object has to outlive the call.
QCoro::Task<> sendTitle(QPointer<Messenger> messenger, QString title)
{
    // Built before the co_await: GCC 12 rejects a braced list inside one.
    EncodableValue arguments = EncodableMap{{windowlocalization::titleKey, title}};
    const MethodResult result = co_await MethodChannel(windowlocalization::channelName, messenger)
                                    .invoke(windowlocalization::method, arguments);
    if (const MethodResult::Error *error = result.asError())
        qCDebug(lcDesktopLocalization, "Could not update the native window localization: %s",
                error->code.c_str());
}

} // namespace

DesktopLocalization::DesktopLocalization(Messenger *messenger, QObject *parent)
    : QObject(parent)
    , m_messenger(messenger)
{}

void DesktopLocalization::catalogueChanged(const AppLocalizations &catalogue)
{
    if (m_lastLocaleName == catalogue.canonicalLocaleName())
        return;
    m_lastLocaleName = catalogue.canonicalLocaleName();
    async::runDetached(updateNativeStrings(catalogue), "updating the native window title",
                       lcDesktopLocalization);
}

QCoro::Task<> DesktopLocalization::updateNativeStrings(const AppLocalizations &catalogue)
{
    // Not a coroutine itself: the title is read before this returns, so the catalogue reference is
    // not kept over a wait.
    return sendTitle(m_messenger, catalogue.appTitle());
}
