#include "sessionendfilter.h"

#include "hostwindow.h"

#include <QEventLoop>
#include <QTimer>

#include <windows.h>

SessionEndFilter::SessionEndFilter(HostWindow *window)
    : m_window(window)
{
}

bool SessionEndFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    // WM_QUERYENDSESSION is left to Qt, which lets the session end. WM_ENDSESSION reaches every top-level
    // window of the program: the first one takes the road out, and only when the session really ends.
    if (msg->message != WM_ENDSESSION || !msg->wParam || m_ending)
        return false;
    m_ending = true;
    QEventLoop loop;
    QObject::connect(m_window, &HostWindow::closed, &loop, &QEventLoop::quit);
    // The window's own limit ends a stuck exit; this one only guards against a window already gone.
    QTimer::singleShot(HostWindow::exitLimit + std::chrono::milliseconds(500), &loop, &QEventLoop::quit);
    m_window->requestClose();
    loop.exec();
    *result = 0;
    return true;
}
