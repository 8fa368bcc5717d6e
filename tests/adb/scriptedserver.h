#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

// A one-shot server on a free loopback port that answers every connection with the same chunks, written
// apart in time so that they reach the client as separate reads, then closes (or stays silent).
class ScriptedServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedServer(QList<QByteArray> chunks, bool closeAfter = true);

    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    QByteArray received() const { return m_received; }

private:
    void play(QTcpSocket *socket, qsizetype next);

    QTcpServer m_server;
    QList<QByteArray> m_chunks;
    bool m_closeAfter;
    int m_connections = 0;
    QByteArray m_received;
};
