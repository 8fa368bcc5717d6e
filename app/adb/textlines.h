#pragma once

#include <QStringList>

// The lines of what a server or device printed: LF, CR LF and CR all end a line (shells of Android 6
// and older answered through a terminal, so CR LF and even CR CR LF occur).
QStringList splitLines(const QString &text, Qt::SplitBehavior behavior = Qt::KeepEmptyParts);
