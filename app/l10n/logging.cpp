#include "logging.h"

// Quiet by default: warnings and above only.
Q_LOGGING_CATEGORY(lcL10n, "pelmora.l10n", QtInfoMsg)
