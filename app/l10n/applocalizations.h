#pragma once

#include "applocale.h"
#include "pluralform.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class LocalizationContext;

// The message catalogue: every text the application shows. One generated subclass per supported locale
// (AppLocalizationsDe, AppLocalizationsEsUs, ...) from the resource files in translations/; regional
// catalogues derive from their language's and override only their own texts. Immutable.
//
// Plain texts return a QString over the generated string literal: Qt keeps such a string in read-only
// data with no reference count, so reading one, copying it and dropping it never touch the heap.
// Messages with parameters build a new string on each call; numbers are always ASCII decimal digits.
class AppLocalizations
{
public:
    virtual ~AppLocalizations();

    // The catalogue in effect for the screens under `context`. There is always one. Defined with the
    // context (localizationcontext.cpp).
    static const AppLocalizations &of(const LocalizationContext &context);

    // "de", "fil", or language and region for the regional catalogues: "es_US", "zh_HK".
    const QString &canonicalLocaleName() const { return m_canonicalLocaleName; }

    virtual QString appTitle() const = 0;
    virtual QString corvetta() const = 0;
    virtual QString corvettaDescription() const = 0;
    virtual QString addressCopied() const = 0;
    virtual QString androidDevice() const = 0;
    virtual QString clearSelection() const = 0;
    virtual QString closeDialog() const = 0;
    virtual QString copyAddress() const = 0;
    virtual QString copyGuideLink() const = 0;
    virtual QString copyStoreLink() const = 0;
    virtual QString deviceGone() const = 0;
    virtual QString devices() const = 0;
    virtual QString emptyHelp() const = 0;
    virtual QString enable() const = 0;
    virtual QString enabled() const = 0;
    virtual QString enabling() const = 0;
    virtual QString getOnGooglePlay() const = 0;
    virtual QString languageMenu() const = 0;
    virtual QString linkCopied() const = 0;
    virtual QString linkOpenFailed() const = 0;
    virtual QString missingAdb() const = 0;
    virtual QString missingAddress() const = 0;
    virtual QString offline() const = 0;
    virtual QString queued() const = 0;
    virtual QString ready() const = 0;
    virtual QString rejected() const = 0;
    virtual QString retry() const = 0;
    virtual QString retryFailed() const = 0;
    virtual QString scanGuide() const = 0;
    virtual QString scanStore() const = 0;
    virtual QString selectAll() const = 0;
    virtual QString serverUnavailable() const = 0;
    virtual QString showQrCode() const = 0;
    virtual QString starting() const = 0;
    virtual QString systemDefaultLanguage() const = 0;
    virtual QString timedOut() const = 0;
    virtual QString unauthorized() const = 0;
    virtual QString usbAccess() const = 0;
    virtual QString usbDebuggingGuide() const = 0;
    virtual QString working() const = 0;
    virtual QString commandCopied() const = 0;
    virtual QString copyConnectCommand() const = 0;
    virtual QString reachable() const = 0;
    virtual QString turnOff() const = 0;
    virtual QString turnOffRejected() const = 0;
    virtual QString turnedOff() const = 0;
    virtual QString turningOff() const = 0;
    virtual QString unreachableOtherNetwork() const = 0;
    virtual QString unreachableRefused() const = 0;
    virtual QString unreachableTimedOut() const = 0;

    virtual QString batchProgress(qint64 finished, qint64 total) const = 0;
    virtual QString enabledSummary(qint64 enabledCount, qint64 total) const = 0;
    virtual QString selectionCount(qint64 count) const = 0;
    virtual QString deviceSelection(const QString &deviceName) const = 0;
    virtual QString linkQrCode(const QString &linkTitle) const = 0;
    virtual QString unreachableNoRoute(const QString &interfaceName,
                                       const QString &interfaceAddress) const = 0;

protected:
    explicit AppLocalizations(QString canonicalLocaleName);

    PluralForm pluralForm(qint64 count, PluralForms available) const;

private:
    QString m_canonicalLocaleName;
};

// A new catalogue for `locale`: es-US, fr-CA, pt-BR, zh-HK and zh-TW have their own; any other locale
// gets its language's catalogue whatever its region (es-MX: Spanish, zh-MO: Simplified Chinese); the
// script is never looked at. Throws UnsupportedLocaleError when the language has no catalogue.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale);
