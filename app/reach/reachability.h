#pragma once

#include "l10n/messagekey.h"

#include <QCoroTask>
#include <QDebug>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace reachability {
Q_NAMESPACE

// Whether this computer can open a TCP connection to a device's debugging port, and if not, the likely
// reason, told apart by what the connect attempt and this computer's own interfaces say. The names come
// from the meta-object; pelmora-cli's JSON spells the outcome with them.
enum class Reachability {
    // Something accepted the connection.
    reachable,
    // Nothing listens on the port: the phone restarted or turned network debugging off.
    refused,
    // Nothing answered in time: a firewall, a guest network or client isolation drops the packets.
    timedOut,
    // No route from here although an interface of this computer is on the phone's network: a VPN or
    // another route takes the traffic.
    noRoute,
    // No interface of this computer is on the phone's network.
    otherNetwork,
};
Q_ENUM_NS(Reachability)

} // namespace reachability

using reachability::Reachability;

// "timedOut": the value's name.
const char *reachabilityName(Reachability reachability);
QDebug operator<<(QDebug debug, Reachability reachability);
// The catalogue message that tells the outcome: reachable, unreachableRefused, ...
// (unreachableNoRoute names the shared interface and its address).
MessageKey reachMessageKey(Reachability reachability);

// One IPv4 address of an interface of this computer that is up.
struct ComputerInterface
{
    QString name;
    QHostAddress address;
    int prefixLength = 32;

    friend bool operator==(const ComputerInterface &, const ComputerInterface &) = default;
};

struct ReachCheck
{
    Reachability outcome = Reachability::otherNetwork;
    // The interface of this computer whose subnet holds the phone's address, when there is one.
    std::optional<ComputerInterface> sharedInterface;

    friend bool operator==(const ReachCheck &, const ReachCheck &) = default;
};

// The IPv4 addresses of this computer's interfaces that are up, as the system lists them.
QList<ComputerInterface> computerInterfaces();
// The first interface whose subnet holds `address`.
std::optional<ComputerInterface> interfaceSharingSubnet(const QList<ComputerInterface> &interfaces,
                                                        const QHostAddress &address);

// How long a check waits for an answer: a phone on the same network answers within milliseconds.
inline constexpr std::chrono::milliseconds reachLimit{2000};

// Tries one TCP connection to `hostAndPort` ("192.168.1.23:5555"), sends nothing and closes it at once,
// waiting at most `limit`; `interfaces` are this computer's, by default as the system lists them now. An
// address that cannot be read counts as another network.
QCoro::Task<ReachCheck> checkReachability(QString hostAndPort, std::chrono::milliseconds limit = reachLimit,
                                          std::optional<QList<ComputerInterface>> interfaces = std::nullopt);
