#include "fakeportal.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutexLocker>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;

} // namespace

void FakeSettings::set(const QString &nameSpace, const QString &key, const QVariant &value)
{
    const QMutexLocker lock(&m_mutex);
    m_values.insert({nameSpace, key}, value);
}

QDBusVariant FakeSettings::Read(const QString &nameSpace, const QString &key)
{
    QVariant value;
    {
        const QMutexLocker lock(&m_mutex);
        value = m_values.value({nameSpace, key});
    }
    if (!value.isValid()) {
        sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
        return {};
    }
    QThread::msleep(delayMs.exchange(0));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
}

FakePortal::FakePortal()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s))
{
    m_thread.start();
    m_settings.moveToThread(&m_thread);
    QVERIFY(m_bus.isConnected());
    QVERIFY(m_bus.registerObject(portalPath, &m_settings, QDBusConnection::ExportScriptableSlots));
    QVERIFY(m_bus.registerService(portalService));
    QVERIFY(ownerSeen(true));
    m_registered = true;
}

FakePortal::~FakePortal()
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

bool FakePortal::ownerSeen(bool registered)
{
    const bool seen = QTest::qWaitFor([registered] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService).value() == registered;
    });
    // The reply comes after the owner change, but QtDBus hands the change to its cache through an event
    // of this thread, which may still be waiting when the reply is in: let it through before the next
    // fake or the code under test look at the owner.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return seen;
}

void FakePortal::change(const QString &nameSpace, const QString &key, const QVariant &value)
{
    m_settings.set(nameSpace, key, value);
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, u"SettingChanged"_s);
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    QVERIFY(m_bus.send(signal));
}

SettingChangedCounter::SettingChangedCounter()
{
    QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                                          SLOT(received()));
}
