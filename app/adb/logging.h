#pragma once

#include <QLoggingCategory>

// The device bridge's log ("pelmora.adb", debug off unless QT_LOGGING_RULES turns it on): server start
// attempts and their ports, the version answer, the exit watch, termination and kills; a warning when
// what answers on the server's port is another program.
Q_DECLARE_LOGGING_CATEGORY(lcAdb)
