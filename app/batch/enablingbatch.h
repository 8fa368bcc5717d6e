#pragma once

#include "adb/adbbridge.h"
#include "adb/adbissue.h"
#include "adb/usbdevice.h"
#include "batchsummary.h"
#include "phase.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// One enabling batch: switches the devices of a list to network debugging, at most four at a time, taking
// them in list order, and reports each device when it is taken and when its switch has ended. The device
// page and the command-line program run it alike; each keeps what it shows of the outcomes itself. Given
// another switch (turnOffSwitch(): back to USB only), the batch runs that one the same way.
class EnablingBatch
{
public:
    static constexpr int maxWorkers = 4;

    struct Outcome
    {
        Phase phase = Phase::queued;
        // Only when enabled, and only when the bridge found one: the address followed by ":5555".
        std::optional<QString> address;
        // Only when failed.
        std::optional<AdbIssue> issue;
    };
    // Told of a device when it is taken (working) and when its switch has ended (enabled or failed).
    using Observer = std::function<void(const UsbDevice &device, const Outcome &outcome)>;
    // Asked before a device is taken and again when its switch has ended: false ends the batch, the
    // answer that came in is dropped and no further device is taken.
    using Live = std::function<bool()>;

    // One device's switch: its address when it has one (enabled), or a thrown AdbFailure (failed).
    using Switch = std::function<QCoro::Task<std::optional<QString>>(UsbDevice device)>;
    // Turning network debugging off on the bridge: ends as "enabled" without an address.
    static Switch turnOffSwitch(std::shared_ptr<AdbBridge> bridge);

    // The batch holds the bridge for as long as a switch is in flight. Without a `change`, the bridge's
    // enable().
    EnablingBatch(std::shared_ptr<AdbBridge> bridge, QList<UsbDevice> devices, Switch change = {});

    // Runs the batch once, to its end; the batch must outlive the task. A failure that is not an
    // AdbFailure leaves its device working while the other workers go on, and is thrown again once the
    // batch has ended.
    QCoro::Task<> run(Observer observer, Live live = {});
    // No further device is taken and the answers still to come are dropped (the caller closes the
    // bridge to end the switches in flight).
    void stop() { m_stopped = true; }

    const QList<UsbDevice> &devices() const { return m_devices; }
    // In the devices' order.
    const QList<Outcome> &outcomes() const { return m_outcomes; }
    // The devices whose switch has ended, enabled or failed.
    qsizetype finished() const { return m_finished; }
    BatchSummary summary() const;

private:
    QCoro::Task<> worker();
    bool live() const { return !m_stopped && (!m_live || m_live()); }
    void report(qsizetype index, Outcome outcome);

    const std::shared_ptr<AdbBridge> m_bridge;
    const QList<UsbDevice> m_devices;
    const Switch m_switch;
    QList<Outcome> m_outcomes;
    Observer m_observer;
    Live m_live;
    // Shared by the workers: read and advanced in one synchronous step, so no device is taken twice.
    qsizetype m_next = 0;
    qsizetype m_finished = 0;
    bool m_stopped = false;
    // The first failure that was not an AdbFailure; the batch hands it on once it has ended.
    std::exception_ptr m_failure;
};
