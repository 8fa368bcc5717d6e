#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

// Windows only: the window's title bar follows the user's app mode, set by this filter alone. It gives
// the title bar the app mode again whenever Windows announces a change of colours
// (WM_DWMCOLORIZATIONCOLORCHANGED, also sent when the app mode changes).
//
// Qt's own dark frames are off (qt.conf beside the program: [Platforms] WindowsArguments=darkmode=0):
// Qt 6.4 lets a dark frame only go with a dark palette, which the page does not use, so it would write
// the title bar back to light when the system turns dark while Pelmora runs. Even with them off, Qt
// writes light once more when the application palette changes; the filter then sets the app mode again.
class TitleBarThemeFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    // Watches `window` for palette changes; install it on the application as a native event filter too.
    explicit TitleBarThemeFilter(QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QWindow *m_window;
};
