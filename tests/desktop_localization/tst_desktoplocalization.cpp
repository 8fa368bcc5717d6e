/*
 * Follows a catalogue's title from DesktopLocalization through the messenger's channel to the
 * title of a window. The tests share one handler, which records each call in m_calls and then
 * passes it to LocalizationChannel, so that both the traffic and its effect can be checked. Calls
 * travel asynchronously, so a test reads the recorded titles through sentTitles(), which first
 * lets the pending ones arrive. Some tests replace the handler, or take the window away, to see
 * which failures stay silent, which are logged and which are thrown.
 */
#include "channel/messenger.h"
#include "channel/methodchannel.h"
#include "channel/windowlocalization.h"
#include "desktop_localization/desktoplocalization.h"
#include "host/localizationchannel.h"
#include "l10n/applocalizations.h"
#include "logcapture.h"
#include "sync.h"

#include <QLoggingCategory>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Leaving the region out gives the plain language: "es" alone and "es" with "US" are two different
// catalogues, which sameLocaleSendsNothing() depends on.
std::unique_ptr<AppLocalizations> catalogue(const QString &language,
                                            std::optional<QString> region = std::nullopt)
{
    return lookupAppLocalizations(AppLocale(language, std::nullopt, std::move(region)));
}

} // namespace

// QTest runs initTestCase() once, and init() and cleanup() around each test slot. Every test
// therefore starts with a new messenger, a new window and an empty record, and none depends on the
// order of the others.
class TestDesktopLocalization : public QObject
{
    Q_OBJECT

    // The program's own handler, with every call it receives recorded on the way.
    void registerRealHandler()
    {
        // The MethodChannel is a temporary that is gone after this statement, while the handler
        // goes on serving calls through the messenger. The lambda reads m_window when a call
        // arrives, not now, so a test can reset the window afterwards and the handler then passes
        // on a null pointer.
        MethodChannel(windowlocalization::channelName, m_messenger.get())
            .setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
                // Recorded before it is handled, so a call that is answered with an error still
                // counts as sent.
                m_calls.push_back(call);
                LocalizationChannel::OnLocalizationCall(m_window.get(), call, reply);
            });
    }

    // The titles sent so far, after every call in flight has been answered.
    QStringList sentTitles()
    {
        // Gives the event loop a turn for work that is still queued, then sends a marker message
        // behind the earlier calls and waits for its answer. Without this the list could be read
        // before the calls have arrived.
        QTest::qWait(0);
        runSync(m_messenger->send(u"flush"_s, {}));
        QStringList titles;
        for (const MethodCall &call : m_calls) {
            // A call with another method, or without a string as its title, becomes a visible
            // "<bad call>" entry. Skipping it would let a wrong call pass unnoticed in the
            // comparisons.
            const EncodableValue *title = call.arguments.find("title");
            const std::string *text = title ? title->getIf<std::string>() : nullptr;
            titles << (call.method == "setLocalization" && text ? QString::fromStdString(*text)
                                                                : u"<bad call>"_s);
        }
        return titles;
    }

    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<QWindow> m_window;
    // In order of arrival, and added to until init() clears it: a second sentTitles() in the same
    // test returns the earlier titles again.
    std::vector<MethodCall> m_calls;

private Q_SLOTS:
    // The failures are logged at debug level, which is off unless asked for, as for a user.
    void initTestCase() { QLoggingCategory::setFilterRules(u"pelmora.desktop_localization.debug=true"_s); }

    void init()
    {
        m_messenger = std::make_unique<Messenger>();
        m_window = std::make_unique<QWindow>();
        // A title that no test expects from a catalogue, so an untouched window can be told from
        // an updated one.
        m_window->setTitle(u"Pelmora at creation"_s);
        m_calls.clear();
        registerRealHandler();
    }

    void cleanup()
    {
        // The messenger goes first because its handler uses the window.
        m_messenger.reset();
        m_window.reset();
    }

    void startUpSendsOnce()
    {
        DesktopLocalization bridge(m_messenger.get());
        QCOMPARE(bridge.lastLocaleName(), std::nullopt);
        const auto en = catalogue(u"en"_s);
        const LogCapture log;

        bridge.catalogueChanged(*en);
        // Remembered at once, before anything reached the program.
        QCOMPARE(bridge.lastLocaleName(), std::optional(u"en"_s));
        // Sending must not deliver within the call itself; the title arrives only once the event
        // loop runs in sentTitles().
        QVERIFY(m_calls.empty());

        QCOMPARE(sentTitles(), QStringList{u"Pelmora"_s});
        // Compares the whole map, so an extra key beside "title" would fail too. The check above
        // has already made sure that there is a first call.
        QCOMPARE(m_calls.front().arguments, EncodableValue(EncodableMap{{"title", "Pelmora"}}));
        QCOMPARE(m_window->title(), u"Pelmora"_s);
        QCOMPARE(log.lines(), QStringList());
    }

    void changeAndChangeBack()
    {
        DesktopLocalization bridge(m_messenger.get());
        const auto en = catalogue(u"en"_s);
        const auto fr = catalogue(u"fr"_s);
        bridge.catalogueChanged(*en);
        bridge.catalogueChanged(*fr);
        QCOMPARE(sentTitles(), (QStringList{u"Pelmora"_s, fr->appTitle()}));
        QCOMPARE(m_window->title(), fr->appTitle());

        // Going back to "en" must send again: the bridge compares with the last locale only, not
        // with all those it has sent before. The list below therefore has three entries, the first
        // two being those already checked.
        bridge.catalogueChanged(*catalogue(u"en"_s));
        QCOMPARE(sentTitles(), (QStringList{u"Pelmora"_s, fr->appTitle(), u"Pelmora"_s}));
        QCOMPARE(m_window->title(), u"Pelmora"_s);
    }

    void sameLocaleSendsNothing()
    {
        DesktopLocalization bridge(m_messenger.get());
        bridge.catalogueChanged(*catalogue(u"es"_s));
        // Another catalogue object of the same locale, as after a rebuild or a theme change.
        bridge.catalogueChanged(*catalogue(u"es"_s));
        QCOMPARE(sentTitles().size(), 1);
        // A region with its own catalogue is another locale.
        const auto esUs = catalogue(u"es"_s, u"US"_s);
        bridge.catalogueChanged(*esUs);
        bridge.catalogueChanged(*esUs);
        // Four changes (es, es, es_US, es_US) leave two calls.
        QCOMPARE(sentTitles(), (QStringList{catalogue(u"es"_s)->appTitle(), esUs->appTitle()}));
        QCOMPARE(bridge.lastLocaleName(), std::optional(u"es_US"_s));
    }

    // Two changes in quick succession: both calls travel in order, and the last locale's title stays.
    void quickChangesLastWins()
    {
        DesktopLocalization bridge(m_messenger.get());
        const auto de = catalogue(u"de"_s);
        const auto ja = catalogue(u"ja"_s);
        bridge.catalogueChanged(*de);
        bridge.catalogueChanged(*ja);
        QCOMPARE(sentTitles(), (QStringList{de->appTitle(), ja->appTitle()}));
        QCOMPARE(m_window->title(), ja->appTitle());
    }

    void noHandlerIsSilent()
    {
        const LogCapture log;
        // An empty handler takes away the one that init() registered, so nothing is recorded in
        // m_calls either.
        m_messenger->setHandler(windowlocalization::channelName, {});
        DesktopLocalization bridge(m_messenger.get());
        bridge.catalogueChanged(*catalogue(u"en"_s));
        // Awaited directly, a failure would be thrown here; after catalogueChanged() it would show
        // in the log instead. Both ways have to stay silent.
        runSync(bridge.updateNativeStrings(*catalogue(u"fr"_s)));

        // Without a messenger nothing can be sent, but the locale is still remembered.
        DesktopLocalization withoutMessenger(nullptr);
        withoutMessenger.catalogueChanged(*catalogue(u"en"_s));
        runSync(withoutMessenger.updateNativeStrings(*catalogue(u"en"_s)));
        QCOMPARE(withoutMessenger.lastLocaleName(), std::optional(u"en"_s));

        QTest::qWait(0);
        QCOMPARE(sentTitles(), QStringList());
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(m_window->title(), u"Pelmora at creation"_s);
    }

    // The program answers "not implemented" to a method it does not know: the same silence.
    void emptyReplyIsSilent()
    {
        const LogCapture log;
        MethodChannel(windowlocalization::channelName, m_messenger.get())
            .setMethodCallHandler([](const MethodCall &, MethodReply reply) { reply.notImplemented(); });
        DesktopLocalization bridge(m_messenger.get());
        runSync(bridge.updateNativeStrings(*catalogue(u"en"_s)));
        QCOMPARE(log.lines(), QStringList());
    }

    void errorReplyLogsOnceAndDoesNotResend()
    {
        // The window is gone: the real handler answers "window-title".
        m_window.reset();
        DesktopLocalization bridge(m_messenger.get());
        const LogCapture log;
        bridge.catalogueChanged(*catalogue(u"en"_s));
        QCOMPARE(sentTitles().size(), 1);
        QCOMPARE(
            log.lines(),
            QStringList{
                u"pelmora.desktop_localization: Could not update the native window localization: window-title"_s});

        // The locale was remembered although its update failed, so the same locale again neither
        // sends nor logs.
        bridge.catalogueChanged(*catalogue(u"en"_s));
        QCOMPARE(sentTitles().size(), 1);
        QCOMPARE(log.lines().size(), 1);
    }

    void otherFailuresReachTheUnhandledErrorReport()
    {
        // Answers below the method channel with a raw byte that it cannot read as a reply, which
        // is a different failure from a proper error reply.
        m_messenger->setHandler(windowlocalization::channelName,
                                [](const QByteArray &, Messenger::Reply reply) { reply("\x07"_ba); });
        DesktopLocalization bridge(m_messenger.get());
        QVERIFY_THROWS_EXCEPTION(std::exception, runSync(bridge.updateNativeStrings(*catalogue(u"en"_s))));

        // Capturing starts after the direct call, so the one line expected below comes from
        // catalogueChanged().
        const LogCapture log;
        bridge.catalogueChanged(*catalogue(u"en"_s));
        // Nobody awaits the update that catalogueChanged() starts, so its report comes later; this
        // keeps the event loop running until the line is there.
        QTRY_COMPARE(log.lines(),
                     QStringList{u"pelmora.desktop_localization: updating the native window title "
                                 "failed: malformed reply on channel com.quenby.tandrel/localization"_s});
    }

    // The call needs nothing of the catalogue once started.
    void catalogueMayGoBeforeTheReply()
    {
        DesktopLocalization bridge(m_messenger.get());
        auto fr = catalogue(u"fr"_s);
        const QString title = fr->appTitle();
        // A QCoro task starts at once and runs to its first suspension, so the catalogue has been
        // used before it is destroyed on the next line.
        QCoro::Task<> sending = bridge.updateNativeStrings(*fr);
        fr.reset();
        runSync(std::move(sending));
        QCOMPARE(m_window->title(), title);
    }
};

// QWindow needs a GUI application object, which the generated main creates. The .moc include is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDesktopLocalization)
#include "tst_desktoplocalization.moc"
