/*
 * Defines the log category with warnings and above enabled by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcPreferences, "pelmora.preferences", QtWarningMsg)
