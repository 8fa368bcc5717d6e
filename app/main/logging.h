#pragma once

#include <QLoggingCategory>

// The debug log of the application shell: entry, root component, device page.
Q_DECLARE_LOGGING_CATEGORY(lcMain)
