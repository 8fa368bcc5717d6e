// The program's window against a stand-in root: hidden until its first frame, placed and sized, the
// root's failures, and the road out through the application's exit request.

#include "channel/methodchannel.h"
#include "channel/windowlocalization.h"
#include "hostwindow.h"
#include "localizationchannel.h"
#include "sync.h"
#include "testapp.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

// A static QML plugin is linked in only if something refers to its class. This reference keeps
// HostTestPlugin in the test program, so that the HostTest module can be found by name in load().
Q_IMPORT_QML_PLUGIN(HostTestPlugin)

using namespace std::chrono_literals;

// Each test, and each data row, builds its own HostWindow on the stack, so no root or exit state
// carries over. Where there is a TestApp, it is declared before the host and so is destroyed after
// it.
class TestHostWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensHiddenTitledAndPlaced();
    void showsOnlyAfterTheFirstFrame();
    void takesTitlesWhileHidden();
    void rootFailures_data();
    void rootFailures();
    void exitRoad_data();
    void exitRoad();
    void closeButtonWaitsForTheApplication();

private:
    static QString importPath() { return QStringLiteral(PELMORA_TEST_QML_DIR); }
};

void TestHostWindow::opensHiddenTitledAndPlaced()
{
    HostWindow host(importPath());
    QVERIFY(host.open(u"Pelmora"_s));
    QQuickWindow *window = host.window();
    QVERIFY(!window->isVisible());
    QCOMPARE(window->title(), u"Pelmora"_s);
    // Both values are read from the frame, borders included: a window whose client area alone
    // measured 960 by 640 would fail on a platform that draws borders.
    QCOMPARE(window->framePosition(), QPoint(10, 10));
    QCOMPARE(window->frameGeometry().size(), QSize(960, 640));
}

void TestHostWindow::showsOnlyAfterTheFirstFrame()
{
    TestApp app;
    HostWindow host(importPath());
    QVERIFY(host.open(u"Pelmora"_s));
    QQuickWindow *window = host.window();

    // What the window looked like when its first frame was rendered, and when it was first shown.
    int frames = 0;
    // Both flags start at the failing value, so a frame that never came cannot pass for a good
    // one.
    bool visibleAtFirstFrame = true;
    bool rootAtFirstFrame = false;
    // The scene graph may render on a thread of its own. A direct connection looks at the window
    // during the frame itself; a queued one would run later, when the window may already be
    // visible.
    connect(
        window, &QQuickWindow::afterRendering, this,
        [&] {
            // Only the first frame is examined; later ones are just counted.
            if (frames++ == 0) {
                visibleAtFirstFrame = window->isVisible();
                rootAtFirstFrame = host.root() && host.root()->parentItem() == window->contentItem();
            }
        },
        Qt::DirectConnection);
    int framesWhenShown = -1;
    QColor colourWhenShown;
    connect(window, &QWindow::visibleChanged, this, [&](bool visible) {
        // Minus one stands for "not shown yet", so a second show cannot overwrite what the first
        // one recorded.
        if (visible && framesWhenShown < 0) {
            framesWhenShown = frames;
            colourWhenShown = window->color();
        }
    });

    QVERIFY(host.load(u"HostTest"_s, u"Main"_s, &app));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(framesWhenShown >= 1);
    QVERIFY(!visibleAtFirstFrame);
    QVERIFY(rootAtFirstFrame);
    // The colour was taken at the moment of showing, so a theme colour applied only afterwards
    // fails here.
    QCOMPARE(colourWhenShown, app.theme()->colors()->surface);
    // The root fills the window.
    QCOMPARE(host.root()->size(), window->contentItem()->size());
    QTRY_VERIFY(window->isExposed());
}

void TestHostWindow::takesTitlesWhileHidden()
{
    HostWindow host(importPath());
    QVERIFY(host.open(u"Pelmora"_s));
    // The handler must answer straight after open(): no root is loaded in this test.
    const MethodChannel channel(windowlocalization::channelName, host.messenger());
    const MethodResult result =
        runSync(channel.invoke("setLocalization", EncodableMap{{"title", "Pelmora Test"}}));
    QVERIFY(result.isSuccess());
    QCOMPARE(host.window()->title(), u"Pelmora Test"_s);
    QVERIFY(!host.window()->isVisible());
}

void TestHostWindow::rootFailures_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("type");
    QTest::newRow("a required property the window does not set") << "HostTest"
                                                                 << "Broken";
    QTest::newRow("no such type") << "HostTest"
                                  << "Missing";
    QTest::newRow("no such module") << "NoSuchModule"
                                    << "Main";
}

void TestHostWindow::rootFailures()
{
    QFETCH(QString, module);
    QFETCH(QString, type);
    TestApp app;
    HostWindow host(importPath());
    QVERIFY(host.open(u"Pelmora"_s));
    // The pattern matches any warning that is not empty. It has to be set before load(), and the
    // test also fails if no warning comes at all.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"."_s));
    QVERIFY(!host.load(module, type, &app));
    QVERIFY(!host.window()->isVisible());
    QVERIFY(!host.root());
}

void TestHostWindow::exitRoad_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("allows");
    QTest::newRow("allowed at once") << "now" << true;
    QTest::newRow("allowed later") << "later" << true;
    QTest::newRow("never allowed") << "never" << false;
    QTest::newRow("the request throws") << "throws" << false;
    QTest::newRow("no page") << "none" << false;
}

void TestHostWindow::exitRoad()
{
    QFETCH(QString, page);
    QFETCH(bool, allows);
    constexpr auto limit = 300ms;

    TestApp app;
    // "never" and "none" match no branch and leave onRequest empty, so a request is counted and
    // nothing else happens.
    if (page == u"now") {
        app.page()->onRequest = [](TestPage &p) { p.allow(); };
    } else if (page == u"later") {
        // The page is the timer's context object, so the call is dropped if the page is destroyed
        // first. At 50 ms the answer falls well inside the 300 ms limit.
        app.page()->onRequest = [](TestPage &p) { QTimer::singleShot(50ms, &p, [&p] { p.allow(); }); };
    } else if (page == u"throws") {
        // requestExit() counts before it calls this, so requests is still 1 after the throw.
        app.page()->onRequest = [](TestPage &) { throw std::runtime_error("closing failed"); };
    }
    // The window reaches the page by name, as QML does: without a page there is nothing to ask.
    QObject noPage;
    HostWindow host(importPath());
    host.setExitLimit(limit);
    QVERIFY(host.open(u"Pelmora"_s));
    QVERIFY(host.load(u"HostTest"_s, u"Main"_s, page == u"none" ? &noPage : &app));
    QTRY_VERIFY(host.window()->isVisible());

    QSignalSpy closed(&host, &HostWindow::closed);
    int allowedWhenClosed = -1;
    // Taken while closed is being emitted: 1 proves that the permission came before the close, 0
    // that the window closed without one.
    connect(&host, &HostWindow::closed, this, [&] { allowedWhenClosed = app.page()->allowed; });
    QElapsedTimer elapsed;
    elapsed.start();
    host.requestClose();
    // The second request must neither ask the page again nor close twice; the counts of 1 below
    // check both.
    host.requestClose();
    // wait() sees only signals emitted after it starts. Even the page that allows at once must
    // therefore have its closed signal come from the event loop, not from inside requestClose().
    QVERIFY(closed.wait(5000));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!host.window()->isVisible());
    if (page != u"none")
        QCOMPARE(app.page()->requests, 1);
    if (allows) {
        QCOMPARE(allowedWhenClosed, 1);
        QVERIFY(elapsed.elapsed() < limit.count());
    } else if (page == u"never") {
        // The window waits out the whole limit for a page that never answers.
        QVERIFY2(elapsed.elapsed() >= limit.count(), qPrintable(QString::number(elapsed.elapsed())));
    }
}

void TestHostWindow::closeButtonWaitsForTheApplication()
{
    TestApp app;
    HostWindow host(importPath());
    QVERIFY(host.open(u"Pelmora"_s));
    QVERIFY(host.load(u"HostTest"_s, u"Main"_s, &app));
    QTRY_VERIFY(host.window()->isVisible());
    QSignalSpy closed(&host, &HostWindow::closed);

    // The close button's event is refused until the application has closed its bridge.
    QVERIFY(!host.window()->close());
    // The page has been asked by the time close() returns, without a turn of the event loop.
    QCOMPARE(app.page()->requests, 1);
    QVERIFY(host.window()->isVisible());
    QVERIFY(closed.isEmpty());

    // The late permission alone finishes the close; the button is not pressed again.
    app.page()->allow();
    QVERIFY(closed.wait(5000));
    QVERIFY(!host.window()->isVisible());
}

QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
