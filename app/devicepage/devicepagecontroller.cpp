/*
 * Keeps the device page's state current and carries out its actions: polling the device list,
 * enabling batches, turning devices off, copying and closing. The waiting is done in coroutines,
 * which the page's plain actions start detached. After a wait on the bridge or a reach check, a
 * coroutine that goes on to change the state first tests that the page still exists and is live.
 * publish() derives the rows and flags from the state and signals the flags that changed.
 */
#include "devicepagecontroller.h"

#include "adb/adbfailure.h"
#include "async/detached.h"
#include "logging.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
using devicepage::PageFlags;

namespace {

// Whether two sets of flags differ in `member`.
template <auto member> bool differ(const PageFlags &a, const PageFlags &b)
{
    return a.*member != b.*member;
}

} // namespace

// For a bridge that the caller owns: the shared_ptr built on an empty owner points to the bridge
// but never deletes it, so the bridge must outlive the page and any call still in flight.
DevicePageController::DevicePageController(AdbBridge &bridge, QString currentLanguageTag,
                                           std::function<void(const QString &)> onLanguageSelected,
                                           QObject *parent)
    : DevicePageController(std::shared_ptr<AdbBridge>(std::shared_ptr<void>(), &bridge),
                           std::move(currentLanguageTag), std::move(onLanguageSelected), parent)
{}

DevicePageController::DevicePageController(std::shared_ptr<AdbBridge> bridge, QString currentLanguageTag,
                                           std::function<void(const QString &)> onLanguageSelected,
                                           QObject *parent)
    : QObject(parent)
    , m_bridge(std::move(bridge))
    , m_currentLanguageTag(std::move(currentLanguageTag))
    , m_onLanguageSelected(std::move(onLanguageSelected))
    , m_rows(new DeviceRowModel(this))
{
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // While an issue is shown, only Retry asks again.
        if (!m_state.issue)
            async::runDetached(refresh(), "device list poll", lcDevicePage);
    });
}

DevicePageController::~DevicePageController()
{
    // Skipped when dispose() has run already, which cleared the flag and started the close.
    if (m_mounted)
        dispose();
}

void DevicePageController::start(std::chrono::milliseconds period)
{
    // The timer fires for the first time after a whole period, so the first list is asked for
    // separately.
    m_poll.start(period);
    async::runDetached(refresh(), "first device list", lcDevicePage);
}

void DevicePageController::dispose()
{
    m_mounted = false;
    async::runDetached(close(), "closing the device bridge", lcDevicePage);
}

QCoro::Task<> DevicePageController::refresh()
{
    // One refresh at a time: a poll tick or a retry that arrives during a slow inventory is
    // dropped, not queued. Once closing has begun, the bridge is not asked again.
    if (m_refreshing || m_closing)
        co_return;
    QPointer<DevicePageController> self(this);
    m_refreshing = true;
    std::optional<DeviceInventory> inventory;
    std::optional<AdbIssue> failure;
    try {
        inventory = co_await m_bridge->inventory();
    } catch (const AdbFailure &error) {
        failure = error.issue();
    } catch (...) {
        // Not ours to handle: it reaches whoever started the refresh; no state changes but this.
        if (self)
            m_refreshing = false;
        throw;
    }
    // Comes before any member is touched, as the page may have been destroyed during the wait.
    if (!self)
        co_return;
    m_refreshing = false;
    if (!live())
        co_return;
    if (inventory) {
        update([&] { merge(*inventory); });
    } else {
        update([&] {
            // Devices, selection and records stay as they were. The issue also holds back the
            // poll, until a refresh that succeeds clears it in merge().
            m_state.issue = failure;
            m_state.starting = false;
        });
    }
}

void DevicePageController::merge(const DeviceInventory &inventory)
{
    // The old list is kept to tell a device that has just become ready from one that already was.
    // The clear() that follows makes the moved-from list certain to be empty.
    const KeyedList<UsbDevice> previous = std::move(m_state.devices);
    m_state.devices.clear();
    for (const UsbDevice &device : inventory.devices)
        m_state.devices.insert(device.key(), device);
    // Drops the tick of a device that is gone or no longer ready. erase() gives the next position,
    // so the iterator is advanced only in the other branch.
    for (auto it = m_state.selected.begin(); it != m_state.selected.end();) {
        const UsbDevice *device = m_state.devices.find(*it);
        if (!device || device->state != UsbState::ready)
            it = m_state.selected.erase(it);
        else
            ++it;
    }
    // A device is ticked by itself when it first shows up ready, or comes back ready after being away or
    // not ready; never once it has been in a batch. One the user unticked stays unticked while ready.
    for (const UsbDevice &device : inventory.devices) {
        if (device.state != UsbState::ready)
            continue;
        const UsbDevice *before = previous.find(device.key());
        // A device that was absent or not ready in the old list and is ready now passes this test
        // and gets ticked, unless it has a record. One that is ready in both lists is skipped, so
        // its tick stays as the user left it.
        if ((before && before->state == UsbState::ready) || m_state.records.contains(device.key()))
            continue;
        m_state.selected.insert(device.key());
    }
    m_state.issue.reset();
    m_state.permissionIssue = inventory.permissionIssue;
    m_state.starting = false;
}

QCoro::Task<> DevicePageController::enable(QList<UsbDevice> devices)
{
    // An empty list turns back here, before the update below would wipe the previous batch.
    if (m_state.enabling || devices.isEmpty() || m_closing)
        co_return;
    QPointer<DevicePageController> self(this);
    // All of this happens before the first wait: a second call then finds `enabling` set and
    // returns, and each device shows as queued before a worker takes it. The new record drops the
    // address, issue and check results of an earlier batch.
    update([&] {
        m_state.enabling = true;
        m_state.batch.clear();
        for (const UsbDevice &device : devices) {
            m_state.batch.append(device.key());
            m_state.selected.remove(device.key());
            m_state.records.insert(device.key(), DeviceRecord{std::nullopt, device, std::nullopt,
                                                              Phase::queued, std::nullopt, std::nullopt});
        }
    });

    // Lives in this coroutine's frame and so outlives run(), as that requires.
    EnablingBatch batch(m_bridge, devices);
    // May use `this` unguarded: the batch asks stillLive right before each report, with no wait
    // between the two, so the page exists whenever this is called.
    const EnablingBatch::Observer recordOutcome = [this](const UsbDevice &device,
                                                         const EnablingBatch::Outcome &outcome) {
        update([&] { record(device, outcome.phase, outcome.address, outcome.issue); });
        // Beside the batch, never holding it up.
        if (outcome.phase == Phase::enabled && outcome.address)
            async::runDetached(checkReach(device.key(), *outcome.address), "reachability check",
                               lcDevicePage);
    };
    const EnablingBatch::Live stillLive = [self] { return self && self->live(); };
    std::exception_ptr failure;
    try {
        co_await batch.run(recordOutcome, stillLive);
    } catch (...) {
        // Held back until the page has left the enabling state; thrown on at once, it would leave
        // `enabling` set and every later batch would be refused.
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    if (live()) {
        update([&] {
            m_state.enabling = false;
            m_state.summary = batch.summary();
        });
        async::runDetached(refresh(), "device list after a batch", lcDevicePage);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void DevicePageController::record(const UsbDevice &device, Phase phase, std::optional<QString> address,
                                  std::optional<AdbIssue> issue)
{
    // A whole new record for each phase, so a reach result or turn-off state of the earlier one is
    // not carried over.
    m_state.records.insert(
        device.key(), DeviceRecord{std::move(address), device, issue, phase, std::nullopt, std::nullopt});
}

// Key and address are taken by value, because the outcome they come from may be gone before the
// check answers.
QCoro::Task<> DevicePageController::checkReach(QString key, QString address)
{
    QPointer<DevicePageController> self(this);
    const ReachCheck check = co_await m_checkReach(address);
    if (!self || !live())
        co_return;
    const DeviceRecord *current = m_state.records.find(key);
    // A new batch may have replaced the record during the wait. The answer counts only for a
    // device still enabled at the same address and without a result; if the device now has another
    // address, it is dropped.
    if (!current || current->phase != Phase::enabled || current->address != address || current->reach)
        co_return;
    DeviceRecord checked = *current;
    checked.reach = check;
    update([&] { m_state.records.insert(key, std::move(checked)); });
}

QCoro::Task<> DevicePageController::turnOffDevice(QString key)
{
    if (!canTurnOff(key) || m_closing)
        co_return;
    QPointer<DevicePageController> self(this);
    // A copy, since merge() may rebuild the device list while disable() is awaited.
    const UsbDevice device = m_state.devices.value(key);
    // Only onto the record it began on: a batch may have replaced it meanwhile.
    auto setTurnOff = [this, &key](TurnOff turnOff, bool began) {
        const DeviceRecord *current = m_state.records.find(key);
        // The first call passes `began` as false, as no mark exists yet, and sets the working
        // mark. The closing call passes true and needs that mark: a record from a newer batch has
        // no turn-off state, so the late outcome leaves it alone.
        if (!current || current->phase != Phase::enabled ||
            (began && (!current->turnOff || current->turnOff->phase != TurnOff::Phase::working)))
            return;
        DeviceRecord changed = *current;
        changed.turnOff = turnOff;
        update([&] { m_state.records.insert(key, std::move(changed)); });
    };
    setTurnOff(TurnOff{TurnOff::Phase::working, std::nullopt}, false);
    TurnOff outcome{TurnOff::Phase::done, std::nullopt};
    try {
        co_await m_bridge->disable(device);
    } catch (const AdbFailure &failure) {
        outcome = TurnOff{TurnOff::Phase::failed, failure.issue()};
    }
    if (!self || !live())
        co_return;
    setTurnOff(outcome, true);
}

void DevicePageController::setSelected(const QString &key, bool selected)
{
    // The key is not checked against the list; the next merge() removes a tick whose device is
    // absent or not ready.
    update([&] {
        if (selected)
            m_state.selected.insert(key);
        else
            m_state.selected.remove(key);
    });
}

void DevicePageController::toggleAll()
{
    update([&] {
        // Reads the flags of the last publish(), so the click acts on what the page was showing.
        // When not everything is selected, the missing ready devices are added and existing ticks
        // stay.
        if (m_flags.allSelected) {
            m_state.selected.clear();
        } else {
            for (const UsbDevice &device : readyDevices())
                m_state.selected.insert(device.key());
        }
    });
}

QCoro::Task<> DevicePageController::copy(QString text, void (DevicePageController::*confirm)())
{
    QGuiApplication::clipboard()->setText(text);
    // `confirm` points to the signal that announces the copy; once the page is disposed, the text
    // still reaches the clipboard but nothing is signalled.
    if (m_mounted)
        Q_EMIT(this->*confirm)();
    // Nothing is awaited here; this statement is what makes the function a coroutine that can
    // return a task.
    co_return;
}

QCoro::Task<> DevicePageController::close()
{
    m_poll.stop();
    if (!m_closing) {
        // The one call of the bridge's close(); every later close() awaits the same outcome.
        async::PendingResult<bool> closing;
        // Set before the bridge is asked, because the task below starts at once: a close() that
        // comes in meanwhile finds the result to wait for, and refresh() and enable() turn back.
        // Copies of a PendingResult share one state, so completing the task's copy completes this
        // one.
        m_closing = closing;
        // The lambda captures nothing: its temporary is gone when this statement ends, while its
        // parameters live on in the coroutine's frame.
        async::runDetached(
            // The task holds the bridge, so a page destroyed meanwhile does not end its close.
            [](std::shared_ptr<AdbBridge> bridge, async::PendingResult<bool> result) -> QCoro::Task<> {
                try {
                    co_await bridge->close();
                    result.setValue(true);
                } catch (...) {
                    result.setError(std::current_exception());
                }
            }(m_bridge, closing),
            "closing the device bridge", lcDevicePage);
    }
    // Waits on a local copy and reads no member afterwards, so the page may be destroyed before
    // the bridge has answered.
    const async::PendingResult<bool> closing = *m_closing;
    co_await closing;
}

void DevicePageController::retry()
{
    // Goes straight to refresh(), past the poll's test for a shown issue.
    async::runDetached(refresh(), "device list retry", lcDevicePage);
}

void DevicePageController::enableSelected()
{
    // The list is made now and handed over by value, so ticks changed later do not alter the
    // batch.
    async::runDetached(enable(selectedReady()), "enabling batch", lcDevicePage);
}

void DevicePageController::retryFailed()
{
    async::runDetached(enable(failedReady()), "retrying failed devices", lcDevicePage);
}

void DevicePageController::copyAddress(const QString &address)
{
    async::runDetached(copy(address), "copying an address", lcDevicePage);
}

void DevicePageController::turnOff(const QString &key)
{
    async::runDetached(turnOffDevice(key), "turning wireless debugging off", lcDevicePage);
}

void DevicePageController::turnOffSelected()
{
    // Collected first, because the update below shrinks the selection that this loop reads.
    QList<QString> chosen;
    for (const QString &key : rowKeys()) {
        if (m_state.selected.contains(key) && canTurnOff(key))
            chosen.append(key);
    }
    update([&] {
        for (const QString &key : std::as_const(chosen))
            m_state.selected.remove(key);
    });
    // Each call is started without waiting for the one before, and the batch's limit of four does
    // not apply: six chosen devices mean six turn-offs started in a row.
    for (const QString &key : std::as_const(chosen))
        async::runDetached(turnOffDevice(key), "turning wireless debugging off", lcDevicePage);
}

void DevicePageController::copyConnectCommand(const QString &address)
{
    async::runDetached(copy(u"adb connect "_s + address, &DevicePageController::commandCopied),
                       "copying a connect command", lcDevicePage);
}

void DevicePageController::setCurrentLanguageTag(const QString &tag)
{
    // An unchanged tag emits nothing, which keeps the setter from signalling in circles when the
    // same value is handed back.
    if (tag == m_currentLanguageTag)
        return;
    m_currentLanguageTag = tag;
    Q_EMIT currentLanguageTagChanged();
}

void DevicePageController::selectLanguage(const QString &tag)
{
    // Only passes the user's pick on; the page's own tag changes through setCurrentLanguageTag().
    if (m_onLanguageSelected)
        m_onLanguageSelected(tag);
}

void DevicePageController::requestExit()
{
    QPointer<DevicePageController> self(this);
    // The page is a parameter, not a capture, so it stays in the coroutine's frame after the
    // lambda is gone. The coroutine starts at once, while the page still exists; after the wait
    // the pointer has to be tested again.
    async::runDetached(
        [](QPointer<DevicePageController> page) -> QCoro::Task<> {
            try {
                co_await page->close();
            } catch (...) {
                // The exit goes ahead whatever the bridge said.
            }
            // Queued: this runs inside the server process's own finished signal, and whoever acts on
            // the exit may well tear the bridge down.
            if (page)
                QMetaObject::invokeMethod(page, &DevicePageController::exitAllowed, Qt::QueuedConnection);
        }(self),
        "exit request", lcDevicePage);
}

void DevicePageController::publish()
{
    devicepage::PageView view = devicepage::pageView(m_state);
    // The rows are handed over before any flag is signalled, so a handler of a flag's signal meets
    // rows of the same state.
    m_rows->sync(view.rows);
    // Each flag with the signal of its property: one signal per property that changed, and none for
    // the rest. (Bindable properties would not make this shorter: each flag would still need its getter,
    // property and signal, and an assignment from PageFlags in place of its line here.)
    struct FlagSignal
    {
        bool (*differ)(const PageFlags &, const PageFlags &);
        void (DevicePageController::*changed)();
    };
    // A flag added to PageFlags needs its entry here, or its property changes without a signal and
    // bindings keep the old value.
    static constexpr FlagSignal flagSignals[]{
        {&differ<&PageFlags::starting>, &DevicePageController::startingChanged},
        {&differ<&PageFlags::enabling>, &DevicePageController::enablingChanged},
        {&differ<&PageFlags::hasIssue>, &DevicePageController::hasIssueChanged},
        {&differ<&PageFlags::permissionIssue>, &DevicePageController::permissionIssueChanged},
        {&differ<&PageFlags::readyCount>, &DevicePageController::readyCountChanged},
        {&differ<&PageFlags::selectedReadyCount>, &DevicePageController::selectedReadyCountChanged},
        {&differ<&PageFlags::failedReadyCount>, &DevicePageController::failedReadyCountChanged},
        {&differ<&PageFlags::allSelected>, &DevicePageController::allSelectedChanged},
        {&differ<&PageFlags::finished>, &DevicePageController::finishedChanged},
        {&differ<&PageFlags::batchTotal>, &DevicePageController::batchTotalChanged},
        {&differ<&PageFlags::showSummary>, &DevicePageController::showSummaryChanged},
        {&differ<&PageFlags::summaryEnabledCount>, &DevicePageController::summaryEnabledCountChanged},
        {&differ<&PageFlags::summaryTotal>, &DevicePageController::summaryTotalChanged},
        {&differ<&PageFlags::issueMessageKey>, &DevicePageController::issueMessageKeyChanged},
        {&differ<&PageFlags::showEmptyState>, &DevicePageController::showEmptyStateChanged},
        {&differ<&PageFlags::showToggleAll>, &DevicePageController::showToggleAllChanged},
        {&differ<&PageFlags::selectionEnabled>, &DevicePageController::selectionEnabledChanged},
        {&differ<&PageFlags::showStatus>, &DevicePageController::showStatusChanged},
        {&differ<&PageFlags::showProgress>, &DevicePageController::showProgressChanged},
        {&differ<&PageFlags::showSelectionCount>, &DevicePageController::showSelectionCountChanged},
        {&differ<&PageFlags::showRetryFailed>, &DevicePageController::showRetryFailedChanged},
        {&differ<&PageFlags::retryFailedEnabled>, &DevicePageController::retryFailedEnabledChanged},
        {&differ<&PageFlags::enableEnabled>, &DevicePageController::enableEnabledChanged},
        {&differ<&PageFlags::showTurnOffSelected>, &DevicePageController::showTurnOffSelectedChanged},
    };
    // All new flags are in place before the first signal, so a handler that reads a second
    // property gets its new value too.
    const PageFlags old = std::exchange(m_flags, std::move(view.flags));
    for (const FlagSignal &flag : flagSignals) {
        // If only readyCount goes from 2 to 3, one entry differs and readyCountChanged is the one
        // signal emitted.
        if (flag.differ(old, m_flags))
            (this->*flag.changed)();
    }
}
