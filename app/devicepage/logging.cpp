/*
 * Defines the device page's log category; warnings and above pass by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcDevicePage, "pelmora.devicepage", QtWarningMsg)
