/*
 * Brings up Main.qml in a shown window and lets tests drive it, wait for its layout and look items
 * up by object name. The constructor builds the bridge, the app, the engine, the window and the
 * root in that order, and the destructor takes the last four down in reverse. Saves that the app
 * asks for are appended to lists instead of being stored. Construction and resize() end with
 * settle(); a caller that changes the page in another way calls it before reading sizes or
 * grabbing a picture.
 */
#include "pagefixture.h"

#include "shell/importedqmlmodules.h"

#include <QQmlComponent>
#include <QtQml/qqmlextensionplugin.h>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace Qt::StringLiterals;

// A shorthand for the common case: English and the light theme.
PageFixture::PageFixture(std::function<void(ScriptedBridge &)> setup, QSize size)
    : PageFixture(Options{size, u"en"_s, std::move(setup), false})
{}

PageFixture::PageFixture(Options options)
    : m_bridge(std::make_shared<ScriptedBridge>())
{
    if (options.setup)
        options.setup(*m_bridge);
    // The save finishes at once and only records the tag, so the app sees every save succeed.
    m_app = std::make_unique<AdbApp>(m_bridge, options.savedLanguageTag,
                                     [this](std::optional<QString> tag) -> QCoro::Task<> {
                                         saves.append(tag);
                                         co_return;
                                     });
    // Set before the root exists, so the page is dark from its first frame.
    m_app->theme()->setDark(options.dark);

    m_engine = std::make_unique<QQmlEngine>();
    // Pelmora lives under qrc:/qt/qml; the modules built without a resource prefix under qrc:/.
    m_engine->addImportPath(u"qrc:/"_s);
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(options.size);

    // A qrc URL is loaded synchronously, so the component is either ready on the next line or has
    // failed.
    QQmlComponent component(m_engine.get(), QUrl(u"qrc:/qt/qml/Pelmora/Main.qml"_s));
    if (!component.isReady())
        qFatal("Main.qml: %s", qPrintable(component.errorString()));
    // `app` is handed over during creation, because the root's bindings need it from their first
    // evaluation.
    QObject *object = component.createWithInitialProperties({{u"app"_s, QVariant::fromValue(m_app.get())}});
    m_root = qobject_cast<QQuickItem *>(object);
    if (!m_root)
        qFatal("Main.qml: %s", qPrintable(component.errorString()));
    // Puts the root into the window's scene but does not make the window its owner: the destructor
    // deletes it.
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(options.size);
    // The root does not follow the window by itself. With m_root as the context object, both
    // connections end when it is deleted.
    QObject::connect(m_window.get(), &QQuickWindow::widthChanged, m_root,
                     [this](int width) { m_root->setWidth(width); });
    QObject::connect(m_window.get(), &QQuickWindow::heightChanged, m_root,
                     [this](int height) { m_root->setHeight(height); });
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the page's window was not exposed");
    settle();
}

PageFixture::~PageFixture()
{
    // The root goes first, while the engine and the app that its bindings use still exist.
    delete m_root;
    m_window.reset();
    m_engine.reset();
    m_app.reset();
}

std::shared_ptr<AdbFinder> PageFixture::standInFinder(const QString &adbFolder, const QString &programFolder)
{
    QDir().mkpath(adbFolder);
    QDir().mkpath(programFolder);
    QFile script(adbFolder + u"/adb"_s);
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in adb in %s", qPrintable(adbFolder));
    script.write("#!/bin/sh\necho 'Version 35.0.2-12147458'\n");
    // Closed before it can be run: the text has to be on disk, and Linux refuses to execute a file
    // that is open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return std::make_shared<AdbFinder>(QString(), [programFolder](QString chosen) {
        AdbSearch search;
        search.chosen = std::move(chosen);
        search.programFolder = programFolder;
        search.homeFolder = programFolder;
        return search;
    });
}

void PageFixture::attachAdbFinder(std::shared_ptr<AdbFinder> finder)
{
    m_app->adb()->attach(
        std::move(finder),
        [this](std::optional<QString> executable) -> QCoro::Task<> {
            adbChoices.append(executable);
            co_return;
        },
        [this] { m_app->page()->retry(); });
}

void PageFixture::resize(QSize size)
{
    m_window->resize(size);
    // The window system may apply the new window size later, so the root gets it directly and the
    // layout below already uses it.
    m_root->setSize(size);
    settle();
}

void PageFixture::settle()
{
    // Layouts settle in a few rounds: a wrapped text's new height changes its layout's size, and so on.
    for (int round = 0; round < 5; ++round) {
        // At most five rounds. The first never ends the loop, even with no polish scheduled, since
        // its events may schedule one; after that the first quiet round does.
        QCoreApplication::processEvents();
        if (QQuickTest::qIsPolishScheduled(m_window.get()))
            QQuickTest::qWaitForPolish(m_window.get(), 2000);
        else if (round > 0)
            break;
    }
}

QList<QQuickItem *> allItems(QQuickItem *top)
{
    // The item itself comes first, then each child's whole subtree in order.
    QList<QQuickItem *> result{top};
    for (QQuickItem *child : top->childItems())
        result += allItems(child);
    return result;
}

bool shownOnScreen(const QQuickItem *item)
{
    // An item inside a hidden or fully transparent parent is not shown, whatever its own state. A
    // null item passes no check and counts as shown.
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() == 0)
            return false;
    }
    return true;
}

QList<QQuickItem *> PageFixture::items(const QString &objectName, bool visibleOnly) const
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : allItems(m_window->contentItem())) {
        if (item->objectName() == objectName && (!visibleOnly || shownOnScreen(item)))
            found.append(item);
    }
    return found;
}

QQuickItem *PageFixture::item(const QString &objectName) const
{
    const QList<QQuickItem *> found = items(objectName);
    if (found.size() != 1) {
        qWarning() << "expected one shown item" << objectName << "found" << found.size();
        return nullptr;
    }
    return found.first();
}

QString PageFixture::text(const QQuickItem *item)
{
    // Gives an empty string for a null item, and also for an item without a text property.
    return item ? item->property("text").toString() : QString();
}

