#include "logging.h"

// Quiet by default: warnings and above only.
Q_LOGGING_CATEGORY(lcAdb, "pelmora.adb", QtInfoMsg)
