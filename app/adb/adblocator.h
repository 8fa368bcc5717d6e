#pragma once

#include <QDebug>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace adbsource {
Q_NAMESPACE

// Where the adb that runs the private server came from, in the order of the search.
enum class AdbSource {
    chosen,
    besideProgram,
    androidHome,
    androidSdkRoot,
    sdkDefault,
    path,
};
Q_ENUM_NS(AdbSource)

} // namespace adbsource

using adbsource::AdbSource;

// "androidHome": the value's name, as pelmora-cli's JSON spells it.
const char *adbSourceName(AdbSource source);

// What the search looks at. The program fills it from the running process (forThisProgram()); tests
// give folders and an environment of their own, and either platform's rules.
struct AdbSearch
{
    // The executable the user chose, empty when none.
    QString chosen;
    // The folder of the running program; its adb/ subfolder is searched.
    QString programFolder;
    QProcessEnvironment environment;
    QString homeFolder;
    bool windows = false;

    static AdbSearch forThisProgram(QString chosen);
};

struct AdbCandidate
{
    QString executable;
    AdbSource source = AdbSource::chosen;

    friend bool operator==(const AdbCandidate &, const AdbCandidate &) = default;
};

struct AdbLocation
{
    // The first candidate that is there, none when nothing is.
    std::optional<AdbCandidate> found;
    // Every executable path looked at, in order, up to and including the one found: what the "not
    // found" advice lists.
    QStringList lookedAt;
};

// "adb.exe" on Windows, "adb" elsewhere.
QString adbFileName(bool windows);

// Whether `executable` would do as the server's program: a file (not a folder), and on Windows with the
// USB library that adb.exe loads beside it.
bool isAdbExecutable(const QString &executable, bool windows);

// Finds the adb to run, first wins: the chosen one, adb/ beside the program, platform-tools/ under
// ANDROID_HOME and then ANDROID_SDK_ROOT, the SDK's default folder, then PATH. Looks at files only; it
// runs nothing.
AdbLocation locateAdb(const AdbSearch &search);
