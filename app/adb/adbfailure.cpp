#include "adbfailure.h"

const char *AdbFailure::what() const noexcept
{
    return adbIssueName(m_issue);
}
