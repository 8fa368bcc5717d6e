#include "adbconnection.h"

#include "adbfailure.h"
#include "adbrefusal.h"
#include "async/signalwait.h"
#include "utf8text.h"

#include <stdexcept>

namespace {
// Strictly one hex digit: number parsers would also take signs, blanks or a 0x prefix.
int hexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}
} // namespace

AdbConnection::AdbConnection(QTcpSocket *socket)
    : m_socket(socket)
{}

QCoro::Task<> AdbConnection::request(QString payload)
{
    const QByteArray bytes = payload.toUtf8();
    if (bytes.size() > 0xffff)
        throw std::length_error("adb request longer than its 4-digit length prefix allows");
    const QByteArray length = QByteArray::number(bytes.size(), 16).rightJustified(4, '0');
    m_socket->write(length + bytes);
    m_socket->flush();

    const QByteArray status = co_await readBytes(4);
    if (status == "OKAY")
        co_return;
    if (status == "FAIL") {
        const QString message = co_await readFrame();
        throw AdbRefusal(classifyFailure(message), message);
    }
    throw AdbFailure(AdbIssue::serverUnavailable);
}

AdbIssue AdbConnection::classifyFailure(const QString &message)
{
    const QString text = message.toLower();
    if (text.contains(u"unauthorized"))
        return AdbIssue::unauthorized;
    if (text.contains(u"offline"))
        return AdbIssue::offline;
    if (text.contains(u"permission"))
        return AdbIssue::usbAccess;
    if (text.contains(u"not found") || text.contains(u"no device") || text.contains(u"closed"))
        return AdbIssue::deviceGone;
    return AdbIssue::rejected;
}

QCoro::Task<QString> AdbConnection::readFrame()
{
    const QByteArray header = co_await readBytes(4);
    qsizetype length = 0;
    for (const char digit : header) {
        const int value = hexDigitValue(digit);
        if (value < 0)
            throw AdbFailure(AdbIssue::serverUnavailable);
        length = length * 16 + value;
    }
    co_return co_await read(length);
}

QCoro::Task<QString> AdbConnection::read(qsizetype count)
{
    co_return utf8Text(co_await readBytes(count));
}

QCoro::Task<QByteArray> AdbConnection::readBytes(qsizetype count)
{
    QByteArray result;
    result.reserve(count);
    while (result.size() < count) {
        if (m_offset == m_chunk.size() && !co_await pull())
            throw AdbFailure(AdbIssue::deviceGone);
        const qsizetype take = std::min(count - result.size(), m_chunk.size() - m_offset);
        result.append(m_chunk.constData() + m_offset, take);
        m_offset += take;
    }
    co_return result;
}

QCoro::Task<QString> AdbConnection::readOutput()
{
    QByteArray result = m_chunk.mid(m_offset);
    m_offset = m_chunk.size();
    while (co_await pull()) {
        result += m_chunk;
        m_offset = m_chunk.size();
        if (result.size() > outputLimit)
            throw AdbFailure(AdbIssue::rejected);
    }
    co_return utf8Text(result);
}

void AdbConnection::close()
{
    m_closed = true;
}

QCoro::Task<bool> AdbConnection::pull()
{
    for (;;) {
        if (m_closed || !m_socket)
            co_return false;
        // Data the server sent before closing stays readable after the close.
        if (m_socket->bytesAvailable() > 0) {
            m_chunk = m_socket->read(outputLimit + 1);
            m_offset = 0;
            co_return true;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            co_return false;
        co_await async::SignalWait(m_socket.data(), &QIODevice::readyRead, &QAbstractSocket::stateChanged,
                                   &QAbstractSocket::errorOccurred);
    }
}
