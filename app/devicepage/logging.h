#pragma once

#include <QLoggingCategory>

// The debug log of the device page.
Q_DECLARE_LOGGING_CATEGORY(lcDevicePage)
