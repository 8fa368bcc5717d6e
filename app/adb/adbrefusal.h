#pragma once

#include "adbfailure.h"

#include <QString>

// A FAIL answer of the server. Callers see an AdbFailure like any other; the bridge itself reads the
// message in the one place where it decides something (an old server that lacks a service).
class AdbRefusal : public AdbFailure
{
public:
    AdbRefusal(AdbIssue issue, QString message)
        : AdbFailure(issue)
        , m_message(std::move(message))
    {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
