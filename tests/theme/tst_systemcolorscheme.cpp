#include "theme/systemcolorscheme.h"
#include "theme/theme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;

QPalette palette(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x202124) : QColor(0xF5F5F5));
    p.setColor(QPalette::WindowText, dark ? QColor(0xE8EAED) : QColor(0x202124));
    return p;
}

} // namespace

// The portal's Settings object as the desktops serve it: Read answers a variant inside a variant.
// It runs in a thread of its own because the code under test blocks on its first read.
class FakeSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::atomic<uint> colorScheme = 0;
    // A portal that is still starting answers late.
    std::atomic<int> delayMs = 0;

public Q_SLOTS:
    Q_SCRIPTABLE QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (nameSpace != u"org.freedesktop.appearance"_s || key != u"color-scheme"_s) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        QThread::msleep(delayMs.exchange(0));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(colorScheme.load()))));
    }
};

class FakePortal
{
public:
    explicit FakePortal(uint colorScheme)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s))
    {
        m_settings.colorScheme = colorScheme;
        m_thread.start();
        m_settings.moveToThread(&m_thread);
        QVERIFY(m_bus.isConnected());
        QVERIFY(m_bus.registerObject(portalPath, &m_settings, QDBusConnection::ExportScriptableSlots));
        QVERIFY(m_bus.registerService(portalService));
        QVERIFY(ownerSeen(true));
        m_registered = true;
    }

    ~FakePortal()
    {
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(u"fake-portal"_s);
        ownerSeen(false);
        // Only the object's own thread may hand it back before it is destroyed here.
        QThread *owner = QThread::currentThread();
        QMetaObject::invokeMethod(
            &m_settings, [this, owner] { m_settings.moveToThread(owner); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool registered() const { return m_registered; }

    // QtDBus keeps the owner of a watched name in a cache of its own, filled from the bus's owner
    // changes. A fake registered before the last fake's departure reached the cache would have its
    // signals dropped as coming from a stranger: wait until the application's connection sees the
    // change. A reply to a call on that connection comes after every signal the bus sent before it.
    static bool ownerSeen(bool registered)
    {
        return QTest::qWaitFor([registered] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService).value() == registered;
        });
    }
    void delayNextRead(int ms) { m_settings.delayMs = ms; }

    // What the desktop does when the user switches: the new value, and the signal.
    void change(const QString &nameSpace, const QString &key, uint value)
    {
        if (nameSpace == u"org.freedesktop.appearance"_s && key == u"color-scheme"_s)
            m_settings.colorScheme = value;
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, u"SettingChanged"_s);
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        QVERIFY(m_bus.send(signal));
    }

    void setColorScheme(uint value) { change(u"org.freedesktop.appearance"_s, u"color-scheme"_s, value); }

private:
    QDBusConnection m_bus;
    QThread m_thread;
    FakeSettings m_settings;
    bool m_registered = false;
};

// Counts the portal's SettingChanged signals as this process receives them: once it has seen the last
// one sent, the code under test, subscribed on the same connection, has been handed all of them.
class SettingChangedCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;

    SettingChangedCounter()
    {
        QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s,
                                              this, SLOT(received()));
    }

private Q_SLOTS:
    void received() { ++count; }
};

// Runs on a private session bus (dbus-run-session, see CMakeLists.txt) with a fake desktop portal.
class TestSystemColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run the test under dbus-run-session");
    }

    void cleanup() { QGuiApplication::setPalette(palette(false)); }

    // The first answer, by what the portal says and what the palette says when it says nothing.
    void firstAnswer_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<uint>("colorScheme");
        QTest::addColumn<bool>("darkPalette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("portal dark, light palette") << true << 1u << false << true;
        QTest::newRow("portal light, dark palette") << true << 2u << true << false;
        QTest::newRow("no preference, dark palette") << true << 0u << true << true;
        QTest::newRow("no preference, light palette") << true << 0u << false << false;
        QTest::newRow("unknown value, dark palette") << true << 7u << true << true;
        QTest::newRow("no portal, dark palette") << false << 0u << true << true;
        QTest::newRow("no portal, light palette") << false << 0u << false << false;
    }

    void firstAnswer()
    {
        QFETCH(bool, portal);
        QFETCH(uint, colorScheme);
        QFETCH(bool, darkPalette);
        QFETCH(bool, dark);
        QGuiApplication::setPalette(palette(darkPalette));
        std::unique_ptr<FakePortal> fake;
        if (portal) {
            fake = std::make_unique<FakePortal>(colorScheme);
            QVERIFY(fake->registered());
        }
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService) == portal);
        const SystemColorScheme system;
        QCOMPARE(system.prefersDark(), dark);
    }

    // The desktop switches while the program runs; other settings and the palette do not count while
    // the portal has a preference. Every step ends with a change that must arrive, so that a signal
    // that should not have come would be seen before it.
    void followsThePortal()
    {
        FakePortal fake(2);
        QVERIFY(fake.registered());
        SystemColorScheme system;
        SettingChangedCounter received;
        Theme theme(false);
        theme.follow(&system);
        QSignalSpy changes(&system, &SystemColorScheme::prefersDarkChanged);
        QCOMPARE(system.prefersDark(), false);

        fake.setColorScheme(1);
        QVERIFY(changes.wait());
        QCOMPARE(changes.takeFirst().at(0).toBool(), true);
        QVERIFY(theme.dark());

        // Only the last of these four is about the colour scheme.
        fake.change(u"org.freedesktop.appearance"_s, u"accent-color"_s, 2);
        fake.change(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, 2);
        fake.change(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, 1);
        fake.setColorScheme(2);
        QTRY_COMPARE(received.count, 5);
        QTRY_VERIFY(!system.prefersDark());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.takeFirst().at(0).toBool(), false);
        QVERIFY(!theme.dark());

        // A dark palette alone changes nothing while the portal says light...
        QGuiApplication::setPalette(palette(true));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(system.prefersDark(), false);
        // ...and decides once the portal has no preference.
        fake.setColorScheme(0);
        QVERIFY(changes.wait());
        QCOMPARE(changes.takeFirst().at(0).toBool(), true);
        QVERIFY(theme.dark());
        QGuiApplication::setPalette(palette(false));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.takeFirst().at(0).toBool(), false);
        QVERIFY(!theme.dark());
    }

    // The first read waits only briefly; a late answer still counts when it comes.
    void latePortalAnswer()
    {
        FakePortal fake(1);
        QVERIFY(fake.registered());
        fake.delayNextRead(900);
        QElapsedTimer started;
        started.start();
        SystemColorScheme system;
        QVERIFY2(started.elapsed() < 850, qPrintable(QString::number(started.elapsed())));
        QCOMPARE(system.prefersDark(), false);
        QSignalSpy changes(&system, &SystemColorScheme::prefersDarkChanged);
        QVERIFY(changes.wait());
        QVERIFY(system.prefersDark());
    }

    void followsThePaletteWithoutPortal()
    {
        SystemColorScheme system;
        QSignalSpy changes(&system, &SystemColorScheme::prefersDarkChanged);
        QCOMPARE(system.prefersDark(), false);
        QGuiApplication::setPalette(palette(true));
        QCOMPARE(changes.size(), 1);
        QVERIFY(system.prefersDark());
        QGuiApplication::setPalette(palette(true));
        QCOMPARE(changes.size(), 1);
        QGuiApplication::setPalette(palette(false));
        QCOMPARE(changes.size(), 2);
        QVERIFY(!system.prefersDark());
    }
};

QTEST_MAIN(TestSystemColorScheme)
#include "tst_systemcolorscheme.moc"
