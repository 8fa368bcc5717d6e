/*
 * Defines the logging category, silent below warnings unless logging rules enable more.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcDesktopLocalization, "pelmora.desktop_localization", QtWarningMsg)
