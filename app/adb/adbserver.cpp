#include "adbserver.h"

#include "adbfailure.h"
#include "async/signalwait.h"
#include "logging.h"

#include <QPointer>
#include <QProcess>
#include <QTcpServer>

#ifdef Q_OS_WIN
#include "win32/killonclosejob.h"

#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void unavailable()
{
    throw AdbFailure(AdbIssue::serverUnavailable);
}

void requestTermination(QProcess *process)
{
#ifdef Q_OS_WIN
    // terminate() only posts WM_CLOSE, which a console program like adb never reads.
    qCDebug(lcAdb) << "killing the server" << process->processId();
    process->kill();
#else
    qCDebug(lcAdb) << "asking the server" << process->processId() << "to terminate";
    process->terminate();
#endif
}

// The private server must not outlive Pelmora, however Pelmora ends (a kill included): it would go on
// holding the USB devices and its port, re-parented to init, and nobody would ever stop it.
void tieToThisProcess(QProcess *process)
{
#if defined(Q_OS_LINUX)
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only. The death signal follows
    // the thread that forked, which is the UI thread that lives as long as the program.
    process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the prctl: then no signal would ever come.
        if (::getppid() != parent)
            ::_exit(127);
    });
#else
    // Windows: started suspended, and let run once in the kill-on-close job (see launch()).
    Q_UNUSED(process);
#endif
}

QCoro::Task<bool> waitForExit(QPointer<QProcess> process, std::chrono::milliseconds limit)
{
    if (process && process->state() != QProcess::NotRunning)
        co_await async::SignalWait(limit, process.data(), &QProcess::finished);
    co_return !process || process->state() == QProcess::NotRunning;
}

} // namespace

AdbServer::AdbServer(QProcess *process, quint16 port, QObject *parent)
    : QObject(parent)
    , m_process(process)
    , m_port(port)
{
    process->setParent(this);
    connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        qCDebug(lcAdb) << "the server on port" << m_port << "exited:" << status << code;
        Q_EMIT exited();
    });
}

// A server may go from inside its process's own signals (a wait on it resumes a caller that drops the
// bridge), so the process is silenced, killed and handed to the event loop rather than deleted here.
// Its `destroyed` ends any wait still on it.
AdbServer::~AdbServer()
{
    killSilently();
    m_process->setParent(nullptr);
    m_process->deleteLater();
}

QProcessEnvironment AdbServer::serverEnvironment(const QProcessEnvironment &environment)
{
    // These would point the server at another socket, or change how it finds devices.
    static const QStringList removed = {
        u"ADB_SERVER_SOCKET"_s,
        u"ANDROID_ADB_SERVER_PORT"_s,
        u"ANDROID_ADB_SERVER_ADDRESS"_s,
        u"ADB_MDNS_AUTO_CONNECT"_s,
        u"ADB_EMU"_s,
        u"ADB_USB"_s,
    };
    QProcessEnvironment result = environment;
    const QStringList names = environment.keys();
    for (const QString &name : names) {
        if (removed.contains(name.toUpper()))
            result.remove(name);
    }
    // No network devices found behind the user's back, no emulator scan, and USB always on.
    result.insert(u"ADB_MDNS_AUTO_CONNECT"_s, u"0"_s);
    result.insert(u"ADB_EMU"_s, u"0"_s);
    result.insert(u"ADB_USB"_s, u"1"_s);
    return result;
}

quint16 AdbServer::reservePort()
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0))
        unavailable();
    const quint16 port = listener.serverPort();
    listener.close();
    return port;
}

QCoro::Task<AdbServer *> AdbServer::launch(QString executable, quint16 port, QObject *parent)
{
    auto *process = new QProcess;
    process->setProgram(executable);
    process->setArguments({u"-L"_s, u"tcp:%1"_s.arg(port), u"server"_s, u"nodaemon"_s});
    process->setProcessEnvironment(serverEnvironment(QProcessEnvironment::systemEnvironment()));
    // The server's chatter is of no use to us; the null device also spares us full pipes.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // adb is a console program: without CREATE_NO_WINDOW a console window would flash up beside ours.
    // Suspended until it is in the kill-on-close job, so that nothing it does escapes the job. The
    // handles stay QProcess's, valid while it runs.
    auto created = std::make_shared<PROCESS_INFORMATION *>(nullptr);
    process->setCreateProcessArgumentsModifier([created](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NO_WINDOW | CREATE_SUSPENDED;
        *created = arguments->processInformation;
    });
#endif
    tieToThisProcess(process);
    // A child of `parent` from the start, so that it goes (and kills the process) with it.
    const QPointer<AdbServer> server = new AdbServer(process, port, parent);
    process->start();
    while (server && process->state() == QProcess::Starting)
        co_await async::SignalWait(process, &QProcess::started, &QProcess::errorOccurred,
                                   &QProcess::stateChanged);
    if (!server)
        unavailable();
    if (process->state() != QProcess::Running) {
        qCDebug(lcAdb) << "the server did not start:" << process->errorString();
        delete server.data();
        unavailable();
    }
#ifdef Q_OS_WIN
    // Killed with the job when Pelmora ends, however it ends; one outside it could outlive Pelmora.
    if (!win32::resumeInKillOnCloseJob((*created)->hProcess, (*created)->hThread)) {
        qCDebug(lcAdb) << "could not put the server in the kill-on-close job";
        delete server.data();
        unavailable();
    }
#endif
    qCDebug(lcAdb) << "server" << process->processId() << "running on port" << port;
    co_return server.data();
}

qint64 AdbServer::processId() const
{
    return m_process->processId();
}

// Touches only `process` after the first wait: the server itself may be gone by then.
QCoro::Task<> AdbServer::stop()
{
    const QPointer<QProcess> process(m_process);
    if (process->state() == QProcess::NotRunning)
        co_return;
    requestTermination(process);
    if (co_await waitForExit(process, stopGrace))
        co_return;
    qCDebug(lcAdb) << "killing the server" << process->processId() << "which outlived its grace time";
    process->kill();
    if (co_await waitForExit(process, stopGrace))
        co_return;
    throw std::runtime_error("the adb server did not exit after it was killed");
}

void AdbServer::kill()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    qCDebug(lcAdb) << "killing the server" << m_process->processId() << "at once";
    m_process->kill();
    m_process->waitForFinished(int(stopGrace.count()));
}

void AdbServer::killSilently()
{
    m_process->blockSignals(true);
    kill();
}
