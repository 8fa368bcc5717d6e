#include "exitsignals.h"

#include <QMetaObject>

#include <windows.h>

#include <csignal>
#include <mutex>

// A console's control events are Windows' signals: Ctrl+C and Ctrl+Break from the keyboard (or
// GenerateConsoleCtrlEvent), and the console window closing, the user logging off or the system shutting
// down. The handler runs on a thread of its own that Windows starts for each event.

namespace {

// The handler's thread reads it while the program may be destroying it.
std::mutex instanceMutex;
ExitSignals *instance = nullptr;
// Set once the instance is gone, that is once the program has taken its orderly road out.
HANDLE finished = nullptr;

// For these Windows ends the process as soon as the handler returns (or after about five seconds): the
// handler waits until the program has finished leaving, within that time.
bool endsProcessOnReturn(DWORD event)
{
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

int signalNumber(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default:
        return SIGTERM;
    }
}

BOOL WINAPI onControlEvent(DWORD event)
{
    {
        const std::lock_guard lock(instanceMutex);
        if (!instance)
            return FALSE;
        // A posted call dies with its receiver, so it cannot reach an instance destroyed meanwhile.
        ExitSignals *target = instance;
        const int number = signalNumber(event);
        QMetaObject::invokeMethod(
            target, [target, number] { Q_EMIT target->received(number); }, Qt::QueuedConnection);
    }
    if (endsProcessOnReturn(event))
        WaitForSingleObject(finished, 4500);
    return TRUE;
}

} // namespace

ExitSignals::ExitSignals(QObject *parent)
    : QObject(parent)
{
    finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!finished)
        return;
    {
        const std::lock_guard lock(instanceMutex);
        instance = this;
    }
    m_active = SetConsoleCtrlHandler(onControlEvent, TRUE);
}

ExitSignals::~ExitSignals()
{
    if (m_active)
        SetConsoleCtrlHandler(onControlEvent, FALSE);
    {
        const std::lock_guard lock(instanceMutex);
        if (instance == this)
            instance = nullptr;
    }
    if (finished)
        SetEvent(finished);
}
