#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A scenario for the fake adb server in a temporary folder, installed for the servers started while it
// lives, with the logs the fake keeps there.
class FakeAdbFixture
{
public:
    explicit FakeAdbFixture(QJsonObject scenario = {});
    ~FakeAdbFixture();

    static QString executable();
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Every server started so far, as (pid, port).
    QList<std::pair<qint64, quint16>> starts() const;
    QStringList requests() const;
    QStringList environment() const;
    // How often a server that ignores termination was asked to terminate.
    int terminations() const;

private:
    QTemporaryDir m_dir;
};

// True while the process runs; a zombie counts as gone.
bool processAlive(qint64 pid);

// A device whose text is hostile, as a phone of anyone's making or a tampered server reports it.
struct HostileDevice
{
    // The fake's device: ready, at the LAN address 192.168.1.N, transport id N.
    QJsonObject scenario;
    // As the bridge decodes them.
    QString serial;
    std::optional<QString> model;
};

// Terminal escapes and C1 in a name, a line break that forges a device line in a serial, a right-to-left
// override, a name of 5,000 characters, no name, and bytes that are not UTF-8.
QList<HostileDevice> hostileDevices();
