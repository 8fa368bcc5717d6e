/*
 * Defines the logging category for the channel code; by default it lets warnings and more severe
 * messages through.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcChannel, "pelmora.channel", QtWarningMsg)
