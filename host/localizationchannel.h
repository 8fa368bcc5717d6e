#pragma once

#include "channel/methodcall.h"
#include "channel/methodreply.h"

#include <QString>

class Messenger;
class QWindow;

// The program's end of the window-localisation channel: the application sends "setLocalization" with
// {"title": <localised application title>} and the handler sets the top-level window's title.
//
// Replies, by the checks in this order: a method name other than exactly "setLocalization" gets the
// empty reply (not implemented); arguments that are absent or no map, or a map without the string key
// "title" holding a non-empty string, get "bad-arguments"; a title that is not valid UTF-8 gets
// "invalid-title"; a window that is gone or refuses the text gets "window-title"; otherwise the title is
// set and the reply is success carrying null. Errors carry only their code, change nothing and log
// nothing. Like the native title, the title ends at its first NUL character.
class LocalizationChannel
{
public:
    // Registers the handler for `window` on `messenger`; the registration lives in the messenger and
    // replaces any earlier one. The window is held weakly.
    static void registerHandler(Messenger *messenger, QWindow *window);

    static void OnLocalizationCall(QWindow *window, const MethodCall &call, const MethodReply &reply);
};
