#include "theme/systemtextscale.h"
#include "fakeportal.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString interfaceSettings = u"org.gnome.desktop.interface"_s;
const QString textScaling = u"text-scaling-factor"_s;

} // namespace

// Runs on a private session bus (dbus-run-session, see CMakeLists.txt) with a fake desktop portal, on
// the offscreen platform, whose screens have 96 DPI: the portal's factor is the whole answer.
class TestSystemTextScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run the test under dbus-run-session");
    }

    // The first answer, by what the portal holds.
    void firstAnswer_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<QVariant>("factor"); // invalid: the portal does not know the setting
        QTest::addColumn<qreal>("scale");
        QTest::newRow("enlarged") << true << QVariant(1.25) << 1.25;
        QTest::newRow("reduced") << true << QVariant(0.8) << 0.8;
        QTest::newRow("beyond what desktops offer") << true << QVariant(5.0) << 3.0;
        QTest::newRow("not a number") << true << QVariant(u"large"_s) << 1.0;
        QTest::newRow("zero") << true << QVariant(0.0) << 1.0;
        QTest::newRow("setting unknown to the portal") << true << QVariant() << 1.0;
        QTest::newRow("no portal") << false << QVariant() << 1.0;
    }
    void firstAnswer()
    {
        QFETCH(bool, portal);
        QFETCH(QVariant, factor);
        QFETCH(qreal, scale);
        std::unique_ptr<FakePortal> fake;
        if (portal) {
            fake = std::make_unique<FakePortal>();
            QVERIFY(fake->registered());
            if (factor.isValid())
                fake->set(interfaceSettings, textScaling, factor);
        }
        const SystemTextScale system;
        QCOMPARE(system.scale(), scale);
    }

    // The user changes the text size while the program runs; other settings do not count. Every step
    // ends with a change that must arrive, so that a signal that should not have come is seen first.
    void followsThePortal()
    {
        FakePortal fake;
        QVERIFY(fake.registered());
        fake.set(interfaceSettings, textScaling, 1.0);
        SystemTextScale system;
        SettingChangedCounter received;
        QSignalSpy changes(&system, &SystemTextScale::scaleChanged);
        QCOMPARE(system.scale(), 1.0);

        fake.change(interfaceSettings, textScaling, 1.5);
        QVERIFY(changes.wait());
        QCOMPARE(changes.takeFirst().at(0).toReal(), 1.5);

        fake.change(interfaceSettings, u"cursor-size"_s, 48);
        fake.change(u"org.freedesktop.appearance"_s, textScaling, 2.0);
        fake.change(interfaceSettings, textScaling, 1.5); // the same again: no signal
        fake.change(interfaceSettings, textScaling, 1.0);
        QTRY_COMPARE(received.count, 5);
        QTRY_COMPARE(system.scale(), 1.0);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.takeFirst().at(0).toReal(), 1.0);
    }
};

QTEST_MAIN(TestSystemTextScale)
#include "tst_systemtextscale.moc"
