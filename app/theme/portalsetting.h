#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusMessage;
class QDBusVariant;

// One setting of the XDG desktop portal (Linux only), such as "color-scheme" of the namespace
// "org.freedesktop.appearance": read once at creation, then followed through SettingChanged.
class PortalSetting : public QObject
{
    Q_OBJECT

public:
    // Reads the setting at once (waiting a short while for the portal) and follows its changes.
    PortalSetting(const QDBusConnection &bus, QString nameSpace, QString key, QObject *parent = nullptr);

    // None while no portal has answered: there is none on the bus, it does not know the setting, or it
    // has not answered yet. The value is unwrapped from its D-Bus variants.
    std::optional<QVariant> value() const { return m_value; }

Q_SIGNALS:
    void valueChanged();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void readReply(const QDBusMessage &reply);
    void setValue(std::optional<QVariant> value);

    QDBusConnection m_bus;
    const QString m_nameSpace;
    const QString m_key;
    std::optional<QVariant> m_value;
};
