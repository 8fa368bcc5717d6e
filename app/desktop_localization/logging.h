#pragma once

#include <QLoggingCategory>

// The debug log of the window-title bridge: the program's refusals of a title.
Q_DECLARE_LOGGING_CATEGORY(lcDesktopLocalization)
