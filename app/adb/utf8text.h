#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes what a server or a device sent as UTF-8, bad bytes as U+FFFD. Unlike QString::fromUtf8 it
// keeps a leading byte-order mark: a serial that is only U+FEFF (octal "\357\273\277") must not come out
// empty, and output that starts with one must not lose it.
QString utf8Text(QByteArrayView bytes);
