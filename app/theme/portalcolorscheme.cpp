#include "portalcolorscheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.Settings"_s;
const QString appearance = u"org.freedesktop.appearance"_s;
const QString colorScheme = u"color-scheme"_s;

// The first read decides the colours of the first frame, so it blocks, but only this long: a portal
// that has to be started first can take many seconds, and its answer then arrives later instead.
constexpr int firstReadTimeoutMs = 500;

// Read answers a variant inside a variant (v of v of u), SettingChanged a plain variant; ReadOne of
// newer portals also a plain one. Unwrap whatever nesting there is.
std::optional<uint> colorSchemeValue(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Subscribe before reading, so that a change between the two is not lost.
    m_bus.connect(service, path, interface, u"SettingChanged"_s, this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, u"Read"_s);
    read << appearance << colorScheme;
    const QDBusMessage reply = m_bus.call(read, QDBus::Block, firstReadTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == u"org.freedesktop.DBus.Error.NoReply"_s) {
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            // A change signalled while the slow read was under way is newer than its answer.
            if (!m_preference)
                readReply(call->reply());
        });
        return;
    }
    readReply(reply);
}

void PortalColorScheme::readReply(const QDBusMessage &reply)
{
    // Errors (no portal, no such method, org.freedesktop.portal.Error.NotFound) all mean: no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    setPreference(colorSchemeValue(reply.arguments().constFirst()));
}

void PortalColorScheme::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == appearance && key == colorScheme)
        setPreference(colorSchemeValue(value.variant()));
}

void PortalColorScheme::setPreference(std::optional<uint> preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    Q_EMIT preferenceChanged();
}
