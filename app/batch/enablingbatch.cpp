/*
 * Works through a device list with a few coroutines that share one index. run() starts the
 * workers; each takes the next device, awaits its switch and passes the outcome to report(), which
 * stores it and tells the observer. The shared counters have no lock, so the workers must all be
 * resumed on one thread.
 */
#include "enablingbatch.h"

#include "adb/adbfailure.h"

#include <vector>

namespace {

// Gives disable(), which yields no address, the shape of a Switch. Bridge and device are taken by
// value, so the coroutine's frame holds them over the wait.
QCoro::Task<std::optional<QString>> turnOff(std::shared_ptr<AdbBridge> bridge, UsbDevice device)
{
    co_await bridge->disable(std::move(device));
    co_return std::nullopt;
}

} // namespace

EnablingBatch::Switch EnablingBatch::turnOffSwitch(std::shared_ptr<AdbBridge> bridge)
{
    return [bridge = std::move(bridge)](UsbDevice device) { return turnOff(bridge, std::move(device)); };
}

// The outcomes are sized from m_devices, because the parameter has been moved from by then; this
// relies on m_devices being declared before m_outcomes.
EnablingBatch::EnablingBatch(std::shared_ptr<AdbBridge> bridge, QList<UsbDevice> devices, Switch change)
    : m_bridge(std::move(bridge))
    , m_devices(std::move(devices))
    , m_switch(std::move(change))
    , m_outcomes(m_devices.size())
{}

QCoro::Task<> EnablingBatch::run(Observer observer, Live live)
{
    m_observer = std::move(observer);
    m_live = std::move(live);
    std::vector<QCoro::Task<>> workers;
    // A worker runs up to its first wait as soon as it is created, so the switches overlap
    // although the tasks are awaited in turn. 3 devices get 3 workers, 10 get 4.
    for (qsizetype i = 0; i < std::min<qsizetype>(m_devices.size(), maxWorkers); ++i)
        workers.push_back(worker());
    for (auto &running : workers)
        co_await running;
    // Thrown only after the last worker has ended, since the workers use this object's members.
    if (m_failure)
        std::rethrow_exception(m_failure);
}

QCoro::Task<> EnablingBatch::worker()
{
    while (live() && m_next < m_devices.size()) {
        const qsizetype index = m_next++;
        const UsbDevice device = m_devices[index];
        report(index, Outcome{Phase::working, std::nullopt, std::nullopt});
        std::optional<QString> address;
        std::optional<AdbIssue> issue;
        try {
            // Not one co_await over ?: : GCC 12 mishandles the temporaries of ?: inside co_await.
            if (m_switch)
                address = co_await m_switch(device);
            else
                address = co_await m_bridge->enable(device);
        } catch (const AdbFailure &failure) {
            issue = failure.issue();
        } catch (...) {
            // The device keeps "working"; the other workers go on.
            if (!m_failure)
                m_failure = std::current_exception();
            co_return;
        }
        if (!live())
            co_return;
        if (issue)
            report(index, Outcome{Phase::failed, std::nullopt, issue});
        else
            report(index, Outcome{Phase::enabled, address, std::nullopt});
    }
}

void EnablingBatch::report(qsizetype index, Outcome outcome)
{
    // Counted before the observer is called, so finished() already includes this device there.
    if (outcome.phase == Phase::enabled || outcome.phase == Phase::failed)
        ++m_finished;
    m_outcomes[index] = outcome;
    if (m_observer)
        m_observer(m_devices[index], outcome);
}

BatchSummary EnablingBatch::summary() const
{
    qint64 enabledCount = 0;
    for (const Outcome &outcome : m_outcomes)
        enabledCount += outcome.phase == Phase::enabled ? 1 : 0;
    // The total covers devices never taken as well: 5 devices with 3 enabled, 1 failed and 1 still
    // queued give 3 of 5.
    return BatchSummary{enabledCount, m_devices.size()};
}
