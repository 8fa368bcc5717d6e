#pragma once

#include <QObject>

namespace batchphase {
Q_NAMESPACE

// A device's progress in an enabling batch. The names come from the meta-object (QDebug prints them).
enum class Phase {
    queued,
    working,
    enabled,
    failed,
};
Q_ENUM_NS(Phase)

} // namespace batchphase

using batchphase::Phase;
