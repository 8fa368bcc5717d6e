#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <variant>

// What the command line asks for, read in full before anything starts.
struct CliCommand
{
    enum class Kind {
        help,
        version,
        list,
        enable,
        disable,
        // Which adb is used, from where, and its version.
        adb,
    };

    Kind kind = Kind::help;
    bool json = false;
    // enable, disable: every ready device, or the devices of these serials (each once, in the order given).
    bool all = false;
    QStringList serials;
    // enable: how long to wait for the named devices to be listed and ready.
    std::optional<std::chrono::milliseconds> wait;
    // enable: whether each enabled address is tried from this computer (--no-check: not).
    bool check = true;
};

// Why the command line was refused, in words for the person who typed it; what they typed in it is
// escaped as device text is on a terminal.
struct UsageError
{
    QString message;
};

// Reads the arguments after the program's name.
std::variant<CliCommand, UsageError> parseCommandLine(const QStringList &arguments);

// The English usage text that --help prints and that follows every usage error.
QString usageText();
// A usage error as standard error gets it, the usage text after it.
QString usageErrorText(const UsageError &error);
