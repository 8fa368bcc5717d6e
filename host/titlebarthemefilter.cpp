#include "titlebarthemefilter.h"

#include "win32/titlebartheme.h"

#include <QEvent>
#include <QWindow>

#include <windows.h>

TitleBarThemeFilter::TitleBarThemeFilter(QWindow *window)
    : m_window(window)
{
    m_window->installEventFilter(this);
}

bool TitleBarThemeFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && m_window->handle() &&
        msg->hwnd == reinterpret_cast<HWND>(m_window->winId())) {
        apply();
    }
    // Qt and the window procedure see the message as well.
    return false;
}

bool TitleBarThemeFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's platform window writes its own frame colour while it handles this event, after the filters:
    // ours comes later, queued.
    if (watched == m_window && event->type() == QEvent::ApplicationPaletteChange)
        QMetaObject::invokeMethod(this, &TitleBarThemeFilter::apply, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void TitleBarThemeFilter::apply()
{
    if (m_window->handle())
        win32::ApplyTitleBarTheme(reinterpret_cast<HWND>(m_window->winId()));
}
