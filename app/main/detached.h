#pragma once

#include <QCoroTask>

// Starts work that nobody awaits (timer ticks, button presses). A QCoro task drops an exception that
// nobody awaits without a word; this reports it to the debug log instead, naming `what`.
void runDetached(QCoro::Task<> task, const char *what);
