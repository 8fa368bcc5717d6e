#include "titlebarthemefilter.h"

#include "win32/titlebartheme.h"

#include <QWindow>

#include <windows.h>

TitleBarThemeFilter::TitleBarThemeFilter(QWindow *window)
    : m_window(window)
{}

bool TitleBarThemeFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && m_window->handle() &&
        msg->hwnd == reinterpret_cast<HWND>(m_window->winId())) {
        win32::ApplyTitleBarTheme(msg->hwnd);
    }
    // Qt and the window procedure see the message as well.
    return false;
}
