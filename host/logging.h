#pragma once

#include <QLoggingCategory>

// The program's debug log: the window's road from creation to exit. Off unless asked for
// (QT_LOGGING_RULES="pelmora.host.debug=true"); the tests read it to see the order of events.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
