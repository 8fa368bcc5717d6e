#include "appentry.h"

#include "shell/adbapp.h"
#include "shell/entry.h"
#include "shell/importedqmlmodules.h"

#include <QQuickStyle>

using namespace Qt::StringLiterals;

// The QML modules are compiled into this library; the engine finds them by their qmldir files in data/.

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
