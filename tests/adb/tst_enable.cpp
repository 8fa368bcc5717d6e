// Switching devices to network debugging, and listing them, through the fake adb server.

#include "adboutcome.h"
#include "bundledadbprobe.h"
#include "fakeadbfixture.h"
#include "sync.h"

#include <QJsonArray>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {
// The fake logs a request as one whole string, and the tests look for this exact text, so it must
// match what the probe sends character for character.
const QString addressQuery = u"shell:ip -o -4 addr show up scope global"_s;
const QString switchRequest = u"tcpip:5555"_s;
const QString phoneAddresses = u"22: rmnet_data0    inet 10.148.62.19/30 scope global "
                               "rmnet_data0\\       valid_lft forever preferred_lft forever\n"
                               "30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope "
                               "global wlan0\\       valid_lft forever preferred_lft "
                               "forever\n"_s;

// A device that lists as ready unless a row says otherwise. An override replaces a whole top-level
// key or adds a new one; nothing is merged deeper, so pixel(behaviour("addresses", x)) drops
// phoneAddresses altogether.
QJsonObject pixel(QJsonObject overrides = {})
{
    QJsonObject device{{u"serial"_s, u"0A1B2C3D4E"_s},
                       {u"model"_s, u"Pixel_7"_s},
                       {u"busAddress"_s, u"usb:1-4"_s},
                       {u"transportId"_s, 3},
                       {u"addresses"_s, phoneAddresses}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        device.insert(it.key(), it.value());
    return device;
}

// Builds a one-key object, and nests to describe a fault: behaviour("services",
// behaviour("shell:", behaviour("delayMs", 300))) gives {"services": {"shell:": {"delayMs":
// 300}}}.
QJsonObject behaviour(const char *key, const QJsonValue &value)
{
    return QJsonObject{{QString::fromUtf8(key), value}};
}

} // namespace

// Runs the probe against a scripted adb server and checks both the outcome the caller gets and the
// requests the server logged. A test describes devices and faults as JSON, starts the fake with
// them, and takes an inventory first, because enable() and disable() work on a device from a
// listing. Scenario changes apply after that first inventory, so the probe's own fresh listing is
// the one that meets them. The log then tells a refusal made before the device was reached from
// one the device gave.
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

    // Of three devices only the first may be listed: the one without permission shows up as
    // permissionIssue instead, and the SOCKET one is left out because it is already on the
    // network.
    void inventoryListsUsbDevices()
    {
        QFETCH(bool, legacy);
        FakeAdbFixture fake(
            QJsonObject{{u"legacy"_s, legacy},
                        {u"devices"_s, QJsonArray{pixel(),
                                                  QJsonObject{{u"serial"_s, u"ZY22K7LQ9B"_s},
                                                              {u"busAddress"_s, u"usb:2-1"_s},
                                                              {u"state"_s, u"NOPERMISSION"_s},
                                                              {u"transportId"_s, 5}},
                                                  QJsonObject{{u"serial"_s, u"192.168.1.50:5555"_s},
                                                              {u"connectionType"_s, u"SOCKET"_s},
                                                              {u"transportId"_s, 6}}}}});
        // Declared after the fake, so it is destroyed before it, also when a failed check returns
        // early.
        BundledAdbProbe adb(FakeAdbFixture::executable());
        // Two polls, because an old server is to be asked differently the second time, once the
        // probe knows it lacks the text format.
        for (int poll = 0; poll < 2; ++poll) {
            const DeviceInventory inventory = runSync(adb.inventory());
            // QCOMPARE returns from the test on failure, which keeps first() below from running on
            // an empty list.
            QCOMPARE(inventory.devices.size(), 1);
            const UsbDevice &device = inventory.devices.first();
            QCOMPARE(device.serial, u"0A1B2C3D4E"_s);
            // The scenario says "Pixel_7": the underscore of adb's listing becomes a blank.
            QCOMPARE(device.model, u"Pixel 7"_s);
            QCOMPARE(device.transportId, 3);
            QCOMPARE(device.state, UsbState::ready);
            // The device carries the session it was listed in; enable() later refuses a device
            // whose session is missing or replaced.
            QCOMPARE(device.session, adb.currentSession());
            QVERIFY(inventory.permissionIssue);
        }
        // An old server is asked for the text format once, then only for the old list.
        const QStringList requests = fake.requests();
        // For an old server the first poll makes both requests and the second only the old one,
        // hence 1 and 2; a current server gets the text request twice and the old one never.
        QCOMPARE(requests.count(u"host:track-devices-proto-text"_s), legacy ? 1 : 2);
        QCOMPARE(requests.count(u"host:devices-l"_s), legacy ? 2 : 0);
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
        // The service takes the request and gives no answer, so only the probe's time limit ends
        // the wait.
        const QJsonObject silent{{u"fault"_s, u"silent"_s}};
        // Puts the device into a copy of the extra keys, so that one scenario can hold both the
        // device and the changes it goes through.
        auto with = [](const QJsonObject &device, const QJsonObject &extra = {}) {
            QJsonObject scenario = extra;
            scenario.insert(u"devices", QJsonArray{device});
            return scenario;
        };
        // The change waits until one inventory has been served: the test still lists the device as
        // ready, and the fresh listing inside enable() sees it changed.
        auto change = [](const char *key, const QJsonValue &value) {
            QJsonObject change{{u"afterInventories"_s, 1}, {QString::fromUtf8(key), value}};
            return QJsonObject{{u"changes"_s, QJsonArray{change}}};
        };
        // Same timing as above, but the device stays plugged in under its serial and only its
        // state differs.
        auto stateChange = [](const char *state) {
            return QJsonObject{
                {u"changes"_s, QJsonArray{QJsonObject{{u"afterInventories"_s, 1},
                                                      {u"serial"_s, u"0A1B2C3D4E"_s},
                                                      {u"state"_s, QString::fromUtf8(state)}}}}};
        };

        QTest::newRow("switched, wlan address") << with(pixel()) << ""
                                                << "192.168.1.37:5555" << true << true;
        QTest::newRow("success line with CR and indentation")
            << with(pixel(behaviour("switchReply", u"  restarting in TCP mode port: 5555\r\n"_s))) << ""
            << "192.168.1.37:5555" << true << true;
        QTest::newRow("no ip command: switched without an address")
            << with(pixel(behaviour("addresses", u"/system/bin/sh: ip: inaccessible or not found\n"_s))) << ""
            << "none" << true << true;
        // Without a session nothing ties the transport id to a server, so the device counts as
        // gone before anything is sent to it.
        QTest::newRow("device without a session") << with(pixel()) << "noSession"
                                                  << "deviceGone" << false << false;
        QTest::newRow("bridge closed") << with(pixel()) << "close"
                                       << "serverUnavailable" << false << false;
        // A new server is running here, yet the device belongs to the killed one, so its transport
        // id must not be used.
        QTest::newRow("server restarted since the listing") << with(pixel()) << "restart"
                                                            << "serverUnavailable" << false << false;
        QTest::newRow("unplugged") << with(pixel(), change("unplug", u"0A1B2C3D4E"_s)) << ""
                                   << "deviceGone" << false << false;
        // The serial is the same, but that is not enough: a device that came back under another
        // transport id has to be listed again.
        QTest::newRow("replugged with a new transport id")
            << with(pixel(), change("replug", u"0A1B2C3D4E"_s)) << ""
            << "deviceGone" << false << false;
        // The lost permission takes the device out of the usable list; the permission issue is
        // reported in preference to a plain deviceGone.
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
        // The address is only a help to the user, so a refused query does not stop the switch; the
        // outcome is then a success without an address.
        QTest::newRow("address query refused: switched anyway")
            << with(
                   pixel(behaviour("services", behaviour("shell:", behaviour("fail", u"unknown service"_s)))))
            << ""
            << "none" << true << true;
        // The query runs into the 400 ms exchange limit, and the switch still follows.
        QTest::newRow("address query over its limit: switched anyway")
            << with(pixel(behaviour("services", behaviour("shell:", silent)))) << ""
            << "none" << true << true;
        // 70000 characters exceed what the probe reads of a reply; the output is given up, not the
        // switch.
        QTest::newRow("address output over the cap: switched anyway")
            << with(pixel(behaviour("addresses", QString(70000, u'x')))) << ""
            << "none" << true << true;
        // Unlike an unknown service, this failure speaks of the device itself, so the switch is
        // not tried. The device was touched by the query, hence false and then true.
        QTest::newRow("address query fails otherwise: not switched")
            << with(pixel(behaviour("services", behaviour("shell:", behaviour("fail", u"device offline"_s)))))
            << ""
            << "offline" << false << true;
        // Receiving a reply is not success: its text has to be the success line. The request did
        // reach the device, so switched stays true.
        QTest::newRow("switch reply without the success line")
            << with(pixel(behaviour("switchReply", u"invalid port 5555\n"_s))) << ""
            << "rejected" << true << true;
        QTest::newRow("switch refused")
            << with(pixel(behaviour("services", behaviour("tcpip:", behaviour("fail", u"closed"_s))))) << ""
            << "deviceGone" << true << true;
        // 700 ms lies between the two limits, 400 and 1200, so this row passes only if the switch
        // is not held to the exchange limit.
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
        BundledAdbProbe adb(FakeAdbFixture::executable());
        // Short limits: 400 ms for an exchange, 1.2 s for the switch.
        adb.setTimeLimits(400ms, 1200ms);
        const DeviceInventory listed = runSync(adb.inventory());
        QCOMPARE(listed.devices.size(), 1);
        // A copy, since the noSession case changes it.
        UsbDevice device = listed.devices.first();

        if (before == u"noSession") {
            device.session.reset();
        } else if (before == u"close") {
            runSync(adb.close());
        } else if (before == u"restart") {
            ::kill(static_cast<pid_t>(fake.starts().first().first), SIGKILL);
            // Waits until the probe has noticed the death of its server; the next step then brings
            // up a new one, and enable() meets a live session that is not the device's.
            QTRY_VERIFY(!adb.currentSession());
            runSync(adb.owned());
        }
        // Marks the end of the setup's requests, so that touched is judged only by what enable()
        // caused.
        const qsizetype logged = fake.requests().size();
        QCOMPARE(outcomeOf(adb.enable(device)), expected);
        QCOMPARE(fake.requests().contains(switchRequest), switched);
        const QStringList sent = fake.requests().mid(logged);
        // filter() matches part of an entry, so a transport request counts whatever id it names.
        QCOMPARE(!sent.filter(u"host:transport-id:"_s).isEmpty(), touched);
        runSync(adb.close());
    }

    // Closing between the address query and the switch: the switch is never sent.
    void closedWhileReadingTheAddress()
    {
        // The 300 ms delay holds the address query open long enough for the test to close the
        // probe in the middle of it.
        FakeAdbFixture fake(QJsonObject{
            {u"devices"_s,
             QJsonArray{pixel(behaviour("services", behaviour("shell:", behaviour("delayMs", 300))))}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        // Started without waiting for the result, so that the test can act while it is under way.
        auto enabling = adb.enable(listed.devices.first());
        // Closing any earlier could end the operation before the query was sent, and the test
        // would miss the moment it is about.
        QTRY_VERIFY(fake.requests().contains(addressQuery));
        runSync(adb.close());
        // The query was still waiting for its status: its failure is the one of the cut connection.
        QCOMPARE(outcomeOf(std::move(enabling)), u"deviceGone"_s);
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
        // There is no address to report when going back to USB, so success reads "ok".
        QTest::newRow("switched back") << pixel() << QJsonArray() << "ok" << true;
        QTest::newRow("reply with CR")
            << pixel(behaviour("usbReply", u"restarting in USB mode\r\n"_s)) << QJsonArray() << "ok" << true;
        QTest::newRow("reply without the success line")
            << pixel(behaviour("usbReply", u"error: not in TCP mode\n"_s)) << QJsonArray() << "rejected"
            << true;
        // The request is logged even though it is refused, so sent is true while the outcome is a
        // failure.
        QTest::newRow("refused by the device")
            << pixel(behaviour("services", behaviour("usb:", behaviour("fail", u"closed"_s)))) << QJsonArray()
            << "deviceGone" << true;
        QTest::newRow("now unauthorized") << pixel()
                                          << QJsonArray{QJsonObject{{u"afterInventories"_s, 1},
                                                                    {u"serial"_s, u"0A1B2C3D4E"_s},
                                                                    {u"state"_s, u"UNAUTHORIZED"_s}}}
                                          << "unauthorized" << false;
        QTest::newRow("unplugged") << pixel()
                                   << QJsonArray{QJsonObject{{u"afterInventories"_s, 1},
                                                             {u"unplug"_s, u"0A1B2C3D4E"_s}}}
                                   << "deviceGone" << false;
    }

    // Lists the device, asks for USB mode and checks the requests logged after the listing; the
    // changes, if there are any, come between the two.
    void disable()
    {
        QFETCH(QJsonObject, device);
        QFETCH(QJsonArray, changes);
        QFETCH(QString, expected);
        QFETCH(bool, sent);
        FakeAdbFixture fake(QJsonObject{{u"devices"_s, QJsonArray{device}}, {u"changes"_s, changes}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        const qsizetype logged = fake.requests().size();
        QCOMPARE(outcomeOf(adb.disable(listed.devices.first())), expected);
        const QStringList requests = fake.requests().mid(logged);
        QCOMPARE(requests.contains(u"usb:"_s), sent);
        // The entry just before `usb:` must select transport 3, or the request would have gone
        // elsewhere. Without a `usb:` entry indexOf() gives -1 and there is no pair to compare.
        if (sent)
            QCOMPARE(requests.mid(requests.indexOf(u"usb:"_s) - 1, 2),
                     (QStringList{u"host:transport-id:3"_s, u"usb:"_s}));
        QVERIFY(!requests.contains(switchRequest));
        runSync(adb.close());
    }

    // After a successful switch the device is no longer offered as a USB device. The full request
    // order is checked too, from the first listing on, which leaves out whatever was asked while
    // the server started.
    void switchedDeviceLeavesTheList()
    {
        FakeAdbFixture fake(QJsonObject{{u"devices"_s, QJsonArray{pixel()}}});
        BundledAdbProbe adb(FakeAdbFixture::executable());
        const DeviceInventory listed = runSync(adb.inventory());
        QCOMPARE(outcomeOf(adb.enable(listed.devices.first())), u"192.168.1.37:5555"_s);
        QVERIFY(runSync(adb.inventory()).devices.isEmpty());
        // Fresh list, address, switch: each on its own connection, the device ones behind its transport.
        QCOMPARE(fake.requests().mid(fake.requests().indexOf(u"host:track-devices-proto-text"_s)),
                 (QStringList{u"host:track-devices-proto-text"_s, u"host:track-devices-proto-text"_s,
                              u"host:transport-id:3"_s, addressQuery, u"host:transport-id:3"_s, switchRequest,
                              u"host:track-devices-proto-text"_s}));
        runSync(adb.close());
    }
};

// Sockets and child processes need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestEnable)
#include "tst_enable.moc"
