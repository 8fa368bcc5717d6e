#pragma once

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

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
