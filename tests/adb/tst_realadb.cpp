// Debian's real adb as the private server: start, a request, a device list, stop, and nothing left
// behind.

#include "bundledadbprobe.h"
#include "sync.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

class TestRealAdb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAskStop()
    {
        const QString executable = u"/usr/lib/android-sdk/platform-tools/adb"_s;
        QVERIFY2(QFile::exists(executable), "Debian's adb package is missing (tools/test.sh installs it)");
        // The server keeps its keys under the home folder: keep the user's own out of it.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());

        BundledAdbProbe adb(executable);
        const AdbSessionPtr session = runSync(adb.owned());
        const QList<QProcess *> processes = adb.findChildren<QProcess *>();
        QCOMPARE(processes.size(), 1);
        const qint64 pid = processes.first()->processId();
        // Debian's adb 29 says "0029".
        QCOMPARE(runSync(adb.exchange(session->port, u"host:version"_s, true)).size(), 4);
        // Debian's adb predates the text format: the list comes through the old one, empty here.
        const DeviceInventory inventory = runSync(adb.inventory());
        QVERIFY(inventory.devices.isEmpty());
        QVERIFY(!inventory.permissionIssue);

        runSync(adb.close());
        qputenv("HOME", oldHome);
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1);
        QTcpServer again;
        QVERIFY2(again.listen(QHostAddress::LocalHost, session->port), "the server's port is still taken");
    }
};

QTEST_GUILESS_MAIN(TestRealAdb)
#include "tst_realadb.moc"
