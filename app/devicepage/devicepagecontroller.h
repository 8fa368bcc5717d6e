#pragma once

#include "adb/adbbridge.h"
#include "adb/adbissue.h"
#include "async/pendingresult.h"
#include "batch/batchsummary.h"
#include "batch/enablingbatch.h"
#include "devicerecord.h"
#include "devicerowmodel.h"
#include "keyedlist.h"
#include "l10n/messagekey.h"
#include "pageview.h"
#include "reach/reachability.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The state of the one screen: polls the bridge for the USB devices once a second, keeps the
// selection (ticking newly ready devices by itself), runs the enabling batch with at most four switches
// at a time, and shuts down in order: polling stops and the bridge is closed once, and the exit waits.
//
// Every change is one update of the page state followed by publishing: pageView() derives the rows and
// flags afresh, the controller keeps them and signals only the flags that changed, and the rows change
// one by one. A poll that brings the same devices emits nothing, so the screen draws nothing.
class DevicePageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root creates the one page.")
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)
    Q_PROPERTY(bool enabling READ enabling NOTIFY enablingChanged)
    Q_PROPERTY(bool hasIssue READ hasIssue NOTIFY hasIssueChanged)
    Q_PROPERTY(bool permissionIssue READ permissionIssue NOTIFY permissionIssueChanged)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY readyCountChanged)
    Q_PROPERTY(int selectedReadyCount READ selectedReadyCount NOTIFY selectedReadyCountChanged)
    Q_PROPERTY(int failedReadyCount READ failedReadyCount NOTIFY failedReadyCountChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY allSelectedChanged)
    Q_PROPERTY(int finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(int batchTotal READ batchTotal NOTIFY batchTotalChanged)
    Q_PROPERTY(bool showSummary READ showSummary NOTIFY showSummaryChanged)
    Q_PROPERTY(int summaryEnabledCount READ summaryEnabledCount NOTIFY summaryEnabledCountChanged)
    Q_PROPERTY(int summaryTotal READ summaryTotal NOTIFY summaryTotalChanged)
    // What the screen shows and enables, decided here (the screen's table of controls and its toolbar).
    Q_PROPERTY(bool showIssuePanel READ showIssuePanel NOTIFY issueMessageKeyChanged)
    Q_PROPERTY(message::Key issueMessageKey READ issueMessageKey NOTIFY issueMessageKeyChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY showEmptyStateChanged)
    Q_PROPERTY(bool showToggleAll READ showToggleAll NOTIFY showToggleAllChanged)
    Q_PROPERTY(bool selectionEnabled READ selectionEnabled NOTIFY selectionEnabledChanged)
    Q_PROPERTY(bool showStatus READ showStatus NOTIFY showStatusChanged)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY showProgressChanged)
    Q_PROPERTY(bool showSelectionCount READ showSelectionCount NOTIFY showSelectionCountChanged)
    Q_PROPERTY(bool showRetryFailed READ showRetryFailed NOTIFY showRetryFailedChanged)
    Q_PROPERTY(bool retryFailedEnabled READ retryFailedEnabled NOTIFY retryFailedEnabledChanged)
    Q_PROPERTY(bool enableEnabled READ enableEnabled NOTIFY enableEnabledChanged)
    Q_PROPERTY(bool showTurnOffSelected READ showTurnOffSelected NOTIFY showTurnOffSelectedChanged)
    Q_PROPERTY(QString currentLanguageTag READ currentLanguageTag NOTIFY currentLanguageTagChanged)
    Q_PROPERTY(DeviceRowModel *rows READ rows CONSTANT)

public:
    static constexpr std::chrono::milliseconds pollPeriod{1000};

    // The page shares the bridge with its owner, so neither order of destruction leaves it dangling.
    // `onLanguageSelected` gets a tag, or "" to follow the system.
    DevicePageController(std::shared_ptr<AdbBridge> bridge, QString currentLanguageTag,
                         std::function<void(const QString &)> onLanguageSelected, QObject *parent = nullptr);
    // For a bridge that the caller keeps alive for longer than the page.
    DevicePageController(AdbBridge &bridge, QString currentLanguageTag,
                         std::function<void(const QString &)> onLanguageSelected, QObject *parent = nullptr);
    ~DevicePageController() override;

    // Start-up: the first inventory at once, then a poll every `period`.
    void start(std::chrono::milliseconds period = pollPeriod);
    // The page goes away: nothing it awaits is recorded any more, and the bridge is closed.
    void dispose();

    // Asks whether an address answers from this computer; checkReachability() unless a test sets another.
    using ReachChecker = std::function<QCoro::Task<ReachCheck>(QString address)>;
    void setReachChecker(ReachChecker checker) { m_checkReach = std::move(checker); }

    QCoro::Task<> refresh();
    QCoro::Task<> enable(QList<UsbDevice> devices);
    void record(const UsbDevice &device, Phase phase, std::optional<QString> address = std::nullopt,
                std::optional<AdbIssue> issue = std::nullopt);
    // Checks an enabled device's address from this computer and adds the outcome to its record, unless
    // the record has been replaced meanwhile or the page is going.
    QCoro::Task<> checkReach(QString key, QString address);
    // Switches an enabled device that is attached and ready back to USB debugging only, as it is listed
    // now (after the switch it comes back on a new connection), and records how that went.
    QCoro::Task<> turnOffDevice(QString key);
    // devicepage::canTurnOff of the page as it is now.
    bool canTurnOff(const QString &key) const { return devicepage::canTurnOff(m_state, key); }
    // Puts `text` on the clipboard and has the screen confirm it (`confirm`: addressCopied or commandCopied).
    QCoro::Task<> copy(QString text,
                       void (DevicePageController::*confirm)() = &DevicePageController::addressCopied);
    QCoro::Task<> close();

    // What the screen's controls call.
    Q_INVOKABLE void setSelected(const QString &key, bool selected);
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void enableSelected();
    Q_INVOKABLE void retryFailed();
    Q_INVOKABLE void copyAddress(const QString &address);
    // Copies "adb connect <address>".
    Q_INVOKABLE void copyConnectCommand(const QString &address);
    Q_INVOKABLE void turnOff(const QString &key);
    // Turns off every ticked device that offers it, and unticks those.
    Q_INVOKABLE void turnOffSelected();
    Q_INVOKABLE void selectLanguage(const QString &tag);
    // The window was asked to close: stop, close the bridge, then allow the exit (never refused).
    Q_INVOKABLE void requestExit();

    // The page state.
    const devicepage::PageState &state() const { return m_state; }
    const KeyedList<UsbDevice> &devices() const { return m_state.devices; }
    const QSet<QString> &selected() const { return m_state.selected; }
    const KeyedList<DeviceRecord> &records() const { return m_state.records; }
    std::optional<AdbIssue> issue() const { return m_state.issue; }
    const QList<QString> &batch() const { return m_state.batch; }
    std::optional<BatchSummary> summary() const { return m_state.summary; }
    bool refreshing() const { return m_refreshing; }
    bool isClosing() const { return m_closing.has_value(); }

    // The derived values.
    QList<UsbDevice> readyDevices() const { return devicepage::readyDevices(m_state); }
    QList<UsbDevice> selectedReady() const { return devicepage::selectedReady(m_state); }
    QList<UsbDevice> failedReady() const { return devicepage::failedReady(m_state); }
    QList<QString> rowKeys() const { return devicepage::rowKeys(m_state); }

    bool starting() const { return m_flags.starting; }
    bool enabling() const { return m_flags.enabling; }
    bool hasIssue() const { return m_flags.hasIssue; }
    bool permissionIssue() const { return m_flags.permissionIssue; }
    int readyCount() const { return m_flags.readyCount; }
    int selectedReadyCount() const { return m_flags.selectedReadyCount; }
    int failedReadyCount() const { return m_flags.failedReadyCount; }
    bool allSelected() const { return m_flags.allSelected; }
    int finished() const { return m_flags.finished; }
    int batchTotal() const { return m_flags.batchTotal; }
    bool showSummary() const { return m_flags.showSummary; }
    int summaryEnabledCount() const { return m_flags.summaryEnabledCount; }
    int summaryTotal() const { return m_flags.summaryTotal; }
    // The message of the issue panel: the issue's, or the USB-access advice when only the listing
    // reported a permission problem; none when there is no panel.
    bool showIssuePanel() const { return m_flags.issueMessageKey.has_value(); }
    MessageKey issueMessageKey() const { return m_flags.issueMessageKey.value_or(MessageKey::usbAccess); }
    bool showEmptyState() const { return m_flags.showEmptyState; }
    bool showToggleAll() const { return m_flags.showToggleAll; }
    bool selectionEnabled() const { return m_flags.selectionEnabled; }
    bool showStatus() const { return m_flags.showStatus; }
    bool showProgress() const { return m_flags.showProgress; }
    bool showSelectionCount() const { return m_flags.showSelectionCount; }
    bool showRetryFailed() const { return m_flags.showRetryFailed; }
    bool retryFailedEnabled() const { return m_flags.retryFailedEnabled; }
    bool enableEnabled() const { return m_flags.enableEnabled; }
    bool showTurnOffSelected() const { return m_flags.showTurnOffSelected; }
    QString currentLanguageTag() const { return m_currentLanguageTag; }
    // The language changes under the page: the page stays (its close() is final), only the tag moves.
    void setCurrentLanguageTag(const QString &tag);
    DeviceRowModel *rows() const { return m_rows; }

Q_SIGNALS:
    void startingChanged();
    void enablingChanged();
    void hasIssueChanged();
    void permissionIssueChanged();
    void readyCountChanged();
    void selectedReadyCountChanged();
    void failedReadyCountChanged();
    void allSelectedChanged();
    void finishedChanged();
    void batchTotalChanged();
    void showSummaryChanged();
    void summaryEnabledCountChanged();
    void summaryTotalChanged();
    void issueMessageKeyChanged();
    void showEmptyStateChanged();
    void showToggleAllChanged();
    void selectionEnabledChanged();
    void showStatusChanged();
    void showProgressChanged();
    void showSelectionCountChanged();
    void showRetryFailedChanged();
    void retryFailedEnabledChanged();
    void enableEnabledChanged();
    void showTurnOffSelectedChanged();
    void currentLanguageTagChanged();
    // The screen shows its transient "Address copied" message.
    void addressCopied();
    // ... and its "Command copied".
    void commandCopied();
    // The bridge is closed: the window may go.
    void exitAllowed();

private:
    template <typename Change> void update(Change change)
    {
        change();
        publish();
    }
    void publish();
    void merge(const DeviceInventory &inventory);
    bool live() const { return m_mounted && !m_closing; }

    const std::shared_ptr<AdbBridge> m_bridge;
    QString m_currentLanguageTag;
    const std::function<void(const QString &)> m_onLanguageSelected;
    DeviceRowModel *const m_rows;
    QTimer m_poll;
    ReachChecker m_checkReach = [](QString address) { return checkReachability(std::move(address)); };

    devicepage::PageState m_state;
    // The flags as last published; a flag's signal fires when publishing changes it.
    devicepage::PageFlags m_flags;
    std::optional<async::PendingResult<bool>> m_closing;
    bool m_refreshing = false;
    bool m_mounted = true;
};
