// Renders the screenshot gallery of the device page: one PNG per state, into the folder given as the
// first argument. Run under Xvfb by tools/screenshots.sh (a real window, so Material draws its shadows).

#include "adb/adbfailure.h"
#include "adb/adbfinder.h"
#include "adb/deviceinventory.h"
#include "pagefixture.h"
#include "sync.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// As a server lists them, so that the models go through the same rules as on the real page
// ("Pixel_8" is shown as "Pixel 8").
QList<UsbDevice> mixedDevices()
{
    // Two ready devices and one unauthorized. The shots pick rows by index: [0] is R58N12ABCDE,
    // and [1] is HT7A1B234567, the one whose switch is scripted to be rejected, so adding or
    // moving a line can change which row is ticked.
    return parseDevicesLong(u"R58N12ABCDE            device usb:1-1 product:shiba model:Pixel_8 device:shiba transport_id:1\n"
                                "HT7A1B234567           device usb:1-2 product:gta8 model:SM_X200 device:gta8 transport_id:2\n"
                                "ZY22FQ9K8L             unauthorized usb:1-3 transport_id:3\n"_s)
        .devices;
}

// `options` decide how the page starts and `act` then brings it into the state to be shown. An
// empty `act` leaves the page as it was built.
struct Shot
{
    QString name;
    PageFixture::Options options;
    std::function<void(PageFixture &)> act;
};

// Lays the page out, waits for the animations and only then grabs the window. A picture that
// cannot be written ends the whole run, so that a gap in the gallery is not overlooked.
void save(PageFixture &fixture, const QString &folder, const QString &name)
{
    fixture.settle();
    QTest::qWait(400); // the last frames of ripples and spinners
    const QImage image = fixture.window().grabWindow();
    const QString path = QDir(folder).filePath(name + u".png"_s);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    qInfo("%s", qPrintable(path));
}

// Runs the batch of the ticked devices; the check of each address from this computer finds `check`,
// made up: the pictures never try the made-up addresses.
std::function<void(PageFixture &)> batchFinding(ReachCheck check)
{
    // `check` is captured by value, because the returned function is kept and runs long after
    // batchFinding() has returned.
    return [check](PageFixture &fixture) {
        // Has to be in place before the batch starts, or the batch could try the made-up addresses
        // for real.
        fixture.page().setReachChecker([check](QString) -> QCoro::Task<ReachCheck> { co_return check; });
        fixture.page().enableSelected();
        // Keeps the event loop running while the batch works. A batch that does not end in time
        // only gives a warning, and the picture is still taken.
        if (!QTest::qWaitFor([&] { return !fixture.page().enabling(); }))
            qWarning("the batch did not end");
    };
}

// Used both as the whole `act` of a shot and as a step within other ones.
const auto runBatch = batchFinding(ReachCheck{Reachability::reachable, std::nullopt});

// Folders of a made-up machine that none of them exists on, with `chosen` as the user's choice.
std::shared_ptr<AdbFinder> finderChoosing(const QString &chosen)
{
    // The finder hands its current choice to the lambda, whose parameter hides the outer `chosen`;
    // the outer one is only the choice it starts with.
    return std::make_shared<AdbFinder>(chosen, [](QString chosen) {
        AdbSearch search;
        search.chosen = std::move(chosen);
        search.programFolder = u"/opt/pelmora"_s;
        search.homeFolder = u"/home/ana"_s;
        search.environment.insert(u"PATH"_s, u"/home/ana/.local/bin:/usr/local/games"_s);
        return search;
    });
}

// No adb anywhere Pelmora looks.
void noAdbAnywhere(PageFixture &fixture)
{
    const std::shared_ptr<AdbFinder> finder = finderChoosing(QString());
    // Attached before find() runs, so that the page's AdbSetup learns of the search's result.
    fixture.attachAdbFinder(finder);
    // The scripted bridge knows nothing of the finder, so the missing adb has to be told twice:
    // here for the inventory, and through the finder for the setup.
    fixture.bridge().inventoryFailure = AdbIssue::missingAdb;
    try {
        // Run for what it reports to the page. The AdbFailure is the expected end, hence the empty
        // catch.
        runSync(finder->find());
    } catch (const AdbFailure &) {
    }
    // The page's first inventory was already answered while the fixture was built, so only a new
    // one meets the failure set above.
    fixture.page().retry();
    QTest::qWait(50);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // "--hold": show the page with mixed devices and stay, for reading its accessibility tree.
    if (application.arguments().value(1) == u"--hold") {
        PageFixture fixture(PageFixture::Options{QSize(1100, 720), u"en"_s, [](ScriptedBridge &bridge) {
            bridge.devices = listing(mixedDevices());
            bridge.outcomes.insert(u"HT7A1B234567"_s, AdbIssue::rejected);
        }, false});
        // Unticks the device that is scripted to be rejected, so this batch leaves it out.
        fixture.page().setSelected(mixedDevices()[1].key(), false);
        runBatch(fixture);
        // The fixture is a local of this block and lives until the event loop ends, which keeps
        // the window open.
        return application.exec();
    }
    // Without an argument the pictures go to docs/screenshots under the current folder.
    const QString folder = application.arguments().value(1, u"docs/screenshots"_s);
    QDir().mkpath(folder);
    // A fixed place for the pointer, so that hover effects do not differ from run to run.
    QCursor::setPos(0, 0);

    // Makes a setup function with the usual devices and one rejection. `more` runs last and can
    // therefore replace what was set before it, as "batch-in-progress" does with the device list.
    auto withDevices = [](std::function<void(ScriptedBridge &)> more = {}) {
        return [more](ScriptedBridge &bridge) {
            bridge.devices = listing(mixedDevices());
            bridge.outcomes.insert(u"HT7A1B234567"_s, AdbIssue::rejected);
            if (more)
                more(bridge);
        };
    };
    const QSize wide{1100, 720};
    // Each entry gives the file name, then the options in the order size, language, setup and
    // dark, then the act. "starting" holds its inventory back, so the page is caught while still
    // waiting for it.
    const QList<Shot> shots{
        {u"starting"_s, {wide, u"en"_s, [](ScriptedBridge &bridge) { bridge.holdInventories = true; }, false}, {}},
        {u"empty"_s, {wide, u"en"_s, {}, false}, {}},
        {u"devices"_s, {wide, u"en"_s, withDevices(), false},
         [](PageFixture &fixture) {
             fixture.page().setSelected(mixedDevices()[1].key(), false);
             runBatch(fixture);
             // Ticked again only after the batch, so the row appears selected without having been
             // tried.
             fixture.page().setSelected(mixedDevices()[1].key(), true);
         }},
        {u"batch-in-progress"_s, {wide, u"en"_s, withDevices([](ScriptedBridge &bridge) {
             UsbDevice third = usbDevice(u"0A1B2C3D"_s, UsbState::ready, 4);
             bridge.devices = listing(mixedDevices() << third);
             // With every switch held the batch cannot finish by itself.
             bridge.holdEnables = true;
         }), false},
         [](PageFixture &fixture) {
             fixture.page().enableSelected();
             // Lets the longest-held switch go, so that the picture shows a batch partly done; the
             // loop at the end of main releases the rest.
             fixture.bridge().releaseEnable(0);
         }},
        {u"after-batch-with-failure"_s, {wide, u"en"_s, withDevices(), false}, runBatch},
        {u"issue"_s, {wide, u"en"_s, withDevices(), false},
         [](PageFixture &fixture) {
             // The batch comes first, so the failure strikes a page that already has results on
             // it.
             runBatch(fixture);
             fixture.bridge().inventoryFailure = AdbIssue::serverUnavailable;
             fixture.page().retry();
         }},
        {u"adb-not-found"_s, {wide, u"en"_s, {}, false}, noAdbAnywhere},
        {u"adb-not-found-arabic"_s, {wide, u"ar"_s, {}, false}, noAdbAnywhere},
        {u"adb-in-use"_s, {QSize(1100, 800), u"en"_s, withDevices(), false},
         [](PageFixture &fixture) {
             // Debian's adb, which the test machines have, as if chosen.
             const std::shared_ptr<AdbFinder> finder = finderChoosing(u"/usr/lib/android-sdk/platform-tools/adb"_s);
             fixture.attachAdbFinder(finder);
             // Nothing catches a failure here, unlike in noAdbAnywhere(): this shot needs an adb
             // at the path above, or the run ends.
             runSync(finder->find());
             runBatch(fixture);
         }},
        {u"choose-adb"_s, {wide, u"en"_s, {}, false},
         [](PageFixture &fixture) {
             noAdbAnywhere(fixture);
             // The button has to exist and be shown before item() can find it; otherwise the
             // lookup returns null.
             fixture.settle();
             QMetaObject::invokeMethod(fixture.item(u"issueChooseAdb"_s), "clicked");
             QTest::qWait(300);
             // Debian's adb, which the test machines have.
             fixture.item(u"adbPathField"_s)->setProperty("text", u"/usr/lib/android-sdk/platform-tools"_s);
             // The path typed is a folder, and the check of it runs in the background, so this
             // waits up to ten seconds for its verdict.
             if (!QTest::qWaitFor([&] { return fixture.app().adb()->checkState() == AdbSetup::TypedCheck::usable; }, 10000))
                 qWarning("the typed adb was not found usable");
         }},
        {u"narrow"_s, {QSize(360, 640), u"en"_s, withDevices(), false}, runBatch},
        {u"dark"_s, {wide, u"en"_s, withDevices(), true}, runBatch},
        {u"arabic"_s, {wide, u"ar"_s, withDevices(), false}, runBatch},
        {u"japanese"_s, {QSize(700, 700), u"ja"_s, withDevices(), false}, runBatch},
        {u"khmer"_s, {wide, u"km"_s, withDevices(), false}, runBatch},
        {u"turn-off-ticked"_s, {QSize(700, 700), u"en"_s, withDevices(), false},
         [](PageFixture &fixture) {
             runBatch(fixture);
             fixture.page().setSelected(mixedDevices()[0].key(), true);
         }},
        {u"not-reachable"_s, {QSize(700, 700), u"en"_s, withDevices(), false},
         batchFinding(ReachCheck{Reachability::noRoute,
                                 ComputerInterface{u"Wi-Fi"_s, QHostAddress(u"10.0.0.23"_s), 24}})},
    };
    // One fixture at a time: each window and its app are gone before the next shot begins.
    for (const Shot &shot : shots) {
        PageFixture fixture(shot.options);
        if (shot.act)
            shot.act(fixture);
        save(fixture, folder, shot.name);
        // A shot may leave switches held. They are released after the picture, so that the batch
        // does not stay suspended when its fixture is destroyed. The count is read anew each
        // round, because a finished switch may let the batch start another.
        if (fixture.page().enabling()) {
            while (fixture.bridge().heldEnables() > 0) {
                fixture.bridge().releaseEnable(0);
                QCoreApplication::processEvents();
            }
        }
        if (shot.options.setup && fixture.bridge().holdInventories) {
            // Cleared before the release, so that an inventory started as a consequence is not
            // held in its turn.
            fixture.bridge().holdInventories = false;
            fixture.bridge().releaseInventory();
        }
    }
    return 0;
}
