#include "deviceinventory.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QRegularExpression &lineBreaks()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

std::optional<UsbState> stateFromName(QStringView name)
{
    if (name == u"DEVICE")
        return UsbState::ready;
    if (name == u"UNAUTHORIZED" || name == u"AUTHORIZING")
        return UsbState::unauthorized;
    if (name == u"OFFLINE" || name == u"CONNECTING")
        return UsbState::offline;
    return std::nullopt;
}

// Transport ids are positive decimals; anything else leaves the device out.
qint64 transportIdFrom(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    bool ok = false;
    const qint64 id = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    return ok && id >= 1 ? id : 0;
}

std::optional<QString> modelFrom(const std::optional<QString> &model)
{
    if (!model)
        return std::nullopt;
    return QString(*model).replace(u'_', u' ');
}

// Serials of devices reached over the network or emulated: host:port, emulator-N, mDNS names.
bool isNetworkSerial(const QString &serial)
{
    static const QRegularExpression hostPort(QStringLiteral(":[0-9]+\\z"));
    static const QRegularExpression emulator(QStringLiteral("\\Aemulator-[0-9]+\\z"));
    return hostPort.match(serial).hasMatch() || emulator.match(serial).hasMatch() || serial.endsWith(u"._tcp");
}

} // namespace

DeviceInventory parseInventory(const QString &text)
{
    // A line "device {", then as few lines as possible up to a line that starts with "}".
    static const QRegularExpression block(QStringLiteral("^device \\{\\r?\\n([\\s\\S]*?)^\\}"),
                                          QRegularExpression::MultilineOption);
    DeviceInventory inventory;
    auto blocks = block.globalMatch(text);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch match = blocks.next();
        QHash<QString, QString> fields;
        const QStringList lines = match.captured(1).split(lineBreaks());
        for (const QString &line : lines) {
            // Only leading blanks go; a value may itself hold ": " and keeps its trailing blanks.
            qsizetype start = 0;
            while (start < line.size() && line[start].isSpace())
                ++start;
            QStringList pieces = line.sliced(start).split(QStringLiteral(": "));
            if (pieces.size() < 2)
                continue;
            const QString key = pieces.takeFirst();
            fields.insert(key, pieces.join(QStringLiteral(": ")));
        }
        auto field = [&fields](const QString &key) {
            return fields.contains(key) ? std::optional(fields.value(key)) : std::nullopt;
        };
        if (fields.value(QStringLiteral("connection_type")) != u"USB")
            continue;
        const QString stateName = fields.value(QStringLiteral("state"));
        if (stateName == u"NOPERMISSION") {
            inventory.permissionIssue = true;
            continue;
        }
        const std::optional<UsbState> state = stateFromName(stateName);
        const std::optional<QString> serial = protoString(field(QStringLiteral("serial")));
        const qint64 transportId = transportIdFrom(fields.value(QStringLiteral("transport_id")));
        if (!state || !serial || serial->isEmpty() || transportId == 0)
            continue;
        inventory.devices.append(UsbDevice{*serial, modelFrom(protoString(field(QStringLiteral("model")))),
                                           protoString(field(QStringLiteral("bus_address"))).value_or(QString()),
                                           transportId, *state, nullptr});
    }
    return inventory;
}

std::optional<QString> protoString(const std::optional<QString> &value)
{
    if (!value || value->size() < 2 || !value->startsWith(u'"') || !value->endsWith(u'"'))
        return std::nullopt;
    const QString inner = value->sliced(1, value->size() - 2);
    // A backslash, then three octal digits or any one character but a line break.
    static const QRegularExpression escape(QStringLiteral("\\\\([0-7]{3}|.)"));
    QByteArray bytes;
    qsizetype done = 0;
    auto escapes = escape.globalMatch(inner);
    while (escapes.hasNext()) {
        const QRegularExpressionMatch match = escapes.next();
        bytes += QStringView(inner).sliced(done, match.capturedStart() - done).toUtf8();
        const QString code = match.captured(1);
        if (code.size() == 3)
            bytes += char(code.toInt(nullptr, 8));
        else if (code == u"n")
            bytes += '\n';
        else if (code == u"r")
            bytes += '\r';
        else if (code == u"t")
            bytes += '\t';
        else
            bytes += code.toUtf8();
        done = match.capturedEnd();
    }
    bytes += QStringView(inner).sliced(done).toUtf8();
    return QString::fromUtf8(bytes);
}

DeviceInventory parseDevicesLong(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("\\A(usb|product|model|device|transport_id):"));
    struct Line
    {
        QString serial;
        QString state;
        QHash<QString, QString> fields;
    };
    QList<Line> lines;
    bool anyBusAddress = false;
    const QStringList rawLines = text.split(lineBreaks(), Qt::SkipEmptyParts);
    for (const QString &raw : rawLines) {
        const QStringList words = raw.split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        Line line{words.first(), {}, {}};
        // The state runs up to the first field; "no permissions (…); see […]" holds blanks.
        QStringList stateWords;
        bool inFields = false;
        for (const QString &word : words.sliced(1)) {
            inFields = inFields || field.match(word).hasMatch();
            const qsizetype colon = word.indexOf(u':');
            if (!inFields)
                stateWords.append(word);
            else if (colon > 0)
                line.fields.insert(word.left(colon), word.sliced(colon + 1));
        }
        line.state = stateWords.join(u' ');
        anyBusAddress = anyBusAddress || line.fields.contains(QStringLiteral("usb"));
        lines.append(line);
    }

    DeviceInventory inventory;
    for (const Line &line : std::as_const(lines)) {
        // Windows' own USB backend prints no bus address at all: then every device that is not
        // reached over the network counts as a USB device.
        const bool usb = anyBusAddress ? line.fields.contains(QStringLiteral("usb")) : !isNetworkSerial(line.serial);
        if (!usb)
            continue;
        if (line.state.startsWith(u"no permissions")) {
            inventory.permissionIssue = true;
            continue;
        }
        // The same states as the text format's, in lower case.
        const std::optional<UsbState> state = stateFromName(line.state.toUpper());
        const qint64 transportId = transportIdFrom(line.fields.value(QStringLiteral("transport_id")));
        if (!state || transportId == 0)
            continue;
        const std::optional<QString> model = line.fields.contains(QStringLiteral("model"))
                                                 ? std::optional(line.fields.value(QStringLiteral("model")))
                                                 : std::nullopt;
        inventory.devices.append(UsbDevice{line.serial, modelFrom(model), line.fields.value(QStringLiteral("usb")),
                                           transportId, *state, nullptr});
    }
    return inventory;
}
