#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

class QProcess;

// One run of the private adb server: the process, started from an adb executable on a free loopback
// port with a cleaned environment, and tied to this program so that it never outlives it (a death
// signal on Linux, a kill-on-close job object on Windows). The bridge makes one per start and asks it
// whether it answers; the server knows nothing of requests.
//
// exited() tells of the end of the process, whoever ended it. Destroying a server kills a process that
// still runs.
class AdbServer : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds stopGrace{1000};

    ~AdbServer() override;

    // The server's environment: `environment` less the variables that would point it at another
    // server or change how it finds devices, plus the three settings the bridge relies on.
    static QProcessEnvironment serverEnvironment(const QProcessEnvironment &environment);

    // A free port on 127.0.0.1, found by letting the system pick one for a listener that is closed
    // again. Another program may take it before the server binds it; the server then never answers,
    // and the bridge tries a new port. Throws AdbFailure(serverUnavailable) when there is none.
    static quint16 reservePort();
    // Starts `executable` on `port` of 127.0.0.1 as a child of `parent`; done once the process runs (it
    // answers requests only later). Throws AdbFailure(serverUnavailable) when it cannot start, and when
    // `parent` goes meanwhile. The caller checks that the executable exists.
    static QCoro::Task<AdbServer *> launch(QString executable, quint16 port, QObject *parent);

    quint16 port() const { return m_port; }
    // The server's process id while it runs, 0 once it has ended.
    qint64 processId() const;

    // Asks the process to end, and kills it when it has not after stopGrace. Throws only when even the
    // kill does not end it.
    QCoro::Task<> stop();
    // Ends the process at once, waiting at most stopGrace: for when the program itself is going.
    void kill();
    // The same with the process silenced first, so that no wait on it resumes meanwhile: for an owner
    // in its destructor.
    void killSilently();

Q_SIGNALS:
    void exited();

private:
    AdbServer(QProcess *process, quint16 port, QObject *parent);

    QProcess *const m_process;
    const quint16 m_port;
};
