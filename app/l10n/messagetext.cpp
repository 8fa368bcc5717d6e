#include "messagetext.h"

#include <QHash>

namespace {
using PlainText = QString (AppLocalizations::*)() const;

const QHash<QStringView, PlainText> &plainTexts()
{
    static const QHash<QStringView, PlainText> texts{
        {u"appTitle", &AppLocalizations::appTitle},
        {u"corvetta", &AppLocalizations::corvetta},
        {u"corvettaDescription", &AppLocalizations::corvettaDescription},
        {u"addressCopied", &AppLocalizations::addressCopied},
        {u"androidDevice", &AppLocalizations::androidDevice},
        {u"clearSelection", &AppLocalizations::clearSelection},
        {u"closeDialog", &AppLocalizations::closeDialog},
        {u"copyAddress", &AppLocalizations::copyAddress},
        {u"copyGuideLink", &AppLocalizations::copyGuideLink},
        {u"copyStoreLink", &AppLocalizations::copyStoreLink},
        {u"deviceGone", &AppLocalizations::deviceGone},
        {u"devices", &AppLocalizations::devices},
        {u"emptyHelp", &AppLocalizations::emptyHelp},
        {u"enable", &AppLocalizations::enable},
        {u"enabled", &AppLocalizations::enabled},
        {u"enabling", &AppLocalizations::enabling},
        {u"getOnGooglePlay", &AppLocalizations::getOnGooglePlay},
        {u"languageMenu", &AppLocalizations::languageMenu},
        {u"linkCopied", &AppLocalizations::linkCopied},
        {u"linkOpenFailed", &AppLocalizations::linkOpenFailed},
        {u"missingAdb", &AppLocalizations::missingAdb},
        {u"missingAddress", &AppLocalizations::missingAddress},
        {u"offline", &AppLocalizations::offline},
        {u"queued", &AppLocalizations::queued},
        {u"ready", &AppLocalizations::ready},
        {u"rejected", &AppLocalizations::rejected},
        {u"retry", &AppLocalizations::retry},
        {u"retryFailed", &AppLocalizations::retryFailed},
        {u"scanGuide", &AppLocalizations::scanGuide},
        {u"scanStore", &AppLocalizations::scanStore},
        {u"selectAll", &AppLocalizations::selectAll},
        {u"serverUnavailable", &AppLocalizations::serverUnavailable},
        {u"showQrCode", &AppLocalizations::showQrCode},
        {u"starting", &AppLocalizations::starting},
        {u"systemDefaultLanguage", &AppLocalizations::systemDefaultLanguage},
        {u"timedOut", &AppLocalizations::timedOut},
        {u"unauthorized", &AppLocalizations::unauthorized},
        {u"usbAccess", &AppLocalizations::usbAccess},
        {u"usbDebuggingGuide", &AppLocalizations::usbDebuggingGuide},
        {u"working", &AppLocalizations::working},
        {u"commandCopied", &AppLocalizations::commandCopied},
        {u"copyConnectCommand", &AppLocalizations::copyConnectCommand},
        {u"reachable", &AppLocalizations::reachable},
        {u"turnOff", &AppLocalizations::turnOff},
        {u"turnOffRejected", &AppLocalizations::turnOffRejected},
        {u"turnedOff", &AppLocalizations::turnedOff},
        {u"turningOff", &AppLocalizations::turningOff},
        {u"unreachableOtherNetwork", &AppLocalizations::unreachableOtherNetwork},
        {u"unreachableRefused", &AppLocalizations::unreachableRefused},
        {u"unreachableTimedOut", &AppLocalizations::unreachableTimedOut},
    };
    return texts;
}
} // namespace

MessageText::MessageText(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft)
    : m_catalogue(std::move(catalogue))
    , m_rightToLeft(rightToLeft)
{}

QString MessageText::text(QStringView key) const
{
    const PlainText text = plainTexts().value(key);
    return text ? paragraph((m_catalogue.get()->*text)()) : QString();
}

QString MessageText::reachability(QStringView key, const QString &interfaceName,
                                  const QString &interfaceAddress) const
{
    return key == u"unreachableNoRoute"
               ? paragraph(m_catalogue->unreachableNoRoute(interfaceName, interfaceAddress))
               : text(key);
}
