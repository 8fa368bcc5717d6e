// pelmora-cli enable --all on 16 fake devices whose address request and switch each take 100 ms: four
// workers need four rounds of 200 ms, 800 ms in all, after the server has started. The server start (and
// the program's own start and exit) is measured by `pelmora-cli list` on the same devices; the batch is
// what `enable --all` takes beyond that. Counters in milliseconds; overhead_pct compares the batch with
// the ideal 800 ms, within_5pct is 1 when it is at most 5 % over.

#include "fakeadbfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int deviceCount = 16;
constexpr int stepMs = 100;
constexpr double idealBatchMs = double(deviceCount / 4 * 2 * stepMs);

QJsonObject slowDevices()
{
    QJsonArray devices;
    const QJsonObject delay{{u"delayMs"_s, stepMs}};
    for (int i = 1; i <= deviceCount; ++i) {
        devices.append(QJsonObject{
            {u"serial"_s, u"BENCH%1"_s.arg(i, 2, 10, QChar(u'0'))},
            {u"model"_s, u"Bench"_s},
            {u"busAddress"_s, u"usb:1-%1"_s.arg(i)},
            {u"transportId"_s, i},
            {u"addresses"_s, u"30: wlan0    inet 10.0.0.%1/24 brd 10.0.0.255 scope global wlan0\n"_s.arg(i)},
            {u"services"_s, QJsonObject{{u"shell:"_s, delay}, {u"tcpip:"_s, delay}}}});
    }
    return {{u"devices"_s, devices}};
}

// The program with the fake server as its adb/adb, as the run tree lays it out.
bool makeRunTree(const QTemporaryDir &dir)
{
    return QDir(dir.path()).mkdir(u"adb"_s) &&
           QFile::copy(QStringLiteral(PELMORA_CLI), dir.filePath(u"pelmora-cli"_s)) &&
           QFile::copy(FakeAdbFixture::executable(), dir.filePath(u"adb/adb"_s));
}

// Wall time of one run in milliseconds, or a negative number when it failed.
double timedRun(const QTemporaryDir &tree, const QStringList &arguments, int expectedLines)
{
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    program.start(tree.filePath(u"pelmora-cli"_s), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit ||
        program.exitCode() != 0)
        return -1;
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    return program.readAllStandardOutput().count('\n') == expectedLines ? elapsed : -1;
}

void enableAllOf16(benchmark::State &state)
{
    FakeAdbFixture fake(slowDevices());
    QTemporaryDir tree;
    if (!makeRunTree(tree)) {
        state.SkipWithError("could not lay out the run tree");
        return;
    }
    double startMs = 0;
    double enableMs = 0;
    for (auto _ : state) {
        const double list = timedRun(tree, {u"list"_s}, deviceCount);
        const double enable = timedRun(tree, {u"enable"_s, u"--all"_s}, deviceCount);
        if (list < 0 || enable < 0) {
            state.SkipWithError("pelmora-cli failed");
            return;
        }
        state.SetIterationTime(enable / 1000);
        startMs += list;
        enableMs += enable;
    }
    const double runs = double(state.iterations());
    state.counters["start_ms"] = startMs / runs;
    state.counters["enable_ms"] = enableMs / runs;
    state.counters["batch_ms"] = (enableMs - startMs) / runs;
    state.counters["ideal_batch_ms"] = idealBatchMs;
    const double overhead = (enableMs - startMs) / runs / idealBatchMs - 1;
    state.counters["overhead_pct"] = overhead * 100;
    state.counters["within_5pct"] = overhead <= 0.05 ? 1 : 0;
}
BENCHMARK(enableAllOf16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
