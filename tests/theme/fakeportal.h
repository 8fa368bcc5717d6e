#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QThread>
#include <QVariant>

#include <atomic>

// The portal's Settings object as the desktops serve it: Read answers a variant inside a variant, and
// NotFound for a setting it does not hold. It runs in a thread of its own because the code under test
// blocks on its first read.
class FakeSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    void set(const QString &nameSpace, const QString &key, const QVariant &value);
    // A portal that is still starting answers late.
    std::atomic<int> delayMs = 0;

public Q_SLOTS:
    Q_SCRIPTABLE QDBusVariant Read(const QString &nameSpace, const QString &key);

private:
    QMutex m_mutex;
    QHash<QPair<QString, QString>, QVariant> m_values;
};

// A fake desktop portal on the session bus (a private one, under dbus-run-session), on a connection of
// its own.
class FakePortal
{
public:
    FakePortal();
    ~FakePortal();

    bool registered() const { return m_registered; }
    // Held before the code under test reads, without a signal.
    void set(const QString &nameSpace, const QString &key, const QVariant &value) { m_settings.set(nameSpace, key, value); }
    void delayNextRead(int ms) { m_settings.delayMs = ms; }
    // What the desktop does when the user changes a setting: the new value, and the signal.
    void change(const QString &nameSpace, const QString &key, const QVariant &value);

    // QtDBus keeps the owner of a watched name in a cache of its own, filled from the bus's owner
    // changes. A fake registered before the last fake's departure reached the cache would have its
    // signals dropped as coming from a stranger: wait until the application's connection sees the
    // change. A reply to a call on that connection comes after every signal the bus sent before it.
    static bool ownerSeen(bool registered);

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

    SettingChangedCounter();

private Q_SLOTS:
    void received() { ++count; }
};
