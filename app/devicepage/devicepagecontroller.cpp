#include "devicepagecontroller.h"

#include "adb/adbfailure.h"
#include "adb/devicetext.h"
#include "async/detached.h"
#include "logging.h"
#include "rowstatus.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Whether two views differ in `member`.
template <auto member, typename View> bool differ(const View &a, const View &b)
{
    return a.*member != b.*member;
}

} // namespace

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
        if (!m_issue)
            async::runDetached(refresh(), "device list poll", lcDevicePage);
    });
}

DevicePageController::~DevicePageController()
{
    if (m_mounted)
        dispose();
}

void DevicePageController::start(std::chrono::milliseconds period)
{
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
    if (!self)
        co_return;
    m_refreshing = false;
    if (!live())
        co_return;
    if (inventory) {
        update([&] { merge(*inventory); });
    } else {
        update([&] {
            m_issue = failure;
            m_starting = false;
        });
    }
}

void DevicePageController::merge(const DeviceInventory &inventory)
{
    const KeyedList<UsbDevice> previous = std::move(m_devices);
    m_devices.clear();
    for (const UsbDevice &device : inventory.devices)
        m_devices.insert(device.key(), device);
    for (auto it = m_selected.begin(); it != m_selected.end();) {
        const UsbDevice *device = m_devices.find(*it);
        if (!device || device->state != UsbState::ready)
            it = m_selected.erase(it);
        else
            ++it;
    }
    // A device is ticked by itself when it first shows up ready, or comes back ready after being away or
    // not ready; never once it has been in a batch. One the user unticked stays unticked while ready.
    for (const UsbDevice &device : inventory.devices) {
        if (device.state != UsbState::ready)
            continue;
        const UsbDevice *before = previous.find(device.key());
        if ((before && before->state == UsbState::ready) || m_records.contains(device.key()))
            continue;
        m_selected.insert(device.key());
    }
    m_issue.reset();
    m_permissionIssue = inventory.permissionIssue;
    m_starting = false;
}

QCoro::Task<> DevicePageController::enable(QList<UsbDevice> devices)
{
    if (m_enabling || devices.isEmpty() || m_closing)
        co_return;
    QPointer<DevicePageController> self(this);
    update([&] {
        m_enabling = true;
        m_batch.clear();
        for (const UsbDevice &device : devices) {
            m_batch.append(device.key());
            m_selected.remove(device.key());
            m_records.insert(device.key(), DeviceRecord{std::nullopt, device, std::nullopt, Phase::queued,
                                                        std::nullopt, std::nullopt});
        }
    });

    EnablingBatch batch(m_bridge, devices);
    const EnablingBatch::Observer recordOutcome = [this](const UsbDevice &device,
                                                         const EnablingBatch::Outcome &outcome) {
        update([&] { record(device, outcome.phase, outcome.address, outcome.issue); });
        // Beside the batch, never holding it up.
        if (outcome.phase == Phase::enabled && outcome.address)
            async::runDetached(checkReach(device.key(), *outcome.address), "reachability check", lcDevicePage);
    };
    const EnablingBatch::Live stillLive = [self] { return self && self->live(); };
    std::exception_ptr failure;
    try {
        co_await batch.run(recordOutcome, stillLive);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    if (live()) {
        update([&] {
            m_enabling = false;
            m_summary = batch.summary();
        });
        async::runDetached(refresh(), "device list after a batch", lcDevicePage);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void DevicePageController::record(const UsbDevice &device, Phase phase, std::optional<QString> address,
                                  std::optional<AdbIssue> issue)
{
    m_records.insert(device.key(),
                     DeviceRecord{std::move(address), device, issue, phase, std::nullopt, std::nullopt});
}

QCoro::Task<> DevicePageController::checkReach(QString key, QString address)
{
    QPointer<DevicePageController> self(this);
    const ReachCheck check = co_await m_checkReach(address);
    if (!self || !live())
        co_return;
    const DeviceRecord *current = m_records.find(key);
    if (!current || current->phase != Phase::enabled || current->address != address || current->reach)
        co_return;
    DeviceRecord checked = *current;
    checked.reach = check;
    update([&] { m_records.insert(key, std::move(checked)); });
}

bool DevicePageController::canTurnOff(const QString &key) const
{
    const UsbDevice *present = m_devices.find(key);
    const DeviceRecord *record = m_records.find(key);
    return present && present->state == UsbState::ready && record && record->phase == Phase::enabled &&
           (!record->turnOff || record->turnOff->phase == TurnOff::Phase::failed);
}

QCoro::Task<> DevicePageController::turnOffDevice(QString key)
{
    if (!canTurnOff(key) || m_closing)
        co_return;
    QPointer<DevicePageController> self(this);
    const UsbDevice device = m_devices.value(key);
    // Only onto the record it began on: a batch may have replaced it meanwhile.
    auto setTurnOff = [this, &key](TurnOff turnOff, bool began) {
        const DeviceRecord *current = m_records.find(key);
        if (!current || current->phase != Phase::enabled ||
            (began && (!current->turnOff || current->turnOff->phase != TurnOff::Phase::working)))
            return;
        DeviceRecord changed = *current;
        changed.turnOff = turnOff;
        update([&] { m_records.insert(key, std::move(changed)); });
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

bool DevicePageController::canSelect(const UsbDevice *device) const
{
    return device && device->state == UsbState::ready;
}

QList<UsbDevice> DevicePageController::readyDevices() const
{
    QList<UsbDevice> ready;
    for (const QString &key : m_devices.keys()) {
        const UsbDevice &device = m_devices.value(key);
        if (canSelect(&device))
            ready.append(device);
    }
    return ready;
}

QList<UsbDevice> DevicePageController::selectedReady() const
{
    QList<UsbDevice> result;
    for (const UsbDevice &device : readyDevices()) {
        if (m_selected.contains(device.key()))
            result.append(device);
    }
    return result;
}

QList<UsbDevice> DevicePageController::failedReady() const
{
    QList<UsbDevice> result;
    for (const UsbDevice &device : readyDevices()) {
        const DeviceRecord *record = m_records.find(device.key());
        if (record && record->phase == Phase::failed)
            result.append(device);
    }
    return result;
}

QList<QString> DevicePageController::rowKeys() const
{
    QList<QString> keys = m_devices.keys();
    for (const QString &key : m_records.keys()) {
        if (!m_devices.contains(key))
            keys.append(key);
    }
    return keys;
}

void DevicePageController::setSelected(const QString &key, bool selected)
{
    update([&] {
        if (selected)
            m_selected.insert(key);
        else
            m_selected.remove(key);
    });
}

void DevicePageController::toggleAll()
{
    update([&] {
        if (m_view.allSelected) {
            m_selected.clear();
        } else {
            for (const UsbDevice &device : readyDevices())
                m_selected.insert(device.key());
        }
    });
}

QCoro::Task<> DevicePageController::copy(QString text, void (DevicePageController::*confirm)())
{
    QGuiApplication::clipboard()->setText(text);
    if (m_mounted)
        Q_EMIT(this->*confirm)();
    co_return;
}

QCoro::Task<> DevicePageController::close()
{
    m_poll.stop();
    if (!m_closing) {
        // The one call of the bridge's close(); every later close() awaits the same outcome.
        async::PendingResult<bool> closing;
        m_closing = closing;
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
    const async::PendingResult<bool> closing = *m_closing;
    co_await closing;
}

void DevicePageController::retry()
{
    async::runDetached(refresh(), "device list retry", lcDevicePage);
}

void DevicePageController::enableSelected()
{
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
    QList<QString> chosen;
    for (const QString &key : rowKeys()) {
        if (m_selected.contains(key) && canTurnOff(key))
            chosen.append(key);
    }
    update([&] {
        for (const QString &key : std::as_const(chosen))
            m_selected.remove(key);
    });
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
    if (tag == m_currentLanguageTag)
        return;
    m_currentLanguageTag = tag;
    Q_EMIT currentLanguageTagChanged();
}

void DevicePageController::selectLanguage(const QString &tag)
{
    if (m_onLanguageSelected)
        m_onLanguageSelected(tag);
}

void DevicePageController::requestExit()
{
    QPointer<DevicePageController> self(this);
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
    View view;
    view.starting = m_starting;
    view.enabling = m_enabling;
    view.hasIssue = m_issue.has_value();
    view.permissionIssue = m_permissionIssue;
    view.selectionEnabled = !m_enabling && !m_issue;

    QList<DeviceRowModel::Row> rows;
    rows.reserve(m_devices.size() + m_records.size());
    for (const QString &key : rowKeys()) {
        const UsbDevice *present = m_devices.find(key);
        const DeviceRecord *record = m_records.find(key);
        const UsbDevice &shown = present ? *present : record->device;
        // A device that is here but not ready shows its state, not its record.
        const DeviceRecord *effective = present && present->state != UsbState::ready ? nullptr : record;
        DeviceRowModel::Row row;
        row.key = key;
        const DeviceText serial(shown.serial);
        row.displaySerial = serial.shown();
        row.fullSerial = serial.isCut() ? serial.full() : QString();
        // A name of blanks only is no name either: the screen says "Android device" rather than nothing.
        const QString model =
            shown.model.value_or(record && record->device.model ? *record->device.model : QString());
        if (!model.trimmed().isEmpty()) {
            const DeviceText name(model);
            row.displayName = name.shown();
            row.fullName = name.isCut() ? name.full() : QString();
        }
        row.present = present != nullptr;
        row.state = shown.state;
        row.selectable = canSelect(present);
        row.selected = m_selected.contains(key);
        row.phase = effective ? std::optional(effective->phase) : std::nullopt;
        row.issue = effective ? effective->issue : std::nullopt;
        const std::optional<TurnOff> turnOff = effective ? effective->turnOff : std::nullopt;
        const bool turnedOff = turnOff && turnOff->phase == TurnOff::Phase::done;
        // Once off, the address leads nowhere: it goes, and what was found about it with it.
        row.address = effective && !turnedOff ? effective->address.value_or(QString()) : QString();
        const RowStatus status =
            turnOff ? turnOffStatus(*turnOff)
                    : rowStatus(effective ? std::optional<Phase>(effective->phase) : std::nullopt,
                                effective ? effective->issue : std::nullopt, shown.state);
        row.statusKey = status.textKey;
        row.statusIcon = status.icon;
        row.statusTone = status.tone;
        row.checkable = row.selectable && view.selectionEnabled;
        row.addressMissing =
            effective && effective->phase == Phase::enabled && !effective->address && !turnedOff;
        row.canTurnOff = canTurnOff(key) && !m_issue;
        if (effective && effective->reach && !row.address.isEmpty()) {
            const RowStatus reach = reachStatus(effective->reach->outcome);
            row.reachKey = reach.textKey;
            row.reachIcon = reach.icon;
            row.reachTone = reach.tone;
            if (const auto &shared = effective->reach->sharedInterface) {
                row.reachInterfaceName = shared->name;
                row.reachInterfaceAddress = shared->address.toString();
            }
        }
        rows.append(row);
        view.showTurnOffSelected = view.showTurnOffSelected || (row.selected && row.canTurnOff);
        if (row.selectable) {
            ++view.readyCount;
            view.selectedReadyCount += row.selected ? 1 : 0;
            view.failedReadyCount += record && record->phase == Phase::failed ? 1 : 0;
        }
    }
    view.allSelected = view.readyCount > 0 && view.selectedReadyCount == view.readyCount;
    for (const QString &key : std::as_const(m_batch)) {
        const DeviceRecord *record = m_records.find(key);
        view.finished +=
            record && (record->phase == Phase::enabled || record->phase == Phase::failed) ? 1 : 0;
    }
    view.batchTotal = int(m_batch.size());
    view.showSummary = m_summary && m_summary->total > 1;
    view.summaryEnabledCount = m_summary ? int(m_summary->enabledCount) : 0;
    view.summaryTotal = m_summary ? int(m_summary->total) : 0;
    view.issueMessageKey = m_issue             ? std::optional(::issueMessageKey(*m_issue))
                           : m_permissionIssue ? std::optional(::issueMessageKey(AdbIssue::usbAccess))
                                               : std::nullopt;
    view.showEmptyState = rows.isEmpty() && !m_issue;
    view.showToggleAll = view.readyCount >= 2;
    view.showProgress = m_enabling && view.batchTotal >= 2;
    view.showSelectionCount = !m_enabling && view.readyCount > 0;
    view.showStatus = m_enabling ? view.showProgress : view.readyCount > 0 || view.showSummary;
    view.showRetryFailed = !m_enabling && view.failedReadyCount > 0;
    view.retryFailedEnabled = !m_issue;
    view.enableEnabled = !m_enabling && view.selectedReadyCount > 0 && !m_issue;
    view.showTurnOffSelected = view.showTurnOffSelected && !m_enabling;

    m_rows->sync(rows);
    // Each member of the view with the signal of its property: one signal per property that changed,
    // and none for the rest.
    struct ViewField
    {
        bool (*differ)(const View &, const View &);
        void (DevicePageController::*changed)();
    };
    static constexpr ViewField viewFields[]{
        {&differ<&View::starting>, &DevicePageController::startingChanged},
        {&differ<&View::enabling>, &DevicePageController::enablingChanged},
        {&differ<&View::hasIssue>, &DevicePageController::hasIssueChanged},
        {&differ<&View::permissionIssue>, &DevicePageController::permissionIssueChanged},
        {&differ<&View::readyCount>, &DevicePageController::readyCountChanged},
        {&differ<&View::selectedReadyCount>, &DevicePageController::selectedReadyCountChanged},
        {&differ<&View::failedReadyCount>, &DevicePageController::failedReadyCountChanged},
        {&differ<&View::allSelected>, &DevicePageController::allSelectedChanged},
        {&differ<&View::finished>, &DevicePageController::finishedChanged},
        {&differ<&View::batchTotal>, &DevicePageController::batchTotalChanged},
        {&differ<&View::showSummary>, &DevicePageController::showSummaryChanged},
        {&differ<&View::summaryEnabledCount>, &DevicePageController::summaryEnabledCountChanged},
        {&differ<&View::summaryTotal>, &DevicePageController::summaryTotalChanged},
        {&differ<&View::issueMessageKey>, &DevicePageController::issueMessageKeyChanged},
        {&differ<&View::showEmptyState>, &DevicePageController::showEmptyStateChanged},
        {&differ<&View::showToggleAll>, &DevicePageController::showToggleAllChanged},
        {&differ<&View::selectionEnabled>, &DevicePageController::selectionEnabledChanged},
        {&differ<&View::showStatus>, &DevicePageController::showStatusChanged},
        {&differ<&View::showProgress>, &DevicePageController::showProgressChanged},
        {&differ<&View::showSelectionCount>, &DevicePageController::showSelectionCountChanged},
        {&differ<&View::showRetryFailed>, &DevicePageController::showRetryFailedChanged},
        {&differ<&View::retryFailedEnabled>, &DevicePageController::retryFailedEnabledChanged},
        {&differ<&View::enableEnabled>, &DevicePageController::enableEnabledChanged},
        {&differ<&View::showTurnOffSelected>, &DevicePageController::showTurnOffSelectedChanged},
    };
    const View old = std::exchange(m_view, view);
    for (const ViewField &field : viewFields) {
        if (field.differ(old, m_view))
            (this->*field.changed)();
    }
}
