// The device page's poll with 200 devices and no change: UI-thread time of the merge, and the signals
// it emitted (there must be none).

#include "main/devicepagecontroller.h"
#include "scriptedbridge.h"
#include "sync.h"

#include <QGuiApplication>
#include <QSignalSpy>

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

    qsizetype signalCount = 0;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QObject *object : {static_cast<QObject *>(&page), static_cast<QObject *>(page.rows())}) {
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(object, meta->method(i)));
        }
    }
    for (auto _ : state)
        runSync(page.refresh());
    for (const auto &spy : spies)
        signalCount += spy->count();
    state.counters["signals"] = double(signalCount);
}
BENCHMARK(unchangedPollOf200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
