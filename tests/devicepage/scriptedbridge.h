#pragma once

#include "adb/adbbridge.h"
#include "adb/adbfailure.h"
#include "async/pendingresult.h"

#include <QHash>
#include <QList>

#include <variant>

// A bridge whose answers the test sets, and that holds any answer back until the test releases it.
class ScriptedBridge : public AdbBridge
{
public:
    // An address (or none), a failure the bridge knows, or another error (a std::runtime_error).
    struct Unexpected
    {};
    using Outcome = std::variant<std::optional<QString>, AdbIssue, Unexpected>;

    QCoro::Task<DeviceInventory> inventory() override;
    QCoro::Task<std::optional<QString>> enable(UsbDevice device) override;
    QCoro::Task<> disable(UsbDevice device) override;
    QCoro::Task<> close() override;

    // Inventories: the current answer, or a failure; with `holdInventories` each waits for release.
    DeviceInventory devices;
    std::optional<AdbIssue> inventoryFailure;
    bool inventoryUnexpected = false;
    bool holdInventories = false;
    int inventoryCalls = 0;
    void releaseInventory();

    // Switches: an outcome per serial (default: an address made from the serial); with `holdEnables`
    // each waits until the test releases it.
    QHash<QString, Outcome> outcomes;
    bool holdEnables = false;
    QList<QString> enableOrder;
    int enablesInFlight = 0;
    int peakEnables = 0;
    void releaseEnable(qsizetype index = 0);
    qsizetype heldEnables() const { return m_heldEnables.size(); }

    // Turning off: a failure per serial (default: it goes through); with `holdDisables` each waits for
    // releaseDisable().
    QHash<QString, AdbIssue> disableFailures;
    bool holdDisables = false;
    QList<UsbDevice> disableCalls;
    void releaseDisable();

    bool holdClose = false;
    int closeCalls = 0;
    void releaseClose();

private:
    QList<async::PendingResult<bool>> m_heldInventories;
    QList<async::PendingResult<bool>> m_heldEnables;
    QList<async::PendingResult<bool>> m_heldDisables;
    std::optional<async::PendingResult<bool>> m_heldClose;
};

UsbDevice usbDevice(const QString &serial, UsbState state = UsbState::ready, qint64 transportId = 1);
DeviceInventory listing(const QList<UsbDevice> &devices, bool permissionIssue = false);
