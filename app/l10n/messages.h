#pragma once

#include "messagetext.h"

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

    const AppLocalizations &catalogue() const { return m_text.catalogue(); }
    QString localeName() const { return catalogue().canonicalLocaleName(); }
    bool rightToLeft() const { return m_text.rightToLeft(); }

    QString appTitle() const { return m_text.paragraph(catalogue().appTitle()); }
    QString corvetta() const { return m_text.paragraph(catalogue().corvetta()); }
    QString corvettaDescription() const { return m_text.paragraph(catalogue().corvettaDescription()); }
    QString addressCopied() const { return m_text.paragraph(catalogue().addressCopied()); }
    QString androidDevice() const { return m_text.paragraph(catalogue().androidDevice()); }
    QString clearSelection() const { return m_text.paragraph(catalogue().clearSelection()); }
    QString closeDialog() const { return m_text.paragraph(catalogue().closeDialog()); }
    QString copyAddress() const { return m_text.paragraph(catalogue().copyAddress()); }
    QString copyGuideLink() const { return m_text.paragraph(catalogue().copyGuideLink()); }
    QString copyStoreLink() const { return m_text.paragraph(catalogue().copyStoreLink()); }
    QString deviceGone() const { return m_text.paragraph(catalogue().deviceGone()); }
    QString devices() const { return m_text.paragraph(catalogue().devices()); }
    QString emptyHelp() const { return m_text.paragraph(catalogue().emptyHelp()); }
    QString enable() const { return m_text.paragraph(catalogue().enable()); }
    QString enabled() const { return m_text.paragraph(catalogue().enabled()); }
    QString enabling() const { return m_text.paragraph(catalogue().enabling()); }
    QString getOnGooglePlay() const { return m_text.paragraph(catalogue().getOnGooglePlay()); }
    QString languageMenu() const { return m_text.paragraph(catalogue().languageMenu()); }
    QString linkCopied() const { return m_text.paragraph(catalogue().linkCopied()); }
    QString linkOpenFailed() const { return m_text.paragraph(catalogue().linkOpenFailed()); }
    QString missingAdb() const { return m_text.paragraph(catalogue().missingAdb()); }
    QString missingAddress() const { return m_text.paragraph(catalogue().missingAddress()); }
    QString offline() const { return m_text.paragraph(catalogue().offline()); }
    QString queued() const { return m_text.paragraph(catalogue().queued()); }
    QString ready() const { return m_text.paragraph(catalogue().ready()); }
    QString rejected() const { return m_text.paragraph(catalogue().rejected()); }
    QString retry() const { return m_text.paragraph(catalogue().retry()); }
    QString retryFailed() const { return m_text.paragraph(catalogue().retryFailed()); }
    QString scanGuide() const { return m_text.paragraph(catalogue().scanGuide()); }
    QString scanStore() const { return m_text.paragraph(catalogue().scanStore()); }
    QString selectAll() const { return m_text.paragraph(catalogue().selectAll()); }
    QString serverUnavailable() const { return m_text.paragraph(catalogue().serverUnavailable()); }
    QString showQrCode() const { return m_text.paragraph(catalogue().showQrCode()); }
    QString starting() const { return m_text.paragraph(catalogue().starting()); }
    QString systemDefaultLanguage() const { return m_text.paragraph(catalogue().systemDefaultLanguage()); }
    QString timedOut() const { return m_text.paragraph(catalogue().timedOut()); }
    QString unauthorized() const { return m_text.paragraph(catalogue().unauthorized()); }
    QString usbAccess() const { return m_text.paragraph(catalogue().usbAccess()); }
    QString usbDebuggingGuide() const { return m_text.paragraph(catalogue().usbDebuggingGuide()); }
    QString working() const { return m_text.paragraph(catalogue().working()); }
    QString commandCopied() const { return m_text.paragraph(catalogue().commandCopied()); }
    QString copyConnectCommand() const { return m_text.paragraph(catalogue().copyConnectCommand()); }
    QString reachable() const { return m_text.paragraph(catalogue().reachable()); }
    QString turnOff() const { return m_text.paragraph(catalogue().turnOff()); }
    QString turnOffRejected() const { return m_text.paragraph(catalogue().turnOffRejected()); }
    QString turnedOff() const { return m_text.paragraph(catalogue().turnedOff()); }
    QString turningOff() const { return m_text.paragraph(catalogue().turningOff()); }
    QString unreachableOtherNetwork() const
    {
        return m_text.paragraph(catalogue().unreachableOtherNetwork());
    }
    QString unreachableRefused() const { return m_text.paragraph(catalogue().unreachableRefused()); }
    QString unreachableTimedOut() const { return m_text.paragraph(catalogue().unreachableTimedOut()); }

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
    MessageText m_text;
};
