// The fake adb server: honours the real server's launch line `-L tcp:PORT server nodaemon` and
// serves the scenario named by PELMORA_FAKE_ADB_SCENARIO (see README.md beside this file).

#include "fakeadbserver.h"
#include "networkisolation.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int termLogFd = -1;

// A server that ignores the polite request to stop: only a kill ends it. Each request is noted.
void noteTermination(int)
{
    if (termLogFd >= 0 && ::write(termLogFd, "TERM\n", 5) < 0)
        return;
}
} // namespace
#endif

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // What Pelmora asks of an adb it has found before it runs it as the server. Isolation does not
    // matter here: nothing is listened on. PELMORA_FAKE_ADB_VERSION replaces the release line.
    if (args == QStringList{u"version"_s}) {
        const QByteArray release = qEnvironmentVariableIsSet("PELMORA_FAKE_ADB_VERSION")
                                       ? qgetenv("PELMORA_FAKE_ADB_VERSION")
                                       : QByteArray("Version 35.0.2-fake");
        std::printf("Android Debug Bridge version 1.0.41\n%s\nInstalled as %s\n", release.constData(),
                    qPrintable(QCoreApplication::applicationFilePath()));
        return 0;
    }
    const qsizetype listenAt = args.indexOf(u"-L");
    bool portOk = false;
    const quint16 port = listenAt >= 0 && listenAt + 1 < args.size() && args[listenAt + 1].startsWith(u"tcp:")
                             ? args[listenAt + 1].mid(4).toUShort(&portOk)
                             : 0;
    if (!portOk || !args.contains(u"server") || !args.contains(u"nodaemon")) {
        std::fprintf(stderr, "usage: fakeadb -L tcp:PORT server nodaemon\n");
        return 2;
    }

    if (!isolatedFromTheNetwork()) {
        std::fprintf(stderr, "fakeadb: %s\n", notIsolatedMessage);
        return 2;
    }

    QJsonObject scenario;
    const QString scenarioPath = qEnvironmentVariable("PELMORA_FAKE_ADB_SCENARIO");
    if (!scenarioPath.isEmpty()) {
        QFile file(scenarioPath);
        QJsonParseError error{};
        if (!file.open(QIODevice::ReadOnly) ||
            (scenario = QJsonDocument::fromJson(file.readAll(), &error).object()).isEmpty()) {
            std::fprintf(stderr, "fakeadb: cannot read the scenario %s\n", qPrintable(scenarioPath));
            return 2;
        }
    }

    const QString environmentFile = scenario.value(u"environmentFile").toString();
    if (!environmentFile.isEmpty()) {
        QFile file(environmentFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QProcessEnvironment::systemEnvironment().toStringList().join(u'\n').toUtf8() + '\n');
    }
#ifdef Q_OS_UNIX
    // Before the start is noted: a test that saw the start may terminate us at once.
    if (scenario.value(u"ignoreTerminate").toBool()) {
        termLogFd = ::open(QFile::encodeName(scenario.value(u"terminateLog").toString()).constData(),
                           O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::signal(SIGTERM, noteTermination);
    }
#endif
    // One line per start, "pid port", so that tests can count starts and find the processes.
    const QString startLog = scenario.value(u"startLog").toString();
    qsizetype earlierStarts = 0;
    if (!startLog.isEmpty()) {
        QFile file(startLog);
        if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
            file.seek(0);
            earlierStarts = file.readAll().count('\n');
            file.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                       QByteArray::number(port) + '\n');
        }
    }
    // Stands for another program taking the reserved port before this server could bind it.
    const bool portTaken = earlierStarts < scenario.value(u"portTakenStarts").toInt();

    // The real server gives up between half a second and a second after its start.
    const int giveUpMs = scenario.value(u"portTakenExitMs").toInt(500);

    FakeAdbServer server(scenario);
    const auto startListening = [&server, port, portTaken, giveUpMs] {
        if (portTaken || !server.listen(port)) {
            // The real server's words, and it too gives up shortly after.
            std::fprintf(stderr, "could not install *smartsocket* listener: Address already in use\n");
            QTimer::singleShot(giveUpMs, qApp, [] { QCoreApplication::exit(1); });
        }
    };
    // A test that must see the program before its first device list holds the server back with a file.
    const QString listenGate = scenario.value(u"listenAfterFile").toString();
    QTimer gatePoll;
    if (scenario.value(u"listen").toBool(true) && !listenGate.isEmpty()) {
        QObject::connect(&gatePoll, &QTimer::timeout, &server, [&gatePoll, listenGate, startListening] {
            if (QFile::exists(listenGate)) {
                gatePoll.stop();
                startListening();
            }
        });
        gatePoll.start(20);
    } else if (scenario.value(u"listen").toBool(true)) {
        QTimer::singleShot(scenario.value(u"listenDelayMs").toInt(), &server, startListening);
    }
    return app.exec();
}
