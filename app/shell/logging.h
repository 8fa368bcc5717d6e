#pragma once

#include <QLoggingCategory>

// The debug log of the shell: the entry and the root object.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
