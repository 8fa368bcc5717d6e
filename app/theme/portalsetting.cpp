#include "portalsetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.Settings"_s;

// The first read decides the first frame (its colours, its text size), so it blocks, but only this
// long: a portal that has to be started first can take many seconds, and its answer then arrives later
// instead.
constexpr int firstReadTimeoutMs = 500;

// Read answers a variant inside a variant (v of v of u), SettingChanged a plain variant; ReadOne of
// newer portals also a plain one. Unwrap whatever nesting there is.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalSetting::PortalSetting(const QDBusConnection &bus, QString nameSpace, QString key, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_nameSpace(std::move(nameSpace))
    , m_key(std::move(key))
{
    if (!m_bus.isConnected())
        return;
    // Subscribe before reading, so that a change between the two is not lost.
    m_bus.connect(service, path, interface, u"SettingChanged"_s, this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, u"Read"_s);
    read << m_nameSpace << m_key;
    const QDBusMessage reply = m_bus.call(read, QDBus::Block, firstReadTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == u"org.freedesktop.DBus.Error.NoReply"_s) {
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            // A change signalled while the slow read was under way is newer than its answer.
            if (!m_value)
                readReply(call->reply());
        });
        return;
    }
    readReply(reply);
}

void PortalSetting::readReply(const QDBusMessage &reply)
{
    // Errors (no portal, no such method, org.freedesktop.portal.Error.NotFound) all mean: no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    setValue(unwrapped(reply.arguments().constFirst()));
}

void PortalSetting::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == m_nameSpace && key == m_key)
        setValue(unwrapped(value.variant()));
}

void PortalSetting::setValue(std::optional<QVariant> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
    Q_EMIT valueChanged();
}
