// Device-list and switch figures: reading a list of 100 devices and a frame of unclosed openings, one
// enable() against a fake with no device delay, and a batch of 16 devices switched 4 at a time against slow
// devices.

#include "adb/adbfailure.h"
#include "adb/bundledadb.h"
#include "fakeadbfixture.h"
#include "sync.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QString hundredDevices()
{
    QString text;
    for (int i = 1; i <= 100; ++i) {
        text += u"device {\n  serial: \"SER%1\"\n  state: DEVICE\n  bus_address: \"usb:1-%1\"\n"
                "  product: \"panther\"\n  model: \"Pixel_7\"\n  device: \"panther\"\n"
                "  connection_type: USB\n  negotiated_speed: 5000\n  max_speed: 5000\n"
                "  transport_id: %1\n}\n"_s.arg(i);
    }
    return text;
}

void parseHundredDevices(benchmark::State &state)
{
    const QString text = hundredDevices();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseInventory(text));
}
BENCHMARK(parseHundredDevices)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A hostile frame: 64 KiB (the most one frame holds) of openings that nothing closes, read on every poll.
void parseUnclosedOpenings(benchmark::State &state)
{
    const QString text = u"device {\n"_s.repeated(65536 / 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseInventory(text));
}
BENCHMARK(parseUnclosedOpenings)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

QJsonObject device(int index, int delayMs, bool stays)
{
    const QJsonObject delay{{u"delayMs"_s, delayMs}};
    return QJsonObject{
        {u"serial"_s, u"SER%1"_s.arg(index)},
        {u"busAddress"_s, u"usb:1-%1"_s.arg(index)},
        {u"transportId"_s, index},
        {u"staysAfterSwitch"_s, stays},
        {u"addresses"_s,
         u"30: wlan0    inet 192.168.1.%1/24 brd 192.168.1.255 scope global wlan0\n"_s.arg(index)},
        {u"services"_s, QJsonObject{{u"shell:"_s, delay}, {u"tcpip:"_s, delay}}}};
}

// The three exchanges of one switch (fresh list, address, switch) with devices that answer at once.
void enableOne(benchmark::State &state)
{
    FakeAdbFixture fake(QJsonObject{{u"devices"_s, QJsonArray{device(1, 0, true)}}});
    BundledAdb adb(FakeAdbFixture::executable());
    const UsbDevice listed = runSync(adb.inventory()).devices.first();
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(adb.enable(listed)));
    runSync(adb.close());
}
BENCHMARK(enableOne)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QCoro::Task<> worker(BundledAdb &adb, const QList<UsbDevice> &devices, qsizetype &next)
{
    while (next < devices.size()) {
        const UsbDevice device = devices[next++];
        try {
            co_await adb.enable(device);
        } catch (const AdbFailure &) {
        }
    }
}

QCoro::Task<> batch(BundledAdb &adb, const QList<UsbDevice> &devices)
{
    qsizetype next = 0;
    auto first = worker(adb, devices, next);
    auto second = worker(adb, devices, next);
    auto third = worker(adb, devices, next);
    auto fourth = worker(adb, devices, next);
    co_await first;
    co_await second;
    co_await third;
    co_await fourth;
}

// 16 devices, 4 switches at a time, 100 ms for the address and 100 ms for the switch: the ideal is
// 4 rounds of (200 ms + one list of the devices).
void batchOfSixteen(benchmark::State &state)
{
    QJsonArray devices;
    for (int i = 1; i <= 16; ++i)
        devices.append(device(i, 100, true));
    FakeAdbFixture fake(QJsonObject{{u"devices"_s, devices}});
    BundledAdb adb(FakeAdbFixture::executable());
    const QList<UsbDevice> listed = runSync(adb.inventory()).devices;
    double listMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        runSync(adb.inventory());
        listMs = clock.nsecsElapsed() / 1e6;
        state.ResumeTiming();
        runSync(batch(adb, listed));
    }
    state.counters["ideal_ms"] = 4 * (200 + listMs);
    runSync(adb.close());
}
BENCHMARK(batchOfSixteen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
