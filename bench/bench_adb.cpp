// Bridge figures: one host:version exchange against a running fake server, and a whole server start
// (at least 750 ms of fixed waits; the rest is overhead).

#include "bundledadbprobe.h"
#include "fakeadbfixture.h"
#include "sync.h"


#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void versionExchange(benchmark::State &state)
{
    FakeAdbFixture fake;
    BundledAdbProbe adb(FakeAdbFixture::executable());
    const AdbSessionPtr session = runSync(adb.owned());
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(adb.exchange(session->port, u"host:version"_s, true)));
    runSync(adb.close());
}
BENCHMARK(versionExchange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void serverStart(benchmark::State &state)
{
    FakeAdbFixture fake;
    for (auto _ : state) {
        BundledAdbProbe adb(FakeAdbFixture::executable());
        runSync(adb.owned());
        state.PauseTiming();
        runSync(adb.close());
        state.ResumeTiming();
    }
}
BENCHMARK(serverStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
