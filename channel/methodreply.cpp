/*
 * Encodes a handler's answer as a success or error envelope, or as the empty reply for "not
 * implemented", and passes the bytes to the messenger's reply function.
 */
#include "methodreply.h"

#include "standardcodec.h"

MethodReply::MethodReply(Messenger::Reply reply)
    : m_reply(std::move(reply))
{}

void MethodReply::success(const EncodableValue &value) const
{
    m_reply(StandardCodec::encodeSuccessEnvelope(value));
}

void MethodReply::error(const std::string &code, const std::optional<std::string> &message,
                        const EncodableValue &details) const
{
    m_reply(StandardCodec::encodeErrorEnvelope(code, message, details));
}

void MethodReply::notImplemented() const
{
    m_reply(QByteArray());
}
