/*
 * Builds the exception text from the channel name, converted to UTF-8 for what().
 */
#include "malformedreplyerror.h"

MalformedReplyError::MalformedReplyError(const QString &channel)
    : std::runtime_error("malformed reply on channel " + channel.toStdString())
{}
