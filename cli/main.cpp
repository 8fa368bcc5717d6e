// pelmora-cli: the device list and the enabling batch from a terminal or a script, on the same bridge,
// catalogue and batch as the window, with adb/ beside the program as for the window.
//
// Exit codes: 0 every device enabled or disabled (or listed), 1 some failed, 2 bad usage, 3 adb missing or
// its server unavailable, 128 + N after signal N (SIGINT, SIGTERM; on Windows Ctrl+C counts as SIGINT,
// Ctrl+Break as SIGBREAK and a closing console as SIGTERM), once the bridge is closed.

#include "adb/bundledadb.h"
#include "clirunner.h"
#include "commandline.h"
#include "console.h"
#include "l10n/applocalizations.h"
#include "l10n/supportedlocales.h"

#include "exitsignals/exitsignals.h"
#include "pelmoraversion.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <variant>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Console console;

    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const auto *usage = std::get_if<UsageError>(&parsed)) {
        console.error(u"pelmora-cli: %1\n\n%2"_s.arg(usage->message, usageText()));
        return 2;
    }
    const CliCommand command = std::get<CliCommand>(parsed);
    if (command.kind == CliCommand::Kind::help) {
        console.out(usageText());
        return 0;
    }
    if (command.kind == CliCommand::Kind::version) {
        console.out(u"pelmora-cli " PELMORA_VERSION_TEXT "\n"_s);
        return 0;
    }

    const AppLocale locale = resolveSystemLocale(systemPreferredLocales(), supportedLocales());
    // The bridge outlives the runner, which closes it before the event loop ends.
    const auto bridge = std::make_shared<BundledAdb>();
    CliRunner runner(bridge, lookupAppLocalizations(locale), console);
    // Declared before the runner's work starts and destroyed after the event loop: on Windows a closing
    // console waits for it. Should the program be ended outright, the server, in a job object on
    // Windows and with a death signal on Linux, ends with it.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, &runner, &CliRunner::interrupt);

    QTimer::singleShot(0, &runner, [&runner, &command] {
        QCoro::connect(runner.run(command), &runner, [](int code) { QCoreApplication::exit(code); });
    });
    return application.exec();
}
