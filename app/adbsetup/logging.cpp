/*
 * Defines the logging category, silent below warnings unless logging rules enable more.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcAdbSetup, "pelmora.adbsetup", QtWarningMsg)
