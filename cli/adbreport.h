#pragma once

#include <QCoroTask>

class AdbFinder;
class Console;
class MessageText;

// `pelmora-cli adb`: which adb the private server would run (found and run once for its version, as at
// a server start), where it came from, and its version; when there is none, or the one found does not
// run, the advice on standard error with the places looked at, and exit code 3.
QCoro::Task<int> reportAdb(AdbFinder &finder, bool json, Console &console, const MessageText &messages);
