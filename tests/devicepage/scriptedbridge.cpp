/*
 * Plays the part of the bridge with answers set by the test. A held call stores a gate in a list
 * and waits on it; the matching release function takes the gate out and sets its value, which lets
 * the call go on. Clearing a hold flag affects later calls only: those already waiting still need
 * their release.
 */
#include "scriptedbridge.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

QCoro::Task<DeviceInventory> ScriptedBridge::inventory()
{
    ++inventoryCalls;
    if (holdInventories) {
        const async::PendingResult<bool> gate;
        m_heldInventories.append(gate);
        co_await gate;
    }
    // Read after the wait, so a test can still choose the answer while the call is held. The
    // unexpected error wins over a set failure.
    if (inventoryUnexpected)
        throw std::runtime_error("scripted unexpected error");
    if (inventoryFailure)
        throw AdbFailure(*inventoryFailure);
    co_return DeviceInventory(devices);
}

void ScriptedBridge::releaseInventory()
{
    if (!m_heldInventories.isEmpty())
        m_heldInventories.takeFirst().setValue(true);
}

QCoro::Task<std::optional<QString>> ScriptedBridge::enable(UsbDevice device)
{
    enableOrder.append(device.serial);
    // Counted before the gate, so held switches are in flight too: three held at once give a peak
    // of 3.
    peakEnables = std::max(peakEnables, ++enablesInFlight);
    if (holdEnables) {
        const async::PendingResult<bool> gate;
        m_heldEnables.append(gate);
        co_await gate;
    }
    --enablesInFlight;
    const Outcome outcome = outcomes.value(device.serial, u"10.0.0.%1:5555"_s.arg(device.transportId));
    if (const auto *issue = std::get_if<AdbIssue>(&outcome))
        throw AdbFailure(*issue);
    if (std::holds_alternative<Unexpected>(outcome))
        throw std::runtime_error("scripted unexpected error");
    co_return std::get<std::optional<QString>>(outcome);
}

void ScriptedBridge::releaseEnable(qsizetype index)
{
    // An index past the end releases nothing.
    if (index < m_heldEnables.size())
        m_heldEnables.takeAt(index).setValue(true);
}

QCoro::Task<> ScriptedBridge::disable(UsbDevice device)
{
    disableCalls.append(device);
    if (holdDisables) {
        const async::PendingResult<bool> gate;
        m_heldDisables.append(gate);
        co_await gate;
    }
    if (disableFailures.contains(device.serial))
        throw AdbFailure(disableFailures.value(device.serial));
}

void ScriptedBridge::releaseDisable()
{
    if (!m_heldDisables.isEmpty())
        m_heldDisables.takeFirst().setValue(true);
}

QCoro::Task<> ScriptedBridge::close()
{
    ++closeCalls;
    if (holdClose) {
        const async::PendingResult<bool> gate;
        m_heldClose = gate;
        co_await gate;
    }
}

void ScriptedBridge::releaseClose()
{
    // Emptied before the value is set, so a second release does nothing.
    if (m_heldClose)
        std::exchange(m_heldClose, std::nullopt)->setValue(true);
}

UsbDevice usbDevice(const QString &serial, UsbState state, qint64 transportId)
{
    return UsbDevice{serial, u"Phone %1"_s.arg(serial), u"usb:1-%1"_s.arg(serial), transportId, state,
                     nullptr};
}

DeviceInventory listing(const QList<UsbDevice> &devices, bool permissionIssue)
{
    return DeviceInventory{devices, permissionIssue};
}
