#include "bundledadb.h"

#include "adbconnection.h"
#include "adbfailure.h"
#include "adbfinder.h"
#include "adbrefusal.h"
#include "adbserver.h"
#include "async/detached.h"
#include "async/signalwait.h"
#include "lanaddress.h"
#include "listenerowner.h"
#include "logging.h"
#include "textlines.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

[[noreturn]] void unavailable()
{
    throw AdbFailure(AdbIssue::serverUnavailable);
}

// A device that switched says so on a line of its own; any other answer is a refusal.
void requireLine(const QString &reply, QStringView success)
{
    const QStringList lines = splitLines(reply);
    if (std::none_of(lines.begin(), lines.end(),
                     [success](const QString &line) { return line.trimmed() == success; }))
        throw AdbFailure(AdbIssue::rejected);
}

// A reply that ended before it was complete, as opposed to one the server refused in words.
bool endedEarly(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AdbRefusal &) {
        return false;
    } catch (const AdbFailure &cut) {
        return cut.issue() == AdbIssue::deviceGone;
    } catch (...) {
        return false;
    }
}

} // namespace

BundledAdb::BundledAdb(QObject *parent)
    : BundledAdb(std::make_shared<AdbFinder>(), parent)
{}

BundledAdb::BundledAdb(std::shared_ptr<AdbFinder> finder, QObject *parent)
    : QObject(parent)
    , m_finder(std::move(finder))
{
    connect(m_finder.get(), &AdbFinder::chosenChanged, this, &BundledAdb::adbChosen);
}

BundledAdb::BundledAdb(QString executable, QObject *parent)
    : QObject(parent)
    , m_executable(std::move(executable))
{}

void BundledAdb::adbChosen()
{
    if (m_closed || !m_session || !m_server)
        return;
    const std::optional<AdbCandidate> now = m_finder->locate().found;
    if (now && now->executable == m_sessionExecutable)
        return;
    qCDebug(lcAdb) << "another adb was chosen: the server on port" << m_server->port() << "stops";
    // Requests on the old server's session fail as the server goes; the next one starts anew.
    m_session.reset();
    const QPointer<AdbServer> server = std::exchange(m_server, nullptr);
    async::runDetached(
        [](QPointer<AdbServer> server) -> QCoro::Task<> {
            if (server)
                co_await server->stop();
        }(server),
        "stopping the server of the adb no longer chosen", lcAdb);
}

// The bridge may be destroyed from inside one of its sockets' or its server's own signals: a reply's
// last readyRead resumes the caller that awaited it, and that caller may drop the bridge. So nothing is
// deleted here. Each socket and server is silenced (no waiting request resumes inside this
// destructor, nor later inside the socket's own destructor, where it would no longer be a socket),
// aborted or killed, and handed to the event loop for deletion. Its `destroyed` then ends the waits on
// it; they find the bridge gone and fail with serverUnavailable.
BundledAdb::~BundledAdb()
{
    m_closed = true;
    m_session.reset();
    m_server = nullptr;
    const auto sockets = findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *socket : sockets) {
        socket->blockSignals(true);
        socket->abort();
        socket->setParent(nullptr);
        socket->deleteLater();
    }
    const auto servers = findChildren<AdbServer *>(Qt::FindDirectChildrenOnly);
    for (AdbServer *server : servers) {
        server->blockSignals(true);
        server->killSilently();
        server->setParent(nullptr);
        server->deleteLater();
    }
}

void BundledAdb::killServers()
{
    const auto servers = findChildren<AdbServer *>(Qt::FindDirectChildrenOnly);
    for (AdbServer *server : servers)
        server->kill();
}

QCoro::Task<AdbSessionPtr> BundledAdb::owned()
{
    if (m_closed)
        unavailable();
    // A copy: QCoro 0.8 moves from any non-const lvalue given to co_return, members included.
    if (m_session)
        co_return AdbSessionPtr(m_session);
    if (!m_starting) {
        // runStart() may finish before it first waits (a missing executable): keep our own handle.
        const async::PendingResult<AdbSessionPtr> pending;
        m_starting = pending;
        runStart(pending);
        co_return co_await pending;
    }
    const async::PendingResult<AdbSessionPtr> starting = *m_starting;
    co_return co_await starting;
}

// Runs one start for every caller of owned() that arrives meanwhile. A failed start is not
// remembered: the next caller starts afresh.
QCoro::Task<> BundledAdb::runStart(async::PendingResult<AdbSessionPtr> pending)
{
    QPointer<BundledAdb> self(this);
    AdbSessionPtr session;
    std::exception_ptr error;
    try {
        session = co_await start();
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        m_starting.reset();
    if (error)
        pending.setError(error);
    else
        pending.setValue(session);
}

QCoro::Task<AdbSessionPtr> BundledAdb::start()
{
    QPointer<BundledAdb> self(this);
    if (m_closed)
        unavailable();
    // Looked for on every start, so an adb put in place (or chosen) later is found without a restart.
    QString executable = m_executable;
    if (m_finder) {
        executable = co_await m_finder->find();
        if (!self || m_closed)
            unavailable();
    } else if (!QFile::exists(executable)) {
        throw AdbFailure(AdbIssue::missingAdb);
    }

    for (int attempt = 0;; ++attempt) {
        if (attempt == startAttempts || m_closed)
            unavailable();
        const quint16 port = AdbServer::reservePort();
        qCDebug(lcAdb) << "starting" << executable << "on port" << port << "attempt" << attempt + 1 << "of"
                       << startAttempts;
        // `launched` names this attempt's server; `server` tells whether it is still there (it goes once
        // it has exited).
        AdbServer *const launched = co_await AdbServer::launch(executable, port, this);
        const QPointer<AdbServer> server = launched;
        if (!self)
            unavailable();
        // The exit watch: a server that dies on its own takes its session with it, and the next
        // request starts a new one.
        connect(server, &AdbServer::exited, this, [this, launched] {
            if (m_server == launched) {
                qCDebug(lcAdb) << "the session on port" << launched->port() << "ends with its server";
                m_server = nullptr;
                m_session.reset();
            }
            launched->deleteLater();
        });
        if (m_closed) {
            if (server)
                co_await server->stop();
            unavailable();
        }
        m_server = launched;

        co_await async::Delay(firstPollDelay);
        for (int poll = 0; self && poll < pollsPerAttempt && m_server == launched; ++poll) {
            co_await async::Delay(pollInterval);
            if (!self || m_closed || m_server != launched)
                break;
            bool answered = false;
            std::exception_ptr unexpected;
            try {
                // The server accepts clients only once its first device scan is over.
                const QString version = co_await exchange(port, u"host:version"_s, true, nullptr, pollLimit);
                qCDebug(lcAdb) << "the server on port" << port << "answered host:version with" << version;
                answered = true;
            } catch (const AdbFailure &failure) {
                qCDebug(lcAdb) << "poll" << poll + 1 << "on port" << port << "failed:" << failure.issue();
            } catch (...) {
                unexpected = std::current_exception();
            }
            if (unexpected) {
                // Not ours to handle, but the server this attempt started must not outlive it.
                if (self && server && m_server == launched) {
                    m_server = nullptr;
                    co_await server->stop();
                }
                std::rethrow_exception(unexpected);
            }
            if (answered && self && !m_closed && m_server == launched) {
                // Whoever answered may be another program that took the port before our server could
                // bind it: that one would be sent the requests meant for the phones. Its server gives
                // up on the taken port; the next attempt takes a new one.
                if (!ownsLoopbackListener(launched->processId(), port)) {
                    qCWarning(lcAdb) << "refusing what answers on port" << port << "- it is not the server"
                                     << launched->processId() << "that was started there";
                    break;
                }
                m_session = std::make_shared<const AdbSession>(AdbSession{port});
                m_sessionExecutable = executable;
                co_return AdbSessionPtr(m_session);
            }
        }
        if (!self)
            unavailable();
        if (server && m_server == launched) {
            m_server = nullptr;
            co_await server->stop();
            if (!self)
                unavailable();
        }
    }
}

void BundledAdb::checkSession(const AdbSessionPtr &session) const
{
    if (m_closed || !session || session != m_session)
        unavailable();
}

QCoro::Task<QString> BundledAdb::withConnection(quint16 port, Action action, bool deviceScoped,
                                                std::chrono::milliseconds timeout)
{
    if (m_closed)
        unavailable();
    QPointer<BundledAdb> self(this);
    QPointer<QTcpSocket> socket = new QTcpSocket(this);
    // Bounds what Qt buffers ahead of us, so a flood is cut at the output cap, not in memory.
    socket->setReadBufferSize(AdbConnection::outputLimit + 1);
    socket->connectToHost(QHostAddress::LocalHost, port);
    while (socket && (socket->state() == QAbstractSocket::HostLookupState ||
                      socket->state() == QAbstractSocket::ConnectingState)) {
        co_await async::SignalWait(socket.data(), &QAbstractSocket::stateChanged,
                                   &QAbstractSocket::errorOccurred);
    }
    if (!self || !socket)
        unavailable();
    if (socket->state() != QAbstractSocket::ConnectedState || m_closed) {
        socket->abort();
        socket->deleteLater();
        unavailable();
    }
    m_openSockets.insert(socket);

    // Both end the action by cutting the connection; the abort is queued so that no object of this
    // frame is destroyed inside its own signal.
    bool timedOut = false;
    bool socketFailed = false;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, socket, [&timedOut, socket] {
        timedOut = true;
        QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
    });
    // A close by the server is the normal end of a reply, not an error.
    const auto errorWatch =
        connect(socket, &QAbstractSocket::errorOccurred, socket,
                [&socketFailed, socket](QAbstractSocket::SocketError error) {
                    if (error == QAbstractSocket::RemoteHostClosedError)
                        return;
                    socketFailed = true;
                    QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
                });
    limit.start(timeout);

    AdbConnection connection(socket);
    QString result;
    std::exception_ptr failure;
    try {
        result = co_await action(connection);
    } catch (...) {
        failure = std::current_exception();
    }
    limit.stop();
    disconnect(errorWatch);
    if (timedOut)
        failure = std::make_exception_ptr(AdbFailure(AdbIssue::timedOut));
    else if (socketFailed)
        failure = std::make_exception_ptr(
            AdbFailure(deviceScoped ? AdbIssue::deviceGone : AdbIssue::serverUnavailable));
    else if (failure && !deviceScoped && endedEarly(failure))
        // The connection reads a reply cut short as a device gone; without a device it is the server
        // that broke off.
        failure = std::make_exception_ptr(AdbFailure(AdbIssue::serverUnavailable));
    if (self)
        m_openSockets.remove(socket.data());
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
    connection.close();
    if (!self) {
        // Whatever the cut connection looked like to the action, the bridge itself is gone.
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const AdbFailure &) {
            }
        }
        unavailable();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

void BundledAdb::setTimeLimits(std::chrono::milliseconds exchange, std::chrono::milliseconds switchRequest)
{
    m_exchangeLimit = exchange;
    m_switchLimit = switchRequest;
}

QCoro::Task<QString> BundledAdb::exchange(quint16 port, QString payload, bool framed, const UsbDevice *target,
                                          std::optional<std::chrono::milliseconds> timeout)
{
    // The caller's device need not outlive the waits: the action keeps its own copy.
    std::optional<UsbDevice> device;
    if (target)
        device = *target;
    auto action = [this, payload, framed, device](AdbConnection &connection) {
        return exchangeAction(connection, payload, framed, device);
    };
    co_return co_await withConnection(port, action, target != nullptr, timeout.value_or(m_exchangeLimit));
}

QCoro::Task<QString> BundledAdb::exchangeAction(AdbConnection &connection, QString payload, bool framed,
                                                std::optional<UsbDevice> target)
{
    QPointer<BundledAdb> self(this);
    if (target) {
        const AdbSessionPtr session = target->session;
        checkSession(session);
        co_await connection.request(u"host:transport-id:%1"_s.arg(target->transportId));
        if (!self)
            unavailable();
        checkSession(session);
    }
    co_await connection.request(payload);
    if (framed)
        co_return co_await connection.readFrame();
    co_return co_await connection.readOutput();
}

QCoro::Task<> BundledAdb::close()
{
    if (m_closed)
        co_return;
    m_closed = true;
    // Exchanges still waiting see the connection end: an awaited frame fails (deviceGone, or
    // serverUnavailable without a device), output read to the end returns what has arrived. Their
    // callers check `closed` when they resume.
    const auto sockets = m_openSockets;
    for (QTcpSocket *socket : sockets)
        socket->abort();
    const QPointer<AdbServer> server = std::exchange(m_server, nullptr);
    const std::optional<async::PendingResult<AdbSessionPtr>> starting = m_starting;
    m_session.reset();
    if (server)
        co_await server->stop();
    if (starting) {
        try {
            co_await *starting;
        } catch (const AdbFailure &) {
        }
    }
}

QCoro::Task<DeviceInventory> BundledAdb::inventory()
{
    co_return co_await inventory(co_await owned());
}

QCoro::Task<DeviceInventory> BundledAdb::inventory(AdbSessionPtr session)
{
    QPointer<BundledAdb> self(this);
    DeviceInventory listed;
    bool legacy = session == m_legacySession;
    if (!legacy) {
        try {
            listed = co_await typedInventory(session->port);
        } catch (const AdbRefusal &refusal) {
            // Servers before platform-tools 35 say "unknown host service" (newer ones add the name).
            if (!refusal.message().toLower().startsWith(u"unknown host service"))
                throw;
            legacy = true;
        }
        if (legacy && self)
            m_legacySession = session;
    }
    if (legacy) {
        if (!self || m_closed)
            unavailable();
        listed = co_await legacyInventory(session->port);
        if (!self)
            unavailable();
    }
    for (UsbDevice &device : listed.devices)
        device.session = session;
    co_return listed;
}

QCoro::Task<DeviceInventory> BundledAdb::typedInventory(quint16 port)
{
    // The server would go on sending a frame on every change; the first holds the current list.
    co_return parseInventory(co_await exchange(port, u"host:track-devices-proto-text"_s, true));
}

QCoro::Task<DeviceInventory> BundledAdb::legacyInventory(quint16 port)
{
    co_return parseDevicesLong(co_await exchange(port, u"host:devices-l"_s, true));
}

QCoro::Task<> BundledAdb::confirmListed(UsbDevice device)
{
    const AdbSessionPtr session = device.session;
    if (!session)
        throw AdbFailure(AdbIssue::deviceGone);
    checkSession(session);
    const DeviceInventory fresh = co_await inventory(session);
    const auto found =
        std::find_if(fresh.devices.begin(), fresh.devices.end(), [&device](const UsbDevice &listed) {
            return listed.key() == device.key() && listed.transportId == device.transportId;
        });
    if (found == fresh.devices.end())
        throw AdbFailure(fresh.permissionIssue ? AdbIssue::usbAccess : AdbIssue::deviceGone);
    if (found->state == UsbState::unauthorized)
        throw AdbFailure(AdbIssue::unauthorized);
    if (found->state == UsbState::offline)
        throw AdbFailure(AdbIssue::offline);
}

QCoro::Task<std::optional<QString>> BundledAdb::enable(UsbDevice device)
{
    QPointer<BundledAdb> self(this);
    const AdbSessionPtr session = device.session;
    // Only the very connection that was listed is switched.
    co_await confirmListed(device);
    if (!self)
        unavailable();

    // The address is read first: the switch ends the device's USB connection to the server.
    std::optional<QString> address;
    try {
        const QString output =
            co_await exchange(session->port, u"shell:ip -o -4 addr show up scope global"_s, false, &device);
        address = lanAddress(output);
    } catch (const AdbFailure &failure) {
        // A device that will not tell its address can still be switched; the user finds it by hand.
        if (failure.issue() != AdbIssue::rejected && failure.issue() != AdbIssue::timedOut)
            throw;
    }
    if (!self)
        unavailable();
    checkSession(session);

    const QString reply = co_await exchange(session->port, u"tcpip:5555"_s, false, &device, m_switchLimit);
    requireLine(reply, u"restarting in TCP mode port: 5555");
    if (!address)
        co_return std::nullopt;
    co_return *address + u":5555"_s;
}

QCoro::Task<> BundledAdb::disable(UsbDevice device)
{
    QPointer<BundledAdb> self(this);
    const AdbSessionPtr session = device.session;
    co_await confirmListed(device);
    if (!self)
        unavailable();
    checkSession(session);
    const QString reply = co_await exchange(session->port, u"usb:"_s, false, &device, m_switchLimit);
    requireLine(reply, u"restarting in USB mode");
}
