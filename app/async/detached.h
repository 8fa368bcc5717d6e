#pragma once

#include <QCoroTask>
#include <QMessageLogger>

namespace async {

// Starts work that nobody awaits (timer ticks, button presses, messages to the host). A QCoro task drops
// an exception that nobody awaits without a word; this reports it as a warning of `category` instead,
// naming `what`.
void runDetached(QCoro::Task<> task, const char *what, QMessageLogger::CategoryFunction category);

} // namespace async
