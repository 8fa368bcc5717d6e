#include "entry.h"

#include "theme/systemcolorscheme.h"
#include "theme/systemtextscale.h"

#include "adbapp.h"
#include "desktop_localization/desktoplocalization.h"

#include <exception>
#include <memory>

namespace {

QCoro::Task<std::optional<QString>> savedLanguageTag(PreferencesStore &store)
{
    try {
        co_return co_await store.languageTag();
    } catch (...) {
        // A saved language never stops the start: the UI follows the system instead.
        co_return std::nullopt;
    }
}

QCoro::Task<QString> savedAdbExecutable(PreferencesStore &store)
{
    try {
        co_return (co_await store.adbExecutable()).value_or(QString());
    } catch (...) {
        co_return QString();
    }
}

QCoro::Task<> saveAdbExecutable(std::shared_ptr<PreferencesStore> store, std::optional<QString> executable)
{
    co_await store->saveAdbExecutable(std::move(executable));
}

// Holds the store in its frame, not in a lambda's captures, which a coroutine does not keep.
QCoro::Task<> saveLanguageTag(std::shared_ptr<PreferencesStore> store, std::optional<QString> tag)
{
    co_await store->saveLanguageTag(std::move(tag));
}

} // namespace

QCoro::Task<AdbApp *> runEntry(Messenger *messenger, QObject *owner, EntryPlaces places)
{
    auto store = std::make_shared<PreferencesStore>(places.preferencesFile);
    std::optional<QString> tag = co_await savedLanguageTag(*store);
    std::shared_ptr<AdbFinder> finder;
    if (places.adbExecutable.isEmpty())
        finder = std::make_shared<AdbFinder>(co_await savedAdbExecutable(*store), places.adbPlaces);
    auto adb =
        finder ? std::make_shared<BundledAdb>(finder) : std::make_shared<BundledAdb>(places.adbExecutable);
    auto *app = new AdbApp(
        adb, std::move(tag),
        [store](std::optional<QString> saved) { return saveLanguageTag(store, std::move(saved)); }, owner);
    if (finder) {
        DevicePageController *page = app->page();
        app->adb()->attach(
            finder,
            [store](std::optional<QString> executable) {
                return saveAdbExecutable(store, std::move(executable));
            },
            [page] { page->retry(); });
    }
    // Light or dark as the system says, for the whole run.
    app->theme()->follow(new SystemColorScheme(app));
    // The user's text size too, before the first frame and whenever it changes.
    auto *textScale = new SystemTextScale(app);
    app->setTextScale(textScale->scale());
    QObject::connect(textScale, &SystemTextScale::scaleChanged, app, &AdbApp::setTextScale);

    // The last word on the private server. The page closes the bridge before the window goes, but the
    // program leaves after a bounded wait all the same; a bridge still held by a task that waits for a
    // stuck server would leave that server running after the program. Its servers go with the root.
    QObject::connect(app, &QObject::destroyed, [weak = std::weak_ptr<BundledAdb>(adb)] {
        if (const std::shared_ptr<BundledAdb> bridge = weak.lock())
            bridge->killServers();
    });

    // One title bridge for the whole content, for as long as the root lives.
    auto *title = new DesktopLocalization(messenger, app);
    LocalizationContext *localization = app->localization();
    title->catalogueChanged(localization->localizations());
    QObject::connect(localization, &LocalizationContext::localizationsChanged, title,
                     [title, localization] { title->catalogueChanged(localization->localizations()); });
    co_return app;
}
