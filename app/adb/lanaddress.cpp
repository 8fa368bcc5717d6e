#include "lanaddress.h"

#include "textlines.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Exactly four dotted decimals of at most 255 each (a looser parser would read "10.1" as 10.0.0.1).
std::optional<QList<int>> ipv4Bytes(const QString &text)
{
    static const QRegularExpression form(u"\\A(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\z"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QList<int> bytes;
    for (int group = 1; group <= 4; ++group) {
        const int value = match.capturedView(group).toInt();
        if (value > 255)
            return std::nullopt;
        bytes.append(value);
    }
    return bytes;
}

bool reachableFromLan(const QList<int> &bytes)
{
    const bool loopback = bytes[0] == 127;
    const bool multicast = bytes[0] >= 224 && bytes[0] <= 239;
    const bool linkLocal = bytes[0] == 169 && bytes[1] == 254;
    return !loopback && !multicast && !linkLocal && bytes[0] != 0;
}

} // namespace

std::optional<QString> lanAddress(const QString &output)
{
    // Index, name (with an optional "@parent" of a virtual interface), "inet", address up to its prefix.
    static const QRegularExpression line(u"^\\s*\\d+:\\s+([\\w.]+)(?:@\\S+)?\\s+inet\\s+([\\d.]+)/"_s);
    std::optional<QString> candidate;
    const QStringList lines = splitLines(output);
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1).toLower();
        const QString address = match.captured(2);
        const std::optional<QList<int>> bytes = ipv4Bytes(address);
        if (!bytes || !reachableFromLan(*bytes))
            continue;
        if (name.startsWith(u"wlan") || name.startsWith(u"wifi"))
            return address;
        if ((name.startsWith(u"eth") || name.startsWith(u"en")) && !candidate)
            candidate = address;
    }
    return candidate;
}
