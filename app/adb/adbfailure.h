#pragma once

#include "adbissue.h"

#include <exception>

// Thrown by the bridge for every expected failure. It carries no text: the screens localise the issue.
// Anything else thrown by the bridge is a programming error and is not wrapped.
class AdbFailure : public std::exception
{
public:
    explicit AdbFailure(AdbIssue issue) noexcept
        : m_issue(issue)
    {}

    AdbIssue issue() const noexcept { return m_issue; }
    const char *what() const noexcept override;

private:
    AdbIssue m_issue;
};
