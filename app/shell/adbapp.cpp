#include "adbapp.h"

#include "accessibility/accessiblequickitem.h"
#include "async/detached.h"
#include "l10n/supportedlocales.h"
#include "logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace {

AppLocale effectiveLocale(const std::optional<AppLocale> &chosen, const QList<AppLocale> &system)
{
    return resolveSystemLocale(chosen ? QList<AppLocale>{*chosen} : system, supportedLocales());
}

} // namespace

AdbApp::AdbApp(std::shared_ptr<AdbBridge> adb, std::optional<QString> savedLanguageTag,
               std::function<QCoro::Task<>(std::optional<QString>)> onLanguageSaved, QObject *parent)
    : QObject(parent)
    , m_adb(std::move(adb))
    , m_onLanguageSaved(std::move(onLanguageSaved))
    , m_locale(localeFromTag(savedLanguageTag.value_or(QString())))
    , m_systemLocales(systemPreferredLocales())
    , m_localization(new LocalizationContext(effectiveLocale(m_locale, m_systemLocales), this))
    // Light until the entry makes it follow the system's preference.
    , m_theme(new Theme(false, this))
    , m_languages(new LanguageMenuModel(this))
    , m_selectionLabels(new TextSelectionLabels(m_localization->locale(), this))
    , m_adbSetup(new AdbSetup(this))
    , m_page(new DevicePageController(m_adb, languageTag(),
                                      [this](const QString &tag) { selectLanguage(tag); }, this))
{
    m_pendingSave.setValue(true);
    // Before the screens exist: the first screen reader query may come with the first frame.
    installAccessibleQuickItems();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_page->start();
}

AdbApp::~AdbApp()
{
    // The page closes the bridge as it goes; it must go before the members it calls back into.
    delete m_page;
}

QString AdbApp::monospaceFamily()
{
    static const QString consolas = u"Consolas"_s;
    return QFontDatabase::hasFamily(consolas) ? consolas
                                              : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString AdbApp::languageTag() const
{
    return m_locale ? m_locale->toLanguageTag() : QString();
}

void AdbApp::selectLanguage(const QString &tag)
{
    const std::optional<AppLocale> chosen = localeFromTag(tag);
    if (chosen == m_locale)
        return;
    m_locale = chosen;
    apply();

    // Each save waits for the one before it, so the file ends with the last choice whatever the
    // timing; a failed save is dropped (the store logs it) and does not stop the ones after it.
    const async::PendingResult<bool> previous = m_pendingSave;
    const async::PendingResult<bool> next;
    m_pendingSave = next;
    async::runDetached(
        [](async::PendingResult<bool> previous, async::PendingResult<bool> next,
           std::function<QCoro::Task<>(std::optional<QString>)> save,
           std::optional<QString> tag) -> QCoro::Task<> {
            co_await previous;
            try {
                if (save)
                    co_await save(tag);
            } catch (...) {
                qCDebug(lcShell) << "The language choice was not saved";
            }
            next.setValue(true);
        }(previous, next, m_onLanguageSaved,
                                        chosen ? std::optional<QString>(chosen->toLanguageTag()) : std::nullopt),
        "saving the language choice", lcShell);
}

QCoro::Task<> AdbApp::pendingSave()
{
    const async::PendingResult<bool> last = m_pendingSave;
    co_await last;
}

void AdbApp::setSystemLocales(const QList<AppLocale> &preferred)
{
    m_systemLocales = preferred;
    apply();
}

void AdbApp::setTextScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    Q_EMIT textScaleChanged();
}

bool AdbApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
        setSystemLocales(systemPreferredLocales());
    return QObject::eventFilter(watched, event);
}

void AdbApp::apply()
{
    const AppLocale effective = effectiveLocale(m_locale, m_systemLocales);
    if (!(effective == m_localization->locale())) {
        m_localization->setLocale(effective);
        TextSelectionLabels *previous = std::exchange(m_selectionLabels, new TextSelectionLabels(effective, this));
        Q_EMIT selectionLabelsChanged();
        // Bindings let go of the old labels when they are evaluated again.
        previous->deleteLater();
    }
    m_page->setCurrentLanguageTag(languageTag());
}
