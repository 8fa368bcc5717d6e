#include "deviceinventory.h"

#include "textlines.h"
#include "utf8text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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
qint64 transportIdFrom(QStringView text)
{
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() && c.unicode() < 128;
    });
    bool ok = false;
    const qint64 id = digits ? text.toLongLong(&ok) : 0;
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
    static const QRegularExpression hostPort(u":[0-9]+\\z"_s);
    static const QRegularExpression emulator(u"\\Aemulator-[0-9]+\\z"_s);
    return hostPort.match(serial).hasMatch() || emulator.match(serial).hasMatch() ||
           serial.endsWith(u"._tcp");
}

} // namespace

namespace {

// The line starting at `from` without its line break, and where the next line starts (LF, CR LF or
// CR end a line).
QStringView lineAt(QStringView text, qsizetype from, qsizetype *next)
{
    qsizetype end = from;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    *next = end;
    if (*next < text.size() && text[*next] == u'\r')
        ++*next;
    if (*next < text.size() && text[*next] == u'\n' && (*next == end || text[end] == u'\r'))
        ++*next;
    return text.sliced(from, end - from);
}

// Where the line after the one holding `at` starts, or -1 when that line is the last one (LF, CR LF and
// a lone CR each end a line).
qsizetype nextLineStart(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] != u'\n' && text[at] != u'\r')
        ++at;
    if (at == text.size())
        return -1;
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
        return at + 2;
    return at + 1;
}

// The blocks are found as the pattern "^device \{\R([\s\S]*?)^\}" would find them in multi-line mode: a
// line that is "device {", then as few lines as possible up to the next line that starts with "}". A
// line ends at LF, CR LF or a lone CR. Scanned by hand in one pass: a hundred devices read in
// microseconds, and a frame of nothing but openings costs no more than its length. `steps` counts the
// lines stepped over.
template <typename Visit> void forEachBlock(QStringView text, qsizetype &steps, Visit visit)
{
    const QStringView opening = u"device {";
    qsizetype lineStart = 0;
    while (lineStart >= 0 && lineStart < text.size()) {
        const qsizetype afterOpening = lineStart + opening.size();
        if (text.sliced(lineStart).startsWith(opening) && afterOpening < text.size() &&
            (text[afterOpening] == u'\n' || text[afterOpening] == u'\r')) {
            const qsizetype bodyStart = nextLineStart(text, afterOpening);
            // The first line start at or after the body's start that holds "}".
            qsizetype close = bodyStart;
            while (close >= 0 && close < text.size() && text[close] != u'}') {
                close = nextLineStart(text, close);
                ++steps;
            }
            // No line below starts with "}", so no later opening is closed either: the rest is skipped
            // as a whole instead of being searched again from every opening in it.
            if (close < 0 || close >= text.size())
                return;
            visit(text.sliced(bodyStart, close - bodyStart));
            lineStart = close;
        }
        lineStart = nextLineStart(text, lineStart);
        ++steps;
    }
}

} // namespace

DeviceInventory parseInventory(const QString &text, qsizetype *lineSteps)
{
    DeviceInventory inventory;
    qsizetype steps = 0;
    forEachBlock(QStringView(text), steps, [&inventory, &steps](QStringView body) {
        // Only the fields read here are kept; a later line with the same key wins.
        std::optional<QStringView> serial, state, busAddress, model, connectionType, transportId;
        qsizetype at = 0;
        while (at < body.size()) {
            qsizetype next = 0;
            QStringView line = lineAt(body, at, &next);
            at = next > at ? next : body.size();
            ++steps;
            // Only leading blanks go; a value may itself hold ": " and keeps its trailing blanks.
            while (!line.isEmpty() && line.front().isSpace())
                line = line.sliced(1);
            // indexOf(u": ") sets up a string search for every call; the plain scan is many times faster.
            qsizetype separator = line.indexOf(u':');
            while (separator >= 0 && (separator + 1 == line.size() || line[separator + 1] != u' '))
                separator = line.indexOf(u':', separator + 1);
            if (separator < 0)
                continue;
            const QStringView key = line.first(separator);
            const QStringView value = line.sliced(separator + 2);
            if (key == u"serial")
                serial = value;
            else if (key == u"state")
                state = value;
            else if (key == u"bus_address")
                busAddress = value;
            else if (key == u"model")
                model = value;
            else if (key == u"connection_type")
                connectionType = value;
            else if (key == u"transport_id")
                transportId = value;
        }
        auto text = [](const std::optional<QStringView> &view) {
            return view ? std::optional<QString>(view->toString()) : std::nullopt;
        };
        if (connectionType != u"USB")
            return;
        if (state == u"NOPERMISSION") {
            inventory.permissionIssue = true;
            return;
        }
        const std::optional<UsbState> usbState = stateFromName(state.value_or(QStringView()));
        const std::optional<QString> decodedSerial = protoString(text(serial));
        const qint64 id = transportIdFrom(transportId.value_or(QStringView()));
        if (!usbState || !decodedSerial || decodedSerial->isEmpty() || id == 0)
            return;
        inventory.devices.append(UsbDevice{*decodedSerial, modelFrom(protoString(text(model))),
                                           protoString(text(busAddress)).value_or(QString()), id, *usbState,
                                           nullptr});
    });
    if (lineSteps)
        *lineSteps = steps;
    return inventory;
}

std::optional<QString> protoString(const std::optional<QString> &value)
{
    if (!value || value->size() < 2 || !value->startsWith(u'"') || !value->endsWith(u'"'))
        return std::nullopt;
    const QStringView inner = QStringView(*value).sliced(1, value->size() - 2);
    // Nearly every value has no escape at all.
    if (!inner.contains(u'\\'))
        return inner.toString();
    // Escapes as the pattern "\\([0-7]{3}|.)" finds them: a backslash, then three octal digits or any
    // one character but a line break. Each gives one byte; the text between them its UTF-8 bytes.
    auto octal = [](QChar c) { return c >= u'0' && c <= u'7'; };
    QByteArray bytes;
    bytes.reserve(inner.size());
    qsizetype done = 0;
    for (qsizetype i = 0; i + 1 < inner.size(); ++i) {
        if (inner[i] != u'\\' || inner[i + 1] == u'\n')
            continue;
        bytes += inner.sliced(done, i - done).toUtf8();
        if (i + 3 < inner.size() && octal(inner[i + 1]) && octal(inner[i + 2]) && octal(inner[i + 3])) {
            const int code = (inner[i + 1].unicode() - u'0') * 64 + (inner[i + 2].unicode() - u'0') * 8 +
                             (inner[i + 3].unicode() - u'0');
            // Above 255 it is no byte at all; 0xFF is never valid UTF-8, so it decodes as U+FFFD.
            bytes += char(code > 255 ? 0xff : code);
            i += 3;
        } else {
            const QChar c = inner[i + 1];
            if (c == u'n')
                bytes += '\n';
            else if (c == u'r')
                bytes += '\r';
            else if (c == u't')
                bytes += '\t';
            else {
                // The character itself, both halves when it lies beyond the 16-bit range.
                const qsizetype length =
                    c.isHighSurrogate() && i + 2 < inner.size() && inner[i + 2].isLowSurrogate() ? 2 : 1;
                bytes += inner.sliced(i + 1, length).toUtf8();
                i += length - 1;
            }
            i += 1;
        }
        done = i + 1;
    }
    bytes += inner.sliced(done).toUtf8();
    return utf8Text(bytes);
}

DeviceInventory parseDevicesLong(const QString &text)
{
    static const QRegularExpression field(u"\\A(usb|product|model|device|transport_id):"_s);
    struct Line
    {
        QString serial;
        QString state;
        QHash<QString, QString> fields;
    };
    QList<Line> lines;
    bool anyBusAddress = false;
    const QStringList rawLines = splitLines(text, Qt::SkipEmptyParts);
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
        anyBusAddress = anyBusAddress || line.fields.contains(u"usb"_s);
        lines.append(line);
    }

    DeviceInventory inventory;
    for (const Line &line : std::as_const(lines)) {
        // Windows' own USB backend prints no bus address at all: then every device that is not
        // reached over the network counts as a USB device.
        const bool usb = anyBusAddress ? line.fields.contains(u"usb"_s) : !isNetworkSerial(line.serial);
        if (!usb)
            continue;
        if (line.state.startsWith(u"no permissions")) {
            inventory.permissionIssue = true;
            continue;
        }
        // The same states as the text format's, in lower case.
        const std::optional<UsbState> state = stateFromName(line.state.toUpper());
        const qint64 transportId = transportIdFrom(line.fields.value(u"transport_id"_s));
        if (!state || transportId == 0)
            continue;
        const std::optional<QString> model =
            line.fields.contains(u"model"_s) ? std::optional(line.fields.value(u"model"_s)) : std::nullopt;
        inventory.devices.append(UsbDevice{line.serial, modelFrom(model), line.fields.value(u"usb"_s),
                                           transportId, *state, nullptr});
    }
    return inventory;
}
