#pragma once

#include <QAbstractNativeEventFilter>

class HostWindow;

// Windows only: a logoff or shutdown ends the program by the window's own road. Windows ends the process
// soon after WM_ENDSESSION has been answered, so the answer waits, with the event loop running, until
// the window has closed (the application has stopped its adb server) or the window's exit limit passed.
class SessionEndFilter : public QAbstractNativeEventFilter
{
public:
    explicit SessionEndFilter(HostWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    HostWindow *m_window;
    bool m_ending = false;
};
