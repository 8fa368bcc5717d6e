#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusMessage;
class QDBusVariant;

// The desktop's colour-scheme preference as the XDG desktop portal tells it (Linux only): the setting
// "color-scheme" of the namespace "org.freedesktop.appearance", 1 dark, 2 light, 0 no preference.
class PortalColorScheme : public QObject
{
    Q_OBJECT

public:
    // Reads the setting at once (waiting a short while for the portal) and follows its changes.
    explicit PortalColorScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    // None while no portal has answered: there is none on the bus, it is too old to know the
    // setting, or it has not answered yet.
    std::optional<uint> preference() const { return m_preference; }

Q_SIGNALS:
    void preferenceChanged();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void readReply(const QDBusMessage &reply);
    void setPreference(std::optional<uint> preference);

    QDBusConnection m_bus;
    std::optional<uint> m_preference;
};
