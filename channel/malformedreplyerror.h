#pragma once

#include <QString>

#include <stdexcept>

// The reply to a method call was neither empty nor a well-formed envelope.
class MalformedReplyError : public std::runtime_error
{
public:
    explicit MalformedReplyError(const QString &channel);
};
