#include "messages.h"

Messages::Messages(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft, QObject *parent)
    : QObject(parent)
    , m_text(std::move(catalogue), rightToLeft)
{}

QString Messages::text(const QString &key) const
{
    return m_text.text(key);
}

QString Messages::reachability(const QString &key, const QString &interfaceName,
                               const QString &interfaceAddress) const
{
    return m_text.reachability(key, interfaceName, interfaceAddress);
}
