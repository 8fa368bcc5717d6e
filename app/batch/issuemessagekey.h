#pragma once

#include "adb/adbissue.h"

#include <QString>

// Each bridge failure is told in the catalogue message of the same name.
QString issueMessageKey(AdbIssue issue);
