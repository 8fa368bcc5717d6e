#pragma once

#include <QObject>

#include <memory>

class PortalSetting;
class TextScaleWatch;

// How much the user enlarges text beyond the rest of the screen, 1 meaning not at all, and when that
// changes. On Windows the accessibility setting "Make text bigger" (100 to 225 %); on Linux the
// desktop's text-scaling-factor as the desktop portal tells it (GNOME's namespace
// org.gnome.desktop.interface). A desktop that enlarges text through its font DPI instead (Xft.dpi on
// X11) needs nothing here: Qt 6 turns that DPI into the device-pixel ratio of the whole window, so the
// text grows with everything else. The root hands the answer to AdbApp::setTextScale; tests set that
// directly.
class SystemTextScale : public QObject
{
    Q_OBJECT

public:
    // The range the desktops offer; anything outside it is clamped.
    static constexpr qreal minimumScale = 0.5;
    static constexpr qreal maximumScale = 3;

    explicit SystemTextScale(QObject *parent = nullptr);
    ~SystemTextScale() override;

    qreal scale() const { return m_scale; }

Q_SIGNALS:
    void scaleChanged(qreal scale);

private:
    void update();
    qreal evaluate() const;

    PortalSetting *m_portal = nullptr;
#if defined(Q_OS_WIN)
    std::unique_ptr<TextScaleWatch> m_watch;
    QObject *m_watchNotifier = nullptr;
#endif
    qreal m_scale = 1;
};
