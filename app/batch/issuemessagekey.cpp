#include "issuemessagekey.h"

QString issueMessageKey(AdbIssue issue)
{
    return QString::fromLatin1(adbIssueName(issue));
}
