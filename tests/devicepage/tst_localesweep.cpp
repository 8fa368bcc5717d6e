// Every text of the page, in every locale and three window sizes: nothing may be cut or overflow.

#include "adb/adbfailure.h"
#include "adb/adbfinder.h"
#include "l10n/supportedlocales.h"
#include "pagefixture.h"
#include "sync.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *up = item; up && path.size() < 3; up = up->parentItem()) {
        if (!up->objectName().isEmpty())
            path.prepend(up->objectName());
    }
    return path.join(u'/') + u" w=%1"_s.arg(item->width()) + u" \""_s + item->property("text").toString().left(60) + u'"';
}

// What is wrong with one shown text, or "" when nothing is.
QString faultOf(const QQuickItem *item, const QQuickItem *root)
{
    const bool isText = item->inherits("QQuickText");
    if (!isText && !item->inherits("QQuickTextEdit"))
        return {};
    if (item->property("text").toString().isEmpty())
        return {};
    if (isText && item->property("truncated").toBool())
        return u"truncated"_s;
    const qreal contentWidth = item->property("contentWidth").toReal();
    const qreal contentHeight = item->property("contentHeight").toReal();
    if (contentWidth > item->width() + 1)
        return u"content %1 wider than its box %2"_s.arg(contentWidth).arg(item->width());
    if (contentHeight > item->height() + 1)
        return u"content %1 higher than its box %2"_s.arg(contentHeight).arg(item->height());
    // Inside the window and inside every ancestor that clips, across.
    const QRectF box = item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    if (box.left() < -1 || box.right() > root->width() + 1)
        return u"outside the window (%1..%2)"_s.arg(box.left()).arg(box.right());
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->clip())
            continue;
        const QRectF clip = up->mapRectToItem(root, QRectF(0, 0, up->width(), up->height()));
        if (box.left() < clip.left() - 1 || box.right() > clip.right() + 1)
            return u"cut by a clipping ancestor"_s;
    }
    return {};
}

} // namespace

class TestLocaleSweep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingIsCutInAnyLocale()
    {
        // One device enabled with its address, one failed with the longest issue text; the listing
        // also reports a permission problem, so the issue panel shows; the toolbar has its status
        // block (selection and summary) and the retry button.
        PageFixture fixture([](ScriptedBridge &bridge) {
            bridge.devices = listing({usbDevice(u"R58N12ABCDE"_s, UsbState::ready, 1),
                                      usbDevice(u"emulator-5554"_s, UsbState::ready, 2)},
                                     true);
            bridge.outcomes.insert(u"emulator-5554"_s, AdbIssue::usbAccess);
        });
        // The enabled address is not reachable, for the longest of the reasons, naming an interface.
        fixture.page().setReachChecker([](QString) -> QCoro::Task<ReachCheck> {
            co_return ReachCheck{Reachability::noRoute,
                                 ComputerInterface{u"Ethernet 2"_s, QHostAddress(u"192.168.100.123"_s), 24}};
        });
        fixture.page().enableSelected();
        QTRY_VERIFY(!fixture.page().enabling());
        fixture.settle();
        QCOMPARE(fixture.items(u"retryFailed"_s).size(), 1);
        QCOMPARE(fixture.items(u"address"_s).size(), 1);
        QTRY_COMPARE(fixture.items(u"reachText"_s).size(), 1);
        // Ticked again, so that the toolbar offers turning it off too.
        fixture.page().setSelected(usbDevice(u"R58N12ABCDE"_s, UsbState::ready, 1).key(), true);
        fixture.settle();
        QCOMPARE(fixture.items(u"turnOffSelected"_s).size(), 1);
        QCOMPARE(fixture.items(u"turnOff"_s).size(), 1);

        const QList<QSize> sizes{{360, 640}, {700, 700}, {1100, 720}};
        QStringList faults;
        int checked = 0;
        for (const AppLocale &locale : supportedLocales()) {
            const QString tag = locale.toLanguageTag();
            fixture.app().selectLanguage(tag);
            for (const QSize size : sizes) {
                fixture.resize(size);
                QCOMPARE(fixture.items(u"statusBlock"_s).size(), 1);
                for (const QQuickItem *item : allItems(fixture.window().contentItem())) {
                    if (!shownOnScreen(item))
                        continue;
                    const QString fault = faultOf(item, fixture.root());
                    ++checked;
                    if (!fault.isEmpty())
                        faults << u"%1 %2x%3 %4: %5"_s.arg(tag).arg(size.width()).arg(size.height())
                                      .arg(describe(item), fault);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 faults:\n"_s.arg(faults.size()) + faults.mid(0, 40).join(u'\n')));
        QVERIFY(checked > 82 * 3 * 20);
    }

    // Where adb comes from: the "not found" panel with its long paths and the Choose adb dialog over it,
    // then the adb line under the help panel.
    void adbTextsFitInAnyLocale()
    {
        QTemporaryDir dir;
        const QString deep = dir.filePath(u"Android/Sdk/a-rather-long-folder-name-for-platform-tools"_s);
        const QString program = dir.filePath(u"Program Files/Pelmora"_s);
        auto finder = PageFixture::standInFinder(deep, program);
        PageFixture fixture([](ScriptedBridge &bridge) { bridge.inventoryFailure = AdbIssue::missingAdb; });
        fixture.attachAdbFinder(finder);
        QVERIFY_THROWS_EXCEPTION(AdbFailure, runSync(finder->find()));
        fixture.page().retry();
        QTRY_COMPARE(fixture.items(u"adbHelp"_s).size(), 1);
        QMetaObject::invokeMethod(fixture.item(u"issueChooseAdb"_s), "clicked");
        QTRY_COMPARE(fixture.items(u"adbPathField"_s).size(), 1);
        fixture.item(u"adbPathField"_s)->setProperty("text", program);
        QTRY_COMPARE(fixture.items(u"adbCheck"_s).size(), 1);
        QTRY_COMPARE(fixture.app().adb()->checkState(), AdbSetup::TypedCheck::noAdb);
        sweep(fixture, {u"adbHelp"_s, u"adbCheck"_s});
        if (QTest::currentTestFailed())
            return;

        // A popup, not an item: found among the root's objects.
        QObject *dialog = fixture.root()->findChild<QObject *>(u"chooseAdbDialog"_s);
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_COMPARE(dialog->property("visible").toBool(), false);
        runSync(fixture.app().adb()->choose(deep + u"/adb"_s));
        fixture.bridge().inventoryFailure.reset();
        QCOMPARE(runSync(finder->find()), deep + u"/adb"_s);
        QTRY_COMPARE(fixture.items(u"adbLine"_s).size(), 1);
        sweep(fixture, {u"adbLine"_s});
    }

private:
    // Every locale in three sizes: no shown text is cut, and the named items stay shown.
    void sweep(PageFixture &fixture, const QStringList &shown)
    {
        QStringList faults;
        for (const AppLocale &locale : supportedLocales()) {
            const QString tag = locale.toLanguageTag();
            fixture.app().selectLanguage(tag);
            for (const QSize size : {QSize(360, 640), QSize(700, 700), QSize(1100, 720)}) {
                fixture.resize(size);
                for (const QString &name : shown)
                    QCOMPARE(fixture.items(name).size(), 1);
                for (const QQuickItem *item : allItems(fixture.window().contentItem())) {
                    if (!shownOnScreen(item))
                        continue;
                    const QString fault = faultOf(item, fixture.root());
                    if (!fault.isEmpty())
                        faults << u"%1 %2x%3 %4: %5"_s.arg(tag).arg(size.width()).arg(size.height())
                                      .arg(describe(item), fault);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 faults:\n"_s.arg(faults.size()) + faults.mid(0, 40).join(u'\n')));
    }
};

QTEST_MAIN(TestLocaleSweep)
#include "tst_localesweep.moc"
