/*
 * Plays an adb server on the loopback interface, with devices, delays and faults taken from a JSON
 * scenario. serve() cuts a connection's bytes into length-prefixed requests, handle() logs and
 * counts them, answer() turns a request into a list of steps, and play() writes those steps with
 * their pauses. A step either closes the connection or leaves it open for the next request, which
 * is how a transport selection is followed by a device request. The connections share the devices
 * and the count of listings, and that count decides when the scenario's changes take effect.
 */
#include "fakeadbserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

// The length goes in front as four hex digits: "0029" becomes "00040029". Content must stay below
// 65536 bytes, as a fifth digit would break the format.
QByteArray frame(const QByteArray &content)
{
    return QByteArray::number(content.size(), 16).rightJustified(4, '0') + content;
}

// Absent keys give empty strings and 0, which means a normal answer at once.
FakeAdbServer::Behaviour readBehaviour(const QJsonObject &object)
{
    return {object.value(u"fault").toString(), object.value(u"fail").toString(),
            object.value(u"delayMs").toInt()};
}

// The keys are request prefixes, which behaviourFor() matches.
QHash<QString, FakeAdbServer::Behaviour> readServices(const QJsonObject &object)
{
    QHash<QString, FakeAdbServer::Behaviour> services;
    for (auto it = object.begin(); it != object.end(); ++it)
        services.insert(it.key(), readBehaviour(it.value().toObject()));
    return services;
}

// A device's text: a string (sent as UTF-8), or {"hex": "…"} for bytes that are not UTF-8.
QByteArray readText(const QJsonValue &value)
{
    if (value.isObject())
        return QByteArray::fromHex(value.toObject().value(u"hex").toString().toLatin1());
    return value.toString().toUtf8();
}

FakeAdbServer::Device readDevice(const QJsonObject &object)
{
    FakeAdbServer::Device device;
    device.serial = readText(object.value(u"serial"));
    device.model = readText(object.value(u"model"));
    device.product = readText(object.value(u"product"));
    device.deviceName = readText(object.value(u"device"));
    device.busAddress = object.value(u"busAddress").toString();
    // The device's own default is passed as the fallback, so an absent key keeps what the header
    // sets.
    device.connectionType = object.value(u"connectionType").toString(device.connectionType);
    device.state = object.value(u"state").toString(device.state);
    device.transportId = object.value(u"transportId").toInteger();
    device.addresses = object.value(u"addresses").toString().toUtf8();
    // Testing for the key, and not for a non-empty value, lets a scenario ask for an empty reply
    // while an absent key keeps the default one.
    if (object.contains(u"switchReply"))
        device.switchReply = object.value(u"switchReply").toString().toUtf8();
    if (object.contains(u"usbReply"))
        device.usbReply = object.value(u"usbReply").toString().toUtf8();
    device.services = readServices(object.value(u"services").toObject());
    device.staysAfterSwitch = object.value(u"staysAfterSwitch").toBool();
    return device;
}

// The states as `adb devices -l` prints them.
QByteArray longState(const QString &state)
{
    // This state contains spaces, so a reader of the list cannot take the state to be a single
    // word.
    if (state == u"NOPERMISSION")
        return "no permissions (user in plugdev group; are your udev rules wrong?); see "
               "[http://developer.android.com/tools/device.html]";
    if (state == u"DEVICE")
        return "device";
    return state.toLower().toUtf8();
}

} // namespace

// What is remembered about one connection: bytes not yet handled, the transport chosen on it, with
// 0 for none, and whether a reply is still being played.
class FakeAdbServer::Client
{
public:
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    qint64 transportId = 0;
    bool busy = false;
};

FakeAdbServer::FakeAdbServer(const QJsonObject &scenario, QObject *parent)
    : QObject(parent)
    , m_services(readServices(scenario.value(u"services").toObject()))
    , m_changes(scenario.value(u"changes").toArray())
    , m_requestLog(scenario.value(u"requestLog").toString())
    , m_dripMs(scenario.value(u"dripMs").toInt())
    , m_exitAfterRequests(scenario.value(u"exitAfterRequests").toInt())
    , m_legacy(scenario.value(u"legacy").toBool())
{
    const QJsonArray devices = scenario.value(u"devices").toArray();
    for (const auto &device : devices)
        m_devices.append(readDevice(device.toObject()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool FakeAdbServer::listen(quint16 port)
{
    // Binds to the loopback address alone and returns false if the port cannot be had.
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeAdbServer::serve(QTcpSocket *socket)
{
    auto *client = new Client{socket, {}, 0, false};
    // The client lives as long as its socket: disconnecting schedules the socket's deletion, and
    // its destruction frees the client.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, socket, [client] { delete client; });
    connect(socket, &QTcpSocket::readyRead, socket, [this, client] {
        if (!client->socket)
            return;
        client->buffer += client->socket->readAll();
        // Requests are taken one at a time. Those arriving during a reply stay in the buffer until
        // play() clears busy.
        while (!client->busy && client->buffer.size() >= 4) {
            bool ok = false;
            // For "000chost:version" the length is 12, the size of "host:version".
            const int length = client->buffer.left(4).toInt(&ok, 16);
            // A request the real server cannot parse gets no answer: it just drops the connection.
            if (!ok || length == 0) {
                client->socket->abort();
                return;
            }
            // An incomplete request stays in the buffer until more bytes arrive.
            if (client->buffer.size() < 4 + length)
                return;
            const QByteArray payload = client->buffer.mid(4, length);
            // The request must leave the buffer before handle() runs: play() may emit readyRead
            // from within it, and that nested call would otherwise read the same request again.
            client->buffer.remove(0, 4 + length);
            handle(client, payload);
        }
    });
}

void FakeAdbServer::handle(Client *client, const QByteArray &payload)
{
    const QString request = QString::fromUtf8(payload);
    noteRequest(request);
    // Set before playing, because a reply without pauses can finish, and clear it again, before
    // play() returns.
    client->busy = true;
    play(client, answer(client, request));
}

QList<FakeAdbServer::Step> FakeAdbServer::answer(Client *client, const QString &request)
{
    Device *device = client->transportId ? deviceByTransport(client->transportId) : nullptr;
    // Host requests use the server's behaviours even after a transport was chosen. Device requests
    // use the device's own, or the server's if the device is gone.
    const Behaviour behaviour =
        behaviourFor(device && !request.startsWith(u"host:") ? device->services : m_services, request);
    QList<Step> steps;
    // The pause is a step of its own in front, so it delays faults and failures as well.
    if (behaviour.delayMs > 0)
        steps.append({{}, behaviour.delayMs, false});
    // A day's wait with nothing to send: the connection stays open and unanswered.
    if (behaviour.fault == u"silent")
        return steps + QList<Step>{{{}, 24 * 3600 * 1000, false}};
    if (behaviour.fault == u"garbageStatus")
        return steps + QList<Step>{{"WHAT", 0, true}};
    if (behaviour.fault == u"badLength")
        return steps + QList<Step>{{"OKAYzzzz", 0, true}};
    // The header promises 0x10, that is 16 bytes, but three follow before the close.
    if (behaviour.fault == u"closeMidFrame")
        return steps + QList<Step>{{"OKAY0010abc", 0, true}};
    // A fault wins over a failure if both are given. Either one returns before hostAnswer(), so a
    // listing that fails this way is not counted and applies no changes.
    if (!behaviour.fail.isEmpty())
        return steps + QList<Step>{{"FAIL" + frame(behaviour.fail.toUtf8()), 0, true}};
    // The answer is built now, even if a pause comes first, so it shows the devices as they were
    // when the request arrived.
    return steps +
           (request.startsWith(u"host:") ? hostAnswer(client, request) : deviceAnswer(client, request));
}

QList<FakeAdbServer::Step> FakeAdbServer::hostAnswer(Client *client, const QString &request)
{
    if (request == u"host:version")
        return {{"OKAY" + frame("0029"), 0, true}};
    // In legacy mode this falls through to "unknown host service", leaving host:devices-l as the
    // way to list devices.
    if (request == u"host:track-devices-proto-text" && !m_legacy) {
        // Changes come before the count goes up, so one with afterInventories 1 shows in the
        // second listing. Both kinds of listing share the count.
        applyChanges();
        ++m_inventories;
        // The real server keeps the stream open and sends a frame on every change; one is enough here.
        return {{"OKAY" + frame(protoText(presentDevices())), 0, false}};
    }
    if (request == u"host:devices-l") {
        applyChanges();
        ++m_inventories;
        return {{"OKAY" + frame(devicesLong(presentDevices())), 0, true}};
    }
    if (request.startsWith(u"host:transport-id:")) {
        // 18 is the length of "host:transport-id:".
        const QString id = request.mid(18);
        const Device *device = deviceByTransport(id.toLongLong());
        if (!device)
            return {{"FAIL" + frame("no device with transport id '" + id.toUtf8() + "'"), 0, true}};
        if (device->state == u"UNAUTHORIZED")
            return {{"FAIL" + frame("device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set"), 0,
                     true}};
        if (device->state == u"OFFLINE")
            return {{"FAIL" + frame("device offline"), 0, true}};
        if (device->state == u"AUTHORIZING" || device->state == u"CONNECTING")
            return {{"FAIL" + frame("device still " + device->state.toLower().toUtf8()), 0, true}};
        // Reached just for a device in none of the refused states. The step does not close, so the
        // device request can follow on this connection.
        client->transportId = device->transportId;
        return {{"OKAY", 0, false}};
    }
    return {{"FAIL" + frame("unknown host service"), 0, true}};
}

QList<FakeAdbServer::Step> FakeAdbServer::deviceAnswer(Client *client, const QString &request)
{
    // Looked up again by id, since the device may have left or been given a new id after it was
    // selected.
    Device *device = client->transportId ? deviceByTransport(client->transportId) : nullptr;
    if (!device)
        return {{"FAIL" + frame("no devices/emulators found"), 0, true}};
    // Shell output has no length in front; closing the connection marks its end.
    if (request == u"shell:ip -o -4 addr show up scope global")
        return {{"OKAY" + device->addresses, 0, true}};
    // Other commands get the shell's own error as output after OKAY: "shell:foo bar" names "foo".
    if (request.startsWith(u"shell:"))
        return {{"OKAY/system/bin/sh: " + request.mid(6).section(u' ', 0, 0).toUtf8() +
                     ": inaccessible or not found\n",
                 0, true}};
    if (request == u"tcpip:5555") {
        // The device restarts its daemon in network mode and leaves the USB list.
        device->present = device->staysAfterSwitch;
        // A device that left stays in m_devices marked absent, so a later replug can bring it
        // back.
        return {{"OKAY" + device->switchReply, 0, true}};
    }
    if (request == u"usb:")
        return {{"OKAY" + device->usbReply, 0, true}};
    return {{"FAIL" + frame("closed"), 0, true}};
}

void FakeAdbServer::play(Client *client, QList<Step> steps)
{
    if (!client->socket)
        return;
    if (steps.isEmpty()) {
        // After a transport selection the same connection carries the device request.
        client->busy = false;
        // The socket signals new bytes only, so a request already in the buffer has to be
        // announced here.
        if (!client->buffer.isEmpty())
            Q_EMIT client->socket->readyRead();
        return;
    }
    if (steps.first().waitMs > 0) {
        // The wait is set to 0 before the steps are copied into the timer, so the next call sends
        // this step and does not wait again. With the socket as its context, the timer does not
        // fire once the socket is gone.
        const int wait = std::exchange(steps.first().waitMs, 0);
        QTimer::singleShot(wait, client->socket, [this, client, steps] { play(client, steps); });
        return;
    }
    Step step = steps.takeFirst();
    // "OKAY" goes out as "O" and leaves "KAY" with a pause in front, and so on down to one byte.
    // The close moves along with the rest, so it comes after the last byte.
    if (m_dripMs > 0 && step.bytes.size() > 1) {
        // One byte now, the rest after a pause: the reply arrives in as many chunks as it has bytes.
        steps.prepend({step.bytes.mid(1), m_dripMs, step.close});
        step = {step.bytes.left(1), 0, false};
    }
    if (!step.bytes.isEmpty()) {
        client->socket->write(step.bytes);
        // Flushed at once, so that dripped bytes are not gathered into one write.
        client->socket->flush();
    }
    if (step.close) {
        client->socket->disconnectFromHost();
        // Checked at closing replies, hence "at least": the count may be passed during a reply
        // that keeps the connection open.
        if (m_exitAfterRequests > 0 && m_requests >= m_exitAfterRequests)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    play(client, steps);
}

void FakeAdbServer::noteRequest(const QString &request)
{
    // Counted even without a log, since the exit depends on it.
    ++m_requests;
    if (m_requestLog.isEmpty())
        return;
    // Opened and closed for each request, so the line can be read while the server runs.
    QFile log(m_requestLog);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(request.toUtf8() + '\n');
}

void FakeAdbServer::applyChanges()
{
    for (const auto &value : std::as_const(m_changes)) {
        const QJsonObject change = value.toObject();
        // An exact match ties a change to one listing. Without the key it is 0, the first listing.
        if (change.value(u"afterInventories").toInt() != m_inventories)
            continue;
        for (Device &device : m_devices) {
            if (device.serial == readText(change.value(u"unplug")))
                device.present = false;
            if (device.serial == readText(change.value(u"replug"))) {
                device.present = true;
                // A replugged device gets a new id, by default 100 higher, so 3 becomes 103 and
                // requests for the old id fail.
                device.transportId = change.value(u"transportId").toInteger(device.transportId + 100);
            }
            if (device.serial == readText(change.value(u"serial")) && change.contains(u"state"))
                device.state = change.value(u"state").toString();
        }
    }
}

QList<FakeAdbServer::Device> FakeAdbServer::presentDevices() const
{
    QList<Device> present;
    for (const Device &device : m_devices) {
        if (device.present)
            present.append(device);
    }
    return present;
}

// Points into m_devices, so callers change the device itself. Absent devices are not found.
FakeAdbServer::Device *FakeAdbServer::deviceByTransport(qint64 transportId)
{
    for (Device &device : m_devices) {
        if (device.present && device.transportId == transportId)
            return &device;
    }
    return nullptr;
}

FakeAdbServer::Behaviour FakeAdbServer::behaviourFor(const QHash<QString, Behaviour> &services,
                                                     const QString &request) const
{
    // The longest matching prefix decides.
    QString best;
    for (auto it = services.begin(); it != services.end(); ++it) {
        if (request.startsWith(it.key()) && it.key().size() >= best.size())
            best = it.key();
    }
    // Without a match, best is empty, which gives the default behaviour unless the scenario has an
    // entry under the empty prefix.
    return services.value(best);
}

QByteArray FakeAdbServer::protoEscape(const QByteArray &text)
{
    QByteArray escaped;
    for (const char byte : text) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative. As
        // unsigned, 0xC3 is escaped in octal as \303.
        const auto value = static_cast<unsigned char>(byte);
        if (value == '"' || value == '\\')
            escaped += '\\' + QByteArray(1, byte);
        else if (value == '\n')
            escaped += "\\n";
        else if (value >= 0x80 || value < 0x20)
            escaped += '\\' + QByteArray::number(value, 8).rightJustified(3, '0');
        else
            escaped += byte;
    }
    return '"' + escaped + '"';
}

QByteArray FakeAdbServer::protoText(const QList<Device> &devices)
{
    QByteArray text;
    for (const Device &device : devices) {
        text += "device {\n";
        // Leaves out empty fields, including those that protoEscape() turned into a bare pair of
        // quotes.
        auto field = [&text](const char *name, const QByteArray &value) {
            if (!value.isEmpty() && value != "\"\"")
                text += QByteArray("  ") + name + ": " + value + '\n';
        };
        field("serial", protoEscape(device.serial));
        field("state", device.state.toUtf8());
        field("bus_address", protoEscape(device.busAddress.toUtf8()));
        field("product", protoEscape(device.product));
        field("model", protoEscape(device.model));
        field("device", protoEscape(device.deviceName));
        field("connection_type", device.connectionType.toUtf8());
        // An id of 0 counts as not set and is left out.
        field("transport_id", device.transportId ? QByteArray::number(device.transportId) : QByteArray());
        text += "}\n";
    }
    return text;
}

QByteArray FakeAdbServer::devicesLong(const QList<Device> &devices)
{
    QByteArray text;
    for (const Device &device : devices) {
        // Padding does not cut a serial longer than 22 bytes, and the extra space still separates
        // it from the state.
        text += device.serial.leftJustified(22, ' ') + ' ' + longState(device.state);
        // The address may already start with "usb:". It is removed first, so "usb:1-2" and "1-2"
        // both print as "usb:1-2".
        if (device.connectionType == u"USB" && !device.busAddress.isEmpty())
            text += " usb:" + device.busAddress.toUtf8().replace("usb:", "");
        if (!device.product.isEmpty())
            text += " product:" + device.product;
        if (!device.model.isEmpty())
            text += " model:" + device.model;
        if (!device.deviceName.isEmpty())
            text += " device:" + device.deviceName;
        text += " transport_id:" + QByteArray::number(device.transportId) + '\n';
    }
    return text;
}
