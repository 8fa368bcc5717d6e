// pelmora-cli: the device list and the enabling batch from a terminal or a script, on the same bridge,
// catalogue and batch as the window, with the adb the window would use (the one chosen there, adb/
// beside the program, the Android SDK, PATH).
//
// Exit codes: 0 every device enabled or disabled (or listed), 1 some failed, 2 bad usage, 3 adb missing or
// its server unavailable, 128 + N after signal N (SIGINT, SIGTERM; on Windows Ctrl+C counts as SIGINT,
// Ctrl+Break as SIGBREAK and a closing console as SIGTERM), once the bridge is closed.

#include "adb/adbfinder.h"
#include "adb/bundledadb.h"
#include "adbreport.h"
#include "clirunner.h"
#include "commandline.h"
#include "console.h"
#include "l10n/applocalizations.h"
#include "l10n/supportedlocales.h"
#include "preferences/preferencesstore.h"

#include "exitsignals/exitsignals.h"
#include "pelmoraversion.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The adb chosen in the window; the preferences never stop the program. (QCoro's waitFor() hangs on a
// task that throws: this one does not.)
QCoro::Task<QString> chosenAdb()
{
    try {
        PreferencesStore store;
        co_return (co_await store.adbExecutable()).value_or(QString());
    } catch (...) {
        co_return QString();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Console console;

    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const auto *usage = std::get_if<UsageError>(&parsed)) {
        console.error(usageErrorText(*usage));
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
    const auto finder = std::make_shared<AdbFinder>(QCoro::waitFor(chosenAdb()));
    if (command.kind == CliCommand::Kind::adb) {
        const MessageText messages(lookupAppLocalizations(locale), false);
        QTimer::singleShot(0, &application, [&] {
            QCoro::connect(reportAdb(*finder, command.json, console, messages), &application,
                           [](int code) { QCoreApplication::exit(code); });
        });
        return application.exec();
    }
    // The bridge outlives the runner, which closes it before the event loop ends.
    const auto bridge = std::make_shared<BundledAdb>(finder);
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
