/*
 * Defines the shell's log category; debug and info messages are off by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcShell, "pelmora.shell", QtWarningMsg)
