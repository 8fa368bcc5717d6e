#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace statustone {
Q_NAMESPACE
QML_NAMED_ELEMENT(StatusTone)

// The colour a status line is drawn in, by what it tells; Theme::toneColor gives the colour.
enum class StatusTone {
    // Nothing under way: the state of a device on USB.
    neutral,
    // A switch under way.
    progress,
    // Wireless debugging on, an address that answers.
    enabled,
    error,
};
Q_ENUM_NS(StatusTone)

} // namespace statustone

using statustone::StatusTone;
