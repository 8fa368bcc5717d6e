#include "messages.h"

Messages::Messages(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft, QObject *parent)
    : QObject(parent)
    , m_text(std::move(catalogue), rightToLeft)
{}

QString Messages::text(const QString &key) const
{
    return m_text.text(key);
}

QString Messages::batchProgress(qint64 finished, qint64 total) const
{
    return m_text.paragraph(catalogue().batchProgress(finished, total));
}

QString Messages::enabledSummary(qint64 enabledCount, qint64 total) const
{
    return m_text.paragraph(catalogue().enabledSummary(enabledCount, total));
}

QString Messages::selectionCount(qint64 count) const
{
    return m_text.paragraph(catalogue().selectionCount(count));
}

QString Messages::deviceSelection(const QString &deviceName) const
{
    return m_text.paragraph(catalogue().deviceSelection(deviceName));
}

QString Messages::linkQrCode(const QString &linkTitle) const
{
    return m_text.paragraph(catalogue().linkQrCode(linkTitle));
}

QString Messages::unreachableNoRoute(const QString &interfaceName, const QString &interfaceAddress) const
{
    return m_text.paragraph(catalogue().unreachableNoRoute(interfaceName, interfaceAddress));
}

QString Messages::reachability(const QString &key, const QString &interfaceName,
                               const QString &interfaceAddress) const
{
    return m_text.reachability(key, interfaceName, interfaceAddress);
}
