#pragma once

#include "adb/adbissue.h"
#include "adb/usbdevice.h"
#include "batch/batchsummary.h"
#include "devicerecord.h"
#include "devicerowmodel.h"
#include "keyedlist.h"
#include "l10n/messagekey.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace devicepage {

// What the page knows, and all that its screen is derived from. The controller changes it; pageView()
// turns it into what the screen reads.
struct PageState
{
    // The last listing, in its order.
    KeyedList<UsbDevice> devices;
    // Ticked device keys; only ever of devices listed ready.
    QSet<QString> selected;
    // The outcome of each device's latest batch, kept after the device leaves.
    KeyedList<DeviceRecord> records;
    // Why the last listing failed; the page asks again only on Retry.
    std::optional<AdbIssue> issue;
    // The last listing met a device that the USB permissions hide.
    bool permissionIssue = false;
    // No listing has come back yet.
    bool starting = true;
    bool enabling = false;
    // The keys of the batch running or run last, in order.
    QList<QString> batch;
    std::optional<BatchSummary> summary;
};

// What the screen reads besides the rows. The defaults are the view of a page that has just been made
// (a default PageState), which the controller shows before its first update.
struct PageFlags
{
    bool starting = true;
    bool enabling = false;
    bool hasIssue = false;
    bool permissionIssue = false;
    int readyCount = 0;
    int selectedReadyCount = 0;
    int failedReadyCount = 0;
    bool allSelected = false;
    int finished = 0;
    int batchTotal = 0;
    bool showSummary = false;
    int summaryEnabledCount = 0;
    int summaryTotal = 0;
    // The message of the issue panel: the issue's, or the USB-access advice when only the listing
    // reported a permission problem; none when there is no panel.
    std::optional<MessageKey> issueMessageKey = {};
    bool showEmptyState = true;
    bool showToggleAll = false;
    // Select all and the row checkboxes take clicks: no batch running, no issue.
    bool selectionEnabled = true;
    bool showStatus = false;
    bool showProgress = false;
    bool showSelectionCount = false;
    bool showRetryFailed = false;
    bool retryFailedEnabled = true;
    bool enableEnabled = false;
    // The toolbar offers turning off the ticked devices: some of them offer it, no batch runs, no issue.
    bool showTurnOffSelected = false;

    friend bool operator==(const PageFlags &, const PageFlags &) = default;
};

struct PageView
{
    // The present devices in the listing's order, then those that left but have a record.
    QList<DeviceRowModel::Row> rows;
    PageFlags flags;
};

// The screen's view of `state`: no side effects, the same state gives the same view.
PageView pageView(const PageState &state);

// The keys of the rows, in their order.
QList<QString> rowKeys(const PageState &state);
// Whether a device may be ticked: listed and ready.
bool canSelect(const UsbDevice *device);
// Whether the row of `key` offers turning off: enabled here, attached and ready, not being turned off
// and not turned off yet.
bool canTurnOff(const PageState &state, const QString &key);
QList<UsbDevice> readyDevices(const PageState &state);
QList<UsbDevice> selectedReady(const PageState &state);
// The ready devices whose latest batch failed: what Retry failed enables.
QList<UsbDevice> failedReady(const PageState &state);

} // namespace devicepage
