// The device page's poll with 200 devices and no change: UI-thread time of the merge, and the signals
// it emitted (there must be none).

#include "devicepage/devicepagecontroller.h"
#include "scriptedbridge.h"
#include "signalcounter.h"
#include "sync.h"


#include <benchmark/benchmark.h>

namespace {

void unchangedPollOf200(benchmark::State &state)
{
    ScriptedBridge bridge;
    QList<UsbDevice> devices;
    for (int i = 1; i <= 200; ++i)
        devices.append(
            usbDevice(QString::number(i), i % 7 == 0 ? UsbState::unauthorized : UsbState::ready, i));
    bridge.devices = listing(devices);
    DevicePageController page(bridge, {}, {});
    runSync(page.refresh());

    const SignalCounter counter({&page, page.rows()});
    for (auto _ : state)
        runSync(page.refresh());
    state.counters["signals"] = double(counter.total());
}
BENCHMARK(unchangedPollOf200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
