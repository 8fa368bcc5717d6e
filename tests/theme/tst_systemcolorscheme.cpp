#include "theme/systemcolorscheme.h"
#include "theme/theme.h"
#include "fakeportal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;

QPalette palette(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x202124) : QColor(0xF5F5F5));
    p.setColor(QPalette::WindowText, dark ? QColor(0xE8EAED) : QColor(0x202124));
    return p;
}

const QString appearance = u"org.freedesktop.appearance"_s;
const QString colorScheme = u"color-scheme"_s;

// A portal that holds a colour scheme.
struct ColorSchemePortal : FakePortal
{
    explicit ColorSchemePortal(uint value) { set(appearance, colorScheme, value); }
    void setColorScheme(uint value) { change(appearance, colorScheme, value); }
};

} // namespace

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
        std::unique_ptr<ColorSchemePortal> fake;
        if (portal) {
            fake = std::make_unique<ColorSchemePortal>(colorScheme);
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
        ColorSchemePortal fake(2);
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
        fake.change(appearance, u"accent-color"_s, 2u);
        fake.change(u"org.gnome.desktop.interface"_s, colorScheme, 2u);
        fake.change(u"org.gnome.desktop.interface"_s, colorScheme, 1u);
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
        ColorSchemePortal fake(1);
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
