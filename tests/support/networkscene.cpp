/*
 * Builds a small IPv4 network on the loopback interface by running the ip command, giving each
 * address its own way of meeting a connection. Every address passes through addToLoopback(), which
 * records it, and the servers and raw sockets are kept as well, so that the destructor can close
 * and remove them all. A step that fails ends the process through qFatal().
 */
#include "networkscene.h"

#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void runIp(const QStringList &arguments)
{
    QString ip = QStandardPaths::findExecutable(u"ip"_s);
    if (ip.isEmpty())
        ip = QStandardPaths::findExecutable(u"ip"_s, {u"/usr/sbin"_s, u"/sbin"_s});
    QProcess process;
    process.start(ip, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qFatal("ip %s failed: %s (the tests run in a network namespace of their own: tools/test.sh)",
               qPrintable(arguments.join(u' ')), process.readAllStandardError().constData());
    }
}

// A non-blocking IPv4 socket connecting to `address`:`port`, or bound and listening there.
int ipv4Socket(const QString &address, quint16 port, bool listen)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &where.sin_addr);
    const auto *generic = reinterpret_cast<const sockaddr *>(&where);
    if (listen) {
        if (::bind(descriptor, generic, sizeof where) != 0 || ::listen(descriptor, 0) != 0)
            qFatal("cannot listen on %s:%u", qPrintable(address), port);
    } else {
        ::fcntl(descriptor, F_SETFL, O_NONBLOCK);
        ::connect(descriptor, generic, sizeof where);
    }
    // The non-blocking connect() returns with the handshake still under way, so its result is not
    // checked. The caller must close the descriptor.
    return descriptor;
}

} // namespace

NetworkScene::NetworkScene() = default;

NetworkScene::~NetworkScene()
{
    for (const int descriptor : std::as_const(m_descriptors))
        ::close(descriptor);
    m_servers.clear();
    for (const QString &cidr : std::as_const(m_added))
        runIp({u"addr"_s, u"del"_s, cidr, u"dev"_s, u"lo"_s});
}

void NetworkScene::addToLoopback(const QString &cidr, bool route)
{
    QStringList arguments{u"addr"_s, u"add"_s, cidr, u"dev"_s, u"lo"_s};
    // Otherwise Linux makes the whole prefix local on lo, and its other addresses would refuse
    // connections instead of having no route.
    if (!route)
        arguments.append(u"noprefixroute"_s);
    runIp(arguments);
    m_added.append(cidr);
}

// The reference stays valid as more servers are added, because the vector moves only the owning
// pointers; it ends with the scene.
QTcpServer &NetworkScene::answering(const QString &address, quint16 port)
{
    addToLoopback(address + u"/32"_s, true);
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress(address), port))
        qFatal("cannot listen on %s:%u: %s", qPrintable(address), port, qPrintable(server->errorString()));
    m_servers.push_back(std::move(server));
    return *m_servers.back();
}

// With the address local and no socket listening, the kernel itself rejects the connection at
// once.
void NetworkScene::refusing(const QString &address)
{
    addToLoopback(address + u"/32"_s, true);
}

void NetworkScene::silent(const QString &address, quint16 port)
{
    addToLoopback(address + u"/32"_s, true);
    m_descriptors.append(ipv4Socket(address, port, true));
    // A backlog of 0 holds one connection; the others wait for room that never comes.
    for (int i = 0; i < 3; ++i)
        m_descriptors.append(ipv4Socket(address, port, false));
    // Gives the handshakes time to fill the queue, so that a later connection finds no room.
    QTest::qWait(100);
}

void NetworkScene::interfaceWithoutRoute(const QString &cidr)
{
    addToLoopback(cidr, false);
}
