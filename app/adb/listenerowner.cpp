#include "listenerowner.h"

#include <optional>

#ifdef Q_OS_WIN
#include "win32/tcplisteners.h"
#else
#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QSet>

#include <cstring>
#include <dirent.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN

bool ownsLoopbackListener(qint64 processId, quint16 port)
{
    if (processId <= 0)
        return false;
    const win32::ListenerOwner owner =
        win32::loopbackListenerOwner(static_cast<unsigned long>(processId), port);
    // A table without owners (Wine's) cannot tell; it still tells a port that nobody holds.
    return owner == win32::ListenerOwner::process || owner == win32::ListenerOwner::unnamed;
}

#else

namespace {

// The inodes of the IPv4 sockets that listen on 127.0.0.1:`port` or on every address at that port.
// A line of /proc/net/tcp:
//   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode
//    0: 0100007F:9C41 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 48213 1 ...
// The address is the kernel's 32-bit word in network order, printed as a native integer: 0100007F on a
// little-endian machine. State 0A is LISTEN. The table is of this process's network namespace, the one
// the server was started in.
std::optional<QSet<QByteArray>> listeningInodes(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // procfs reports a size of 0: only reading to the end gets the whole table.
    const QByteArray content = table.readAll();
    if (table.error() != QFileDevice::NoError)
        return std::nullopt;

    const unsigned char loopbackBytes[4] = {127, 0, 0, 1};
    quint32 loopback = 0;
    std::memcpy(&loopback, loopbackBytes, sizeof loopback);
    const QByteArray portText = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QByteArray onLoopback =
        QByteArray::number(loopback, 16).toUpper().rightJustified(8, '0') + portText;
    const QByteArray onEveryAddress = "00000000" + portText;

    QSet<QByteArray> inodes;
    const QByteArrayList lines = content.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayList fields = lines[i].simplified().split(' ');
        if (fields.size() < 10 || fields[3] != "0A")
            continue;
        if (fields[1] == onLoopback || fields[1] == onEveryAddress)
            inodes.insert(fields[9]);
    }
    return inodes;
}

// The inodes of the sockets among the open files of `processId`: each is a link "socket:[48213]".
std::optional<QSet<QByteArray>> socketInodes(qint64 processId)
{
    const QByteArray folder = "/proc/" + QByteArray::number(processId) + "/fd";
    DIR *const directory = ::opendir(folder.constData());
    if (!directory)
        return std::nullopt;
    QSet<QByteArray> inodes;
    while (const dirent *entry = ::readdir(directory)) {
        char target[64];
        const ssize_t length = ::readlinkat(::dirfd(directory), entry->d_name, target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            continue;
        const QByteArray link(target, length);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            inodes.insert(link.sliced(8, link.size() - 9));
    }
    ::closedir(directory);
    return inodes;
}

} // namespace

bool ownsLoopbackListener(qint64 processId, quint16 port)
{
    if (processId <= 0)
        return false;
    const std::optional<QSet<QByteArray>> listening = listeningInodes(port);
    if (!listening || listening->isEmpty())
        return false;
    const std::optional<QSet<QByteArray>> owned = socketInodes(processId);
    return owned && owned->contains(*listening);
}

#endif
