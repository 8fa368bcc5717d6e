#pragma once

#include <QLoggingCategory>

// The debug log of the choice of adb.
Q_DECLARE_LOGGING_CATEGORY(lcAdbSetup)
