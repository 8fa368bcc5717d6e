#pragma once

#include "adb/adbissue.h"
#include "l10n/messagekey.h"

// Each bridge failure is told in the catalogue message of the same name.
MessageKey issueMessageKey(AdbIssue issue);
