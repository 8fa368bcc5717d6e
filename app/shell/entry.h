#pragma once

#include "adb/adbfinder.h"
#include "adb/bundledadb.h"
#include "preferences/preferencesstore.h"

#include <QCoroTask>
#include <QString>

class AdbApp;
class Messenger;
class QObject;

// Where the entry finds its two outside things: the program uses the defaults, tests their own.
struct EntryPlaces
{
    QString preferencesFile = PreferencesStore::defaultFilePath();
    // Empty: the adb is looked for at each start of the server (the saved choice first); otherwise this
    // executable and no other.
    QString adbExecutable;
    // Where adb is looked for besides the choice, when no executable is given.
    AdbFinder::Places adbPlaces = &AdbSearch::forThisProgram;
};

// The application's start-up, in order: the preferences store is opened (once, for the whole run), the
// saved UI language and chosen adb read from it (any failure counts as none), the one device bridge
// created (it starts nothing: the private server starts with the first device list), and the root
// created with the tag and a save callback bound to the same store; the root's AdbSetup saves the
// choice of adb to the same store and asks the page for the list again. The one DesktopLocalization, on
// `messenger`, gets the catalogue in effect now and after every change of language. Everything is owned by
// `owner`.
QCoro::Task<AdbApp *> runEntry(Messenger *messenger, QObject *owner, EntryPlaces places);
