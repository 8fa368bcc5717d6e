// How the device page's parts look and where they stand: button sizes, the list panel's outline, the
// places of the heading and the empty state, and what a change of layout keeps.

#include "pagefixture.h"
#include "sync.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

UsbDevice device(const QString &serial, UsbState state = UsbState::ready, qint64 id = 1)
{
    return usbDevice(serial, state, id);
}

QList<UsbDevice> manyDevices(int count)
{
    QList<UsbDevice> devices;
    for (int i = 1; i <= count; ++i)
        devices.append(device(u"SERIAL%1"_s.arg(i), UsbState::ready, i));
    return devices;
}

// The nearest Flickable that holds the item.
QQuickItem *scrollerOf(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable"))
            return up;
    }
    return nullptr;
}

// A turn of the mouse wheel over the item, as a user scrolls.
void wheel(QQuickWindow &window, QQuickItem *item, int degrees)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent event(at, window.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, degrees * 8), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&window, &event);
}

QQuickItem *named(QQuickItem *top, const QString &name)
{
    for (QQuickItem *item : allItems(top)) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every button of the page, the help panel and the QR dialog is 40 high and its background fills
    // it (Material leaves 6 px bare above and below unless told otherwise).
    void buttonsAre40High_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::newRow("after a failed batch") << false;
        QTest::newRow("with an issue") << true;
    }
    void buttonsAre40High()
    {
        QFETCH(bool, issue);
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
            bridge.outcomes.insert(u"B"_s, AdbIssue::rejected);
        });
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        if (issue) {
            fixture.bridge().inventoryFailure = AdbIssue::serverUnavailable;
            fixture.page().retry();
        }
        fixture.settle();
        QMetaObject::invokeMethod(fixture.items(u"usb-debugging-guide-card"_s).first(), "scan");
        QTRY_VERIFY(!fixture.items(u"dialog-copy"_s).isEmpty());
        fixture.settle();

        QStringList seen;
        for (QQuickItem *item : allItems(fixture.window().contentItem())) {
            if (!item->inherits("QQuickButton") || !shownOnScreen(item))
                continue;
            const QString name = item->objectName();
            seen << name;
            const auto *background = item->property("background").value<QQuickItem *>();
            QVERIFY2(background, qPrintable(name));
            QVERIFY2(item->height() == 40, qPrintable(name + u' ' + QString::number(item->height())));
            QVERIFY2(background->height() == 40, qPrintable(name + u" background "_s + QString::number(background->height())));
            QCOMPARE(background->y(), 0.0);
        }
        seen.sort();
        QStringList expected{u"close-dialog"_s, u"copy-link"_s,        u"copy-link"_s,
                             u"copyButton"_s,   u"copyCommandButton"_s, u"dialog-copy"_s,
                             u"enableButton"_s, u"languageButton"_s,    u"retryFailed"_s,
                             u"show-qr-code"_s, u"show-qr-code"_s,      u"toggleAll"_s};
        // The enabled device offers turning off, except while the server cannot be asked.
        expected << (issue ? u"issueRetry"_s : u"turnOff"_s);
        expected.sort();
        QCOMPARE(seen, expected);
    }

    // On the full-width button of a narrow window the icon stays beside its label, the two centred.
    void enableIconBesideItsLabel()
    {
        PageFixture fixture([](ScriptedBridge &bridge) { bridge.devices = listing({device(u"A"_s)}); },
                            QSize(360, 640));
        QQuickItem *enable = fixture.item(u"enableButton"_s);
        QQuickItem *icon = named(enable, u"buttonIcon"_s);
        QQuickItem *label = named(enable, u"buttonLabel"_s);
        QVERIFY(icon && label);
        QCOMPARE(enable->width(), 360.0 - 2 * 16);
        const QRectF iconRect = sceneRect(icon);
        const QRectF labelRect = sceneRect(label);
        QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);
        QCOMPARE(labelRect.left() - iconRect.right(), 8.0);
        const qreal groupMiddle = (iconRect.left() + labelRect.right()) / 2;
        QVERIFY(qAbs(groupMiddle - sceneRect(enable).center().x()) <= 1.5);
    }

    // While the batch runs, the disabled Enable button's spinner has the colour of its label, not the
    // white of the enabled pill.
    void spinnerTakesTheLabelColour()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s)});
            bridge.holdEnables = true;
        });
        fixture.page().enableSelected();
        fixture.settle();
        QQuickItem *enable = fixture.item(u"enableButton"_s);
        QVERIFY(!enable->isEnabled());
        QQuickItem *spinner = fixture.item(u"enableSpinner"_s);
        QVERIFY(spinner);
        const auto *indicator = spinner->property("contentItem").value<QQuickItem *>();
        QCOMPARE(indicator->property("color").value<QColor>(),
                 named(enable, u"buttonLabel"_s)->property("color").value<QColor>());
        fixture.bridge().releaseEnable(0);
        QTRY_VERIFY(!fixture.page().enabling());
    }

    // When Retry failed attempts is all there is to do, it is the filled button and Enable a text one.
    void retryIsProminentWhenAlone()
    {
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
            bridge.outcomes.insert(u"B"_s, AdbIssue::rejected);
        });
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        QQuickItem *retry = fixture.item(u"retryFailed"_s);
        QQuickItem *enable = fixture.item(u"enableButton"_s);
        QVERIFY(!enable->isEnabled());
        QVERIFY(retry->property("filled").toBool());
        QVERIFY(!enable->property("filled").toBool());
        // With a device ticked again, Enable takes the lead back.
        fixture.page().setSelected(device(u"A"_s, UsbState::ready, 1).key(), true);
        fixture.settle();
        QVERIFY(enable->isEnabled());
        QVERIFY(!retry->property("filled").toBool());
        QVERIFY(enable->property("filled").toBool());
    }

    // The outline of the wide layout's list panel runs round its bottom corners, and the panel stands out
    // from the page in both themes.
    void listPanelOutline_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void listPanelOutline()
    {
        QFETCH(bool, dark);
        PageFixture fixture(PageFixture::Options{QSize(1100, 720), u"en"_s,
                                                 [](ScriptedBridge &bridge) { bridge.devices = listing({device(u"A"_s)}); },
                                                 dark});
        QQuickItem *panel = fixture.item(u"listPanel"_s);
        const ColorScheme *colors = fixture.app().theme()->shown();
        QVERIFY(panel->property("color").value<QColor>() != colors->surface);
        const QImage image = fixture.window().grabWindow();
        const QRect rect = sceneRect(panel).toRect();
        // Outside the round corner: the page. On the bottom edge: the outline.
        QCOMPARE(QColor(image.pixel(rect.left() + 1, rect.bottom() - 1)), colors->surface);
        QCOMPARE(QColor(image.pixel(rect.right() - 1, rect.bottom() - 1)), colors->surface);
        QCOMPARE(QColor(image.pixel(rect.center().x(), rect.bottom())), colors->outlineVariant);
    }

    // The heading stays where it is when "Select all" comes, and the empty state stands in the middle
    // of the list panel.
    void headingAndEmptyState()
    {
        PageFixture fixture;
        QQuickItem *heading = fixture.item(u"devicesHeading"_s);
        const qreal emptyY = sceneRect(heading).top();
        QQuickItem *empty = fixture.item(u"emptyState"_s);
        const QRectF panel = sceneRect(fixture.item(u"listPanel"_s));
        const QRectF below(panel.left(), sceneRect(heading).bottom(), panel.width(),
                           panel.bottom() - sceneRect(heading).bottom() - sceneRect(fixture.item(u"toolbar"_s)).height());
        QVERIFY2(qAbs(sceneRect(empty).center().y() - below.center().y()) < 24,
                 qPrintable(u"%1 %2"_s.arg(sceneRect(empty).center().y()).arg(below.center().y())));

        fixture.bridge().devices = listing({device(u"A"_s, UsbState::ready, 1), device(u"B"_s, UsbState::ready, 2)});
        runSync(fixture.page().refresh());
        fixture.settle();
        QVERIFY(fixture.item(u"toggleAll"_s));
        QCOMPARE(sceneRect(heading).top(), emptyY);
    }

    // Crossing a breakpoint rebuilds the layout but keeps the scroll positions, the help cards (with
    // their error lines and open dialogs) and keyboard focus.
    void layoutChangeKeepsState()
    {
        PageFixture fixture([](ScriptedBridge &bridge) { bridge.devices = listing(manyDevices(12)); },
                            QSize(1100, 500));
        QCOMPARE(fixture.item(u"devicePage"_s)->property("layoutName").toString(), u"wide"_s);
        QQuickItem *list = scrollerOf(fixture.item(u"devicesHeading"_s));
        QQuickItem *help = fixture.item(u"helpColumn"_s);
        QVERIFY(list && help);
        QVERIFY(list->property("interactive").toBool() && help->property("interactive").toBool());
        wheel(fixture.window(), list, -120 * 3);
        wheel(fixture.window(), help, -120);
        QTRY_VERIFY(!list->property("moving").toBool() && !help->property("moving").toBool());
        const qreal listY = list->property("contentY").toReal();
        const qreal helpY = help->property("contentY").toReal();
        QVERIFY(listY > 0 && helpY > 0);

        QQuickItem *toggle = fixture.item(u"toggleAll"_s);
        toggle->forceActiveFocus();
        QPointer<QQuickItem> card = fixture.items(u"usb-debugging-guide-card"_s).first();

        fixture.resize(QSize(700, 500));
        QCOMPARE(fixture.item(u"devicePage"_s)->property("layoutName").toString(), u"stacked"_s);
        QCOMPARE(fixture.window().activeFocusItem(), toggle);
        QVERIFY(card);
        QCOMPARE(scrollerOf(fixture.item(u"devicesHeading"_s))->property("contentY").toReal(), listY);

        fixture.resize(QSize(1100, 500));
        QCOMPARE(fixture.window().activeFocusItem(), toggle);
        QCOMPARE(scrollerOf(fixture.item(u"devicesHeading"_s))->property("contentY").toReal(), listY);
        QCOMPARE(fixture.item(u"helpColumn"_s)->property("contentY").toReal(), helpY);

        // An open QR dialog stays open, and so does the card that owns it.
        QMetaObject::invokeMethod(card, "scan");
        QTRY_COMPARE(fixture.items(u"qr-code"_s).size(), 1);
        QTRY_VERIFY(fixture.items(u"close-dialog"_s).first()->hasActiveFocus());
        fixture.resize(QSize(700, 500));
        QVERIFY(card);
        QTRY_COMPARE(fixture.items(u"qr-code"_s).size(), 1);
        QVERIFY2(fixture.items(u"close-dialog"_s).first()->hasActiveFocus(),
                 fixture.window().activeFocusItem() ? fixture.window().activeFocusItem()->metaObject()->className() : "none");
    }
};

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
