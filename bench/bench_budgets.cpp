// The program as a whole against the smallest Material window (minimal_window), started in turn under an
// X server: time from process start to the first frame on screen, peak resident memory, and the frames
// drawn and the CPU time used over idle seconds while the device list stays the same.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_budgets [--runs N] [--warmup N]
//                                                                           [--idle SECONDS] [--legacy]
//
// The program runs from the run tree of the program's tests, with the fake adb server as its adb and three
// devices attached (two ready, one unauthorized); --legacy makes that server answer as adb servers before
// platform-tools 35 do, which Debian's is. Both programs say when their first frame is on screen through a
// debug logging category, and Qt's render loop logs every frame it draws (qt.scenegraph.time.renderloop):
// the times are taken here as those lines arrive, so the two programs are timed alike.
//
// Not a test: it takes minutes and its figures belong to the machine. It prints every run, the medians,
// the ratios and whether each budget holds; it exits 1 when a budget fails, 2 when a run could not be made.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

extern char **environ;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The budgets: the program against the minimal window.
constexpr double startBudget = 1.2;
constexpr double memoryBudget = 1.25;
constexpr double idleCpuBudgetPercent = 0.5;

// After the first frame (and the first device list), the idle time starts once nothing has been drawn
// for this long; a program that never stops drawing is measured after settleLimit all the same.
constexpr auto quietBefore = 2s;
constexpr auto settleLimit = 20s;
constexpr auto firstFrameLimit = 60s;
constexpr auto exitLimit = 15s;

constexpr const char *firstFrameLine = "frame on screen";
// What Qt's render loops write for every frame they draw when qt.scenegraph.time.renderloop is on.
constexpr const char *frameDrawnLine = "frame rendered";

struct Options
{
    int runs = 10;
    int warmup = 1;
    std::chrono::seconds idle = 10s;
    bool legacy = false;
};

struct Program
{
    std::string name;
    std::string path;
    std::vector<std::string> arguments;
    // Checked before the idle time may start: the program has what it shows at rest.
    std::function<bool()> ready;
};

struct Figures
{
    double startMs = 0;
    // CPU time of the process's own threads until then: less at the mercy of other work on the machine.
    double startCpuMs = 0;
    double peakMb = 0;
    int idleFrames = 0;
    double idleCpuPercent = 0;
    bool settled = true;
};

// The child's stderr, line by line, as the lines arrive.
class LineReader
{
public:
    explicit LineReader(int fd)
        : m_fd(fd)
    {}
    ~LineReader() { ::close(m_fd); }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Every writer has gone and every line has been read.
    bool closed() const { return m_closed && m_buffer.find('\n') == std::string::npos; }

    // The next whole line, or nothing when `deadline` passes or the writers have all gone.
    std::optional<std::string> next(Clock::time_point deadline)
    {
        for (;;) {
            if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            if (m_closed)
                return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return std::nullopt;
            pollfd entry{m_fd, POLLIN, 0};
            const int ready = ::poll(&entry, 1, int(left.count()));
            if (ready < 0 && errno != EINTR)
                m_closed = true;
            if (ready <= 0)
                continue;
            char chunk[4096];
            const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got > 0)
                m_buffer.append(chunk, size_t(got));
            else if (got == 0 || errno != EINTR)
                m_closed = true;
        }
    }

private:
    int m_fd;
    std::string m_buffer;
    bool m_closed = false;
};

bool contains(const std::string &line, const char *part)
{
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

// CPU time of the whole process, in seconds: the scheduler's nanosecond count of each of its threads
// (/proc/PID/stat counts in clock ticks of 10 ms, a fifth of the budget over ten seconds).
std::optional<double> cpuSeconds(pid_t pid)
{
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    double total = 0;
    for (const QString &thread : threads) {
        QFile schedstat(tasks.filePath(thread + u"/schedstat"_s));
        // A thread that ends between two readings takes its time with it.
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

pid_t spawn(const Program &program, const std::vector<std::string> &environment, const std::string &folder,
            int stderrFd)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.path.c_str()));
    for (const std::string &argument : program.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &setting : environment)
        envp.push_back(const_cast<char *>(setting.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(stderrFd, STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Ends the child the way a desktop session does (SIGTERM), reading its output meanwhile so that it never
// blocks on a full pipe, and gives its peak resident memory in kilobytes.
std::optional<long> stop(pid_t pid, LineReader &output)
{
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + exitLimit;
    rusage usage{};
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            return usage.ru_maxrss;
        if (done < 0)
            return std::nullopt;
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            return std::nullopt;
        }
        if (!output.next(Clock::now() + 50ms) && output.closed())
            std::this_thread::sleep_for(50ms);
    }
}

std::optional<Figures> runOnce(const Program &program, const std::vector<std::string> &environment,
                               const std::string &folder, std::chrono::seconds idle, std::string &error)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return std::nullopt;
    }
    const auto started = Clock::now();
    const pid_t pid = spawn(program, environment, folder, pipeFds[1]);
    ::close(pipeFds[1]);
    LineReader output(pipeFds[0]);
    if (pid < 0) {
        error = "fork failed";
        return std::nullopt;
    }

    Figures figures;
    std::optional<Clock::time_point> firstFrame;
    while (!firstFrame) {
        const std::optional<std::string> line = output.next(started + firstFrameLimit);
        if (!line)
            break;
        if (contains(*line, firstFrameLine)) {
            firstFrame = Clock::now();
            figures.startCpuMs = cpuSeconds(pid).value_or(0) * 1000;
        }
    }
    if (!firstFrame) {
        error = "no first frame";
        stop(pid, output);
        return std::nullopt;
    }
    figures.startMs = std::chrono::duration<double, std::milli>(*firstFrame - started).count();

    auto lastFrame = *firstFrame;
    const auto settleEnd = *firstFrame + settleLimit;
    for (;;) {
        const auto now = Clock::now();
        if (now >= settleEnd) {
            figures.settled = false;
            break;
        }
        const bool quiet = now - lastFrame >= quietBefore;
        if (quiet && program.ready())
            break;
        const auto wake = std::min(settleEnd, quiet ? now + 100ms : lastFrame + quietBefore);
        if (const auto line = output.next(wake); line && contains(*line, frameDrawnLine))
            lastFrame = Clock::now();
        if (output.closed())
            break;
    }

    const auto idleStart = Clock::now();
    const std::optional<double> cpuBefore = cpuSeconds(pid);
    while (Clock::now() < idleStart + idle && !output.closed()) {
        if (const auto line = output.next(idleStart + idle); line && contains(*line, frameDrawnLine))
            ++figures.idleFrames;
    }
    if (output.closed()) {
        error = "the process ended by itself";
        stop(pid, output);
        return std::nullopt;
    }
    const std::optional<double> cpuAfter = cpuSeconds(pid);
    const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    if (cpuBefore && cpuAfter)
        figures.idleCpuPercent = 100.0 * (*cpuAfter - *cpuBefore) / idleSeconds;

    const std::optional<long> peakKb = stop(pid, output);
    if (!peakKb || !cpuBefore || !cpuAfter) {
        error = "the process did not end in time or its figures could not be read";
        return std::nullopt;
    }
    figures.peakMb = double(*peakKb) / 1024.0;
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

template <typename Get> std::vector<double> column(const std::vector<Figures> &runs, Get get)
{
    std::vector<double> values;
    for (const Figures &figures : runs)
        values.push_back(get(figures));
    return values;
}

std::optional<Options> parse(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--legacy") {
            options.legacy = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const int value = std::atoi(argv[++i]);
        if (name == "--runs" && value > 0)
            options.runs = value;
        else if (name == "--warmup" && value >= 0)
            options.warmup = value;
        else if (name == "--idle" && value > 0)
            options.idle = std::chrono::seconds(value);
        else
            return std::nullopt;
    }
    return options;
}

QJsonObject device(const char *serial, const char *model, const char *state, int transportId)
{
    return QJsonObject{{u"serial"_s, QString::fromLatin1(serial)},
                       {u"model"_s, QString::fromLatin1(model)},
                       {u"product"_s, QString::fromLatin1(model).toLower()},
                       {u"busAddress"_s, u"usb:1-%1"_s.arg(transportId)},
                       {u"state"_s, QString::fromLatin1(state)},
                       {u"transportId"_s, transportId}};
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] [--idle SECONDS] [--legacy]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: run under xvfb-run\n");
        return 2;
    }

    QTemporaryDir temp;
    if (!temp.isValid())
        return 2;
    const std::string requestLog = QDir(temp.path()).filePath(u"requests.log"_s).toStdString();
    const QString scenarioFile = QDir(temp.path()).filePath(u"scenario.json"_s);
    QJsonObject scenario{
        {u"requestLog"_s, QString::fromStdString(requestLog)},
        {u"devices"_s,
         QJsonArray{device("R58M123", "Pixel_7", "DEVICE", 1), device("0A1B2C3D4E", "SM_G991B", "DEVICE", 2),
                    device("0A1B2C3D4F", "", "UNAUTHORIZED", 3)}},
    };
    if (options->legacy)
        scenario.insert(u"legacy"_s, true);
    QFile file(scenarioFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(scenario).toJson()) < 0)
        return 2;
    file.close();

    // Both programs get the same settings: each ignores the other's category.
    std::vector<std::string> environment;
    for (char **setting = environ; *setting; ++setting) {
        const std::string text = *setting;
        const auto dropped = {"QT_QPA_PLATFORM=", "QT_LOGGING_RULES=", "QT_SCALE_FACTOR="};
        if (std::none_of(dropped.begin(), dropped.end(),
                         [&text](const char *name) { return text.rfind(name, 0) == 0; }))
            environment.push_back(text);
    }
    environment.push_back("QT_LOGGING_RULES=pelmora.host.debug=true;minimal.window.debug=true;"
                          "qt.scenegraph.time.renderloop.debug=true");
    environment.push_back("PELMORA_FAKE_ADB_SCENARIO=" + scenarioFile.toStdString());
    // The saved language lives here, not in the user's folder.
    environment.push_back("XDG_DATA_HOME=" + QDir(temp.path()).filePath(u"data"_s).toStdString());

    const Program pelmora{"pelmora", PELMORA_BENCH_RUN_TREE "/pelmora", {}, [&requestLog] {
                              // The first device list has been asked for, so the page shows the devices.
                              std::ifstream log(requestLog);
                              const std::string text((std::istreambuf_iterator<char>(log)),
                                                     std::istreambuf_iterator<char>());
                              return text.find("host:track-devices") != std::string::npos ||
                                     text.find("host:devices-l") != std::string::npos;
                          }};
    const Program minimal{"minimal", PELMORA_BENCH_MINIMAL_WINDOW, {}, [] { return true; }};

    std::printf("load average at start: %s\n", loadAverage().c_str());
    std::printf("%d runs of each after %d warm-up, alternating; %lld idle seconds; %s device list\n",
                options->runs, options->warmup, static_cast<long long>(options->idle.count()),
                options->legacy ? "polled (legacy server)" : "tracked");
    std::fflush(stdout);

    std::vector<Figures> pelmoraRuns;
    std::vector<Figures> minimalRuns;
    for (int round = 0; round < options->warmup + options->runs; ++round) {
        const bool counted = round >= options->warmup;
        // Each goes first in every other round, so that neither always finds the caches the other warmed.
        const bool pelmoraFirst = round % 2 == 0;
        for (const Program *program :
             {pelmoraFirst ? &pelmora : &minimal, pelmoraFirst ? &minimal : &pelmora}) {
            std::remove(requestLog.c_str());
            std::string error;
            const std::optional<Figures> figures =
                runOnce(*program, environment, temp.path().toStdString(), options->idle, error);
            if (!figures) {
                std::fprintf(stderr, "%s, round %d: %s\n", program->name.c_str(), round + 1, error.c_str());
                return 2;
            }
            std::printf(
                "%-8s %s %2d: start %7.1f ms (CPU %6.1f ms)  peak %6.1f MB  idle %3d frames %6.3f %% CPU%s\n",
                program->name.c_str(), counted ? "run   " : "warmup",
                counted ? round - options->warmup + 1 : round + 1, figures->startMs, figures->startCpuMs,
                figures->peakMb, figures->idleFrames, figures->idleCpuPercent,
                figures->settled ? "" : "  (never quiet before the idle time)");
            std::fflush(stdout);
            if (counted)
                (program == &pelmora ? pelmoraRuns : minimalRuns).push_back(*figures);
        }
    }

    const auto start = [](const Figures &f) { return f.startMs; };
    const auto startCpu = [](const Figures &f) { return f.startCpuMs; };
    const auto peak = [](const Figures &f) { return f.peakMb; };
    const auto frames = [](const Figures &f) { return double(f.idleFrames); };
    const auto cpu = [](const Figures &f) { return f.idleCpuPercent; };
    std::vector<double> startRatios;
    std::vector<double> peakRatios;
    for (size_t i = 0; i < pelmoraRuns.size(); ++i) {
        startRatios.push_back(pelmoraRuns[i].startMs / minimalRuns[i].startMs);
        peakRatios.push_back(pelmoraRuns[i].peakMb / minimalRuns[i].peakMb);
    }
    const double startRatio = median(column(pelmoraRuns, start)) / median(column(minimalRuns, start));
    const double peakRatio = median(column(pelmoraRuns, peak)) / median(column(minimalRuns, peak));
    const double idleFrames = maximum(column(pelmoraRuns, frames));
    const double idleCpu = median(column(pelmoraRuns, cpu));
    const bool startHolds = startRatio <= startBudget;
    const bool peakHolds = peakRatio <= memoryBudget;
    const bool framesHold = idleFrames == 0;
    const bool cpuHolds = idleCpu < idleCpuBudgetPercent;
    const auto verdict = [](bool holds) { return holds ? "holds" : "FAILS"; };

    std::printf("\nmedians            pelmora   minimal    ratio  (median of pair ratios)  budget\n");
    std::printf("start (ms)        %8.1f  %8.1f  %7.3f  (%.3f)  <= %.2f x  %s\n",
                median(column(pelmoraRuns, start)), median(column(minimalRuns, start)), startRatio,
                median(startRatios), startBudget, verdict(startHolds));
    std::printf("start CPU (ms)    %8.1f  %8.1f  %7.3f  (no budget: the same start in CPU time)\n",
                median(column(pelmoraRuns, startCpu)), median(column(minimalRuns, startCpu)),
                median(column(pelmoraRuns, startCpu)) / median(column(minimalRuns, startCpu)));
    std::printf("peak RSS (MB)     %8.1f  %8.1f  %7.3f  (%.3f)  <= %.2f x  %s\n",
                median(column(pelmoraRuns, peak)), median(column(minimalRuns, peak)), peakRatio,
                median(peakRatios), memoryBudget, verdict(peakHolds));
    std::printf("idle frames       %8.0f  %8.0f  (most in one run: %.0f and %.0f)  0  %s\n",
                median(column(pelmoraRuns, frames)), median(column(minimalRuns, frames)), idleFrames,
                maximum(column(minimalRuns, frames)), verdict(framesHold));
    std::printf("idle CPU (%% core) %8.3f  %8.3f  (most in one run: %.3f and %.3f)  < %.1f %%  %s\n", idleCpu,
                median(column(minimalRuns, cpu)), maximum(column(pelmoraRuns, cpu)),
                maximum(column(minimalRuns, cpu)), idleCpuBudgetPercent, verdict(cpuHolds));
    std::printf("load average at end: %s\n", loadAverage().c_str());
    return startHolds && peakHolds && framesHold && cpuHolds ? 0 : 1;
}
