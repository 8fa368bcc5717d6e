/*
 * Derives what the screen shows from one PageState without changing it. pageView() walks the keys
 * of rowKeys() once, joins each listed device with its record into a row and counts as it goes;
 * the flags that depend on those counts are set after the loop. canSelect() and canTurnOff() hold
 * the conditions for acting on a device, and the functions that return device lists build on the
 * same readiness test.
 */
#include "pageview.h"

#include "adb/devicetext.h"
#include "batch/issuemessagekey.h"
#include "rowstatus.h"

namespace devicepage {

PageView pageView(const PageState &state)
{
    PageFlags view;
    view.starting = state.starting;
    view.enabling = state.enabling;
    view.hasIssue = state.issue.has_value();
    view.permissionIssue = state.permissionIssue;
    view.selectionEnabled = !state.enabling && !state.issue;

    QList<DeviceRowModel::Row> rows;
    rows.reserve(state.devices.size() + state.records.size());
    for (const QString &key : rowKeys(state)) {
        const UsbDevice *present = state.devices.find(key);
        const DeviceRecord *record = state.records.find(key);
        // A key from rowKeys() is in the devices or in the records, so the record is not null when
        // the device is missing. The listing wins when both have the key.
        const UsbDevice &shown = present ? *present : record->device;
        // A device that is here but not ready shows its state, not its record.
        const DeviceRecord *effective = present && present->state != UsbState::ready ? nullptr : record;
        DeviceRowModel::Row row;
        row.key = key;
        const DeviceText serial(shown.serial);
        row.displaySerial = serial.shown();
        // Filled only when the shown serial is cut; an empty string means that there is no longer
        // form to offer.
        row.fullSerial = serial.isCut() ? serial.full() : QString();
        // A name of blanks only is no name either: the screen says "Android device" rather than nothing.
        const QString model =
            shown.model.value_or(record && record->device.model ? *record->device.model : QString());
        // The listing's model comes first and the record's fills in when the listing has none.
        // With neither, both name fields keep their defaults.
        if (!model.trimmed().isEmpty()) {
            const DeviceText name(model);
            row.displayName = name.shown();
            row.fullName = name.isCut() ? name.full() : QString();
        }
        row.present = present != nullptr;
        row.state = shown.state;
        row.selectable = canSelect(present);
        row.selected = state.selected.contains(key);
        row.phase = effective ? std::optional(effective->phase) : std::nullopt;
        row.issue = effective ? effective->issue : std::nullopt;
        const std::optional<TurnOff> turnOff = effective ? effective->turnOff : std::nullopt;
        const bool turnedOff = turnOff && turnOff->phase == TurnOff::Phase::done;
        // Once off, the address leads nowhere: it goes, and what was found about it with it.
        row.address = effective && !turnedOff ? effective->address.value_or(QString()) : QString();
        // A turn-off outranks the phase: while one is working the row says turningOff, even if the
        // phase is still enabled. Without an effective record there is neither, and the USB state
        // decides.
        const RowStatus status =
            turnOff ? turnOffStatus(*turnOff)
                    : rowStatus(effective ? std::optional<Phase>(effective->phase) : std::nullopt,
                                effective ? effective->issue : std::nullopt, shown.state);
        row.statusKey = status.textKey;
        row.statusIcon = status.icon;
        row.statusTone = status.tone;
        // The counts below go by selectable alone, so they stay the same while a batch or an issue
        // locks the checkboxes.
        row.checkable = row.selectable && view.selectionEnabled;
        // An empty row.address has several causes; this singles out an enabled device whose
        // address is not known from one that was turned off.
        row.addressMissing =
            effective && effective->phase == Phase::enabled && !effective->address && !turnedOff;
        // canTurnOff() looks at the device and its record only, so the page's issue is checked
        // here.
        row.canTurnOff = canTurnOff(state, key) && !state.issue;
        // Needs row.address settled above: a device that is turned off has lost it and so shows no
        // reach line either.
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
        // One ticked row that can be turned off is enough. Whether a batch is running is applied
        // after the loop.
        view.showTurnOffSelected = view.showTurnOffSelected || (row.selected && row.canTurnOff);
        if (row.selectable) {
            ++view.readyCount;
            view.selectedReadyCount += row.selected ? 1 : 0;
            // In this branch the device is ready, so the record is also the effective one and the
            // count agrees with the rows.
            view.failedReadyCount += record && record->phase == Phase::failed ? 1 : 0;
        }
    }
    // Without the first test, zero of zero would count as all selected.
    view.allSelected = view.readyCount > 0 && view.selectedReadyCount == view.readyCount;
    // Queued and working devices are not finished, nor is a key without a record: a batch of three
    // with one enabled, one failed and one working gives 2 of 3.
    for (const QString &key : std::as_const(state.batch)) {
        const DeviceRecord *record = state.records.find(key);
        view.finished +=
            record && (record->phase == Phase::enabled || record->phase == Phase::failed) ? 1 : 0;
    }
    view.batchTotal = int(state.batch.size());
    view.showSummary = state.summary && state.summary->total > 1;
    view.summaryEnabledCount = state.summary ? int(state.summary->enabledCount) : 0;
    view.summaryTotal = state.summary ? int(state.summary->total) : 0;
    // The issue's message wins when both an issue and a permission problem are set.
    view.issueMessageKey = state.issue             ? std::optional(::issueMessageKey(*state.issue))
                           : state.permissionIssue ? std::optional(::issueMessageKey(AdbIssue::usbAccess))
                                                   : std::nullopt;
    view.showEmptyState = rows.isEmpty() && !state.issue;
    view.showToggleAll = view.readyCount >= 2;
    view.showProgress = state.enabling && view.batchTotal >= 2;
    view.showSelectionCount = !state.enabling && view.readyCount > 0;
    // During a batch the status line follows the progress, so a batch of one shows neither.
    // Otherwise a ready device or a summary of at least two devices brings it up.
    view.showStatus = state.enabling ? view.showProgress : view.readyCount > 0 || view.showSummary;
    view.showRetryFailed = !state.enabling && view.failedReadyCount > 0;
    view.retryFailedEnabled = !state.issue;
    view.enableEnabled = !state.enabling && view.selectedReadyCount > 0 && !state.issue;
    view.showTurnOffSelected = view.showTurnOffSelected && !state.enabling;
    return PageView{std::move(rows), std::move(view)};
}

QList<QString> rowKeys(const PageState &state)
{
    // A copy, so the appended keys do not reach the state's own list. Skipping listed keys below
    // keeps a device with a record from getting two rows.
    QList<QString> keys = state.devices.keys();
    for (const QString &key : state.records.keys()) {
        if (!state.devices.contains(key))
            keys.append(key);
    }
    return keys;
}

bool canSelect(const UsbDevice *device)
{
    return device && device->state == UsbState::ready;
}

// A failed turn-off may be asked for again; one that is working or done rules it out.
bool canTurnOff(const PageState &state, const QString &key)
{
    const UsbDevice *present = state.devices.find(key);
    const DeviceRecord *record = state.records.find(key);
    return present && present->state == UsbState::ready && record && record->phase == Phase::enabled &&
           (!record->turnOff || record->turnOff->phase == TurnOff::Phase::failed);
}

QList<UsbDevice> readyDevices(const PageState &state)
{
    QList<UsbDevice> ready;
    for (const QString &key : state.devices.keys()) {
        // value() requires a key that is present, which holds because the keys come from the same
        // list.
        const UsbDevice &device = state.devices.value(key);
        if (canSelect(&device))
            ready.append(device);
    }
    return ready;
}

// Goes through the ready devices rather than the ticks, so the result has the listing's order and
// a ticked key that is not ready is left out.
QList<UsbDevice> selectedReady(const PageState &state)
{
    QList<UsbDevice> result;
    for (const UsbDevice &device : readyDevices(state)) {
        if (state.selected.contains(device.key()))
            result.append(device);
    }
    return result;
}

// A device whose batch failed is left out while it is unplugged or not ready, as it is in
// failedReadyCount.
QList<UsbDevice> failedReady(const PageState &state)
{
    QList<UsbDevice> result;
    for (const UsbDevice &device : readyDevices(state)) {
        const DeviceRecord *record = state.records.find(device.key());
        if (record && record->phase == Phase::failed)
            result.append(device);
    }
    return result;
}

} // namespace devicepage
