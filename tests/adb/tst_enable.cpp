// Switching devices to network debugging, and listing them, through the fake adb server.

#include "adb/bundledadb.h"
#include "adboutcome.h"
#include "fakeadbfixture.h"
#include "sync.h"

#include <QJsonArray>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace std::chrono_literals;

namespace {
const QString addressQuery = QStringLiteral("shell:ip -o -4 addr show up scope global");
const QString switchRequest = QStringLiteral("tcpip:5555");
const QString phoneAddresses = QStringLiteral("22: rmnet_data0    inet 10.148.62.19/30 scope global "
                                              "rmnet_data0\\       valid_lft forever preferred_lft forever\n"
                                              "30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope "
                                              "global wlan0\\       valid_lft forever preferred_lft "
                                              "forever\n");

QJsonObject pixel(QJsonObject overrides = {})
{
    QJsonObject device{{QStringLiteral("serial"), QStringLiteral("0A1B2C3D4E")},
                       {QStringLiteral("model"), QStringLiteral("Pixel_7")},
                       {QStringLiteral("busAddress"), QStringLiteral("usb:1-4")},
                       {QStringLiteral("transportId"), 3},
                       {QStringLiteral("addresses"), phoneAddresses}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        device.insert(it.key(), it.value());
    return device;
}

QJsonObject behaviour(const char *key, const QJsonValue &value)
{
    return QJsonObject{{QString::fromUtf8(key), value}};
}

} // namespace

class TestEnable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inventoryListsUsbDevices_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("current server") << false;
        QTest::newRow("server before platform-tools 35") << true;
    }

    void inventoryListsUsbDevices()
    {
        QFETCH(bool, legacy);
        FakeAdbFixture fake(QJsonObject{
            {QStringLiteral("legacy"), legacy},
            {QStringLiteral("devices"),
             QJsonArray{pixel(),
                        QJsonObject{{QStringLiteral("serial"), QStringLiteral("ZY22K7LQ9B")},
                                    {QStringLiteral("busAddress"), QStringLiteral("usb:2-1")},
                                    {QStringLiteral("state"), QStringLiteral("NOPERMISSION")},
                                    {QStringLiteral("transportId"), 5}},
                        QJsonObject{{QStringLiteral("serial"), QStringLiteral("192.168.1.50:5555")},
                                    {QStringLiteral("connectionType"), QStringLiteral("SOCKET")},
                                    {QStringLiteral("transportId"), 6}}}}});
        BundledAdb adb(FakeAdbFixture::executable());
        for (int poll = 0; poll < 2; ++poll) {
            const DeviceInventory inventory = runSync(adb.inventory());
            QCOMPARE(inventory.devices.size(), 1);
            const UsbDevice &device = inventory.devices.first();
            QCOMPARE(device.serial, QStringLiteral("0A1B2C3D4E"));
            QCOMPARE(device.model, QStringLiteral("Pixel 7"));
            QCOMPARE(device.transportId, 3);
            QCOMPARE(device.state, UsbState::ready);
            QCOMPARE(device.session, adb.currentSession());
            QVERIFY(inventory.permissionIssue);
        }
        // An old server is asked for the text format once, then only for the old list.
        const QStringList requests = fake.requests();
        QCOMPARE(requests.count(QStringLiteral("host:track-devices-proto-text")), legacy ? 1 : 2);
        QCOMPARE(requests.count(QStringLiteral("host:devices-l")), legacy ? 2 : 0);
        runSync(adb.close());
    }

    void enable_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<QString>("before"); // what happens between the listing and the click
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("switched"); // whether "tcpip:5555" reached the device
        // Whether anything at all was sent to the device ("host:transport-id:" after the fresh list).
        QTest::addColumn<bool>("touched");
        const QJsonObject silent{{QStringLiteral("fault"), QStringLiteral("silent")}};
        auto with = [](const QJsonObject &device, const QJsonObject &extra = {}) {
            QJsonObject scenario = extra;
            scenario.insert(u"devices", QJsonArray{device});
            return scenario;
        };
        auto change = [](const char *key, const QJsonValue &value) {
            QJsonObject change{{QStringLiteral("afterInventories"), 1}, {QString::fromUtf8(key), value}};
            return QJsonObject{{QStringLiteral("changes"), QJsonArray{change}}};
        };
        auto stateChange = [](const char *state) {
            return QJsonObject{
                {QStringLiteral("changes"),
                 QJsonArray{QJsonObject{{QStringLiteral("afterInventories"), 1},
                                        {QStringLiteral("serial"), QStringLiteral("0A1B2C3D4E")},
                                        {QStringLiteral("state"), QString::fromUtf8(state)}}}}};
        };

        QTest::newRow("switched, wlan address") << with(pixel()) << ""
                                                << "192.168.1.37:5555" << true << true;
        QTest::newRow("success line with CR and indentation")
            << with(
                   pixel(behaviour("switchReply", QStringLiteral("  restarting in TCP mode port: 5555\r\n"))))
            << ""
            << "192.168.1.37:5555" << true << true;
        QTest::newRow("no ip command: switched without an address")
            << with(pixel(
                   behaviour("addresses", QStringLiteral("/system/bin/sh: ip: inaccessible or not found\n"))))
            << ""
            << "none" << true << true;
        QTest::newRow("device without a session") << with(pixel()) << "noSession"
                                                  << "deviceGone" << false << false;
        QTest::newRow("bridge closed") << with(pixel()) << "close"
                                       << "serverUnavailable" << false << false;
        QTest::newRow("server restarted since the listing") << with(pixel()) << "restart"
                                                            << "serverUnavailable" << false << false;
        QTest::newRow("unplugged") << with(pixel(), change("unplug", QStringLiteral("0A1B2C3D4E"))) << ""
                                   << "deviceGone" << false << false;
        QTest::newRow("replugged with a new transport id")
            << with(pixel(), change("replug", QStringLiteral("0A1B2C3D4E"))) << ""
            << "deviceGone" << false << false;
        QTest::newRow("gone while a device lacks permission")
            << with(pixel(), stateChange("NOPERMISSION")) << ""
            << "usbAccess" << false << false;
        QTest::newRow("now unauthorized") << with(pixel(), stateChange("UNAUTHORIZED")) << ""
                                          << "unauthorized" << false << false;
        QTest::newRow("now offline") << with(pixel(), stateChange("OFFLINE")) << ""
                                     << "offline" << false << false;
        // A real server refuses the transport of an authorizing device with "device still authorizing",
        // which reads as `rejected`: only the bridge's own check gives `unauthorized`.
        QTest::newRow("now authorizing") << with(pixel(), stateChange("AUTHORIZING")) << ""
                                         << "unauthorized" << false << false;
        QTest::newRow("now connecting") << with(pixel(), stateChange("CONNECTING")) << ""
                                        << "offline" << false << false;
        QTest::newRow("address query refused: switched anyway")
            << with(pixel(behaviour(
                   "services", behaviour("shell:", behaviour("fail", QStringLiteral("unknown service"))))))
            << ""
            << "none" << true << true;
        QTest::newRow("address query over its limit: switched anyway")
            << with(pixel(behaviour("services", behaviour("shell:", silent)))) << ""
            << "none" << true << true;
        QTest::newRow("address output over the cap: switched anyway")
            << with(pixel(behaviour("addresses", QString(70000, u'x')))) << ""
            << "none" << true << true;
        QTest::newRow("address query fails otherwise: not switched")
            << with(pixel(behaviour(
                   "services", behaviour("shell:", behaviour("fail", QStringLiteral("device offline"))))))
            << ""
            << "offline" << false << true;
        QTest::newRow("switch reply without the success line")
            << with(pixel(behaviour("switchReply", QStringLiteral("invalid port 5555\n")))) << ""
            << "rejected" << true << true;
        QTest::newRow("switch refused")
            << with(pixel(
                   behaviour("services", behaviour("tcpip:", behaviour("fail", QStringLiteral("closed"))))))
            << ""
            << "deviceGone" << true << true;
        QTest::newRow("switch slower than the exchange limit, within its own")
            << with(pixel(behaviour("services", behaviour("tcpip:", behaviour("delayMs", 700))))) << ""
            << "192.168.1.37:5555" << true << true;
        QTest::newRow("switch over its own limit")
            << with(pixel(behaviour("services", behaviour("tcpip:", silent)))) << ""
            << "timedOut" << true << true;
    }

    void enable()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        QFETCH(bool, switched);
        QFETCH(bool, touched);
        FakeAdbFixture fake(scenario);
        BundledAdb adb(FakeAdbFixture::executable());
        // Short limits: 400 ms for an exchange, 1.2 s for the switch.
        adb.setTimeLimits(400ms, 1200ms);
        const DeviceInventory listed = runSync(adb.inventory());
        QCOMPARE(listed.devices.size(), 1);
        UsbDevice device = listed.devices.first();

        if (before == u"noSession") {
            device.session.reset();
        } else if (before == u"close") {
            runSync(adb.close());
        } else if (before == u"restart") {
            ::kill(static_cast<pid_t>(fake.starts().first().first), SIGKILL);
            QTRY_VERIFY(!adb.currentSession());
            runSync(adb.owned());
        }
        const qsizetype logged = fake.requests().size();
        QCOMPARE(outcomeOf(adb.enable(device)), expected);
        QCOMPARE(fake.requests().contains(switchRequest), switched);
        const QStringList sent = fake.requests().mid(logged);
        QCOMPARE(!sent.filter(QStringLiteral("host:transport-id:")).isEmpty(), touched);
        runSync(adb.close());
    }

    // Closing between the address query and the switch: the switch is never sent.
    void closedWhileReadingTheAddress()
    {
        FakeAdbFixture fake(QJsonObject{
            {QStringLiteral("devices"),
             QJsonArray{pixel(behaviour("services", behaviour("shell:", behaviour("delayMs", 300))))}}});
        BundledAdb adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        auto enabling = adb.enable(listed.devices.first());
        QTRY_VERIFY(fake.requests().contains(addressQuery));
        runSync(adb.close());
        // The query was still waiting for its status: its failure is the one of the cut connection.
        QCOMPARE(outcomeOf(std::move(enabling)), QStringLiteral("deviceGone"));
        // The switch would have been sent, and answered, before enable() could end.
        QVERIFY(!fake.requests().contains(switchRequest));
    }

    // Back to USB only: `usb:` on the device's own transport, after the same fresh listing as a switch.
    void disable_data()
    {
        QTest::addColumn<QJsonObject>("device");
        QTest::addColumn<QJsonArray>("changes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("sent"); // whether "usb:" reached the device
        QTest::newRow("switched back") << pixel() << QJsonArray() << "ok" << true;
        QTest::newRow("reply with CR")
            << pixel(behaviour("usbReply", u"restarting in USB mode\r\n"_qs)) << QJsonArray() << "ok" << true;
        QTest::newRow("reply without the success line")
            << pixel(behaviour("usbReply", u"error: not in TCP mode\n"_qs)) << QJsonArray() << "rejected"
            << true;
        QTest::newRow("refused by the device")
            << pixel(behaviour("services", behaviour("usb:", behaviour("fail", u"closed"_qs))))
            << QJsonArray() << "deviceGone" << true;
        QTest::newRow("now unauthorized") << pixel()
                                          << QJsonArray{QJsonObject{{u"afterInventories"_qs, 1},
                                                                    {u"serial"_qs, u"0A1B2C3D4E"_qs},
                                                                    {u"state"_qs, u"UNAUTHORIZED"_qs}}}
                                          << "unauthorized" << false;
        QTest::newRow("unplugged") << pixel()
                                   << QJsonArray{QJsonObject{{u"afterInventories"_qs, 1},
                                                             {u"unplug"_qs, u"0A1B2C3D4E"_qs}}}
                                   << "deviceGone" << false;
    }

    void disable()
    {
        QFETCH(QJsonObject, device);
        QFETCH(QJsonArray, changes);
        QFETCH(QString, expected);
        QFETCH(bool, sent);
        FakeAdbFixture fake(QJsonObject{{u"devices"_qs, QJsonArray{device}}, {u"changes"_qs, changes}});
        BundledAdb adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        const qsizetype logged = fake.requests().size();
        QCOMPARE(outcomeOf(adb.disable(listed.devices.first())), expected);
        const QStringList requests = fake.requests().mid(logged);
        QCOMPARE(requests.contains(u"usb:"_qs), sent);
        if (sent)
            QCOMPARE(requests.mid(requests.indexOf(u"usb:"_qs) - 1, 2),
                     (QStringList{u"host:transport-id:3"_qs, u"usb:"_qs}));
        QVERIFY(!requests.contains(switchRequest));
        runSync(adb.close());
    }

    void switchedDeviceLeavesTheList()
    {
        FakeAdbFixture fake(QJsonObject{{QStringLiteral("devices"), QJsonArray{pixel()}}});
        BundledAdb adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        QCOMPARE(outcomeOf(adb.enable(listed.devices.first())), QStringLiteral("192.168.1.37:5555"));
        QVERIFY(runSync(adb.inventory()).devices.isEmpty());
        // Fresh list, address, switch: each on its own connection, the device ones behind its transport.
        QCOMPARE(
            fake.requests().mid(fake.requests().indexOf(QStringLiteral("host:track-devices-proto-text"))),
            (QStringList{QStringLiteral("host:track-devices-proto-text"),
                         QStringLiteral("host:track-devices-proto-text"),
                         QStringLiteral("host:transport-id:3"), addressQuery,
                         QStringLiteral("host:transport-id:3"), switchRequest,
                         QStringLiteral("host:track-devices-proto-text")}));
        runSync(adb.close());
    }
};

QTEST_GUILESS_MAIN(TestEnable)
#include "tst_enable.moc"
