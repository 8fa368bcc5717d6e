#include "adbversion.h"

#include "adbserver.h"
#include "async/signalwait.h"
#include "logging.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct Remembered
{
    QDateTime modified;
    AdbVersion version;
};

// Per path; only the UI thread reads adb versions.
QHash<QString, Remembered> &remembered()
{
    static QHash<QString, Remembered> table;
    return table;
}

} // namespace

std::optional<QString> parseAdbVersion(QStringView output)
{
    static const QRegularExpression line(u"^Version (\\d{1,6}(?:\\.\\d{1,6}){1,3})(?:[-\\s]|$)"_s,
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(output.toString());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QCoro::Task<AdbVersion> readAdbVersion(QString executable, std::chrono::milliseconds limit)
{
    const QDateTime modified = QFileInfo(executable).lastModified();
    if (const auto it = remembered().constFind(executable);
        it != remembered().cend() && it->modified == modified)
        co_return AdbVersion(it->version);

    QPointer<QProcess> process = new QProcess;
    process->setProgram(executable);
    process->setArguments({u"version"_s});
    process->setProcessEnvironment(AdbServer::serverEnvironment(QProcessEnvironment::systemEnvironment()));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
    process->setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
#endif
    process->start();
    bool inTime = true;
    while (process && process->state() != QProcess::NotRunning && inTime)
        inTime =
            co_await async::SignalWait(limit, process.data(), &QProcess::finished, &QProcess::errorOccurred);

    AdbVersion result;
    if (process && process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart &&
        process->exitStatus() == QProcess::NormalExit) {
        result.runs = true;
        // A version fits in the first few lines; the rest is not read.
        result.version = parseAdbVersion(QString::fromUtf8(process->read(4096)));
    }
    if (process) {
        qCDebug(lcAdb) << executable << "version:" << (result.runs ? "runs" : "does not run")
                       << result.version.value_or(u"(none)"_s);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
    }
    // One that did not run is asked again next time: a first start that a virus scanner held up, or
    // a file made executable since, must not stay refused for the whole run.
    if (result.runs)
        remembered().insert(executable, Remembered{modified, result});
    co_return result;
}
