#include "appentry.h"

#include "main/adbapp.h"
#include "main/entry.h"

#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

// The QML modules are compiled into this library; the engine finds them by their qmldir files in data/.
Q_IMPORT_QML_PLUGIN(PelmoraPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Pelmora_HelpLinksPlugin)

QCoro::Task<QObject *> pelmoraMain(Messenger *messenger, std::vector<std::string> arguments, QObject *owner)
{
    static_cast<void>(arguments);
    // The screens are drawn with the Material controls, coloured from the theme.
    QQuickStyle::setStyle(u"Material"_s);
    // A named value, not a temporary: GCC 12 mishandles a temporary argument of a coroutine called
    // inside co_await (a default one included), and the strings it holds end up released twice.
    const EntryPlaces places;
    QCoro::Task<AdbApp *> entry = runEntry(messenger, owner, places);
    co_return co_await entry;
}

PelmoraMain pelmoraEntry()
{
    return &pelmoraMain;
}
