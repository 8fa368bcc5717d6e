#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <string>
#include <vector>

#if defined(PELMORA_APP_LIBRARY)
#define PELMORA_APP_EXPORT Q_DECL_EXPORT
#else
#define PELMORA_APP_EXPORT Q_DECL_IMPORT
#endif

class Messenger;
class QObject;

// The entry of the application library, run by the program once its window, QML engine and messenger
// exist and before the root component is created. `arguments` are the program's arguments after its
// name, in UTF-8; the application does not use them. Gives the object that the root component `Main` of
// the QML module `Pelmora` takes as its `app`, owned by `owner`, or throws when the application cannot
// start.
PELMORA_APP_EXPORT QCoro::Task<QObject *> pelmoraMain(Messenger *messenger,
                                                      std::vector<std::string> arguments, QObject *owner);

using PelmoraMain = QCoro::Task<QObject *> (*)(Messenger *, std::vector<std::string>, QObject *);

// The same entry, for a program that loads the library at run time: Windows looks for a program's
// libraries beside it, not in data\, so Pelmora.exe loads data\app.dll itself and asks it for its entry
// by this unmangled name.
extern "C" PELMORA_APP_EXPORT PelmoraMain pelmoraEntry();
