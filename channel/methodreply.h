#pragma once

#include "encodablevalue.h"
#include "messenger.h"

#include <optional>
#include <string>

// The answer to one method call, handed to the call's handler, which owns it and answers it once. It
// may be copied; the first answer of any copy counts. Dropped without an answer, it answers "not
// implemented" (see Messenger::Reply).
class MethodReply
{
public:
    explicit MethodReply(Messenger::Reply reply);

    void success(const EncodableValue &value = {}) const;
    // An absent message is sent as null.
    void error(const std::string &code, const std::optional<std::string> &message = std::nullopt,
               const EncodableValue &details = {}) const;
    void notImplemented() const;

private:
    Messenger::Reply m_reply;
};
