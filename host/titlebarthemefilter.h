#pragma once

#include <QAbstractNativeEventFilter>

class QWindow;

// Windows only: gives the window's title bar the user's app mode again whenever Windows announces a
// change of colours (WM_DWMCOLORIZATIONCOLORCHANGED), which is also sent when the app mode changes.
class TitleBarThemeFilter : public QAbstractNativeEventFilter
{
public:
    explicit TitleBarThemeFilter(QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWindow *m_window;
};
