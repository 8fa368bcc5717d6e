/*
 * Turns the argument list into one checked CliCommand or a UsageError, and prints nothing itself.
 * Help and version requests are answered first, then the first argument fixes the command, and the
 * loop over the rest accepts an option only where that command knows it. Rules about several
 * arguments together, such as --all beside serials, wait until the loop is done, so the order of
 * options and serials does not matter to them. The first mistake met ends the parsing.
 */
#include "commandline.h"

#include "adb/devicetext.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Seconds as a script writes them: "30", "2.5". A day is more than any lab waits for a phone.
std::optional<std::chrono::milliseconds> readSeconds(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        return std::nullopt;
    // Rounded to the nearest millisecond: "2.5" gives 2500, and "0.0004" gives 0, which still
    // counts as a wait that was given.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

UsageError error(QString message)
{
    return UsageError{std::move(message)};
}

// What the user typed, echoed as the device text is printed: a pasted argument may hold terminal escapes.
QString typed(const QString &argument)
{
    return DeviceText(argument).terminalWord();
}

} // namespace

std::variant<CliCommand, UsageError> parseCommandLine(const QStringList &arguments)
{
    // Looked for at any position, so `enable --help` shows the help instead of complaining about
    // missing serials.
    if (arguments.contains(u"--help") || arguments.contains(u"-h"))
        return CliCommand{};
    if (arguments.contains(u"--version")) {
        CliCommand version;
        version.kind = CliCommand::Kind::version;
        return version;
    }
    if (arguments.isEmpty())
        return error(u"no command given"_s);

    CliCommand command;
    // The command has to come first: in `--json list`, "--json" is taken as the command's name and
    // refused.
    const QString &name = arguments.first();
    if (name == u"list")
        command.kind = CliCommand::Kind::list;
    else if (name == u"enable")
        command.kind = CliCommand::Kind::enable;
    else if (name == u"disable")
        command.kind = CliCommand::Kind::disable;
    else if (name == u"adb")
        command.kind = CliCommand::Kind::adb;
    else
        return error(u"unknown command '%1'"_s.arg(typed(name)));

    const bool switching =
        command.kind == CliCommand::Kind::enable || command.kind == CliCommand::Kind::disable;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is read as a serial, and so is everything after "--": `enable -- -X1` names
        // the device "-X1".
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            if (!switching)
                return error(u"'%1' takes no arguments"_s.arg(typed(name)));
            if (argument.isEmpty())
                return error(u"a serial cannot be empty"_s);
            // A repeated serial is dropped silently and the first position kept, so `A B A` gives
            // A, B. Kept twice, it would put the same device into the batch twice.
            if (!command.serials.contains(argument))
                command.serials.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--json") {
            command.json = true;
        } else if (switching && argument == u"--all") {
            command.all = true;
        } else if (command.kind == CliCommand::Kind::enable && argument == u"--no-check") {
            command.check = false;
        } else if (command.kind == CliCommand::Kind::enable &&
                   (argument == u"--wait" || argument.startsWith(u"--wait="))) {
            QString value;
            if (argument == u"--wait") {
                // Steps past the value so that the loop does not read it as a serial. Whatever
                // follows is taken as the value: `--wait --json` is refused because "--json" is
                // not a number.
                if (++i == arguments.size())
                    return error(u"--wait needs a number of seconds"_s);
                value = arguments[i];
            } else {
                // 7 is the length of "--wait=". With nothing after the sign the value is empty,
                // which readSeconds refuses.
                value = argument.mid(7);
            }
            command.wait = readSeconds(value);
            if (!command.wait)
                return error(
                    u"--wait takes a number of seconds from 0 to 86400, not '%1'"_s.arg(typed(value)));
        } else {
            return error(u"unknown option '%1' for '%2'"_s.arg(typed(argument), typed(name)));
        }
    }

    if (switching) {
        if (command.all && !command.serials.isEmpty())
            return error(u"give either --all or serials, not both"_s);
        // The name needs no escaping here, as it can only be "enable" or "disable".
        if (!command.all && command.serials.isEmpty())
            return error(u"name the devices to %1 by serial, or give --all"_s.arg(name));
        // With --all there is no list of devices to wait for.
        if (command.all && command.wait)
            return error(u"--wait waits for named devices; it does not go with --all"_s);
    }
    return command;
}

QString usageErrorText(const UsageError &error)
{
    // Both texts go in through a single arg() call, because the message may echo a typed "%2" that
    // must not be replaced by the usage text.
    return u"pelmora-cli: %1\n\n%2"_s.arg(error.message, usageText());
}

QString usageText()
{
    // Nothing ties this text to the parser, so a changed option, limit or exit code has to be
    // changed here by hand too.
    return u"Usage:\n"
           "  pelmora-cli list [--json]\n"
           "  pelmora-cli enable (--all | SERIAL...) [--wait SECONDS] [--no-check] [--json]\n"
           "  pelmora-cli disable (--all | SERIAL...) [--json]\n"
           "  pelmora-cli adb [--json]\n"
           "  pelmora-cli --help\n"
           "  pelmora-cli --version\n"
           "\n"
           "Commands:\n"
           "  list     the devices attached over USB: serial, model and state\n"
           "  enable   switch devices to wireless debugging on port 5555, four at a time,\n"
           "           and print each device's address or what went wrong, and whether\n"
           "           the address answers from this computer\n"
           "  disable  switch devices attached over USB back to USB debugging only, which\n"
           "           closes their port 5555\n"
           "  adb      the adb that Pelmora runs: its path, its version and where it was\n"
           "           found (chosen in the window, beside the program, ANDROID_HOME,\n"
           "           ANDROID_SDK_ROOT, the Android SDK's default folder, or PATH)\n"
           "\n"
           "Options:\n"
           "  --all            enable (or disable) every device that is ready\n"
           "  --wait SECONDS   wait up to SECONDS for the named devices to be attached and ready\n"
           "  --no-check       do not try the enabled addresses from this computer\n"
           "  --json           print one JSON document instead of lines\n"
           "  -h, --help       print this help\n"
           "  --version        print the version\n"
           "\n"
           "Exit codes:\n"
           "  0  every device was enabled or disabled (or listed, or adb shown)\n"
           "  1  some devices failed; the output says which\n"
           "  2  bad usage\n"
           "  3  adb is missing or its server could not be started\n"
           "  128+N  stopped by signal N (SIGINT, SIGTERM)\n"_s;
}
