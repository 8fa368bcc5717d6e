#include "l10n/materiallocalizations.h"
#include "l10n/supportedlocales.h"
// The device page as the user sees it: the real QML over the root, driven through a scripted bridge.

#include "adboutcome.h"
#include "pagefixture.h"
#include "signalcounter.h"
#include "sync.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

UsbDevice device(const QString &serial, UsbState state = UsbState::ready, qint64 id = 1)
{
    return usbDevice(serial, state, id);
}

bool enabledOnScreen(const QQuickItem *item)
{
    return item && item->isEnabled();
}

// The states of the list area in the screen's state table, each set up through the bridge.
enum class PageState { starting, empty, issueWithRows, permissionOnly, enabling };

void setUp(PageFixture &fixture, PageState state)
{
    ScriptedBridge &bridge = fixture.bridge();
    switch (state) {
    case PageState::starting:
    case PageState::empty:
        break;
    case PageState::issueWithRows:
        bridge.inventoryFailure = AdbIssue::serverUnavailable;
        fixture.page().retry();
        break;
    case PageState::permissionOnly:
        break;
    case PageState::enabling:
        bridge.holdEnables = true;
        fixture.page().enableSelected();
        break;
    }
    fixture.settle();
}

// How the controls table works a control: as a pointer or the keyboard does, or through assistive
// technology's Press.
enum class Activation { click, press };

// A click on a disabled control does nothing; Press must click exactly once, and not while disabled.
void activate(QQuickItem *item, Activation how)
{
    QVERIFY(item);
    if (how == Activation::click) {
        if (item->isEnabled())
            QMetaObject::invokeMethod(item, "clicked");
        return;
    }
    const bool enabled = item->isEnabled();
    QSignalSpy clicked(item, SIGNAL(clicked()));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), enabled ? 1 : 0);
}

PageFixture::Options optionsFor(PageState state)
{
    PageFixture::Options options;
    options.setup = [state](ScriptedBridge &bridge) {
        bridge.holdInventories = state == PageState::starting;
        if (state == PageState::issueWithRows || state == PageState::enabling)
            bridge.devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
        if (state == PageState::permissionOnly)
            bridge.devices = listing({device(u"A"_s)}, true);
    };
    return options;
}

} // namespace

class TestDevicePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the list area shows in each state of the controller, and which controls take clicks.
    void stateTable_data()
    {
        QTest::addColumn<PageState>("state");
        QTest::addColumn<QString>("emptyText");     // "" when no empty box
        QTest::addColumn<QString>("issueText");     // "" when no issue panel
        QTest::addColumn<bool>("issueRetry");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("checkboxesEnabled");
        QTest::addColumn<bool>("toggleAllShown");
        QTest::addColumn<bool>("toggleAllEnabled");
        QTest::addColumn<bool>("enableEnabled");

        QTest::newRow("starting") << PageState::starting << u"Looking for USB devices…"_s << QString() << false
                                  << 0 << false << false << false << false;
        QTest::newRow("empty") << PageState::empty
                               << u"Connect your device with a USB data cable and turn on USB debugging."_s
                               << QString() << false << 0 << false << false << false << false;
        QTest::newRow("issue keeps the last rows")
            << PageState::issueWithRows << QString() << u"Can’t connect to ADB. Try again."_s << true << 2 << false
            << true << false << false;
        QTest::newRow("permission issue only")
            << PageState::permissionOnly << QString()
            << u"Can’t access the device over USB. Close any other ADB tools using it. If the problem persists, check your USB drivers or permissions."_s
            << false << 1 << true << false << false << true;
        QTest::newRow("enabling") << PageState::enabling << QString() << QString() << false << 2 << false << true
                                  << false << false;
    }
    void stateTable()
    {
        QFETCH(PageState, state);
        QFETCH(QString, emptyText);
        QFETCH(QString, issueText);
        QFETCH(bool, issueRetry);
        QFETCH(int, rows);
        QFETCH(bool, checkboxesEnabled);
        QFETCH(bool, toggleAllShown);
        QFETCH(bool, toggleAllEnabled);
        QFETCH(bool, enableEnabled);

        PageFixture fixture(optionsFor(state));
        setUp(fixture, state);

        QVERIFY(fixture.item(u"devicesHeading"_s));
        QCOMPARE(fixture.items(u"emptyState"_s).size(), emptyText.isEmpty() ? 0 : 1);
        if (!emptyText.isEmpty())
            QCOMPARE(PageFixture::text(fixture.item(u"emptyText"_s)), emptyText);
        QCOMPARE(fixture.items(u"issuePanel"_s).size(), issueText.isEmpty() ? 0 : 1);
        if (!issueText.isEmpty())
            QCOMPARE(PageFixture::text(fixture.item(u"issueText"_s)), issueText);
        QCOMPARE(fixture.items(u"issueRetry"_s).size(), issueRetry ? 1 : 0);

        const QList<QQuickItem *> boxes = fixture.items(u"rowCheckBox"_s);
        QCOMPARE(boxes.size(), rows);
        for (QQuickItem *box : boxes)
            QCOMPARE(box->isEnabled(), checkboxesEnabled);
        QCOMPARE(fixture.items(u"toggleAll"_s).size(), toggleAllShown ? 1 : 0);
        if (toggleAllShown)
            QCOMPARE(fixture.item(u"toggleAll"_s)->isEnabled(), toggleAllEnabled);
        QCOMPARE(enabledOnScreen(fixture.item(u"enableButton"_s)), enableEnabled);
        // The language button works in every state.
        QVERIFY(enabledOnScreen(fixture.item(u"languageButton"_s)));

        // Let held requests end, so that no suspended request outlives the test.
        fixture.bridge().holdInventories = false;
        fixture.bridge().releaseInventory();
        while (fixture.bridge().heldEnables() > 0) {
            fixture.bridge().releaseEnable(0);
            QCoreApplication::processEvents();
        }
    }

    // The controls table, walked through one session: a click on each control, or assistive technology's
    // Press, does what it says; a disabled control does nothing.
    void controlsAct_data()
    {
        QTest::addColumn<Activation>("how");
        QTest::newRow("click") << Activation::click;
        QTest::newRow("assistive Press") << Activation::press;
    }
    void controlsAct()
    {
        QFETCH(Activation, how);
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
            bridge.outcomes.insert(u"B"_s, AdbIssue::rejected);
        });
        QAccessible::setActive(how == Activation::press);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickItem *toggle = fixture.item(u"toggleAll"_s);
        QVERIFY(toggle);
        // Both are ticked by themselves on arrival.
        QCOMPARE(PageFixture::text(toggle), u"Clear selection"_s);
        activate(toggle, how);
        fixture.settle();
        QCOMPARE(fixture.page().selectedReadyCount(), 0);
        QCOMPARE(PageFixture::text(toggle), u"Select all"_s);
        QVERIFY(!fixture.item(u"enableButton"_s)->isEnabled());
        QCOMPARE(PageFixture::text(fixture.item(u"selectionText"_s)), u"No devices selected"_s);
        activate(fixture.item(u"enableButton"_s), how);
        QVERIFY(!fixture.page().enabling());

        // A row checkbox asks the page; the tick follows the page's selection.
        QQuickItem *first = fixture.items(u"rowCheckBox"_s).first();
        QMetaObject::invokeMethod(first, "toggle");
        QMetaObject::invokeMethod(first, "toggled");
        fixture.settle();
        QCOMPARE(fixture.page().selectedReadyCount(), 1);
        QVERIFY(first->property("checked").toBool());
        QCOMPARE(PageFixture::text(toggle), u"Select all"_s);
        activate(toggle, how);
        fixture.settle();

        activate(fixture.item(u"enableButton"_s), how);
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        // A has its address and copy button; B failed and can be retried.
        const QList<QQuickItem *> statuses = fixture.items(u"statusText"_s);
        QCOMPARE(statuses.size(), 2);
        QCOMPARE(PageFixture::text(statuses[0]), u"Wireless debugging is on"_s);
        QCOMPARE(PageFixture::text(statuses[1]),
                 u"Couldn’t enable wireless debugging. Make sure USB debugging is on."_s);
        QCOMPARE(PageFixture::text(fixture.item(u"address"_s)), u"10.0.0.1:5555"_s);
        QCOMPARE(PageFixture::text(fixture.item(u"summaryText"_s)), u"Wireless debugging enabled on 1 of 2 devices"_s);

        QSignalSpy copied(&fixture.page(), &DevicePageController::addressCopied);
        activate(fixture.item(u"copyButton"_s), how);
        QCOMPARE(copied.size(), 1);
        fixture.settle();
        QCOMPARE(PageFixture::text(fixture.item(u"snackbarText"_s)), u"Address copied"_s);

        // The address's own menu: Copy waits for a selection.
        QGuiApplication::clipboard()->clear();
        QQuickItem *address = fixture.item(u"address"_s);
        QMetaObject::invokeMethod(address, "openMenu", Q_ARG(double, 0), Q_ARG(double, 0));
        QTRY_COMPARE(fixture.items(u"copyEntry"_s).size(), 1);
        activate(fixture.item(u"copyEntry"_s), how);
        activate(fixture.item(u"selectAllEntry"_s), how);
        QCOMPARE(address->property("selectedText").toString(), u"10.0.0.1:5555"_s);
        QTRY_COMPARE(fixture.items(u"copyEntry"_s).size(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QMetaObject::invokeMethod(address, "openMenu", Q_ARG(double, 0), Q_ARG(double, 0));
        QTRY_COMPARE(fixture.items(u"copyEntry"_s).size(), 1);
        activate(fixture.item(u"copyEntry"_s), how);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"10.0.0.1:5555"_s);
        QTRY_COMPARE(fixture.items(u"copyEntry"_s).size(), 0);

        QQuickItem *retry = fixture.item(u"retryFailed"_s);
        QVERIFY(retry && retry->isEnabled());
        fixture.bridge().outcomes.remove(u"B"_s);
        activate(retry, how);
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        QCOMPARE(fixture.items(u"retryFailed"_s).size(), 0);
        QCOMPARE(fixture.items(u"address"_s).size(), 2);

        // Retry failed attempts stays in view but is disabled while an issue stands.
        fixture.bridge().outcomes.insert(u"A"_s, AdbIssue::timedOut);
        fixture.page().setSelected(usbDevice(u"A"_s, UsbState::ready, 1).key(), true);
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.bridge().inventoryFailure = AdbIssue::timedOut;
        runSync(fixture.page().refresh());
        fixture.settle();
        retry = fixture.item(u"retryFailed"_s);
        QVERIFY(retry && !retry->isEnabled());
        QVERIFY(!fixture.item(u"enableButton"_s)->isEnabled());
        activate(retry, how);
        QVERIFY(!fixture.page().enabling());
        fixture.bridge().inventoryFailure.reset();
        activate(fixture.item(u"issueRetry"_s), how);
        QTRY_VERIFY(!fixture.page().hasIssue());
    }

    // Every line of the status table: text, icon and colour.
    void statusTable()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"1"_s, UsbState::ready, 1), device(u"2"_s, UsbState::ready, 2),
                                      device(u"3"_s, UsbState::ready, 3), device(u"4"_s, UsbState::ready, 4),
                                      device(u"5"_s, UsbState::ready, 5), device(u"6"_s, UsbState::unauthorized, 6),
                                      device(u"7"_s, UsbState::offline, 7), device(u"8"_s, UsbState::ready, 8)});
            bridge.outcomes.insert(u"2"_s, AdbIssue::deviceGone);
            bridge.outcomes.insert(u"3"_s, std::optional<QString>());
        });
        ScriptedBridge &bridge = fixture.bridge();
        DevicePageController &page = fixture.page();
        page.setSelected(usbDevice(u"8"_s, UsbState::ready, 8).key(), false);
        bridge.holdEnables = true;
        page.enableSelected(); // 1..5: four at work, one waiting
        QTRY_COMPARE(bridge.heldEnables(), 4);
        bridge.releaseEnable(0); // 1: enabled with its address
        bridge.releaseEnable(0); // 2: failed
        bridge.releaseEnable(0); // 3: enabled without an address
        QTRY_COMPARE(bridge.heldEnables(), 2); // 4 and 5 at work
        fixture.settle();

        const ColorScheme *colors = fixture.app().theme()->colors();
        struct Expected
        {
            QString text;
            QString icon;
            QColor color;
        };
        const QList<Expected> expected{
            {u"Wireless debugging is on"_s, u"check_circle"_s, QColor(0xFF17663F)},
            {u"The device is no longer available. Reconnect it and try again."_s, u"error"_s, colors->error},
            {u"Wireless debugging is on"_s, u"check_circle"_s, QColor(0xFF17663F)},
            {u"Enabling…"_s, u"sync"_s, colors->primary},
            {u"Enabling…"_s, u"sync"_s, colors->primary},
            {u"Unlock your device, then tap Allow."_s, u"lock"_s, colors->onSurfaceVariant},
            {u"Device offline. Unplug the USB cable, then plug it back in."_s, u"link_off"_s,
             colors->onSurfaceVariant},
            {u"Ready"_s, u"usb"_s, colors->onSurfaceVariant},
        };
        const QList<QQuickItem *> texts = fixture.items(u"statusText"_s);
        const QList<QQuickItem *> icons = fixture.items(u"statusIcon"_s);
        QCOMPARE(texts.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(PageFixture::text(texts[i]), expected[i].text);
            QCOMPARE(texts[i]->property("color").value<QColor>(), expected[i].color);
            QCOMPARE(icons[i]->property("iconName").toString(), expected[i].icon);
            QCOMPARE(icons[i]->property("color").value<QColor>(), expected[i].color);
            // Drawn, not only named: the images are compiled into the program that shows them.
            QTRY_COMPARE(icons[i]->property("status").toInt(), 1 /* Image.Ready */);
        }
        // The enabled row without an address says where to find it, and has no copy button.
        QCOMPARE(fixture.items(u"missingAddress"_s).size(), 1);
        QCOMPARE(fixture.items(u"copyButton"_s).size(), 1);

        // A queued device (5 waits while 1..4 run: see it before it starts).
        page.setSelected(usbDevice(u"8"_s, UsbState::ready, 8).key(), true);
        bridge.releaseEnable(0);
        bridge.releaseEnable(0);
        QTRY_VERIFY(!page.enabling());

        // The dark scheme has its own colour for "enabled".
        fixture.app().theme()->setDark(true);
        fixture.settle();
        QCOMPARE(fixture.items(u"statusText"_s).first()->property("color").value<QColor>(), QColor(0xFF8DDAAF));
    }

    void queuedRow()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            QList<UsbDevice> devices;
            for (int i = 1; i <= 5; ++i)
                devices.append(device(QString::number(i), UsbState::ready, i));
            bridge.devices = listing(devices);
            bridge.holdEnables = true;
        });
        fixture.page().enableSelected();
        fixture.settle();
        const QList<QQuickItem *> texts = fixture.items(u"statusText"_s);
        QCOMPARE(PageFixture::text(texts.last()), u"Waiting…"_s);
        QCOMPARE(fixture.items(u"statusIcon"_s).last()->property("iconName").toString(), u"schedule"_s);
        // A batch of five shows its progress and the spinner on the Enable button.
        QCOMPARE(PageFixture::text(fixture.item(u"progressText"_s)), u"0 of 5 finished"_s);
        QVERIFY(fixture.item(u"enableSpinner"_s));
        QCOMPARE(PageFixture::text(fixture.item(u"enableButton"_s)), u"Enabling wireless debugging…"_s);
        while (fixture.bridge().heldEnables() > 0 || fixture.page().enabling()) {
            fixture.bridge().releaseEnable(0);
            QCoreApplication::processEvents();
        }
    }

    void layoutThresholds_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("textScale");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("iconSize");

        QTest::newRow("779 wide is stacked") << QSize(779, 700) << 1.0 << u"stacked"_s << 44;
        QTest::newRow("780 wide is wide") << QSize(780, 700) << 1.0 << u"wide"_s << 44;
        QTest::newRow("449 high scrolls the header") << QSize(780, 449) << 1.0 << u"scrolling"_s << 44;
        QTest::newRow("450 high") << QSize(780, 450) << 1.0 << u"wide"_s << 44;
        QTest::newRow("larger text scrolls the header") << QSize(1100, 720) << 1.1 << u"scrolling"_s << 44;
        QTest::newRow("379 is narrow") << QSize(379, 640) << 1.0 << u"stacked"_s << 28;
        QTest::newRow("380 is not") << QSize(380, 640) << 1.0 << u"stacked"_s << 44;
    }
    void layoutThresholds()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, textScale);
        QFETCH(QString, layout);
        QFETCH(int, iconSize);

        PageFixture fixture({}, size);
        fixture.app().setTextScale(textScale);
        fixture.settle();
        QQuickItem *page = fixture.item(u"devicePage"_s);
        QCOMPARE(page->property("layoutName").toString(), layout);
        QCOMPARE(fixture.item(u"appIcon"_s)->width(), iconSize);
        // The help panel's texts follow the text scale as the page's do.
        QCOMPARE(fixture.items(u"card-title"_s).first()->property("font").value<QFont>().pixelSize(),
                 qRound(14 * textScale));
        // The help column stands beside the list only in the wide layout.
        QCOMPARE(fixture.items(u"helpColumn"_s).size(), layout == u"wide" ? 1 : 0);
        QVERIFY(fixture.item(u"helpSlot"_s));
        // The header is inside the scrolling list exactly when it scrolls.
        QQuickItem *title = fixture.item(u"appTitle"_s);
        bool inFlickable = false;
        for (QQuickItem *up = title; up; up = up->parentItem())
            inFlickable = inFlickable || up->inherits("QQuickFlickable");
        QCOMPARE(inFlickable, layout == u"scrolling");
    }

    void pageIsCentredAndAtMost1180Wide()
    {
        PageFixture fixture({}, QSize(1400, 800));
        QQuickItem *layout = fixture.item(u"layout"_s);
        QCOMPARE(layout->width(), 1180.0);
        QCOMPARE(layout->x(), 110.0);
        // The language button takes at most 40 % of the width.
        fixture.resize(QSize(380, 640));
        QVERIFY(fixture.item(u"languageButton"_s)->width() <= 0.4 * 380 + 0.5);
    }

    // The toolbar takes at most half the height and scrolls inside that.
    void toolbarAtMostHalfTheHeight()
    {
        // Malayalam's long texts in a thin window make a toolbar higher than half the window.
        PageFixture fixture(PageFixture::Options{QSize(600, 460), u"ml"_s, [](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
            bridge.outcomes.insert(u"B"_s, AdbIssue::usbAccess);
        }, false});
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.resize(QSize(170, 450));
        QQuickItem *toolbar = fixture.item(u"toolbar"_s);
        QVERIFY2(toolbar->implicitHeight() > 225, qPrintable(QString::number(toolbar->implicitHeight())));
        // Its slot, the Flickable's contentItem, then the Flickable.
        QQuickItem *box = toolbar->parentItem()->parentItem()->parentItem();
        QVERIFY(box->inherits("QQuickFlickable"));
        QCOMPARE(box->height(), 225.0);
        QVERIFY(box->property("interactive").toBool());
    }

    // The three arrangements, and the 420 line of the toolbar's inner width (the toolbar has 16 of
    // padding on each side and spans the stacked layout).
    void toolbarArrangements_data()
    {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<QString>("content"); // none: no devices; status: a ready device; retry: a failed one
        QTest::addColumn<int>("arrangement");
        QTest::addColumn<bool>("enableFullWidth");

        QTest::newRow("alone, 419") << 419 << u"none"_s << 1 << true;
        QTest::newRow("alone, 420") << 420 << u"none"_s << 1 << false;
        QTest::newRow("status, 419") << 419 << u"status"_s << 3 << true;
        QTest::newRow("status, 420") << 420 << u"status"_s << 2 << false;
        QTest::newRow("retry, 419") << 419 << u"retry"_s << 3 << true;
        QTest::newRow("retry, 420") << 420 << u"retry"_s << 3 << false;
    }
    void toolbarArrangements()
    {
        QFETCH(int, innerWidth);
        QFETCH(QString, content);
        QFETCH(int, arrangement);
        QFETCH(bool, enableFullWidth);

        PageFixture fixture(
            [content](ScriptedBridge &bridge) {
                if (content != u"none")
                    bridge.devices = listing({device(u"A"_s)});
                if (content == u"retry")
                    bridge.outcomes.insert(u"A"_s, AdbIssue::rejected);
            },
            QSize(innerWidth + 32, 700));
        if (content == u"retry") {
            fixture.page().enableSelected();
            QTRY_VERIFY(!fixture.page().enabling());
            fixture.settle();
        }
        QQuickItem *toolbar = fixture.item(u"toolbar"_s);
        QCOMPARE(toolbar->property("innerWidth").toReal(), qreal(innerWidth));
        QCOMPARE(toolbar->property("arrangement").toInt(), arrangement);
        QQuickItem *enable = fixture.item(u"enableButton"_s);
        QCOMPARE(enable->width() == innerWidth, enableFullWidth);
        // At its natural width the button stands at the end edge.
        if (!enableFullWidth)
            QCOMPARE(enable->mapToItem(toolbar, QPointF(enable->width(), 0)).x(), qreal(16 + innerWidth));
        QCOMPARE(fixture.items(u"statusBlock"_s).size(), content == u"none" ? 0 : 1);
        QCOMPARE(fixture.items(u"retryFailed"_s).size(), content == u"retry" ? 1 : 0);
        if (arrangement == 2) {
            // One line: the status block and the button side by side, centred on one another.
            QQuickItem *status = fixture.item(u"statusBlock"_s);
            const qreal statusMiddle = status->mapToItem(toolbar, QPointF(0, status->height() / 2)).y();
            const qreal enableMiddle = enable->mapToItem(toolbar, QPointF(0, enable->height() / 2)).y();
            QVERIFY(qAbs(statusMiddle - enableMiddle) < 1);
        }
    }

    // The Enable button's label wraps rather than being cut where the translations are long.
    void enableLabelWraps_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("ky") << u"ky"_s;
        QTest::newRow("ka") << u"ka"_s;
        QTest::newRow("bg") << u"bg"_s;
    }
    void enableLabelWraps()
    {
        QFETCH(QString, tag);
        PageFixture fixture(PageFixture::Options{QSize(420, 700), tag, {}, false});
        QQuickItem *enable = fixture.item(u"enableButton"_s);
        QQuickItem *label = nullptr;
        for (QQuickItem *item : allItems(enable)) {
            if (item->objectName() == u"buttonLabel")
                label = item;
        }
        QVERIFY(label);
        QVERIFY(!label->property("truncated").toBool());
        QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);
        QVERIFY(label->property("contentHeight").toReal() <= label->height() + 0.5);
        QVERIFY(enable->width() <= 420 - 32 + 0.5);
    }

    // 83 entries in the fixed order, a check mark on the current one, opening on it.
    void languageMenu_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("current");
        QTest::newRow("system default") << QString() << 0;
        QTest::newRow("German") << u"de"_s << 14;
        QTest::newRow("Traditional Chinese (Taiwan)") << u"zh-TW"_s << 81;
        QTest::newRow("no such language") << u"xx"_s << -1;
    }
    void languageMenu()
    {
        QFETCH(QString, tag);
        QFETCH(int, current);

        PageFixture fixture({}, QSize(1100, 720));
        fixture.page().setCurrentLanguageTag(tag);
        QQuickItem *button = fixture.item(u"languageButton"_s);
        QCOMPARE(fixture.items(u"languageMenu"_s, false).size(), 0); // built when it opens
        QMetaObject::invokeMethod(button, "clicked");
        QObject *loader = button->property("menuLoader").value<QObject *>();
        QObject *menu = loader->property("item").value<QObject *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());

        QList<QObject *> entries;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            entries.append(entry);
        }
        QCOMPARE(entries.size(), 83);
        QCOMPARE(entries[0]->property("text").toString(), u"System default"_s);
        QCOMPARE(entries[1]->property("text").toString(), u"Afrikaans"_s);
        QCOMPARE(entries[3]->property("text").toString(), u"العربية"_s);
        QCOMPARE(entries[82]->property("text").toString(), u"isiZulu"_s);
        QList<int> checked;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i]->property("checked").toBool())
                checked.append(i);
        }
        QCOMPARE(checked, current < 0 ? QList<int>{} : QList<int>{current});
        QCOMPARE(menu->property("currentIndex").toInt(), current);
        if (current > 0) {
            // The list is scrolled so that the current entry is in view.
            auto *list = menu->property("contentItem").value<QQuickItem *>();
            auto *entry = qobject_cast<QQuickItem *>(entries[current]);
            const QPointF at = entry->mapToItem(list, QPointF(0, 0));
            QVERIFY2(at.y() >= 0 && at.y() + entry->height() <= list->height() + 0.5, qPrintable(QString::number(at.y())));
        }

        // Choosing an entry switches the language; the page stays the same page.
        QMetaObject::invokeMethod(entries[29], "triggered"); // hi
        fixture.settle();
        QCOMPARE(fixture.page().currentLanguageTag(), u"hi"_s);
        QCOMPARE(PageFixture::text(fixture.item(u"devicesHeading"_s)),
                 fixture.app().localization()->localizations().devices());
        QTRY_COMPARE(fixture.saves, (QList<std::optional<QString>>{u"hi"_s}));
        // The labels read the same in every UI language.
        QMetaObject::invokeMethod(button, "clicked");
        QPointer<QObject> reopened = loader->property("item").value<QObject *>();
        QTRY_VERIFY(reopened && reopened->property("opened").toBool());
        QQuickItem *german = nullptr;
        QMetaObject::invokeMethod(reopened, "itemAt", Q_RETURN_ARG(QQuickItem *, german), Q_ARG(int, 14));
        QVERIFY(german);
        QCOMPARE(german->property("text").toString(), u"Deutsch"_s);

        // Assistive technology's Press chooses an entry as a click does, and the menu goes.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        activate(german, Activation::press);
        QCOMPARE(fixture.page().currentLanguageTag(), u"de"_s);
        QTRY_VERIFY(!reopened);
    }

    // Right-to-left languages mirror the page; serials and addresses still read left to right, and
    // every paragraph takes its direction from the UI language.
    void rightToLeft()
    {
        PageFixture fixture([](ScriptedBridge &bridge) { bridge.devices = listing({device(u"A"_s)}); });
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.app().selectLanguage(u"ur"_s);
        fixture.settle();

        QQuickItem *box = fixture.item(u"rowCheckBox"_s);
        QQuickItem *name = fixture.item(u"deviceName"_s);
        QQuickItem *serial = fixture.item(u"serial"_s);
        QQuickItem *address = fixture.item(u"address"_s);
        const QQuickItem *root = fixture.root();
        // The checkbox stands at the right, the texts to its left.
        QVERIFY(box->mapToItem(root, QPointF(0, 0)).x() > name->mapToItem(root, QPointF(0, 0)).x());
        // The language button is at the left edge, the title right of it.
        QVERIFY(fixture.item(u"languageButton"_s)->mapToItem(root, QPointF(0, 0)).x()
                < fixture.item(u"appTitle"_s)->mapToItem(root, QPointF(0, 0)).x());
        QCOMPARE(address->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
        for (QQuickItem *ltr : {serial, address})
            QVERIFY(!PageFixture::text(ltr).isRightToLeft());
        // Serial and address start at the row's start edge (the right), beside the name.
        const qreal nameRight = name->mapToItem(root, QPointF(name->width(), 0)).x();
        QVERIFY(qAbs(serial->mapToItem(root, QPointF(serial->width(), 0)).x() - nameRight) < 1);
        // A status text that starts with Latin letters is still a right-to-left paragraph.
        QQuickItem *status = fixture.item(u"statusText"_s);
        QCOMPARE(status->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));

        // Every text of the five languages that starts with a Latin name ("ADB", "USB") is laid out
        // from right to left.
        int latinStarts = 0;
        const QMetaEnum keys = QMetaEnum::fromType<MessageKey>();
        for (const QString &tag : {u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s}) {
            fixture.app().selectLanguage(tag);
            const Messages *messages = fixture.app().localization()->messages();
            for (int i = 0; i < keys.keyCount(); ++i) {
                const QString shown = messages->text(MessageKey(keys.value(i)));
                // Messages with parameters have no plain text.
                if (shown.isEmpty())
                    continue;
                const QChar first = shown.mid(1, 1).isEmpty() ? QChar() : shown.at(1);
                if (first.script() == QChar::Script_Latin)
                    ++latinStarts;
                QVERIFY2(shown.isRightToLeft(), qPrintable(tag + u' ' + QLatin1StringView(keys.key(i))));
            }
        }
        QVERIFY2(latinStarts >= 18, qPrintable(QString::number(latinStarts)));
        // And on screen: the issue panel in Urdu, whose text begins with "ADB".
        fixture.app().selectLanguage(u"ur"_s);
        fixture.bridge().inventoryFailure = AdbIssue::missingAdb;
        runSync(fixture.page().refresh());
        fixture.settle();
        QQuickItem *issue = fixture.item(u"issueText"_s);
        QVERIFY(PageFixture::text(issue).mid(1).startsWith(u"ADB"));
        QCOMPARE(issue->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    }

    // Without adb the panel lists where it looked and offers Choose adb…: a typed folder is checked (an
    // adb there that runs), and using it saves the choice and asks for the list again, which clears the
    // panel without a restart. Then the adb line under the help panel names it.
    void missingAdbChosenInTheDialog()
    {
        QTemporaryDir dir;
        const QString sdk = dir.filePath(u"sdk/platform-tools"_s);
        const QString program = dir.filePath(u"program"_s);
        auto finder = PageFixture::standInFinder(sdk, program);
        PageFixture fixture([](ScriptedBridge &bridge) { bridge.inventoryFailure = AdbIssue::missingAdb; });
        fixture.attachAdbFinder(finder);
        QCOMPARE(outcomeOf(finder->find()), u"missingAdb"_s);
        QTRY_VERIFY(fixture.items(u"adbHelp"_s).size() == 1);
        fixture.settle();
        QCOMPARE(PageFixture::text(fixture.item(u"issueText"_s)), fixture.app().localization()->localizations().missingAdb());
        QCOMPARE(fixture.item(u"adbPlaces"_s)->property("text").toString(),
                 (QStringList{program + u"/adb/adb"_s, program + u"/Android/Sdk/platform-tools/adb"_s}.join(u'\n')));
        QVERIFY(fixture.items(u"adbLine"_s).isEmpty());

        QMetaObject::invokeMethod(fixture.item(u"issueChooseAdb"_s), "clicked");
        QTRY_COMPARE(fixture.items(u"adbPathField"_s).size(), 1);
        QQuickItem *use = fixture.item(u"useThisAdb"_s);
        QVERIFY(!use->isEnabled());
        QQuickItem *field = fixture.item(u"adbPathField"_s);
        field->setProperty("text", dir.filePath(u"nothing"_s));
        QTRY_COMPARE(fixture.app().adb()->checkState(), AdbSetup::TypedCheck::noAdb);
        QVERIFY(!use->isEnabled());
        field->setProperty("text", dir.filePath(u"sdk"_s));
        QTRY_COMPARE(fixture.app().adb()->checkState(), AdbSetup::TypedCheck::usable);
        QCOMPARE(fixture.app().adb()->checkedExecutable(), sdk + u"/adb"_s);
        QVERIFY(use->isEnabled());

        fixture.bridge().inventoryFailure.reset();
        QMetaObject::invokeMethod(use, "clicked");
        QTRY_VERIFY(!fixture.page().issue());
        QCOMPARE(finder->chosen(), sdk + u"/adb"_s);
        QCOMPARE(fixture.adbChoices, (QList<std::optional<QString>>{sdk + u"/adb"_s}));
        QTRY_VERIFY(fixture.items(u"adbPathField"_s).isEmpty());

        // The bridge runs the chosen adb at its next start; here the test asks the finder as it would.
        QCOMPARE(outcomeOf(finder->find()), sdk + u"/adb"_s);
        QTRY_COMPARE(fixture.items(u"adbLine"_s).size(), 1);
        fixture.settle();
        QCOMPARE(PageFixture::text(fixture.item(u"adbVersion"_s)), u"adb 35.0.2"_s);
        QCOMPARE(PageFixture::text(fixture.item(u"adbSource"_s)),
                 fixture.app().localization()->localizations().adbFromChosen());
        QCOMPARE(fixture.item(u"adbExecutable"_s)->property("text").toString(), sdk + u"/adb"_s);
    }

    // The context menu of a selectable text speaks the UI language (Pashto through its own set).
    void selectionMenuLabels_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("en") << u"en"_s;
        QTest::newRow("de") << u"de"_s;
        QTest::newRow("ps") << u"ps"_s;
    }
    void selectionMenuLabels()
    {
        QFETCH(QString, tag);
        PageFixture fixture(PageFixture::Options{QSize(1100, 720), tag,
                                                 [](ScriptedBridge &bridge) { bridge.devices = listing({device(u"A"_s)}); },
                                                 false});
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        QQuickItem *address = fixture.item(u"address"_s);
        QMetaObject::invokeMethod(address, "openMenu", Q_ARG(double, 0), Q_ARG(double, 0));
        QTRY_COMPARE(fixture.items(u"copyEntry"_s).size(), 1);
        const AppLocale locale = *localeFromTag(tag);
        const MaterialLocalizations labels = *lookupMaterialLocalizations(locale);
        QCOMPARE(PageFixture::text(fixture.item(u"copyEntry"_s)), labels.copyButtonLabel());
        QCOMPARE(PageFixture::text(fixture.item(u"selectAllEntry"_s)), labels.selectAllButtonLabel());
        QMetaObject::invokeMethod(fixture.item(u"selectAllEntry"_s), "triggered");
        QCOMPARE(address->property("selectedText").toString(), u"10.0.0.1:5555"_s);
    }

    // Names and serials as devices report them, hostile ones too: each on its row, plain text on one line,
    // cut short with the whole in a tooltip, escapes in place of what would reorder or hide text, and the
    // same in the checkbox's accessible name.
    void deviceText()
    {
        const QString longName = u"Long name "_s.repeated(500);
        auto named = [](const QString &serial, qint64 id, std::optional<QString> model) {
            UsbDevice shown = device(serial, UsbState::ready, id);
            shown.model = std::move(model);
            return shown;
        };
        PageFixture fixture([&](ScriptedBridge &bridge) {
            bridge.devices =
                listing({named(u"RTL1"_s, 1, u"Pay\u202egpj.exe"_s),
                         named(u"EVIL2\nFAKE"_s, 2, u"A<br>B &lt;i&gt;"_s),
                         named(u"S"_s.repeated(100), 3, longName), named(u"NONAME4"_s, 4, {})});
        });
        auto isolated = [](const QString &text) { return u"\u2068"_s + text + u"\u2069"_s; };
        const QList<QQuickItem *> names = fixture.items(u"deviceName"_s);
        const QList<QQuickItem *> serials = fixture.items(u"serial"_s);
        QCOMPARE(names.size(), 4);
        const QStringList shownNames{isolated(u"Pay\\u202egpj.exe"_s), isolated(u"A<br>B &lt;i&gt;"_s),
                                     isolated(u"Long name "_s.repeated(7).chopped(7) + u"…"_s),
                                     u"Android device"_s};
        const QStringList shownSerials{isolated(u"RTL1"_s), isolated(u"EVIL2\\nFAKE"_s),
                                       isolated(u"S"_s.repeated(63) + u"…"_s), isolated(u"NONAME4"_s)};
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        const QList<QQuickItem *> boxes = fixture.items(u"rowCheckBox"_s);
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(PageFixture::text(names[i]), shownNames[i]);
            QCOMPARE(PageFixture::text(serials[i]), u"\u200e"_s + shownSerials[i]);
            // Markup stays text, and a line break stays an escape: one line each.
            QCOMPARE(names[i]->property("lineCount").toInt(), 1);
            QCOMPARE(serials[i]->property("lineCount").toInt(), 1);
            QCOMPARE(QAccessible::queryAccessibleInterface(boxes[i])->text(QAccessible::Name),
                     u"Select "_s + shownNames[i]);
        }

        // Resting on a cut name or serial shows it whole; on one shown whole, nothing.
        auto hover = [&](QQuickItem *item) {
            QTest::mouseMove(&fixture.window(), item->mapToScene(QPointF(4, item->height() / 2)).toPoint());
        };
        // The tips shown, one that is fading out included.
        auto tips = [&] {
            QStringList texts;
            for (const QQuickItem *tip : fixture.items(u"fullTextTip"_s))
                texts.append(PageFixture::text(tip));
            return texts;
        };
        hover(names[2]);
        QTRY_COMPARE(tips(), QStringList{isolated(longName.first(255) + u"…"_s)});
        hover(serials[2]);
        QTRY_COMPARE(tips(), QStringList{isolated(u"S"_s.repeated(100))});
        hover(names[1]);
        QTRY_COMPARE(tips(), QStringList());
    }

    // Headings, names of the controls, the hidden icon and the wordmark, as assistive technology sees them.
    void accessibility()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s), device(u"B"_s, UsbState::ready, 2)});
        });
        QAccessible::setActive(true);
        auto roleOf = [](QQuickItem *item) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            return iface ? iface->role() : QAccessible::NoRole;
        };
        auto nameOf = [](QQuickItem *item) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            return iface ? iface->text(QAccessible::Name) : QString();
        };
        QCOMPARE(roleOf(fixture.item(u"appTitle"_s)), QAccessible::Heading);
        QCOMPARE(roleOf(fixture.item(u"devicesHeading"_s)), QAccessible::Heading);
        QCOMPARE(nameOf(fixture.item(u"wordmark"_s)), u"Quenby Studio"_s);
        QCOMPARE(nameOf(fixture.items(u"rowCheckBox"_s).first()), u"Select \u2068Phone A\u2069"_s);
        QCOMPARE(nameOf(fixture.item(u"languageButton"_s)), u"Language"_s);
        QCOMPARE(nameOf(fixture.item(u"enableButton"_s)), u"Enable wireless debugging"_s);
        QCOMPARE(nameOf(fixture.item(u"toggleAll"_s)), u"Clear selection"_s);
        // Disabled controls say so, and a right-to-left name comes without its direction mark.
        auto disabled = [](QQuickItem *item) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            return iface && iface->state().disabled;
        };
        QVERIFY(!disabled(fixture.item(u"enableButton"_s)));
        fixture.page().setSelected(usbDevice(u"A"_s).key(), false);
        fixture.page().setSelected(usbDevice(u"B"_s, UsbState::ready, 2).key(), false);
        fixture.settle();
        QVERIFY(disabled(fixture.item(u"enableButton"_s)));
        fixture.app().selectLanguage(u"ar"_s);
        fixture.settle();
        QVERIFY(fixture.app().localization()->messages()->enable().startsWith(QChar(0x200F)));
        const QString arabic = nameOf(fixture.item(u"enableButton"_s));
        QCOMPARE(arabic, fixture.app().localization()->messages()->enable().remove(QChar(0x200F)));
        QVERIFY(!arabic.contains(QChar(0x200F)));
        QAccessible::setActive(false);
    }

    // An unchanged inventory, polled again and again, draws nothing and signals nothing.
    void idlePollsDrawNothing()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s), device(u"B"_s, UsbState::unauthorized, 2)});
        });
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        // Let the last frames and the snackbar-free page come to rest.
        // The transitions of the batch's end (ticks, ripples) finish first.
        for (int quiet = 0; quiet < 20; ++quiet) {
            QSignalSpy still(&fixture.window(), &QQuickWindow::frameSwapped);
            QTest::qWait(300);
            if (still.isEmpty())
                break;
        }
        QSignalSpy frames(&fixture.window(), &QQuickWindow::frameSwapped);
        SignalCounter counter({&fixture.page(), fixture.page().rows(), fixture.app().localization()});
        const int before = fixture.bridge().inventoryCalls;
        fixture.page().start(5ms);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.bridge().inventoryCalls >= before + 100, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(counter.fired(), QStringList());
        QCOMPARE(frames.size(), 0);
    }
};

QTEST_MAIN(TestDevicePage)
#include "tst_devicepage.moc"
