#include "fakeadbfixture.h"

#include "networkisolation.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {
QList<QByteArray> lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> result = file.readAll().split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QStringList textLines(const QString &path)
{
    QStringList result;
    for (const QByteArray &line : lines(path))
        result.append(QString::fromUtf8(line));
    return result;
}
} // namespace

FakeAdbFixture::FakeAdbFixture(QJsonObject scenario)
{
    // Said here, where a test shows it; the fake's own refusal goes where the bridge puts its output.
    if (!isolatedFromTheNetwork())
        qFatal("%s", notIsolatedMessage);
    scenario.insert(u"startLog", path(u"starts.log"_s));
    scenario.insert(u"requestLog", path(u"requests.log"_s));
    scenario.insert(u"environmentFile", path(u"environment.txt"_s));
    scenario.insert(u"terminateLog", path(u"terminations.log"_s));
    QFile file(path(u"scenario.json"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(scenario).toJson());
    qputenv("PELMORA_FAKE_ADB_SCENARIO", path(u"scenario.json"_s).toUtf8());
}

FakeAdbFixture::~FakeAdbFixture()
{
    qunsetenv("PELMORA_FAKE_ADB_SCENARIO");
}

QString FakeAdbFixture::executable()
{
    return QString::fromUtf8(FAKE_ADB);
}

QList<std::pair<qint64, quint16>> FakeAdbFixture::starts() const
{
    QList<std::pair<qint64, quint16>> result;
    for (const QByteArray &line : lines(path(u"starts.log"_s))) {
        const QList<QByteArray> fields = line.split(' ');
        result.append({fields.value(0).toLongLong(), fields.value(1).toUShort()});
    }
    return result;
}

QStringList FakeAdbFixture::requests() const
{
    return textLines(path(u"requests.log"_s));
}

int FakeAdbFixture::terminations() const
{
    return int(lines(path(u"terminations.log"_s)).size());
}

QStringList FakeAdbFixture::environment() const
{
    return textLines(path(u"environment.txt"_s));
}

bool processAlive(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    // A server whose parent died is re-parented to whatever reaps orphans here, which may take its time
    // or never do it: a zombie counts as gone. The state follows the command name, which may hold
    // blanks and parentheses, so it is read after the last ")".
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
    return state != 'Z' && state != 'X';
}

QList<HostileDevice> hostileDevices()
{
    QList<HostileDevice> devices{
        {{{u"serial"_s, u"ESC1"_s},
          {u"model"_s, u"Evil\x1b[2J\x1b[31mRED\x07\x9b"
                       u"0m"_s}},
         u"ESC1"_s,
         u"Evil\x1b[2J\x1b[31mRED\x07\x9b"
         u"0m"_s},
        {{{u"serial"_s, u"EVIL2\nFAKE  Pixel  192.168.1.99:5555"_s}, {u"model"_s, u"Pixel"_s}},
         u"EVIL2\nFAKE  Pixel  192.168.1.99:5555"_s,
         u"Pixel"_s},
        {{{u"serial"_s, u"RTL3"_s}, {u"model"_s, u"Pay\u202egpj.exe"_s}}, u"RTL3"_s, u"Pay\u202egpj.exe"_s},
        {{{u"serial"_s, u"LONG4"_s}, {u"model"_s, u"Long name "_s.repeated(500)}},
         u"LONG4"_s,
         u"Long name "_s.repeated(500)},
        {{{u"serial"_s, u"NONAME5"_s}}, u"NONAME5"_s, std::nullopt},
        {{{u"serial"_s, QJsonObject{{u"hex"_s, u"42414405ff"_s}}},
          {u"model"_s, QJsonObject{{u"hex"_s, u"50686f6e65c3"_s}}}},
         u"BAD\x05\ufffd"_s,
         u"Phone\ufffd"_s},
    };
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const int n = int(i) + 1;
        QJsonObject &device = devices[i].scenario;
        device.insert(u"busAddress"_s, u"usb:1-%1"_s.arg(n));
        device.insert(u"transportId"_s, n);
        device.insert(u"addresses"_s,
                      u"30: wlan0    inet 192.168.1.%1/24 brd 192.168.1.255 scope global wlan0\n"_s.arg(n));
    }
    return devices;
}
