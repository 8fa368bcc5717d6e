// Saves one language tag to the preferences file as a process that may not write a single byte to any
// file (RLIMIT_FSIZE 0, SIGXFSZ ignored so that the write fails with EFBIG rather than killing us): a
// full disk, without root and without filling a real one. Prints "ok", or "failed: <message>" and
// exits 1.
//   preferences_save_once <file> <tag>

#include "preferences/preferencesfailure.h"
#include "preferences/preferencesstore.h"
#include "sync.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: preferences_save_once <file> <tag>\n", stderr);
        return 2;
    }
    PreferencesStore store(QString::fromLocal8Bit(argv[1]));
    // Read while the file may still be read: only the save meets the full disk.
    runSync(store.languageTag());
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    try {
        runSync(store.saveLanguageTag(QString::fromLocal8Bit(argv[2])));
    } catch (const PreferencesFailure &failure) {
        std::printf("failed: %s\n", failure.what());
        return 1;
    }
    std::puts("ok");
    return 0;
}
