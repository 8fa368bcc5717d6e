#include "scriptedserver.h"

#include <QTcpSocket>
#include <QTimer>

ScriptedServer::ScriptedServer(QList<QByteArray> chunks, bool closeAfter)
    : m_chunks(std::move(chunks))
    , m_closeAfter(closeAfter)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket] { m_received += socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Answer once the request is in, as the real server does.
            connect(
                socket, &QTcpSocket::readyRead, socket, [this, socket] { play(socket, 0); },
                Qt::SingleShotConnection);
        }
    });
}

void ScriptedServer::play(QTcpSocket *socket, qsizetype next)
{
    if (next == m_chunks.size()) {
        if (m_closeAfter)
            socket->disconnectFromHost();
        return;
    }
    socket->write(m_chunks[next]);
    socket->flush();
    QTimer::singleShot(15, socket, [this, socket, next] { play(socket, next + 1); });
}
