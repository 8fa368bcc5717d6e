// The device page's state: polling, selection, the batch and shutting down, against a scripted bridge,
// and once end to end with the real bridge and the fake adb server.

#include "batch/issuemessagekey.h"
#include "bundledadbprobe.h"
#include "fakeadbfixture.h"
#include "devicepage/devicepagecontroller.h"
#include "scriptedbridge.h"
#include "signalcounter.h"
#include "sync.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMetaEnum>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// The row model is checked on every change it makes, the failures reported as test failures.
constexpr auto reportToQtTest = QAbstractItemModelTester::FailureReportingMode::QtTest;

// "A:ready B:unauthorized" lists devices A and B in those states.
DeviceInventory parseStep(const QString &step)
{
    // A state other than "ready" or "unauthorized" falls through to offline, so a misspelt or
    // missing state lists the device as offline instead of stopping the test.
    QList<UsbDevice> devices;
    // An empty step has no entries once empty parts are skipped, so "" gives a listing without
    // devices: everything has been unplugged.
    const QStringList entries = step.split(u' ', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        // For "A:ready", section 1 onwards is "ready" and section 0 to 0 is "A".
        const QString state = entry.section(u':', 1);
        devices.append(usbDevice(entry.section(u':', 0, 0), state == u"ready" ? UsbState::ready
                                                            : state == u"unauthorized"
                                                                ? UsbState::unauthorized
                                                                : UsbState::offline));
    }
    return listing(devices);
}

// The serial is what follows the first NUL character in a device key. The result is sorted so that
// a comparison does not depend on the order in which the page returns its selection.
QStringList selectedSerials(const DevicePageController &page)
{
    QStringList serials;
    for (const QString &key : page.selected())
        serials.append(key.section(QChar(u'\0'), 1));
    serials.sort();
    return serials;
}

// Serials are "1" to "count", all ready, and the number is also passed as the transport id. A test
// can therefore tell from the serial alone which place in the list a device had.
QList<UsbDevice> devicesNamed(int count)
{
    QList<UsbDevice> devices;
    for (int i = 1; i <= count; ++i)
        devices.append(usbDevice(QString::number(i), UsbState::ready, i));
    return devices;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after. Tests that need a page build their own, so nothing carries over between
// them. The bridge is declared before the page because the page goes on using it: it must outlive
// the page.
class TestDevicePageController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each bridge failure is told in the message of its own name: a switch case that names the wrong
    // message still compiles.
    void issueMessages()
    {
        // Both enums are read through the meta-object, so an issue added to AdbIssue is covered
        // without touching this test.
        const QMetaEnum keys = QMetaEnum::fromType<MessageKey>();
        const QMetaEnum issues = QMetaEnum::fromType<AdbIssue>();
        for (int i = 0; i < issues.keyCount(); ++i) {
            // The loop index counts names, not values; value(i) turns it into the enum's own
            // number, so gaps in the numbering do no harm.
            const auto issue = AdbIssue(issues.value(i));
            QCOMPARE(QLatin1StringView(keys.valueToKey(int(issueMessageKey(issue)))),
                     QLatin1StringView(adbIssueName(issue)));
        }
    }

    void firstInventoryBeforeTheFirstTick()
    {
        ScriptedBridge bridge;
        // Holding the answer keeps the first request open, which lets the state between asking and
        // answering be looked at.
        bridge.holdInventories = true;
        bridge.devices = listing({usbDevice(u"A"_s)});
        DevicePageController page(bridge, {}, {});
        page.start(10ms);
        // No event loop has run since start(), so this request was made by start() itself and not
        // by the timer.
        QCOMPARE(bridge.inventoryCalls, 1);
        QVERIFY(page.starting());
        QCOMPARE(page.rows()->rowCount(), 0);
        // Ticks that fall on the running request are dropped, not queued.
        QTest::qWait(80);
        QCOMPARE(bridge.inventoryCalls, 1);
        bridge.releaseInventory();
        // The answer is taken in during the release: the page has its row and its selection before
        // the event loop runs again.
        QVERIFY(!page.starting());
        QCOMPARE(page.rowKeys(), QList<QString>{usbDevice(u"A"_s).key()});
        QCOMPARE(selectedSerials(page), QStringList{u"A"_s});
        // Polling goes on once the request has ended. Answers are still being held, so this next
        // request stays open too.
        QTRY_VERIFY(bridge.inventoryCalls > 1);
        // Holding is switched off before the release, so that neither the open request nor a later
        // tick is left waiting when the page closes.
        bridge.holdInventories = false;
        bridge.releaseInventory();
        runSync(page.close());
    }

    // Each row is a small script. A plain step is a new listing, "-A" and "+A" untick and tick A
    // as the user would, and "record A" gives A a record as if it had been enabled. Only the
    // selection after the last step is compared.
    void autoSelect_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("selected");
        auto steps = [](std::initializer_list<const char *> list) {
            QStringList result;
            for (const char *step : list)
                result.append(QString::fromUtf8(step));
            return result;
        };
        QTest::newRow("ready is ticked, unauthorized is not")
            << steps({"A:ready B:unauthorized"}) << steps({"A"});
        QTest::newRow("turns ready and is ticked") << steps({"B:unauthorized", "B:ready"}) << steps({"B"});
        QTest::newRow("unticked stays unticked while ready")
            << steps({"A:ready", "-A", "A:ready", "A:ready"}) << QStringList();
        // The empty step makes A leave, and with it goes the memory that the user unticked it; on
        // its return it counts as a new device and is ticked.
        QTest::newRow("unticked, unplugged, plugged in again: ticked")
            << steps({"A:ready", "-A", "", "A:ready"}) << steps({"A"});
        // Leaving the ready state is enough to forget the untick, even though the device stays in
        // the list.
        QTest::newRow("unticked, offline, ready again: ticked")
            << steps({"A:ready", "-A", "A:offline", "A:ready"}) << steps({"A"});
        // The record outlasts both an absence and a spell offline. Without it, the last two
        // returns to ready would each tick A, as in the two rows above.
        QTest::newRow("a device with a record is never ticked again")
            << steps({"A:ready", "record A", "", "A:ready", "A:offline", "A:ready"}) << QStringList();
        QTest::newRow("but the user may tick it")
            << steps({"A:ready", "record A", "", "A:ready", "+A"}) << steps({"A"});
        // A is missing from the second listing and C is offline in it, so of three ticks only B's
        // is left.
        QTest::newRow("a device that left or is not ready loses its tick")
            << steps({"A:ready B:ready C:ready", "B:ready C:offline"}) << steps({"B"});
    }

    void autoSelect()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, selected);
        ScriptedBridge bridge;
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        for (const QString &step : std::as_const(steps)) {
            // The prefixes are tested before the step is read as a listing, so a serial in a
            // listing must not begin with "-", "+" or "record ".
            if (step.startsWith(u'-') || step.startsWith(u'+')) {
                // A device made from the serial alone has the same key as the listed one: state
                // and transport id play no part in the key.
                page.setSelected(usbDevice(step.mid(1)).key(), step.startsWith(u'+'));
            } else if (step.startsWith(u"record ")) {
                // The serial starts at index 7, just after "record " with its space.
                page.record(usbDevice(step.mid(7)), Phase::enabled);
            } else {
                bridge.devices = parseStep(step);
                runSync(page.refresh());
            }
        }
        QCOMPARE(selectedSerials(page), selected);
    }

    // The counts lie below, at and above the limit of four; only the row with nine devices leaves
    // some waiting for a free worker.
    void batchWorkers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("workers");
        QTest::newRow("1 device") << 1 << 1;
        QTest::newRow("3 devices") << 3 << 3;
        QTest::newRow("4 devices") << 4 << 4;
        QTest::newRow("9 devices") << 9 << 4;
    }

    // Devices are taken strictly in list order; at most four are in flight; each freed worker takes the
    // next one at once, whichever answer came first.
    void batchWorkers()
    {
        QFETCH(int, count);
        QFETCH(int, workers);
        ScriptedBridge bridge;
        // With the answers held, the number of open requests shows how many workers are running.
        bridge.holdEnables = true;
        bridge.devices = listing(devicesNamed(count));
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        runSync(page.refresh());
        // Counted before the batch, so that the listing asked for at its end can be told apart
        // from the refresh above.
        const int listings = bridge.inventoryCalls;
        // The call runs up to its first wait before it returns, so the workers have already sent
        // their requests. The task is kept and awaited only after the answers have been released.
        auto batch = page.enable(page.selectedReady());
        QVERIFY(page.enabling());
        QCOMPARE(bridge.heldEnables(), workers);
        // Starting a batch clears the ticks and makes a record for each of its devices, those
        // still waiting included: with nine devices there are nine records while four are in
        // flight.
        QVERIFY(page.selected().isEmpty());
        QCOMPARE(page.records().size(), count);
        // Answers come back out of order: the last in flight first.
        while (bridge.heldEnables() > 0)
            bridge.releaseEnable(bridge.heldEnables() - 1);
        // Each release lets the freed worker take its next device at once, which keeps the loop
        // above going. With nine devices four stay open through five releases, then the count
        // falls to zero, so the batch has nothing left to wait for.
        runSync(std::move(batch));

        QStringList expectedOrder;
        for (const UsbDevice &device : devicesNamed(count))
            expectedOrder.append(device.serial);
        // The answers were given last first, yet the requests went out in list order: the order of
        // answers has no influence on which device comes next.
        QCOMPARE(bridge.enableOrder, expectedOrder);
        QCOMPARE(bridge.peakEnables, workers);
        QVERIFY(!page.enabling());
        QCOMPARE(page.summary(), (BatchSummary{count, count}));
        QCOMPARE(page.finished(), count);
        // A batch of one has no summary to show, since its row already tells the outcome.
        QCOMPARE(page.showSummary(), count > 1);
        for (const QString &key : page.records().keys())
            QCOMPARE(page.records().value(key).phase, Phase::enabled);
        // The list is asked for again once the batch is over.
        QCOMPARE(bridge.inventoryCalls, listings + 1);
    }

    void outcomesAreRecorded()
    {
        ScriptedBridge bridge;
        const QList<UsbDevice> devices = devicesNamed(3);
        bridge.devices = listing(devices);
        // Three kinds of outcome are covered: device 1 has none scripted and is enabled with an
        // address, device 2 fails with an issue, and device 3 is enabled but no address is known.
        bridge.outcomes.insert(u"2"_s, AdbIssue::unauthorized);
        bridge.outcomes.insert(u"3"_s, std::optional<QString>());
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        runSync(page.refresh());
        runSync(page.enable(page.selectedReady()));
        const auto &rows = page.rows()->rows();
        QCOMPARE(rows[0].phase, std::optional(Phase::enabled));
        QCOMPARE(rows[0].address, u"10.0.0.1:5555"_s);
        QCOMPARE(rows[1].phase, std::optional(Phase::failed));
        QCOMPARE(rows[1].issue, std::optional(AdbIssue::unauthorized));
        QCOMPARE(rows[2].phase, std::optional(Phase::enabled));
        // A missing address is not a failure: the row says enabled and leaves the address empty.
        QCOMPARE(rows[2].address, QString());
        // The first number counts the enabled devices and the second the whole batch, so one
        // failure in three gives 2 of 3.
        QCOMPARE(page.summary(), (BatchSummary{2, 3}));
        QCOMPARE(page.failedReady(), QList<UsbDevice>{devices[1]});
        // Retrying the failed one resets its record and makes a batch of its own.
        bridge.outcomes.remove(u"2"_s);
        runSync(page.enable(page.failedReady()));
        QCOMPARE(page.rows()->rows()[1].phase, std::optional(Phase::enabled));
        // The summary covers the latest batch only: 1 of 1, not 3 of 3 with the earlier successes
        // added.
        QCOMPARE(page.summary(), (BatchSummary{1, 1}));
        QVERIFY(!page.showSummary());
    }

    // The check of each enabled address runs beside the batch, which ends without waiting for it; its
    // outcome reaches the row only while the record it was made for stands and the page is there.
    void reachabilityBesideTheBatch()
    {
        ScriptedBridge bridge;
        bridge.devices = listing(devicesNamed(3));
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        // One pending result for each address. The test sets the values itself and so decides
        // when, and in which order, the checks end.
        QHash<QString, async::PendingResult<ReachCheck>> held;
        page.setReachChecker([&held](QString address) -> QCoro::Task<ReachCheck> {
            // The lookup creates the entry when the address is first asked for. The copy shares
            // its outcome with the entry in the hash, so a value set there wakes this coroutine,
            // and the copy stays valid if the entry is removed meanwhile.
            const async::PendingResult<ReachCheck> result = held[address];
            co_return co_await result;
        });
        runSync(page.refresh());
        // This returns although no check has been answered; a batch that waited for its checks
        // would hang here.
        runSync(page.enable(page.selectedReady()));
        QVERIFY(!page.enabling());
        QCOMPARE(held.size(), 3);
        const auto &rows = page.rows()->rows();
        // Until its check ends, a row says nothing about reachability instead of assuming either
        // outcome.
        QCOMPARE(rows[0].reachKey, std::nullopt);

        held[u"10.0.0.1:5555"_s].setValue(ReachCheck{Reachability::reachable, std::nullopt});
        QCOMPARE(rows[0].reachKey, std::optional(MessageKey::reachable));
        QCOMPARE(rows[0].reachTone, StatusTone::enabled);
        // A check without a route also carries an interface of this computer, whose name and
        // address the row must pass on as text.
        const ComputerInterface wlan{u"wlan0"_s, QHostAddress(u"10.0.0.9"_s), 24};
        held[u"10.0.0.2:5555"_s].setValue(ReachCheck{Reachability::noRoute, wlan});
        QCOMPARE(rows[1].reachKey, std::optional(MessageKey::unreachableNoRoute));
        QCOMPARE(rows[1].reachTone, StatusTone::error);
        QCOMPARE(rows[1].reachInterfaceName, u"wlan0"_s);
        QCOMPARE(rows[1].reachInterfaceAddress, u"10.0.0.9"_s);

        // Device 3 fails a second batch before its first check ends: the late outcome is not its.
        bridge.outcomes.insert(u"3"_s, AdbIssue::offline);
        // The second batch replaces device 3's record. The failure yields no address and so starts
        // no check, which leaves only the one made for the old record open.
        runSync(page.enable({page.readyDevices()[2]}));
        held[u"10.0.0.3:5555"_s].setValue(ReachCheck{Reachability::reachable, std::nullopt});
        QCOMPARE(rows[2].phase, std::optional(Phase::failed));
        QCOMPARE(rows[2].reachKey, std::nullopt);

        // Nor does one reach a page that has closed.
        bridge.outcomes.remove(u"3"_s);
        // The old entry already has its value. Left in place, it would answer the new check at
        // once, before the page closes, and the late answer would not be tested.
        held.remove(u"10.0.0.3:5555"_s);
        runSync(page.enable({page.readyDevices()[2]}));
        runSync(page.close());
        // The counter is created after the close, so the signals that closing itself may send are
        // not counted.
        const SignalCounter counter({&page, page.rows()});
        held[u"10.0.0.3:5555"_s].setValue(ReachCheck{Reachability::refused, std::nullopt});
        QCOMPARE(counter.total(), 0);
        QCOMPARE(page.rows()->rows()[2].reachKey, std::nullopt);
    }

    // Turning off goes to the device as it is listed now; the row follows it through, and a failure keeps
    // the address and offers turning off again.
    void turnOff()
    {
        ScriptedBridge bridge;
        bridge.devices = listing(devicesNamed(3));
        DevicePageController page(bridge, {}, {});
        // An outcome that is there at once gives the enabled rows a reachability, so the test can
        // see turning off clear it.
        page.setReachChecker([](QString) -> QCoro::Task<ReachCheck> {
            co_return ReachCheck{Reachability::reachable, std::nullopt};
        });
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        runSync(page.refresh());
        const QList<UsbDevice> devices = page.readyDevices();
        // Being ready is not enough: turning off is offered only for a device that was enabled
        // from this page.
        QVERIFY(!page.canTurnOff(devices[0].key()));
        runSync(page.enable({devices[0], devices[1]}));
        const auto &rows = page.rows()->rows();
        QVERIFY(rows[0].canTurnOff && rows[1].canTurnOff && !rows[2].canTurnOff);

        // Device 1 came back from its switch on a new connection.
        bridge.devices = listing({usbDevice(u"1"_s, UsbState::ready, 7), devices[1], devices[2]});
        // The key is unchanged while the transport id went from 1 to 7, so the row and its record
        // carry over to the new connection.
        runSync(page.refresh());
        bridge.holdDisables = true;
        // Only the key is handed over. The page has to look the device up in its latest listing,
        // which is why the call below carries 7 and not the 1 of the older copy in devices.
        page.turnOff(devices[0].key());
        QCOMPARE(rows[0].statusKey, MessageKey::turningOff);
        // While the request is open the row does not offer turning off, so a second one cannot be
        // started from it.
        QVERIFY(!rows[0].canTurnOff);
        bridge.releaseDisable();
        // turnOff() hands back no task to wait for, so the status is polled until the work has
        // ended.
        QTRY_COMPARE(rows[0].statusKey, MessageKey::turnedOff);
        QCOMPARE(bridge.disableCalls.size(), 1);
        QCOMPARE(bridge.disableCalls[0].transportId, 7);
        // Once the device is turned off its address no longer holds, and the reachability found
        // for that address goes with it.
        QCOMPARE(rows[0].address, QString());
        QCOMPARE(rows[0].reachKey, std::nullopt);
        QVERIFY(!rows[0].canTurnOff);
        // Only once.
        runSync(page.turnOffDevice(devices[0].key()));
        QCOMPARE(bridge.disableCalls.size(), 1);

        bridge.holdDisables = false;
        // A rejection has a message of its own for turning off, while the unauthorized issue
        // further down uses the same message as elsewhere.
        bridge.disableFailures.insert(u"2"_s, AdbIssue::rejected);
        runSync(page.turnOffDevice(devices[1].key()));
        QCOMPARE(rows[1].statusKey, MessageKey::turnOffRejected);
        QCOMPARE(rows[1].statusTone, StatusTone::error);
        QCOMPARE(rows[1].address, u"10.0.0.2:5555"_s);
        // Address and offer are kept after a failure, which is what makes the second attempt below
        // possible.
        QVERIFY(rows[1].canTurnOff);
        bridge.disableFailures.insert(u"2"_s, AdbIssue::unauthorized);
        runSync(page.turnOffDevice(devices[1].key()));
        QCOMPARE(rows[1].statusKey, MessageKey::unauthorized);

        // Never a device that was not enabled here, nor one that is not attached and ready.
        runSync(page.turnOffDevice(devices[2].key()));
        // Device 2 still has its enabled record but is missing from this listing, so there is no
        // connection to send the request to.
        bridge.devices = listing({devices[2]});
        runSync(page.refresh());
        bridge.disableFailures.clear();
        runSync(page.turnOffDevice(devices[1].key()));
        // Three calls in all: one for device 1 and two failed ones for device 2. The three
        // attempts that were refused never reached the bridge.
        QCOMPARE(bridge.disableCalls.size(), 3);
    }

    // The toolbar's turn-off takes the ticked devices that offer it, and only those.
    void turnOffTheTickedDevices()
    {
        ScriptedBridge bridge;
        bridge.devices = listing(devicesNamed(3));
        DevicePageController page(bridge, {}, {});
        page.setReachChecker([](QString) -> QCoro::Task<ReachCheck> {
            co_return ReachCheck{Reachability::reachable, std::nullopt};
        });
        runSync(page.refresh());
        const QList<UsbDevice> devices = page.readyDevices();
        runSync(page.enable({devices[0], devices[1]}));
        // Two devices could be turned off, but the batch cleared the ticks and the button depends
        // on the ticks.
        QVERIFY(!page.showTurnOffSelected());
        QSignalSpy shown(&page, &DevicePageController::showTurnOffSelectedChanged);
        page.setSelected(devices[0].key(), true);
        // Device 3 was never enabled, so ticking it changes nothing for the button and the signal
        // count stays at one.
        page.setSelected(devices[2].key(), true);
        QVERIFY(page.showTurnOffSelected());
        QCOMPARE(shown.count(), 1);
        page.turnOffSelected();
        QTRY_COMPARE(page.rows()->rows()[0].statusKey, MessageKey::turnedOff);
        QCOMPARE(bridge.disableCalls.size(), 1);
        QCOMPARE(bridge.disableCalls[0].serial, u"1"_s);
        // Only the device that was turned off loses its tick; device 3 was ticked but passed over,
        // and keeps its own.
        QCOMPARE(selectedSerials(page), QStringList{u"3"_s});
        QVERIFY(!page.showTurnOffSelected());
        QCOMPARE(page.rows()->rows()[1].statusKey, MessageKey::enabled);
    }

    void batchesThatDoNotStart()
    {
        ScriptedBridge bridge;
        bridge.holdEnables = true;
        bridge.devices = listing(devicesNamed(2));
        DevicePageController page(bridge, {}, {});
        runSync(page.refresh());
        const QList<UsbDevice> devices = page.readyDevices();

        // An empty list starts no batch and leaves no records behind.
        runSync(page.enable({}));
        QVERIFY(!page.enabling());
        QVERIFY(page.records().size() == 0);

        auto running = page.enable({devices[0]});
        // A second batch during a running one returns at once and is dropped, not queued: device 2
        // is not taken even after the first batch has ended.
        runSync(page.enable({devices[1]}));
        QCOMPARE(page.batch(), QList<QString>{devices[0].key()});
        QCOMPARE(bridge.enableOrder.size(), 1);
        bridge.releaseEnable();
        runSync(std::move(running));

        runSync(page.close());
        runSync(page.enable({devices[1]}));
        // batch() still names the last batch that ran, so a call refused after closing leaves it
        // as it was.
        QCOMPARE(page.batch(), QList<QString>{devices[0].key()});
        QCOMPARE(bridge.enableOrder.size(), 1);
    }

    void inventoryFailureStopsPollingUntilRetry()
    {
        ScriptedBridge bridge;
        bridge.devices = listing({usbDevice(u"A"_s)});
        DevicePageController page(bridge, {}, {});
        page.start(20ms);
        QTRY_COMPARE(page.rows()->rowCount(), 1);
        // The failure is set only after a first listing has come in, so that there is a row and a
        // tick to be kept.
        bridge.inventoryFailure = AdbIssue::serverUnavailable;
        QTRY_VERIFY(page.hasIssue());
        QCOMPARE(page.issue(), AdbIssue::serverUnavailable);
        // The list and the selection stay; the ticks ask nothing while the issue shows.
        QCOMPARE(page.rows()->rowCount(), 1);
        QCOMPARE(selectedSerials(page), QStringList{u"A"_s});
        const int calls = bridge.inventoryCalls;
        // At 20 ms a tick this leaves room for about seven requests, none of which may be made.
        QTest::qWait(150);
        QCOMPARE(bridge.inventoryCalls, calls);

        runSync(page.refresh());
        QCOMPARE(page.issue(), AdbIssue::serverUnavailable);
        bridge.inventoryFailure.reset();
        // A plain refresh leaves the issue showing; retry() clears it at once and sets polling
        // going again.
        page.retry();
        QVERIFY(!page.hasIssue());
        // The refresh and the retry may account for a request each, so more than three further
        // ones show that the ticks are asking again.
        QTRY_VERIFY(bridge.inventoryCalls > calls + 3);
        runSync(page.close());
    }

    void rowsOfDevicesThatLeft()
    {
        ScriptedBridge bridge;
        const UsbDevice a = usbDevice(u"A"_s);
        const UsbDevice b = usbDevice(u"B"_s);
        bridge.devices = listing({a, b});
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        runSync(page.refresh());
        runSync(page.enable({a}));
        // The switch took A off USB; B was never in a batch and goes when unplugged.
        bridge.devices = listing({});
        runSync(page.refresh());
        // The record keeps A's row although the device is gone; B has none, so its row leaves with
        // it.
        QCOMPARE(page.rowKeys(), QList<QString>{a.key()});
        // The row is copied, so these checks do not depend on the model's list, which the later
        // listings change.
        const DeviceRowModel::Row row = page.rows()->rows().first();
        QVERIFY(!row.present);
        QCOMPARE(row.phase, std::optional(Phase::enabled));
        QCOMPARE(row.address, u"10.0.0.1:5555"_s);
        // U+2068 and U+2069 isolate the name, so that its writing direction cannot affect the text
        // around it.
        QCOMPARE(row.displayName, u"\u2068Phone A\u2069"_s);
        // Back, but not ready: the row shows the state, not the record, until it is ready again.
        bridge.devices = listing({usbDevice(u"A"_s, UsbState::offline)});
        runSync(page.refresh());
        QCOMPARE(page.rows()->rows().first().phase, std::nullopt);
        QCOMPARE(page.rows()->rows().first().state, UsbState::offline);
        bridge.devices = listing({a});
        runSync(page.refresh());
        // The record was only hidden while A was offline, so the enabled state is back without
        // another batch.
        QCOMPARE(page.rows()->rows().first().phase, std::optional(Phase::enabled));
    }

    // Other errors are not the page's to handle: they reach the caller and change nothing but the
    // request flags.
    void unexpectedErrors()
    {
        ScriptedBridge bridge;
        bridge.inventoryUnexpected = true;
        DevicePageController page(bridge, {}, {});
        // No listing has arrived, so the page is still starting, but the request flag is cleared
        // on the way out; left set, it would make the next refresh look like one already running.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runSync(page.refresh()));
        QVERIFY(page.starting());
        QVERIFY(!page.refreshing());
        QVERIFY(!page.hasIssue());

        bridge.inventoryUnexpected = false;
        bridge.devices = listing(devicesNamed(3));
        runSync(page.refresh());
        // This outcome makes the bridge throw for device 1 instead of reporting an issue.
        bridge.outcomes.insert(u"1"_s, ScriptedBridge::Unexpected{});
        const int listings = bridge.inventoryCalls;
        // The error comes out only after the other workers have finished, so devices 2 and 3 are
        // enabled in spite of it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runSync(page.enable(page.selectedReady())));
        // That device stays "working"; the others were done; the batch still ended for the page.
        const auto &rows = page.rows()->rows();
        QCOMPARE(rows[0].phase, std::optional(Phase::working));
        QCOMPARE(rows[1].phase, std::optional(Phase::enabled));
        QCOMPARE(rows[2].phase, std::optional(Phase::enabled));
        QVERIFY(!page.enabling());
        // Device 1 counts in the batch but not among the enabled: 2 of 3.
        QCOMPARE(page.summary(), (BatchSummary{2, 3}));
        QCOMPARE(bridge.inventoryCalls, listings + 1);
    }

    void answersAfterCloseAreDropped()
    {
        ScriptedBridge bridge;
        bridge.devices = listing({usbDevice(u"A"_s)});
        DevicePageController page(bridge, {}, {});
        runSync(page.refresh());
        bridge.holdInventories = true;
        bridge.devices = listing({usbDevice(u"B"_s)}, true);
        // The request goes out before the close and is answered after it; the listing it brings
        // has B in place of A, so a wrongly accepted answer would show in the rows.
        auto inFlight = page.refresh();
        QVERIFY(page.refreshing());
        runSync(page.close());
        const SignalCounter counter({&page, page.rows()});
        bridge.releaseInventory();
        // The answer is dropped but the task still ends, so whoever awaits the refresh is not left
        // hanging.
        runSync(std::move(inFlight));
        QVERIFY(!page.refreshing());
        QCOMPARE(counter.total(), 0);
        QCOMPARE(page.rowKeys(), QList<QString>{usbDevice(u"A"_s).key()});
    }

    void permissionIssueFollowsEachListing()
    {
        ScriptedBridge bridge;
        bridge.devices = listing({usbDevice(u"A"_s)});
        DevicePageController page(bridge, {}, {});
        runSync(page.refresh());
        QVERIFY(!page.permissionIssue());
        QSignalSpy changed(&page, &DevicePageController::permissionIssueChanged);
        bridge.devices.permissionIssue = true;
        runSync(page.refresh());
        // The second listing carries the same flag, and the single signal below shows that only a
        // change is announced.
        runSync(page.refresh());
        QVERIFY(page.permissionIssue());
        QCOMPARE(changed.count(), 1);
        // A failed listing keeps the last flag.
        bridge.inventoryFailure = AdbIssue::timedOut;
        runSync(page.refresh());
        QVERIFY(page.permissionIssue());
        QCOMPARE(changed.count(), 1);
    }

    void closeOnce()
    {
        ScriptedBridge bridge;
        bridge.holdClose = true;
        DevicePageController page(bridge, {}, {});
        page.start(10ms);
        auto first = page.close();
        // The second close comes while the first is still open. It shares the bridge's single
        // close, and both tasks end when that does.
        auto second = page.close();
        QCOMPARE(bridge.closeCalls, 1);
        bridge.releaseClose();
        runSync(std::move(first));
        runSync(std::move(second));
        const int calls = bridge.inventoryCalls;
        // Six intervals of 10 ms pass without a request: closing has stopped the timer. The
        // explicit refresh after it asks nothing either.
        QTest::qWait(60);
        QCOMPARE(bridge.inventoryCalls, calls);
        runSync(page.refresh());
        QCOMPARE(bridge.inventoryCalls, calls);
    }

    void exitDuringBatch()
    {
        ScriptedBridge bridge;
        bridge.holdEnables = true;
        bridge.holdClose = true;
        bridge.devices = listing(devicesNamed(6));
        DevicePageController page(bridge, {}, {});
        // The interval is far longer than the test, so no tick interferes. The bridge answers the
        // first listing during start(), which is why the devices can be enabled on the next line.
        page.start(10s);
        page.enableSelected();
        QCOMPARE(bridge.heldEnables(), 4);
        QSignalSpy exitAllowed(&page, &DevicePageController::exitAllowed);
        page.requestExit();
        page.requestExit();
        QCOMPARE(bridge.closeCalls, 1);
        // The answers that come in now are dropped, and no further device is taken.
        while (bridge.heldEnables() > 0)
            bridge.releaseEnable();
        // Six devices were in the batch and four were in flight; the answers freed the workers,
        // but the last two devices were not taken.
        QCOMPARE(bridge.enableOrder.size(), 4);
        for (const QString &key : page.batch().mid(0, 4))
            QCOMPARE(page.records().value(key).phase, Phase::working);
        // With its answers dropped the batch does not end for the page: the records stay at
        // working and nothing is reported as finished.
        QVERIFY(page.enabling());
        QCOMPARE(exitAllowed.count(), 0);
        bridge.releaseClose();
        // The bridge is closed once, but both exit requests are answered, and neither before that
        // close has ended.
        QTRY_COMPARE(exitAllowed.count(), 2);
    }

    void unchangedPollEmitsNothing()
    {
        ScriptedBridge bridge;
        bridge.devices = listing({usbDevice(u"A"_s), usbDevice(u"B"_s, UsbState::offline),
                                  usbDevice(u"C"_s, UsbState::unauthorized)},
                                 true);
        DevicePageController page(bridge, {}, {});
        runSync(page.refresh());
        SignalCounter counter({&page, page.rows()});
        runSync(page.refresh());
        // The first listing already ticked A, so setting the tick again is no change and must stay
        // silent.
        page.setSelected(usbDevice(u"A"_s).key(), true);
        QCOMPARE(counter.total(), 0);
        // A real change: one row's data and the values it moves (with no device ticked, Enable is off),
        // nothing else.
        QSignalSpy rowChanges(page.rows(), &QAbstractItemModel::dataChanged);
        // A is the only ready device, so its tick alone decides whether all are selected, how many
        // are, and whether Enable is on; one click moves all three values.
        page.setSelected(usbDevice(u"A"_s).key(), false);
        QCOMPARE(rowChanges.count(), 1);
        QCOMPARE(rowChanges.first().first().value<QModelIndex>().row(), 0);
        // dataChanged appears twice in the meta-object: with and without its defaulted roles argument.
        QCOMPARE(counter.fired(),
                 (QStringList{u"allSelectedChanged()"_s, u"dataChanged(QModelIndex,QModelIndex)"_s,
                              u"dataChanged(QModelIndex,QModelIndex,QList<int>)"_s,
                              u"enableEnabledChanged()"_s, u"selectedReadyCountChanged()"_s}));
    }

    void selectAllToggle()
    {
        ScriptedBridge bridge;
        bridge.devices = listing(devicesNamed(3));
        DevicePageController page(bridge, {}, {});
        runSync(page.refresh());
        QVERIFY(page.allSelected());
        // With all ticked the toggle clears the selection; with only some ticked, as below, it
        // ticks the rest instead of clearing.
        page.toggleAll();
        QVERIFY(page.selected().isEmpty());
        page.setSelected(page.readyDevices().first().key(), true);
        QVERIFY(!page.allSelected());
        page.toggleAll();
        QCOMPARE(page.selectedReadyCount(), 3);
    }

    // Failed devices that are back but not ready are neither retried nor ticked by "select all".
    void presentButNotReadyIsLeftOut()
    {
        ScriptedBridge bridge;
        const UsbDevice a = usbDevice(u"A"_s, UsbState::ready, 1);
        const UsbDevice b = usbDevice(u"B"_s, UsbState::ready, 2);
        bridge.devices = listing({a, b});
        bridge.outcomes.insert(a.serial, AdbIssue::rejected);
        bridge.outcomes.insert(b.serial, AdbIssue::rejected);
        DevicePageController page(bridge, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        runSync(page.refresh());
        runSync(page.enable(page.selectedReady()));
        // Both devices failed but are still attached and ready, so both can be retried.
        QCOMPARE(page.failedReady(), (QList<UsbDevice>{a, b}));

        bridge.devices = listing({usbDevice(u"A"_s, UsbState::offline, 1), b});
        runSync(page.refresh());
        QCOMPARE(page.failedReady(), QList<UsbDevice>{b});
        QCOMPARE(page.failedReadyCount(), 1);
        // Starting the batch cleared the ticks, and the records keep a new listing from setting
        // them again.
        QVERIFY(page.selected().isEmpty());
        page.toggleAll();
        QCOMPARE(selectedSerials(page), QStringList{u"B"_s});
        // "All" means all that are ready: the offline A does not keep this from being true, and so
        // the next toggle clears.
        QVERIFY(page.allSelected());
        page.toggleAll();
        QVERIFY(page.selected().isEmpty());
    }

    // The page going away closes the bridge: nothing else would stop the private server.
    void goingAwayClosesTheBridge_data()
    {
        // The page can go in two ways, by dispose() or by its destructor, and the outcome must be
        // the same for both.
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("disposed") << false;
        QTest::newRow("destroyed") << true;
    }

    void goingAwayClosesTheBridge()
    {
        QFETCH(bool, destroyed);
        FakeAdbFixture fake;
        BundledAdbProbe adb(FakeAdbFixture::executable());
        auto page = std::make_unique<DevicePageController>(adb, QString(), nullptr);
        page->start(10s);
        // The first listing has to be in before the page goes away, since that is what shows the
        // private server is running.
        QTRY_VERIFY_WITH_TIMEOUT(!page->starting(), 10000);
        QCOMPARE(fake.starts().size(), 1);
        if (destroyed)
            page.reset();
        else
            page->dispose();
        // The bridge is closed as soon as the call returns, but the server process may need a
        // moment to end, so its end is polled for.
        QVERIFY(adb.isClosed());
        QTRY_VERIFY(!processAlive(fake.starts().first().first));
    }

    void copyShowsMessage()
    {
        ScriptedBridge bridge;
        DevicePageController page(bridge, {}, {});
        QSignalSpy copied(&page, &DevicePageController::addressCopied);
        QSignalSpy commandCopied(&page, &DevicePageController::commandCopied);
        runSync(page.copy(u"192.168.1.37:5555"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"192.168.1.37:5555"_s);
        QCOMPARE(copied.count(), 1);
        // This call returns nothing to await, so its signal is polled for. The count of the other
        // signal stays at one: each kind of copy announces itself with its own signal.
        page.copyConnectCommand(u"192.168.1.37:5555"_s);
        QTRY_COMPARE(commandCopied.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"adb connect 192.168.1.37:5555"_s);
        QCOMPARE(copied.count(), 1);
    }

    // What a tampered server's devices report reaches the rows only in the shown form: escaped, cut
    // short, isolated; in full, for the tooltip, only when cut; no name when the device gives none.
    void hostileTextFromTheFakeServer()
    {
        QJsonArray devices;
        for (const HostileDevice &device : hostileDevices())
            devices.append(device.scenario);
        FakeAdbFixture fake(QJsonObject{{u"devices"_s, devices}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        DevicePageController page(adb, {}, {});
        page.start(200ms);
        // All devices must have a row first, because the expected texts below are matched to the
        // rows by position.
        QTRY_COMPARE_WITH_TIMEOUT(page.rows()->rowCount(), int(devices.size()), 10000);
        auto isolated = [](const QString &text) { return u"\u2068"_s + text + u"\u2069"_s; };
        // The serials stand in the order of hostileDevices(). Control characters appear as visible
        // escapes, so the line break in the second serial is a backslash and an "n" and cannot
        // start a new line.
        const QStringList serials{u"ESC1"_s,    u"EVIL2\\nFAKE  Pixel  192.168.1.99:5555"_s,
                                  u"RTL3"_s,    u"LONG4"_s,
                                  u"NONAME5"_s, u"BAD\\x05\ufffd"_s};
        // The long name is cut to 64 characters: seven times ten is 70, less 7 is 63, plus the
        // ellipsis. The device without a name gives an empty string, not an empty pair of
        // isolating marks.
        const QStringList names{isolated(u"Evil\\x1b[2J\\x1b[31mRED\\x07\\x9b0m"_s),
                                isolated(u"Pixel"_s),
                                isolated(u"Pay\\u202egpj.exe"_s),
                                isolated(u"Long name "_s.repeated(7).chopped(7) + u"…"_s),
                                QString(),
                                isolated(u"Phone\ufffd"_s)};
        const QList<DeviceRowModel::Row> rows = page.rows()->rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].displaySerial, isolated(serials[i]));
            // None of the serials is long enough to be cut, so there is no full form to offer for
            // the tooltip.
            QCOMPARE(rows[i].fullSerial, QString());
            QCOMPARE(rows[i].displayName, names[i]);
            // Only the fourth name was cut. Its full form has a limit too, of 256 characters: 26
            // times ten is 260, less 5 is 255, plus the ellipsis.
            QCOMPARE(rows[i].fullName,
                     i == 3 ? isolated(u"Long name "_s.repeated(26).chopped(5) + u"…"_s) : QString());
        }
        runSync(page.close());
    }

    void endToEndWithTheFakeServer()
    {
        // One scripted device. The address is given inside a line of network interface output, so
        // the real bridge has to pick it out, without the prefix length, before the page can show
        // it with its port.
        auto device = [](const char *serial, int transport, const char *address) {
            return QJsonObject{
                {u"serial"_s, QString::fromUtf8(serial)},
                {u"model"_s, u"Pixel_7"_s},
                {u"busAddress"_s, u"usb:1-%1"_s.arg(transport)},
                {u"transportId"_s, transport},
                {u"addresses"_s, u"30: wlan0    inet %1/24 brd 192.168.1.255 scope global wlan0\n"_s.arg(
                                     QString::fromUtf8(address))}};
        };
        FakeAdbFixture fake(
            QJsonObject{{u"devices"_s, QJsonArray{device("0A1B2C3D4E", 3, "192.168.1.37"),
                                                  device("R58M12ABCDE", 4, "192.168.1.38")}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        DevicePageController page(adb, {}, {});
        const QAbstractItemModelTester rowsChecked(page.rows(), reportToQtTest);
        page.start(200ms);
        // Waiting for two ticked devices covers the server's start, the first listing and the
        // automatic selection in one step.
        QTRY_COMPARE_WITH_TIMEOUT(page.selectedReadyCount(), 2, 10000);
        runSync(page.enable(page.selectedReady()));
        QCOMPARE(page.summary(), (BatchSummary{2, 2}));
        QStringList addresses;
        for (const auto &row : page.rows()->rows())
            addresses.append(row.address);
        // Sorted, since this test is about which addresses arrive and not which row each one is
        // in.
        addresses.sort();
        QCOMPARE(addresses, (QStringList{u"192.168.1.37:5555"_s, u"192.168.1.38:5555"_s}));

        QSignalSpy exitAllowed(&page, &DevicePageController::exitAllowed);
        page.requestExit();
        QTRY_COMPARE(exitAllowed.count(), 1);
        // Here the process is checked without polling, unlike after dispose(): leave to exit is
        // given only once the server has ended, so that none is left running behind the program.
        QVERIFY(adb.isClosed());
        QVERIFY(!processAlive(fake.starts().first().first));
    }
};

// The class is defined in this source file, so the moc code for its Q_OBJECT has to be included
// here, after the definition.
QTEST_MAIN(TestDevicePageController)
#include "tst_devicepagecontroller.moc"
