#pragma once

#include <QLoggingCategory>

// The debug log of the help panel: a URL opener that failed in an unexpected way.
Q_DECLARE_LOGGING_CATEGORY(lcHelpLinks)
