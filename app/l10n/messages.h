#pragma once

#include "applocalizations.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// One catalogue as the screens see it: every plain text as a constant property, the messages with
// parameters as calls, and a lookup by message key for the rows, whose model names the text to show.
// A change of language replaces the whole object (LocalizationContext::messages), so every binding that
// reads through it is evaluated again; the object itself never changes.
class Messages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The catalogue in effect comes from the root.")
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    Q_PROPERTY(QString corvetta READ corvetta CONSTANT)
    Q_PROPERTY(QString corvettaDescription READ corvettaDescription CONSTANT)
    Q_PROPERTY(QString addressCopied READ addressCopied CONSTANT)
    Q_PROPERTY(QString androidDevice READ androidDevice CONSTANT)
    Q_PROPERTY(QString clearSelection READ clearSelection CONSTANT)
    Q_PROPERTY(QString closeDialog READ closeDialog CONSTANT)
    Q_PROPERTY(QString copyAddress READ copyAddress CONSTANT)
    Q_PROPERTY(QString copyGuideLink READ copyGuideLink CONSTANT)
    Q_PROPERTY(QString copyStoreLink READ copyStoreLink CONSTANT)
    Q_PROPERTY(QString deviceGone READ deviceGone CONSTANT)
    Q_PROPERTY(QString devices READ devices CONSTANT)
    Q_PROPERTY(QString emptyHelp READ emptyHelp CONSTANT)
    Q_PROPERTY(QString enable READ enable CONSTANT)
    Q_PROPERTY(QString enabled READ enabled CONSTANT)
    Q_PROPERTY(QString enabling READ enabling CONSTANT)
    Q_PROPERTY(QString getOnGooglePlay READ getOnGooglePlay CONSTANT)
    Q_PROPERTY(QString languageMenu READ languageMenu CONSTANT)
    Q_PROPERTY(QString linkCopied READ linkCopied CONSTANT)
    Q_PROPERTY(QString linkOpenFailed READ linkOpenFailed CONSTANT)
    Q_PROPERTY(QString missingAdb READ missingAdb CONSTANT)
    Q_PROPERTY(QString missingAddress READ missingAddress CONSTANT)
    Q_PROPERTY(QString offline READ offline CONSTANT)
    Q_PROPERTY(QString queued READ queued CONSTANT)
    Q_PROPERTY(QString ready READ ready CONSTANT)
    Q_PROPERTY(QString rejected READ rejected CONSTANT)
    Q_PROPERTY(QString retry READ retry CONSTANT)
    Q_PROPERTY(QString retryFailed READ retryFailed CONSTANT)
    Q_PROPERTY(QString scanGuide READ scanGuide CONSTANT)
    Q_PROPERTY(QString scanStore READ scanStore CONSTANT)
    Q_PROPERTY(QString selectAll READ selectAll CONSTANT)
    Q_PROPERTY(QString serverUnavailable READ serverUnavailable CONSTANT)
    Q_PROPERTY(QString showQrCode READ showQrCode CONSTANT)
    Q_PROPERTY(QString starting READ starting CONSTANT)
    Q_PROPERTY(QString systemDefaultLanguage READ systemDefaultLanguage CONSTANT)
    Q_PROPERTY(QString timedOut READ timedOut CONSTANT)
    Q_PROPERTY(QString unauthorized READ unauthorized CONSTANT)
    Q_PROPERTY(QString usbAccess READ usbAccess CONSTANT)
    Q_PROPERTY(QString usbDebuggingGuide READ usbDebuggingGuide CONSTANT)
    Q_PROPERTY(QString working READ working CONSTANT)
    Q_PROPERTY(QString commandCopied READ commandCopied CONSTANT)
    Q_PROPERTY(QString copyConnectCommand READ copyConnectCommand CONSTANT)
    Q_PROPERTY(QString reachable READ reachable CONSTANT)
    Q_PROPERTY(QString turnOff READ turnOff CONSTANT)
    Q_PROPERTY(QString turnOffRejected READ turnOffRejected CONSTANT)
    Q_PROPERTY(QString turnedOff READ turnedOff CONSTANT)
    Q_PROPERTY(QString turningOff READ turningOff CONSTANT)
    Q_PROPERTY(QString unreachableOtherNetwork READ unreachableOtherNetwork CONSTANT)
    Q_PROPERTY(QString unreachableRefused READ unreachableRefused CONSTANT)
    Q_PROPERTY(QString unreachableTimedOut READ unreachableTimedOut CONSTANT)
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)

public:
    Messages(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft, QObject *parent = nullptr);

    const AppLocalizations &catalogue() const { return *m_catalogue; }
    QString localeName() const { return m_catalogue->canonicalLocaleName(); }
    bool rightToLeft() const { return m_rightToLeft; }

    QString appTitle() const { return paragraph(m_catalogue->appTitle()); }
    QString corvetta() const { return paragraph(m_catalogue->corvetta()); }
    QString corvettaDescription() const { return paragraph(m_catalogue->corvettaDescription()); }
    QString addressCopied() const { return paragraph(m_catalogue->addressCopied()); }
    QString androidDevice() const { return paragraph(m_catalogue->androidDevice()); }
    QString clearSelection() const { return paragraph(m_catalogue->clearSelection()); }
    QString closeDialog() const { return paragraph(m_catalogue->closeDialog()); }
    QString copyAddress() const { return paragraph(m_catalogue->copyAddress()); }
    QString copyGuideLink() const { return paragraph(m_catalogue->copyGuideLink()); }
    QString copyStoreLink() const { return paragraph(m_catalogue->copyStoreLink()); }
    QString deviceGone() const { return paragraph(m_catalogue->deviceGone()); }
    QString devices() const { return paragraph(m_catalogue->devices()); }
    QString emptyHelp() const { return paragraph(m_catalogue->emptyHelp()); }
    QString enable() const { return paragraph(m_catalogue->enable()); }
    QString enabled() const { return paragraph(m_catalogue->enabled()); }
    QString enabling() const { return paragraph(m_catalogue->enabling()); }
    QString getOnGooglePlay() const { return paragraph(m_catalogue->getOnGooglePlay()); }
    QString languageMenu() const { return paragraph(m_catalogue->languageMenu()); }
    QString linkCopied() const { return paragraph(m_catalogue->linkCopied()); }
    QString linkOpenFailed() const { return paragraph(m_catalogue->linkOpenFailed()); }
    QString missingAdb() const { return paragraph(m_catalogue->missingAdb()); }
    QString missingAddress() const { return paragraph(m_catalogue->missingAddress()); }
    QString offline() const { return paragraph(m_catalogue->offline()); }
    QString queued() const { return paragraph(m_catalogue->queued()); }
    QString ready() const { return paragraph(m_catalogue->ready()); }
    QString rejected() const { return paragraph(m_catalogue->rejected()); }
    QString retry() const { return paragraph(m_catalogue->retry()); }
    QString retryFailed() const { return paragraph(m_catalogue->retryFailed()); }
    QString scanGuide() const { return paragraph(m_catalogue->scanGuide()); }
    QString scanStore() const { return paragraph(m_catalogue->scanStore()); }
    QString selectAll() const { return paragraph(m_catalogue->selectAll()); }
    QString serverUnavailable() const { return paragraph(m_catalogue->serverUnavailable()); }
    QString showQrCode() const { return paragraph(m_catalogue->showQrCode()); }
    QString starting() const { return paragraph(m_catalogue->starting()); }
    QString systemDefaultLanguage() const { return paragraph(m_catalogue->systemDefaultLanguage()); }
    QString timedOut() const { return paragraph(m_catalogue->timedOut()); }
    QString unauthorized() const { return paragraph(m_catalogue->unauthorized()); }
    QString usbAccess() const { return paragraph(m_catalogue->usbAccess()); }
    QString usbDebuggingGuide() const { return paragraph(m_catalogue->usbDebuggingGuide()); }
    QString working() const { return paragraph(m_catalogue->working()); }
    QString commandCopied() const { return paragraph(m_catalogue->commandCopied()); }
    QString copyConnectCommand() const { return paragraph(m_catalogue->copyConnectCommand()); }
    QString reachable() const { return paragraph(m_catalogue->reachable()); }
    QString turnOff() const { return paragraph(m_catalogue->turnOff()); }
    QString turnOffRejected() const { return paragraph(m_catalogue->turnOffRejected()); }
    QString turnedOff() const { return paragraph(m_catalogue->turnedOff()); }
    QString turningOff() const { return paragraph(m_catalogue->turningOff()); }
    QString unreachableOtherNetwork() const { return paragraph(m_catalogue->unreachableOtherNetwork()); }
    QString unreachableRefused() const { return paragraph(m_catalogue->unreachableRefused()); }
    QString unreachableTimedOut() const { return paragraph(m_catalogue->unreachableTimedOut()); }

    // The plain text under a message key ("rejected", "ready"); "" for a key that is not a plain text.
    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QString batchProgress(qint64 finished, qint64 total) const;
    Q_INVOKABLE QString enabledSummary(qint64 enabledCount, qint64 total) const;
    Q_INVOKABLE QString selectionCount(qint64 count) const;
    Q_INVOKABLE QString deviceSelection(const QString &deviceName) const;
    Q_INVOKABLE QString linkQrCode(const QString &linkTitle) const;
    Q_INVOKABLE QString unreachableNoRoute(const QString &interfaceName,
                                           const QString &interfaceAddress) const;
    // The text of a reachability outcome's message key; the interface is named only where the message
    // has a place for it.
    Q_INVOKABLE QString reachability(const QString &key, const QString &interfaceName,
                                     const QString &interfaceAddress) const;

private:
    // A right-to-left language's text begins with a right-to-left mark. Text takes a paragraph's
    // direction from its first strong character, and many of these texts begin with a Latin name
    // ("ADB", "USB"): without the mark such a paragraph would be laid out left to right.
    QString paragraph(QString text) const
    {
        if (m_rightToLeft && !text.isEmpty())
            text.prepend(QChar(0x200F));
        return text;
    }

    std::shared_ptr<const AppLocalizations> m_catalogue;
    bool m_rightToLeft;
};
