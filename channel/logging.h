#pragma once

#include <QLoggingCategory>

// The channel layer's diagnostics: messages on a method channel that do not decode.
Q_DECLARE_LOGGING_CATEGORY(lcChannel)
