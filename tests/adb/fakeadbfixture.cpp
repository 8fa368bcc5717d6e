#include "fakeadbfixture.h"

#include "networkisolation.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

#include <csignal>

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
    scenario.insert(u"startLog", path(QStringLiteral("starts.log")));
    scenario.insert(u"requestLog", path(QStringLiteral("requests.log")));
    scenario.insert(u"environmentFile", path(QStringLiteral("environment.txt")));
    scenario.insert(u"terminateLog", path(QStringLiteral("terminations.log")));
    QFile file(path(QStringLiteral("scenario.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(scenario).toJson());
    qputenv("PELMORA_FAKE_ADB_SCENARIO", path(QStringLiteral("scenario.json")).toUtf8());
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
    for (const QByteArray &line : lines(path(QStringLiteral("starts.log")))) {
        const QList<QByteArray> fields = line.split(' ');
        result.append({fields.value(0).toLongLong(), fields.value(1).toUShort()});
    }
    return result;
}

QStringList FakeAdbFixture::requests() const
{
    return textLines(path(QStringLiteral("requests.log")));
}

int FakeAdbFixture::terminations() const
{
    return int(lines(path(QStringLiteral("terminations.log"))).size());
}

QStringList FakeAdbFixture::environment() const
{
    return textLines(path(QStringLiteral("environment.txt")));
}

bool processAlive(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    // A server whose parent died is re-parented to whatever reaps orphans here, which may take its time
    // or never do it: a zombie counts as gone. The state follows the command name, which may hold
    // blanks and parentheses, so it is read after the last ")".
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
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
        {{{u"serial"_qs, u"ESC1"_qs},
          {u"model"_qs, u"Evil\x1b[2J\x1b[31mRED\x07\x9b"
                        u"0m"_qs}},
         u"ESC1"_qs,
         u"Evil\x1b[2J\x1b[31mRED\x07\x9b"
         u"0m"_qs},
        {{{u"serial"_qs, u"EVIL2\nFAKE  Pixel  192.168.1.99:5555"_qs}, {u"model"_qs, u"Pixel"_qs}},
         u"EVIL2\nFAKE  Pixel  192.168.1.99:5555"_qs,
         u"Pixel"_qs},
        {{{u"serial"_qs, u"RTL3"_qs}, {u"model"_qs, u"Pay\u202egpj.exe"_qs}},
         u"RTL3"_qs,
         u"Pay\u202egpj.exe"_qs},
        {{{u"serial"_qs, u"LONG4"_qs}, {u"model"_qs, u"Long name "_qs.repeated(500)}},
         u"LONG4"_qs,
         u"Long name "_qs.repeated(500)},
        {{{u"serial"_qs, u"NONAME5"_qs}}, u"NONAME5"_qs, std::nullopt},
        {{{u"serial"_qs, QJsonObject{{u"hex"_qs, u"42414405ff"_qs}}},
          {u"model"_qs, QJsonObject{{u"hex"_qs, u"50686f6e65c3"_qs}}}},
         u"BAD\x05\ufffd"_qs,
         u"Phone\ufffd"_qs},
    };
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const int n = int(i) + 1;
        QJsonObject &device = devices[i].scenario;
        device.insert(u"busAddress"_qs, QStringLiteral("usb:1-%1").arg(n));
        device.insert(u"transportId"_qs, n);
        device.insert(
            u"addresses"_qs,
            QStringLiteral("30: wlan0    inet 192.168.1.%1/24 brd 192.168.1.255 scope global wlan0\n")
                .arg(n));
    }
    return devices;
}
