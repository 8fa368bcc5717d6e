#include "hostwindow.h"

#include "channel/messenger.h"
#include "localizationchannel.h"
#include "logging.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <exception>

#ifdef Q_OS_WIN
#include "win32/titlebartheme.h"

#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QObject *objectProperty(const QObject *object, const char *name)
{
    return object ? object->property(name).value<QObject *>() : nullptr;
}

} // namespace

HostWindow::HostWindow(QString importPath, QObject *parent)
    : QObject(parent)
    , m_importPath(std::move(importPath))
{
    m_exitTimer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the limit is a promise to a stuck page, keep it exact.
    m_exitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_exitTimer, &QTimer::timeout, this, &HostWindow::finishExit);
}

HostWindow::~HostWindow()
{
    // The root's bindings read the window and the engine: it goes first, the engine last.
    m_root.reset();
    m_window.reset();
    m_engine.reset();
    m_messenger.reset();
}

bool HostWindow::open(const QString &title)
{
    m_engine = std::make_unique<QQmlEngine>();
    // Only the modules beside the program, whatever the working directory; Qt's own stay reachable
    // through the default paths.
    m_engine->addImportPath(m_importPath);
    m_messenger = std::make_unique<Messenger>();

    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(title);
#ifndef Q_OS_WIN
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/host/icons/pelmora-%1.png"_s.arg(size), QSize(size, size));
    m_window->setIcon(icon);
#endif
    m_window->installEventFilter(this);
    // Until the root is in, the window stays hidden: create() makes the native window without mapping it.
    m_window->setFramePosition(origin);
    m_window->resize(outerSize);
    m_window->create();
    if (!m_window->handle()) {
        qCDebug(lcHost) << "the window could not be created";
        return false;
    }
    fitOuterFrame();
    // Before anything is shown or loaded: the application sends its title at start.
    LocalizationChannel::registerHandler(m_messenger.get(), m_window.get());
    qCDebug(lcHost) << "window created, hidden";
    return true;
}

bool HostWindow::load(const QString &module, const QString &type, QObject *app)
{
    m_app = app;
    // The first frame is drawn on the theme's surface, never on a white window.
    const QObject *colors = objectProperty(objectProperty(app, "theme"), "colors");
    if (const QColor surface = colors ? colors->property("surface").value<QColor>() : QColor();
        surface.isValid()) {
        m_window->setColor(surface);
    }

    // Qt 6.4 has no loadFromModule(): a one-line document that imports the module and instantiates the
    // type resolves it through the import path in the same way.
    QQmlComponent component(m_engine.get());
    component.setData(u"import %1\n%2 {}\n"_s.arg(module, type).toUtf8(),
                      QUrl::fromLocalFile(QDir(m_importPath).filePath(u"host.qml"_s)));
    // Qt 6.4 crashes when asked to create from a component in error, and its createWithInitialProperties()
    // drops (and leaks) an object whose required properties stay unset: create in steps and delete it.
    QObject *object = component.isReady() ? component.beginCreate(m_engine->rootContext()) : nullptr;
    if (object) {
        component.setInitialProperties(object, {{u"app"_s, QVariant::fromValue(app)}});
        component.completeCreate();
        if (component.isError()) {
            delete object;
            object = nullptr;
        }
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_root.reset(item);
    item->setParentItem(m_window->contentItem());
    QQmlProperty(item, u"anchors.fill"_s).write(QVariant::fromValue(m_window->contentItem()));
    qCDebug(lcHost) << "root complete";

    // The application sent its title while it started; the messenger delivers on the event loop, which
    // has not turned since. Delivered now, the language's title is in place before the window shows.
    QCoreApplication::sendPostedEvents(m_messenger.get(), QEvent::MetaCall);

    showAfterFirstFrame();
    return true;
}

bool HostWindow::setCloaked(bool cloaked)
{
#ifdef Q_OS_WIN
    return win32::SetWindowCloaked(reinterpret_cast<HWND>(m_window->winId()), cloaked);
#else
    // X11 has no cloak, but a compositing window manager draws a window of opacity 0 as nothing. Without
    // one nothing hides a mapped window, which shows nothing of its own until its first frame anyway.
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    m_window->setOpacity(cloaked ? 0.0 : 1.0);
    return true;
#endif
}

void HostWindow::showAfterFirstFrame()
{
    // A cloaked window is shown but not drawn: Qt renders the first frame straight into the real window,
    // and the window appears with it, without a second, offscreen rendering.
    if (!m_exiting && setCloaked(true)) {
        connect(
            m_window.get(), &QQuickWindow::frameSwapped, this,
            [this] {
                setCloaked(false);
                m_firstFrameReady = true;
                qCDebug(lcHost) << "first frame on screen, uncloaked";
                Q_EMIT firstFrame();
            },
            Qt::SingleShotConnection);
        m_window->show();
        qCDebug(lcHost) << "shown cloaked";
        return;
    }
    // A window that is not exposed has no render loop of its own; grabbing it renders the complete
    // scene once into an offscreen target (polish, sync, render), which is the first frame. Only then is
    // the window mapped, and the frame it shows first is that same scene.
    connect(
        m_window.get(), &QQuickWindow::afterRendering, this,
        [this] {
            if (m_firstFrameReady)
                return;
            m_firstFrameReady = true;
            qCDebug(lcHost) << "first frame rendered";
        },
        Qt::DirectConnection);
    connect(
        m_window.get(), &QQuickWindow::frameSwapped, this, [this] { qCDebug(lcHost) << "frame on screen"; },
        Qt::SingleShotConnection);
    const QImage frame = m_window->grabWindow();
    if (!m_firstFrameReady)
        qCDebug(lcHost) << "no offscreen frame:" << (frame.isNull() ? "grab failed" : "no rendering signal");
    m_firstFrameReady = true;
    Q_EMIT firstFrame();
    if (m_exiting)
        return;
    m_window->show();
    qCDebug(lcHost) << "shown";
}

void HostWindow::fitOuterFrame()
{
    // The size asked for includes the frame. Window managers tell the frame only once they have framed
    // the window, so the client size is fitted again the first time the window is exposed.
    const QMargins margins = m_window->frameMargins();
    m_window->resize(outerSize.shrunkBy(margins));
    m_window->setFramePosition(origin);
}

bool HostWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get()) {
        if (event->type() == QEvent::Close && !m_exitAllowed) {
            event->ignore();
            requestClose();
            return true;
        }
        if (event->type() == QEvent::Expose && !m_framed && m_window->isExposed()) {
            m_framed = true;
            if (!m_window->frameMargins().isNull())
                fitOuterFrame();
        }
    }
    return QObject::eventFilter(watched, event);
}

void HostWindow::requestClose()
{
    if (m_exiting)
        return;
    m_exiting = true;
    qCDebug(lcHost) << "exit requested";
    m_exitTimer.start(m_exitLimit);

    QObject *page = objectProperty(m_app, "page");
    const QMetaObject *meta = page ? page->metaObject() : nullptr;
    const int request = meta ? meta->indexOfMethod("requestExit()") : -1;
    const int allowed = meta ? meta->indexOfSignal("exitAllowed()") : -1;
    if (request < 0 || allowed < 0) {
        QMetaObject::invokeMethod(this, &HostWindow::finishExit, Qt::QueuedConnection);
        return;
    }
    connect(page, meta->method(allowed), this,
            metaObject()->method(metaObject()->indexOfSlot("finishExit()")), Qt::QueuedConnection);
    try {
        meta->method(request).invoke(page, Qt::DirectConnection);
    } catch (const std::exception &error) {
        // The exit goes ahead whatever closing the application did.
        qCDebug(lcHost) << "the exit request failed:" << error.what();
        QMetaObject::invokeMethod(this, &HostWindow::finishExit, Qt::QueuedConnection);
    } catch (...) {
        qCDebug(lcHost) << "the exit request failed";
        QMetaObject::invokeMethod(this, &HostWindow::finishExit, Qt::QueuedConnection);
    }
}

void HostWindow::finishExit()
{
    if (m_exitAllowed)
        return;
    m_exitAllowed = true;
    if (m_exitTimer.isActive())
        qCDebug(lcHost) << "exit allowed";
    else
        qCDebug(lcHost) << "exit limit reached";
    m_exitTimer.stop();
    if (m_window)
        m_window->close();
    Q_EMIT closed();
}
