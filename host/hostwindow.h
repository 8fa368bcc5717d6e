#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class Messenger;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The program's one window: a Qt Quick window with a QML engine of its own that shows the application's
// root component from the QML modules in `importPath` (data/ beside the program).
//
// The window is created hidden, titled and placed before anything is loaded. It is shown once the root
// is complete, and seen only with a first frame of it, on the theme's surface colour, so that neither an
// empty nor a half-built window is ever seen: where the platform can keep a shown window undrawn
// (Windows' cloak, X11's opacity 0) it is shown so until its first frame is on screen; elsewhere the
// first frame is rendered offscreen while the window is still hidden.
//
// Closing does not end the window at once: the application is asked through its page
// (`app.page.requestExit()`), which closes the device bridge and stops the private adb server, and the
// window goes when the page answers `exitAllowed()`, or after `exitLimit` when it never does: a stuck adb
// must not keep the window open.
class HostWindow : public QObject
{
    Q_OBJECT

public:
    // The outer frame, in logical pixels: Qt scales them by the monitor's DPI.
    static constexpr QPoint origin{10, 10};
    static constexpr QSize outerSize{960, 640};
    // Closing the bridge takes a second or two at worst (terminate, then force after 1 s).
    static constexpr std::chrono::milliseconds exitLimit{5000};

    explicit HostWindow(QString importPath, QObject *parent = nullptr);
    ~HostWindow() override;

    // Creates the engine, the messenger and the window, hidden, titled `title`, and registers the
    // window-localisation channel's handler on the messenger. False when the window cannot be created.
    bool open(const QString &title);
    // Creates the component `type` of the QML module `module`, hands it `app` as its required `app`
    // property, and shows the window after the first frame. False when the root cannot be created; the
    // engine's errors go to the warning log.
    bool load(const QString &module, const QString &type, QObject *app);

    QQmlEngine *engine() const { return m_engine.get(); }
    // What the application sends the window's title through.
    Messenger *messenger() const { return m_messenger.get(); }
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *root() const { return m_root.get(); }
    bool firstFrameReady() const { return m_firstFrameReady; }

    // The road of the window's close button, for anything else that ends the program (a signal).
    void requestClose();
    void setExitLimit(std::chrono::milliseconds limit) { m_exitLimit = limit; }

Q_SIGNALS:
    // A first frame of the complete root has been rendered: on screen where the window was cloaked,
    // offscreen (the window is shown next) elsewhere.
    void firstFrame();
    // The window has gone for good, after the application allowed it or the exit limit ran out.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // Reached through the page's exitAllowed(), found by name like everything QML reads of it.
    void finishExit();

private:
    void showAfterFirstFrame();
    // Shown but not drawn (Windows' cloak, X11's opacity 0); false where the platform has no such state.
    bool setCloaked(bool cloaked);
    void fitOuterFrame();

    const QString m_importPath;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    QPointer<QObject> m_app;
    QTimer m_exitTimer;
    std::chrono::milliseconds m_exitLimit = exitLimit;
    bool m_firstFrameReady = false;
    bool m_framed = false;
    bool m_exiting = false;
    bool m_exitAllowed = false;
};
