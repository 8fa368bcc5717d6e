#pragma once

#include "adb/adbfailure.h"
#include "sync.h"

#include <QString>

#include <optional>
#include <type_traits>

// Runs a bridge task to its end and says how it ended, so that a table can hold successes and failures
// alike: the name of the AdbFailure it threw ("deviceGone"), else its text, "none" for an absent text,
// or "ok" for any other value. Other exceptions pass through.
template <typename T> QString outcomeOf(QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_same_v<T, QString>) {
            return runSync(std::move(task));
        } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
            return runSync(std::move(task)).value_or(QStringLiteral("none"));
        } else {
            runSync(std::move(task));
            return QStringLiteral("ok");
        }
    } catch (const AdbFailure &failure) {
        return QString::fromLatin1(failure.what());
    }
}
