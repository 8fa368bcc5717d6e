// Saves the language tag "A", "B", "A", … to the preferences file named on the command line until it
// is killed. Prints one line once the first save is done, so the killer knows the loop is running.

#include "preferences/preferencesstore.h"
#include "sync.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: preferences_save_loop <file>\n", stderr);
        return 2;
    }
    PreferencesStore store(QString::fromLocal8Bit(argv[1]));
    runSync(store.saveLanguageTag(u"A"_s));
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (;;) {
        runSync(store.saveLanguageTag(u"B"_s));
        runSync(store.saveLanguageTag(u"A"_s));
    }
}
