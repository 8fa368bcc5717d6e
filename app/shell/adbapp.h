#pragma once

#include "adb/adbbridge.h"
#include "adbsetup/adbsetup.h"
#include "async/pendingresult.h"
#include "devicepage/devicepagecontroller.h"
#include "l10n/applocale.h"
#include "l10n/localizationcontext.h"
#include "languagemenumodel.h"
#include "l10n/textselectionlabels.h"
#include "theme/theme.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The root of the application: the chosen UI language and its saves, the catalogue and colours in
// effect, and the one device page. The QML root (Main.qml) presents it.
//
// The page is created once and started here, at creation, so that the first inventory is on its way
// while the window is still being built; a change of language swaps the catalogue and hands the page
// the new tag, it never recreates the page (the page's close is final). The host leaves through the
// page: page->requestExit(), then exitAllowed().
class AdbApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The entry creates the one root.")
    Q_PROPERTY(LocalizationContext *localization READ localization CONSTANT)
    Q_PROPERTY(Theme *theme READ theme CONSTANT)
    Q_PROPERTY(DevicePageController *page READ page CONSTANT)
    Q_PROPERTY(AdbSetup *adb READ adb CONSTANT)
    Q_PROPERTY(LanguageMenuModel *languages READ languages CONSTANT)
    Q_PROPERTY(TextSelectionLabels *selectionLabels READ selectionLabels NOTIFY selectionLabelsChanged)
    // How much the user enlarges text (1 = not at all); the screens scale their fonts by it.
    Q_PROPERTY(qreal textScale READ textScale NOTIFY textScaleChanged)
    // The family of addresses: "Consolas" where it is installed, else the system's fixed-pitch font.
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)
    // The accessible name of the studio's wordmark: a name, the same in every language.
    Q_PROPERTY(QString studioName READ studioName CONSTANT)

public:
    // `savedLanguageTag` is the tag read at start (none: nothing saved); `onLanguageSaved` stores a tag,
    // or removes the saved one when given none.
    AdbApp(std::shared_ptr<AdbBridge> adb, std::optional<QString> savedLanguageTag,
           std::function<QCoro::Task<>(std::optional<QString>)> onLanguageSaved, QObject *parent = nullptr);
    ~AdbApp() override;

    LocalizationContext *localization() const { return m_localization; }
    Theme *theme() const { return m_theme; }
    DevicePageController *page() const { return m_page; }
    // Knows nothing until the entry attaches the bridge's finder to it.
    AdbSetup *adb() const { return m_adbSetup; }
    LanguageMenuModel *languages() const { return m_languages; }
    TextSelectionLabels *selectionLabels() const { return m_selectionLabels; }
    qreal textScale() const { return m_textScale; }
    static QString monospaceFamily();
    static QString studioName() { return QStringLiteral("Quenby Studio"); }

    // The chosen locale, none while the UI follows the system.
    std::optional<AppLocale> locale() const { return m_locale; }
    // The chosen locale's tag, "" while the UI follows the system.
    QString languageTag() const;

    // "" (or a tag that names no supported language) follows the system. Returns at once: the UI
    // switches now and the save runs behind the saves before it, in the order of the selections.
    Q_INVOKABLE void selectLanguage(const QString &tag);
    // Completes when the last save made so far has ended (failed saves included).
    QCoro::Task<> pendingSave();

    // The system's preferred languages, read from QLocale::uiLanguages() at creation and again when the
    // system's locale changes; tests set them here.
    void setSystemLocales(const QList<AppLocale> &preferred);
    void setTextScale(qreal scale);

Q_SIGNALS:
    void selectionLabelsChanged();
    void textScaleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the effective locale in force: catalogue, selection labels, the page's tag.
    void apply();

    const std::shared_ptr<AdbBridge> m_adb;
    const std::function<QCoro::Task<>(std::optional<QString>)> m_onLanguageSaved;
    std::optional<AppLocale> m_locale;
    QList<AppLocale> m_systemLocales;
    async::PendingResult<bool> m_pendingSave;
    qreal m_textScale = 1;

    LocalizationContext *m_localization;
    Theme *m_theme;
    LanguageMenuModel *m_languages;
    TextSelectionLabels *m_selectionLabels = nullptr;
    AdbSetup *m_adbSetup;
    DevicePageController *m_page;
};
