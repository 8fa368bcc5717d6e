#pragma once

#include <QList>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <vector>

// Phones on private networks, built on this test's loopback inside the network namespace the tests run in
// (tests/support/isolated.sh): an address the test gives loopback stands for a phone, and this computer's
// "interfaces" are loopback's addresses. Nothing of it leaves the namespace; everything added is removed
// again when the scene ends. Linux only. The tests of one run share the namespace and run side by side:
// each test takes addresses that no other test uses.
class NetworkScene
{
public:
    NetworkScene();
    ~NetworkScene();
    NetworkScene(const NetworkScene &) = delete;
    NetworkScene &operator=(const NetworkScene &) = delete;

    // A phone whose port accepts connections; the server counts them.
    QTcpServer &answering(const QString &address, quint16 port = 5555);
    // A phone where nothing listens on the port: connections are refused at once.
    void refusing(const QString &address);
    // A phone that drops connection attempts without a word, as a firewall does: the port's queue of
    // connections not yet accepted is kept full, so the system ignores every further attempt.
    void silent(const QString &address, quint16 port = 5555);
    // This computer gets an interface address on a network ("192.168.1.10/24") without a route to it, as
    // when a VPN takes the traffic; the phones added on the same network stay reachable (local routes).
    void interfaceWithoutRoute(const QString &cidr);

private:
    void addToLoopback(const QString &cidr, bool route);

    QStringList m_added;
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    QList<int> m_descriptors;
};
