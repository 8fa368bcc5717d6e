/*
 * Tests whether a TCP connection to an address and port opens from this computer, and sorts a
 * failure by its likely reason. checkReachability() reads the text, looks for an interface on the
 * target's subnet, then drives one socket until it connects, fails or runs out of time. The
 * socket's last state, its error and the shared interface together select the outcome. The small
 * mappings turn that outcome into a name for logs or a message key for the UI.
 */
#include "reachability.h"

#include "async/signalwait.h"
#include "netaddress/ipv4address.h"

#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// "192.168.1.23:5555": an IPv4 address and a port, nothing else.
std::optional<std::pair<QHostAddress, quint16>> parseHostAndPort(const QString &hostAndPort)
{
    const qsizetype colon = hostAndPort.lastIndexOf(u':');
    // -1 means no colon and 0 means no address before it; past this check first(colon) has a
    // valid, non-empty length.
    if (colon <= 0)
        return std::nullopt;
    bool numeric = false;
    const uint port = hostAndPort.mid(colon + 1).toUInt(&numeric);
    // Never QHostAddress's own reader: it takes "010" as octal and would try another address than the
    // one shown.
    const std::optional<quint32> address = canonicalIpv4(QStringView(hostAndPort).first(colon));
    if (!numeric || port == 0 || port > 65535 || !address)
        return std::nullopt;
    return std::pair{QHostAddress(*address), quint16(port)};
}

} // namespace

const char *reachabilityName(Reachability reachability)
{
    const char *name = QMetaEnum::fromType<Reachability>().valueToKey(int(reachability));
    // valueToKey() returns null for a number that is no enumerator.
    return name ? name : "unknown";
}

QDebug operator<<(QDebug debug, Reachability reachability)
{
    // Restores the caller's spacing, which nospace() changes, when the operator returns.
    QDebugStateSaver saver(debug);
    debug.nospace() << "Reachability::" << reachabilityName(reachability);
    return debug;
}

MessageKey reachMessageKey(Reachability reachability)
{
    switch (reachability) {
    case Reachability::reachable:
        return MessageKey::reachable;
    case Reachability::refused:
        return MessageKey::unreachableRefused;
    case Reachability::timedOut:
        return MessageKey::unreachableTimedOut;
    case Reachability::noRoute:
        return MessageKey::unreachableNoRoute;
    case Reachability::otherNetwork:
        return MessageKey::unreachableOtherNetwork;
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers can warn when a new enumerator is not handled.
    return MessageKey::unreachableOtherNetwork;
}

QList<ComputerInterface> computerInterfaces()
{
    QList<ComputerInterface> result;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : all) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // A negative prefix length means the netmask is unknown, so no subnet can be compared.
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0)
                continue;
            // Windows names its interfaces by GUID; the name the user knows is the friendly one.
            const QString name =
                interface.humanReadableName().isEmpty() ? interface.name() : interface.humanReadableName();
            result.append(ComputerInterface{name, entry.ip(), entry.prefixLength()});
        }
    }
    return result;
}

std::optional<ComputerInterface> interfaceSharingSubnet(const QList<ComputerInterface> &interfaces,
                                                        const QHostAddress &address)
{
    for (const ComputerInterface &interface : interfaces) {
        if (address.isInSubnet(interface.address, interface.prefixLength))
            return interface;
    }
    return std::nullopt;
}

// The parameters are values so that the coroutine frame owns them across each suspension;
// references could outlive the caller's temporaries.
QCoro::Task<ReachCheck> checkReachability(QString hostAndPort, std::chrono::milliseconds limit,
                                          std::optional<QList<ComputerInterface>> interfaces)
{
    const auto target = parseHostAndPort(hostAndPort);
    if (!target)
        co_return ReachCheck{Reachability::otherNetwork, std::nullopt};
    // An empty list that was passed in is used as it is and shares nothing; only nullopt asks the
    // system.
    const std::optional<ComputerInterface> shared =
        interfaceSharingSubnet(interfaces ? *interfaces : computerInterfaces(), target->first);

    // Deleted later, never in place: the waits resume inside the socket's own signals.
    QPointer<QTcpSocket> socket = new QTcpSocket;
    // One deadline covers all the waits together. With a limit of 2000 ms, a wake-up after 300 ms
    // leaves at most 1700 ms for the next wait.
    const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    socket->connectToHost(target->first, target->second);
    // A wake-up only says that something happened, so the state is read again each time. The
    // socket is tested first because it may have been destroyed during the wait.
    while (socket && socket->state() == QAbstractSocket::ConnectingState && !deadline.hasExpired()) {
        co_await async::SignalWait(std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)),
                                   socket.data(), &QAbstractSocket::stateChanged,
                                   &QAbstractSocket::errorOccurred);
    }
    if (!socket)
        co_return ReachCheck{Reachability::otherNetwork, shared};
    // Both are read before abort(), which resets the socket to unconnected and would make a
    // success look like a failure.
    const QAbstractSocket::SocketState state = socket->state();
    const QAbstractSocket::SocketError error = socket->error();
    socket->abort();
    socket->deleteLater();

    Reachability outcome;
    if (state == QAbstractSocket::ConnectedState)
        outcome = Reachability::reachable;
    else if (error == QAbstractSocket::ConnectionRefusedError)
        outcome = Reachability::refused;
    else if (!shared)
        // Whatever went wrong, no interface of this computer is on the phone's network.
        outcome = Reachability::otherNetwork;
    else if (state == QAbstractSocket::ConnectingState)
        outcome = Reachability::timedOut;
    else
        // Unreachable network or host although an interface is on it: the traffic goes elsewhere.
        outcome = Reachability::noRoute;
    co_return ReachCheck{outcome, shared};
}
