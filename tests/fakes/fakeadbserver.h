#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A stand-in for the adb server, for what no real server on this machine can show: devices, their
// states, slow answers and faults. Driven by a JSON scenario; see tests/fakes/README.md.
class FakeAdbServer : public QObject
{
    Q_OBJECT

public:
    struct Behaviour
    {
        QString fault; // "", "silent", "garbageStatus", "badLength", "closeMidFrame"
        QString fail;  // non-empty: answer FAIL with this message
        int delayMs = 0;
    };

    struct Device
    {
        // As the device reports them: bytes, not always UTF-8.
        QByteArray serial;
        QByteArray model;
        QByteArray product;
        QByteArray deviceName;
        QString busAddress;
        QString connectionType = QStringLiteral("USB");
        QString state = QStringLiteral("DEVICE");
        qint64 transportId = 0;
        QByteArray addresses;
        QByteArray switchReply = "restarting in TCP mode port: 5555\n";
        // What `usb:` prints: back to USB debugging only.
        QByteArray usbReply = "restarting in USB mode\n";
        QHash<QString, Behaviour> services; // by request prefix: "shell:", "tcpip:"
        bool present = true;
        bool staysAfterSwitch = false;
    };

    FakeAdbServer(const QJsonObject &scenario, QObject *parent = nullptr);

    bool listen(quint16 port);

    static QByteArray protoText(const QList<Device> &devices);
    static QByteArray devicesLong(const QList<Device> &devices);
    static QByteArray protoEscape(const QByteArray &text);

private:
    struct Step
    {
        QByteArray bytes;
        int waitMs = 0;
        bool close = false;
    };
    class Client;

    void serve(QTcpSocket *socket);
    void handle(Client *client, const QByteArray &payload);
    QList<Step> answer(Client *client, const QString &request);
    QList<Step> hostAnswer(Client *client, const QString &request);
    QList<Step> deviceAnswer(Client *client, const QString &request);
    void play(Client *client, QList<Step> steps);
    void noteRequest(const QString &request);
    void applyChanges();
    QList<Device> presentDevices() const;
    Device *deviceByTransport(qint64 transportId);
    Behaviour behaviourFor(const QHash<QString, Behaviour> &services, const QString &request) const;

    QTcpServer m_server;
    QHash<QString, Behaviour> m_services;
    QList<Device> m_devices;
    QJsonArray m_changes;
    QString m_requestLog;
    int m_dripMs = 0;
    int m_exitAfterRequests = 0;
    int m_requests = 0;
    int m_inventories = 0;
    bool m_legacy = false;
};
