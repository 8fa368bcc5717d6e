#include "lanaddress.h"

#include "netaddress/ipv4address.h"
#include "textlines.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

bool reachableFromLan(quint32 address)
{
    const quint32 first = address >> 24;
    const bool loopback = first == 127;
    const bool multicast = first >= 224 && first <= 239;
    const bool linkLocal = (address >> 16) == 0xa9fe;
    return !loopback && !multicast && !linkLocal && first != 0;
}

} // namespace

std::optional<QString> lanAddress(const QString &output)
{
    // Index, name (with an optional "@parent" of a virtual interface), "inet", address up to its prefix;
    // whether the address is one is for canonicalIpv4() alone to say.
    static const QRegularExpression line(u"^\\s*\\d+:\\s+([\\w.]+)(?:@\\S+)?\\s+inet\\s+([^\\s/]+)/"_s);
    std::optional<QString> candidate;
    const QStringList lines = splitLines(output);
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1).toLower();
        const QString address = match.captured(2);
        // Shown and tried alike only when there is one way to read it: "192.168.001.010" is skipped.
        const std::optional<quint32> parsed = canonicalIpv4(address);
        if (!parsed || !reachableFromLan(*parsed))
            continue;
        if (name.startsWith(u"wlan") || name.startsWith(u"wifi"))
            return address;
        if ((name.startsWith(u"eth") || name.startsWith(u"en")) && !candidate)
            candidate = address;
    }
    return candidate;
}
