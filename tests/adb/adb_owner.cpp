// Owns a bridge over the adb executable named on the command line, starts its private server, prints
// "running" and then waits to be killed: the other side of the test that no server outlives its owner.

#include "bundledadbprobe.h"
#include "sync.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: adb_owner <adb executable>\n", stderr);
        return 2;
    }
    BundledAdbProbe adb(QString::fromLocal8Bit(argv[1]));
    runSync(adb.owned());
    std::fputs("running\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
