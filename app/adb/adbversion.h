#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

// What `adb version` told of an executable.
struct AdbVersion
{
    // Whether it ran and ended within the limit; an adb that does not is not used.
    bool runs = false;
    // "35.0.2"; none when the answer names no version (the adb is used all the same).
    std::optional<QString> version;

    friend bool operator==(const AdbVersion &, const AdbVersion &) = default;
};

// The release in the answer to `adb version`: its line "Version 35.0.2-12147458" gives "35.0.2",
// Debian's "Version 29.0.6-debian" gives "29.0.6". The answer is the program's, not ours: only digits
// and dots are taken, and a version that is not such a short run is none.
std::optional<QString> parseAdbVersion(QStringView output);

// Runs `executable version` (no shell, the server's cleaned environment) and reads the answer, waiting
// at most `limit`. An answer is remembered by path and modification time for the rest of the run, so
// each adb runs once however often the server starts.
QCoro::Task<AdbVersion> readAdbVersion(QString executable,
                                       std::chrono::milliseconds limit = std::chrono::seconds(5));
