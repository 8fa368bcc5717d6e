#pragma once

#include "adbissue.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

// One exchange with the adb server over one TCP connection: an optional transport selection, one
// request, then its reply read as a frame or to the end. Opening, timing and destroying the socket are
// the owner's business; this class only frames bytes.
//
// The host protocol: a request is 4 lower-case hex digits of the payload's byte length, then the
// payload; the server answers "OKAY", or "FAIL" followed by a frame holding its message.
class AdbConnection
{
public:
    // Output read to the end is capped: nothing the bridge asks for comes near it.
    static constexpr qsizetype outputLimit = 65536;

    explicit AdbConnection(QTcpSocket *socket);

    QCoro::Task<> request(QString payload);
    QCoro::Task<QString> readFrame();
    QCoro::Task<QString> readOutput();
    QCoro::Task<QString> read(qsizetype count);
    QCoro::Task<QByteArray> readBytes(qsizetype count);
    void close();

    // How the bridge reads a server's refusal: by a few words of the message, first match wins.
    static AdbIssue classifyFailure(const QString &message);

private:
    // Makes the next received chunk current; false once the server closed the connection (or the
    // socket was destroyed on this side).
    QCoro::Task<bool> pull();

    QPointer<QTcpSocket> m_socket;
    QByteArray m_chunk;
    qsizetype m_offset = 0;
    bool m_closed = false;
};
