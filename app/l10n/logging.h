#pragma once

#include <QLoggingCategory>

// The localisation's debug log ("pelmora.l10n", debug off unless QT_LOGGING_RULES turns it on): which
// UI locale the system's preferred locales resolved to; a warning when ICU has no plural rules.
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
