// The device page on screen with 200 devices: UI-thread time of an unchanged poll, bindings and
// rendering included, and how many row delegates were made or destroyed meanwhile (there must be none).

#include "pagefixture.h"
#include "signalcounter.h"
#include "sync.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

int rowDelegates(PageFixture &fixture)
{
    return int(fixture.items(u"rowCheckBox"_s, false).size());
}

void unchangedPollOf200OnScreen(benchmark::State &state)
{
    PageFixture fixture([](ScriptedBridge &bridge) {
        QList<UsbDevice> devices;
        for (int i = 1; i <= 200; ++i)
            devices.append(
                usbDevice(QString::number(i), i % 7 == 0 ? UsbState::unauthorized : UsbState::ready, i));
        bridge.devices = listing(devices);
    });
    QObject *repeater = fixture.items(u"rows"_s, false).value(0);
    QSignalSpy added(repeater, SIGNAL(itemAdded(int, QQuickItem *)));
    QSignalSpy removed(repeater, SIGNAL(itemRemoved(int, QQuickItem *)));
    const SignalCounter counter({fixture.app().page(), fixture.page().rows()});
    // The first frames and transitions end before measuring.
    for (int quiet = 0; quiet < 20; ++quiet) {
        QSignalSpy still(&fixture.window(), &QQuickWindow::frameSwapped);
        QTest::qWait(300);
        if (still.isEmpty())
            break;
    }
    int frames = 0;
    QObject::connect(&fixture.window(), &QQuickWindow::frameSwapped, [&] { ++frames; });

    for (auto _ : state) {
        runSync(fixture.page().refresh());
        // Whatever the poll changed is evaluated and drawn before the next one.
        fixture.settle();
    }
    state.counters["rows"] = rowDelegates(fixture);
    state.counters["signals"] = double(counter.total());
    state.counters["frames"] = frames;
    state.counters["delegatesMade"] = double(added.size());
    state.counters["delegatesDestroyed"] = double(removed.size());
}
BENCHMARK(unchangedPollOf200OnScreen)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
