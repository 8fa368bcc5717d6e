// What the device page shows for a given state: its rows and flags, straight from pageView() with no
// controller, bridge or event loop.

#include "devicepage/pageview.h"
#include "scriptedbridge.h"

#include <QMetaEnum>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace devicepage;

// QTest keeps table cells as QVariant, so a type must be known to the meta-type system before it
// can be a column. The macro specialises a template of Qt's own, so it stands at global scope with
// the types fully qualified.
Q_DECLARE_METATYPE(devicepage::PageState)
Q_DECLARE_METATYPE(devicepage::PageFlags)

// Every flag by name, so that a failing row of the table shows which one differs. In the namespace of
// PageFlags, where QCOMPARE finds it.
namespace {
// The names come from the enum's meta-object, so the expected rows below spell MessageKey's
// enumerators exactly, and renaming one breaks those rows. A value without an enumerator comes out
// as an empty string.
QString keyName(MessageKey key)
{
    return QString::fromLatin1(QMetaEnum::fromType<MessageKey>().valueToKey(int(key)));
}
} // namespace

namespace devicepage {
// QCOMPARE calls this for its failure message and decides the result with the type's own equality.
// A flag added to PageFlags but not listed here could therefore fail a row with two texts that
// look the same.
char *toString(const PageFlags &flags)
{
    // An unset issueMessageKey prints as nothing after the equals sign, so it can be told from a
    // set one.
    const QStringList fields{
        u"starting=%1"_s.arg(flags.starting),
        u"enabling=%1"_s.arg(flags.enabling),
        u"hasIssue=%1"_s.arg(flags.hasIssue),
        u"permissionIssue=%1"_s.arg(flags.permissionIssue),
        u"readyCount=%1"_s.arg(flags.readyCount),
        u"selectedReadyCount=%1"_s.arg(flags.selectedReadyCount),
        u"failedReadyCount=%1"_s.arg(flags.failedReadyCount),
        u"allSelected=%1"_s.arg(flags.allSelected),
        u"finished=%1"_s.arg(flags.finished),
        u"batchTotal=%1"_s.arg(flags.batchTotal),
        u"showSummary=%1"_s.arg(flags.showSummary),
        u"summaryEnabledCount=%1"_s.arg(flags.summaryEnabledCount),
        u"summaryTotal=%1"_s.arg(flags.summaryTotal),
        u"issueMessageKey=%1"_s.arg(flags.issueMessageKey ? keyName(*flags.issueMessageKey) : QString()),
        u"showEmptyState=%1"_s.arg(flags.showEmptyState),
        u"showToggleAll=%1"_s.arg(flags.showToggleAll),
        u"selectionEnabled=%1"_s.arg(flags.selectionEnabled),
        u"showStatus=%1"_s.arg(flags.showStatus),
        u"showProgress=%1"_s.arg(flags.showProgress),
        u"showSelectionCount=%1"_s.arg(flags.showSelectionCount),
        u"showRetryFailed=%1"_s.arg(flags.showRetryFailed),
        u"retryFailedEnabled=%1"_s.arg(flags.retryFailedEnabled),
        u"enableEnabled=%1"_s.arg(flags.enableEnabled),
        u"showTurnOffSelected=%1"_s.arg(flags.showTurnOffSelected),
    };
    // QTest frees the text with delete[], which is what qstrdup() pairs with. The copy is made
    // before the temporary byte array goes away at the end of the statement.
    return qstrdup(fields.join(u' ').toUtf8().constData());
}
} // namespace devicepage

namespace {

// The key is taken from a device built from the serial alone. It finds a device listed as offline
// or unauthorized just as well, provided the key does not depend on the state.
QString keyOf(const QString &serial)
{
    return usbDevice(serial).key();
}

// A page whose last listing brought `devices`, with the devices named in `ticked` ticked.
PageState listed(const QList<UsbDevice> &devices, const QStringList &ticked = {})
{
    // A new PageState counts as still starting, which the first row of the table covers. The other
    // rows need a page that has had its first listing.
    PageState state;
    state.starting = false;
    for (const UsbDevice &device : devices)
        state.devices.insert(device.key(), device);
    // Serials are not checked against the devices, so a tick for an unlisted serial would go into
    // the state as well.
    for (const QString &serial : ticked)
        state.selected.insert(keyOf(serial));
    return state;
}

// The record holds its own copy of the device, in the state usbDevice() gives by default and not
// the listed one. That copy is what a row is made from when the device is no longer listed.
// Optional parts left out, or passed as {}, stay unset.
void addRecord(PageState &state, const QString &serial, Phase phase, std::optional<QString> address = {},
               std::optional<AdbIssue> issue = {}, std::optional<TurnOff> turnOff = {},
               std::optional<ReachCheck> reach = {})
{
    // The members are filled by position, and their order differs from the parameters': reach
    // comes before turnOff here but after it in the signature.
    state.records.insert(keyOf(serial),
                         DeviceRecord{std::move(address), usbDevice(serial), issue, phase, reach, turnOff});
}

// A row in one line: serial and status, then what applies of: gone (left with a record), ticked,
// checkable, the address or its absence, the reachability with the shared interface, and turning off.
QString describe(const DeviceRowModel::Row &row)
{
    // The key ends in the serial as listed; the shown one is isolated for the screen.
    QStringList parts{row.key.section(QChar(u'\0'), 1), keyName(row.statusKey)};
    if (!row.present)
        parts.append(u"gone"_s);
    if (row.selected)
        parts.append(u"ticked"_s);
    if (row.checkable)
        parts.append(u"checkable"_s);
    if (!row.address.isEmpty())
        parts.append(row.address);
    // This is a flag of its own because an empty address is not the same as a missing one: a
    // device still being worked on has neither word, while one enabled without a known address
    // reads "noAddress".
    if (row.addressMissing)
        parts.append(u"noAddress"_s);
    if (row.reachKey)
        parts.append(keyName(*row.reachKey));
    // The interface name decides for both values, so an address without a name would not show up
    // in the text.
    if (!row.reachInterfaceName.isEmpty())
        parts.append(row.reachInterfaceName + u' ' + row.reachInterfaceAddress);
    if (row.canTurnOff)
        parts.append(u"turnOff"_s);
    return parts.join(u' ');
}

} // namespace

// QTest runs view_data() first to fill the table and then view() once for each of its rows. It
// pairs the two by the _data suffix, so they must be renamed together.
class TestPageView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row names just the flags it expects to differ from PageFlags' defaults, or wants to
    // stress, so changing a default there changes what many rows expect. Designated initialisers
    // must follow the order in which PageFlags declares its members.
    void view_data()
    {
        // The names and types here must match the QFETCH lines in view(), and each row streams its
        // values in this order.
        QTest::addColumn<PageState>("state");
        QTest::addColumn<PageFlags>("flags");
        QTest::addColumn<QStringList>("rows");

        // The flags' defaults are what the controller shows before its first update.
        QTest::newRow("just made") << PageState{} << PageFlags{} << QStringList{};

        // Compared with the row above, the flags differ in starting alone: an empty listing brings
        // no issue and no controls.
        QTest::newRow("nothing attached") << listed({}) << PageFlags{.starting = false} << QStringList{};

        {
            // Four devices, two of them ready. B and C are neither counted nor checkable, so
            // readyCount is 2 (A and D) and selectedReadyCount is 1. One of two is not all, so
            // allSelected is left out.
            PageState state = listed({usbDevice(u"A"_s), usbDevice(u"B"_s, UsbState::offline),
                                      usbDevice(u"C"_s, UsbState::unauthorized), usbDevice(u"D"_s)},
                                     {u"A"_s});
            QTest::newRow("one of two ready ticked")
                << state
                << PageFlags{.starting = false,
                             .readyCount = 2,
                             .selectedReadyCount = 1,
                             .showEmptyState = false,
                             .showToggleAll = true,
                             .showStatus = true,
                             .showSelectionCount = true,
                             .enableEnabled = true}
                << QStringList{u"A ready ticked checkable"_s, u"B offline"_s, u"C unauthorized"_s,
                               u"D ready checkable"_s};
        }
        // One ready device and one tick make allSelected true, yet showToggleAll is left out: it
        // is expected with two or more ready devices, as in the row above.
        QTest::newRow("the only ready one ticked") << listed({usbDevice(u"A"_s)}, {u"A"_s})
                                                   << PageFlags{.starting = false,
                                                                .readyCount = 1,
                                                                .selectedReadyCount = 1,
                                                                .allSelected = true,
                                                                .showEmptyState = false,
                                                                .showStatus = true,
                                                                .showSelectionCount = true,
                                                                .enableEnabled = true}
                                                   << QStringList{u"A ready ticked checkable"_s};
        {
            // Only the listing's permission trouble: advice, but the page stays usable. A device back
            // but not ready shows its state, not what its last batch did.
            PageState state = listed({usbDevice(u"A"_s, UsbState::unauthorized)});
            // This flag is separate from state.issue, so hasIssue stays out while issueMessageKey
            // is still set. selectionEnabled keeps its default, unlike in the rows where a listing
            // failed.
            state.permissionIssue = true;
            // The record says enabled and has an address, but the expected row has neither the
            // address nor the offer to turn off.
            addRecord(state, u"A"_s, Phase::enabled, u"10.0.0.9:5555"_s);
            QTest::newRow("permission issue") << state
                                              << PageFlags{.starting = false,
                                                           .permissionIssue = true,
                                                           .issueMessageKey = MessageKey::usbAccess,
                                                           .showEmptyState = false}
                                              << QStringList{u"A unauthorized"_s};
        }
        {
            // A failed listing keeps the devices as last listed but takes every control away.
            PageState state = listed({usbDevice(u"A"_s), usbDevice(u"B"_s)}, {u"A"_s});
            // The counts and the tick survive the failure: readyCount is still 2 and
            // selectedReadyCount 1. What goes is the use of them, so no row is checkable, A has no
            // turnOff although it is enabled, and enableEnabled is left out despite the tick.
            state.issue = AdbIssue::timedOut;
            addRecord(state, u"A"_s, Phase::enabled, u"10.0.0.5:5555"_s);
            QTest::newRow("listing failed") << state
                                            << PageFlags{.starting = false,
                                                         .hasIssue = true,
                                                         .readyCount = 2,
                                                         .selectedReadyCount = 1,
                                                         .issueMessageKey = MessageKey::timedOut,
                                                         .showEmptyState = false,
                                                         .showToggleAll = true,
                                                         .selectionEnabled = false,
                                                         .showStatus = true,
                                                         .showSelectionCount = true,
                                                         .retryFailedEnabled = false}
                                            << QStringList{u"A enabled ticked 10.0.0.5:5555"_s, u"B ready"_s};
        }
        {
            PageState state = listed({}, {});
            // With no devices and an issue, the message takes the place of the empty state. That
            // is the difference from "nothing attached", where showEmptyState keeps its default.
            state.issue = AdbIssue::serverUnavailable;
            QTest::newRow("no server") << state
                                       << PageFlags{.starting = false,
                                                    .hasIssue = true,
                                                    .issueMessageKey = MessageKey::serverUnavailable,
                                                    .showEmptyState = false,
                                                    .selectionEnabled = false,
                                                    .retryFailedEnabled = false}
                                       << QStringList{};
        }
        {
            PageState state = listed({usbDevice(u"A"_s), usbDevice(u"B"_s), usbDevice(u"C"_s)}, {u"C"_s});
            state.enabling = true;
            // The batch holds A and B but not C. A is done and B is still working, so finished is
            // 1 of 2; C is enabled too, but must not raise it to 2.
            state.batch = {keyOf(u"A"_s), keyOf(u"B"_s)};
            addRecord(state, u"A"_s, Phase::enabled, u"192.168.1.20:5555"_s);
            addRecord(state, u"B"_s, Phase::working);
            // Enabled by an earlier batch and ticked since: turning off waits for the batch.
            addRecord(state, u"C"_s, Phase::enabled, u"192.168.1.21:5555"_s);
            // While a batch runs, showProgress is expected and showSelectionCount is not. C is
            // ticked and its own row offers turnOff, but showTurnOffSelected stays out, and no row
            // is checkable until the batch ends.
            QTest::newRow("batch running")
                << state
                << PageFlags{.starting = false,
                             .enabling = true,
                             .readyCount = 3,
                             .selectedReadyCount = 1,
                             .finished = 1,
                             .batchTotal = 2,
                             .showEmptyState = false,
                             .showToggleAll = true,
                             .selectionEnabled = false,
                             .showStatus = true,
                             .showProgress = true}
                << QStringList{u"A enabled 192.168.1.20:5555 turnOff"_s, u"B working"_s,
                               u"C enabled ticked 192.168.1.21:5555 turnOff"_s};
        }
        {
            PageState state = listed({usbDevice(u"A"_s)});
            state.enabling = true;
            // With a batchTotal of 1, neither showStatus nor showProgress is expected, since the
            // row already tells how far its one device is. A queued device does not count as
            // finished.
            state.batch = {keyOf(u"A"_s)};
            addRecord(state, u"A"_s, Phase::queued);
            QTest::newRow("batch of one running") << state
                                                  << PageFlags{.starting = false,
                                                               .enabling = true,
                                                               .readyCount = 1,
                                                               .batchTotal = 1,
                                                               .showEmptyState = false,
                                                               .selectionEnabled = false}
                                                  << QStringList{u"A queued"_s};
        }
        {
            PageState state = listed({usbDevice(u"A"_s), usbDevice(u"B"_s)});
            // The batch stays in the state after it has ended, and a failed device counts as
            // finished like an enabled one: A and B make 2 of 2.
            state.batch = {keyOf(u"A"_s), keyOf(u"B"_s)};
            state.summary = BatchSummary{1, 2};
            addRecord(state, u"A"_s, Phase::enabled, u"10.0.0.2:5555"_s);
            // The row shows the reason, "rejected", and not a general failure. B is still attached
            // and ready, so failedReadyCount is 1 and retrying is offered.
            addRecord(state, u"B"_s, Phase::failed, {}, AdbIssue::rejected);
            QTest::newRow("batch ended, one failed")
                << state
                << PageFlags{.starting = false,
                             .readyCount = 2,
                             .failedReadyCount = 1,
                             .finished = 2,
                             .batchTotal = 2,
                             .showSummary = true,
                             .summaryEnabledCount = 1,
                             .summaryTotal = 2,
                             .showEmptyState = false,
                             .showToggleAll = true,
                             .showStatus = true,
                             .showSelectionCount = true,
                             .showRetryFailed = true}
                << QStringList{u"A enabled checkable 10.0.0.2:5555 turnOff"_s, u"B rejected checkable"_s};
        }
        {
            // A summary of one device is not shown: its row says it all.
            PageState state = listed({usbDevice(u"A"_s)});
            state.batch = {keyOf(u"A"_s)};
            state.summary = BatchSummary{1, 1};
            // No address is given here, so the row reads "noAddress"; turning off is offered all
            // the same. The summary counts are still filled in, as 1 of 1, although showSummary is
            // left out.
            addRecord(state, u"A"_s, Phase::enabled);
            QTest::newRow("batch of one ended, no address")
                << state
                << PageFlags{.starting = false,
                             .readyCount = 1,
                             .finished = 1,
                             .batchTotal = 1,
                             .summaryEnabledCount = 1,
                             .summaryTotal = 1,
                             .showEmptyState = false,
                             .showStatus = true,
                             .showSelectionCount = true}
                << QStringList{u"A enabled checkable noAddress turnOff"_s};
        }
        {
            // Unplugged after the batch: the rows stay with their records, the summary keeps the status.
            PageState state = listed({});
            // Nothing is listed, so both rows can come from the records alone. They also keep the
            // empty state away.
            state.batch = {keyOf(u"A"_s), keyOf(u"B"_s)};
            state.summary = BatchSummary{1, 2};
            addRecord(state, u"A"_s, Phase::enabled, u"10.0.0.3:5555"_s);
            // B failed but is no longer attached, so it does not count in failedReadyCount and
            // there is no retry. A's row offers no turnOff for the same reason.
            addRecord(state, u"B"_s, Phase::failed, {}, AdbIssue::deviceGone);
            QTest::newRow("devices left after a batch")
                << state
                << PageFlags{.starting = false,
                             .finished = 2,
                             .batchTotal = 2,
                             .showSummary = true,
                             .summaryEnabledCount = 1,
                             .summaryTotal = 2,
                             .showEmptyState = false,
                             .showStatus = true}
                << QStringList{u"A enabled gone 10.0.0.3:5555"_s, u"B deviceGone gone"_s};
        }
        {
            // The outcome of the check is handed in ready made: pageView() has to pass it on to
            // the row, not work it out.
            const ReachCheck reachable{Reachability::reachable,
                                       ComputerInterface{u"eth0"_s, QHostAddress(u"10.0.0.1"_s), 24}};
            PageState state = listed(
                {usbDevice(u"A"_s), usbDevice(u"B"_s), usbDevice(u"C"_s), usbDevice(u"D"_s)}, {u"A"_s});
            addRecord(state, u"A"_s, Phase::enabled, u"10.0.0.4:5555"_s, {}, {}, reachable);
            // While turning off is under way, the status changes to turningOff and the address
            // stays, but turnOff is not offered a second time.
            addRecord(state, u"B"_s, Phase::enabled, u"10.0.0.5:5555"_s, {},
                      TurnOff{TurnOff::Phase::working, {}});
            // Once off, the address and what was found about it go.
            addRecord(state, u"C"_s, Phase::enabled, u"10.0.0.6:5555"_s, {},
                      TurnOff{TurnOff::Phase::done, {}}, reachable);
            // The same issue gets another message here: a rejected turning off reads
            // "turnOffRejected", where a rejected batch reads "rejected". The device is still
            // enabled, so its address stays and turnOff is offered again.
            addRecord(state, u"D"_s, Phase::enabled, u"10.0.0.7:5555"_s, {},
                      TurnOff{TurnOff::Phase::failed, AdbIssue::rejected});
            // A is the one ticked device and can be turned off, hence showTurnOffSelected.
            // enableEnabled is expected as well, although A is already enabled.
            QTest::newRow("turning off")
                << state
                << PageFlags{.starting = false,
                             .readyCount = 4,
                             .selectedReadyCount = 1,
                             .showEmptyState = false,
                             .showToggleAll = true,
                             .showStatus = true,
                             .showSelectionCount = true,
                             .enableEnabled = true,
                             .showTurnOffSelected = true}
                << QStringList{u"A enabled ticked checkable 10.0.0.4:5555 reachable eth0 10.0.0.1 turnOff"_s,
                               u"B turningOff checkable 10.0.0.5:5555"_s, u"C turnedOff checkable"_s,
                               u"D turnOffRejected checkable 10.0.0.7:5555 turnOff"_s};
        }
    }

    void view()
    {
        QFETCH(PageState, state);
        QFETCH(PageFlags, flags);
        QFETCH(QStringList, rows);
        // The page is worked out from the state passed in, so there is nothing to wait for and no
        // signal to spy on.
        const PageView view = pageView(state);
        QStringList described;
        for (const DeviceRowModel::Row &row : view.rows)
            described.append(describe(row));
        // Rows are compared in order, so their sorting is tested too. A failing QCOMPARE leaves
        // the function, so when the rows differ the flags are not compared in that run.
        QCOMPARE(described, rows);
        QCOMPARE(view.flags, flags);
    }
};

// This main() creates a QCoreApplication, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPageView)
#include "tst_pageview.moc"
