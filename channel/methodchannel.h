#pragma once

#include "encodablevalue.h"
#include "methodcall.h"
#include "methodreply.h"
#include "methodresult.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class Messenger;

// A named channel on a messenger that speaks method calls in the standard encoding. The object is a
// light handle: copies and temporaries are fine, a handler's registration lives in the messenger.
class MethodChannel
{
public:
    using CallHandler = std::function<void(const MethodCall &call, MethodReply reply)>;

    // A null messenger is a channel nobody answers.
    MethodChannel(QString name, Messenger *messenger);

    const QString &name() const { return m_name; }

    // Not implemented when nobody handles the channel or the handler gives the empty reply. A reply that
    // does not decode throws MalformedReplyError.
    QCoro::Task<MethodResult> invoke(std::string method, EncodableValue arguments = {}) const;

    // Calls that decode reach `handler`; a message that is no method call gets the empty reply and one
    // warning line. An empty handler removes the channel's handler.
    void setMethodCallHandler(CallHandler handler) const;

private:
    QString m_name;
    QPointer<Messenger> m_messenger;
};
