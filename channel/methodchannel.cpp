/*
 * Turns typed method calls into messenger traffic and back. An outgoing call is encoded, sent, and
 * its reply decoded in a coroutine; an incoming message is decoded and passed to the handler
 * together with an object that encodes the answer. The messenger is held through a guarded
 * pointer, so once it is destroyed a new call gives "not implemented" and setting a handler does
 * nothing.
 */
#include "methodchannel.h"

#include "logging.h"
#include "malformedreplyerror.h"
#include "messenger.h"
#include "standardcodec.h"

namespace {

// Takes copies: the channel object may be a temporary that is gone before the reply arrives.
QCoro::Task<MethodResult> invokeOn(QPointer<Messenger> messenger, QString name, QByteArray call)
{
    if (!messenger)
        co_return MethodResult::notImplemented();
    const std::optional<QByteArray> reply = co_await messenger->send(name, std::move(call));
    // Nothing came back: the channel had no handler, or the messenger was destroyed while the call
    // waited.
    if (!reply)
        co_return MethodResult::notImplemented();
    std::optional<MethodResult> result = StandardCodec::decodeEnvelope(*reply);
    if (!result)
        throw MalformedReplyError(name);
    co_return std::move(*result);
}

} // namespace

MethodChannel::MethodChannel(QString name, Messenger *messenger)
    : m_name(std::move(name))
    , m_messenger(messenger)
{}

QCoro::Task<MethodResult> MethodChannel::invoke(std::string method, EncodableValue arguments) const
{
    return invokeOn(m_messenger, m_name,
                    StandardCodec::encodeMethodCall(MethodCall{std::move(method), std::move(arguments)}));
}

void MethodChannel::setMethodCallHandler(CallHandler handler) const
{
    if (!m_messenger)
        return;
    if (!handler) {
        m_messenger->setHandler(m_name, {});
        return;
    }
    // The name is captured by value because the registered lambda can outlive this channel object.
    m_messenger->setHandler(m_name, [name = m_name, handler = std::move(handler)](const QByteArray &message,
                                                                                  Messenger::Reply reply) {
        const std::optional<MethodCall> call = StandardCodec::decodeMethodCall(message);
        if (!call) {
            qCWarning(lcChannel, "Could not decode a method call on channel %s", qUtf8Printable(name));
            reply(QByteArray());
            return;
        }
        handler(*call, MethodReply(std::move(reply)));
    });
}
