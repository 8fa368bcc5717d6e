#pragma once

#include <QLoggingCategory>

// The saved preferences' log ("pelmora.preferences"): files that cannot be read or saved.
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
