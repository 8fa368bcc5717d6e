/*
 * Defines the help panel's log category; warnings and above pass by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcHelpLinks, "pelmora.helplinks", QtWarningMsg)
