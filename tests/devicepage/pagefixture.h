#pragma once

#include "shell/adbapp.h"
#include "scriptedbridge.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>
#include <optional>

// The real root (Main.qml over an AdbApp) in a window of its own, over a scripted bridge. The bridge is
// set up before the root exists, because the root starts the page's first inventory at once.
class PageFixture
{
public:
    struct Options
    {
        QSize size{1100, 720};
        std::optional<QString> savedLanguageTag = QStringLiteral("en");
        std::function<void(ScriptedBridge &)> setup;
        bool dark = false;
    };

    explicit PageFixture(Options options);
    explicit PageFixture(std::function<void(ScriptedBridge &)> setup = {}, QSize size = {1100, 720});
    ~PageFixture();

    ScriptedBridge &bridge() { return *m_bridge; }
    AdbApp &app() { return *m_app; }
    DevicePageController &page() { return *m_app->page(); }
    QQuickWindow &window() { return *m_window; }
    QQuickItem *root() const { return m_root; }

    // The page's AdbSetup reports what `finder` finds from now on; choices land in adbChoices.
    void attachAdbFinder(std::shared_ptr<AdbFinder> finder);
    // A finder that looks only in `programFolder` (standing for the program's folder and the home folder)
    // besides the chosen path, with a stand-in adb at `adbFolder`/adb that answers "Version 35.0.2".
    static std::shared_ptr<AdbFinder> standInFinder(const QString &adbFolder, const QString &programFolder);

    // The window gets this size and its content is laid out.
    void resize(QSize size);
    // Waits until every pending polish (the layouts) has run.
    void settle();

    // Every item under the window's content (popups included) with that object name, in tree order;
    // `visibleOnly` skips items that are hidden themselves or through an ancestor.
    QList<QQuickItem *> items(const QString &objectName, bool visibleOnly = true) const;
    // The one such item; fails the test (returns null) when there is none or more than one.
    QQuickItem *item(const QString &objectName) const;
    // The item's text property (Label, Button) as shown.
    static QString text(const QQuickItem *item);

    // The saves the root asked for, in order (none: the key was removed).
    QList<std::optional<QString>> saves;
    // The choices of adb saved, in order.
    QList<std::optional<QString>> adbChoices;

private:
    std::shared_ptr<ScriptedBridge> m_bridge;
    std::unique_ptr<AdbApp> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
};

// Visible through all its ancestors.
bool shownOnScreen(const QQuickItem *item);
// Every item of the tree under `top`, depth first.
QList<QQuickItem *> allItems(QQuickItem *top);
