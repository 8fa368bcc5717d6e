/*
 * Works the help panel with simulated clicks, keys and accessibility actions, then checks what it
 * shows, copies, logs and asks the opener to open. Tests that need a panel build their own
 * fixture, so no panel state passes from one to the next. The clipboard, the message handler, the
 * log line count and the accessibility switch belong to the whole process, so tests clear them,
 * compare differences or put them back. Results are checked directly where a click takes effect at
 * once, and with the QTRY macros where layout, focus, a transition or a waiting answer needs the
 * event loop.
 */
#include "help_links/helplinkurls.h"
#include "help_links/logging.h"
#include "helplinksfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Written out here instead of being read from HelpLinkUrls, so that a changed URL fails theLinks()
// and does not move the expectation along with it.
const QString guideText = u"https://help.quenby.com/adb-help/tutorials/pelmora"_s;
const QString storeText = u"https://play.google.com/store/apps/details?id=com.corvetta.toolbox"_s;

QVariant attached(QQuickItem *item, const char *name)
{
    // A name such as "Accessible.name" resolves only through the imports of the item's own QML
    // document, which its context supplies. A name that does not resolve reads as an invalid
    // QVariant, and so as an empty string or false.
    return QQmlProperty::read(item, QString::fromLatin1(name), qmlContext(item));
}

QAccessible::Role role(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    // An item without an accessible interface gives NoRole, so the caller's comparison fails with
    // a message instead of crashing on null.
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// Runs assistive technology's Press on a button, which must click it exactly once.
void press(QQuickItem *button)
{
    // A failed check here returns from press() only; the failure is recorded and the calling test
    // goes on.
    QVERIFY(button);
    // The string form is needed because the button is known only as a QQuickItem, which has no
    // clicked() signal of its own.
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The count is read straight after the action, so the click must happen within doAction(). Two
    // clicks fail as well as none, which catches a button that handles Press both by itself and
    // through its control.
    QCOMPARE(clicked.size(), 1);
}

// Counts the lines the help panel writes to the debug log.
int helpLinksLogLines = 0;
QtMessageHandler previousHandler = nullptr;
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, and names are compared by content. The message type is not looked
    // at, so the warning in openerThatThrows() counts just as a debug line does.
    if (context.category && QLatin1String(context.category) == QLatin1String(lcHelpLinks().categoryName()))
        ++helpLinksLogLines;
    // QtTest's own handler is behind this one. If the message were not passed on,
    // QTest::ignoreMessage() would miss the warning it expects.
    previousHandler(type, context, message);
}
} // namespace

// The help panel as a user meets it: the real QML components in a window, a scripted URL opener.
class TestHelpLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        HelpLinksFixture::prepare();
        // Off unless asked for, as for a user.
        QLoggingCategory::setFilterRules(u"pelmora.helplinks.debug=true"_s);
        // Install this once only: a second call would store countingHandler as its own
        // predecessor, and the next message would recurse without end.
        previousHandler = qInstallMessageHandler(countingHandler);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void theLinks()
    {
        QCOMPARE(HelpLinkUrls::linkText(HelpLinkUrls::usbDebuggingGuide()), guideText);
        QCOMPARE(HelpLinkUrls::linkText(HelpLinkUrls::corvettaStore()), storeText);
        QCOMPARE(HelpLinkUrls::corvettaStore().scheme(), u"https"_s);
        // The package id has to be in the query part of the URL, which a comparison of the whole
        // text does not show.
        QCOMPARE(HelpLinkUrls::corvettaStore().query(), u"id=com.corvetta.toolbox"_s);
    }

    void cardsShowTheirTexts()
    {
        HelpLinksFixture fixture;
        QQuickItem *guide = fixture.guideCard();
        QQuickItem *store = fixture.storeCard();
        // Both cards use the same object names for their parts, so each search starts at a card.
        // Without that root, find() would return the first match in the window for both.
        QCOMPARE(fixture.find(u"card-title"_s, guide)->property("text").toString(), u"Android USB debugging guide"_s);
        QCOMPARE(fixture.find(u"open-link"_s, guide)->property("text").toString(), guideText);
        // The description item exists on the guide card too and is merely hidden; find() has to
        // return it for this check to work.
        QVERIFY(!fixture.find(u"card-description"_s, guide)->isVisible());
        QCOMPARE(fixture.find(u"card-title"_s, store)->property("text").toString(), u"Corvetta - Debug Toolbox"_s);
        QCOMPARE(fixture.find(u"open-link"_s, store)->property("text").toString(), u"Get it on Google Play"_s);
        QVERIFY(fixture.find(u"card-description"_s, store)->isVisible());
        for (QQuickItem *card : {guide, store}) {
            QVERIFY(!fixture.find(u"open-failed"_s, card)->isVisible());
            QVERIFY(!fixture.find(u"failed-link"_s, card)->isVisible());
        }

        // What a screen reader is told.
        QCOMPARE(role(fixture.find(u"card-title"_s, guide)), QAccessible::Heading);
        QCOMPARE(role(fixture.find(u"open-link"_s, store)), QAccessible::Link);
        QCOMPARE(attached(fixture.find(u"show-qr-code"_s, guide), "Accessible.name").toString(),
                 u"Show QR code for the USB debugging guide"_s);
        QCOMPARE(attached(fixture.find(u"show-qr-code"_s, store), "Accessible.name").toString(),
                 u"Show QR code for Google Play"_s);
        QCOMPARE(attached(fixture.find(u"copy-link"_s, store), "ToolTip.text").toString(),
                 u"Copy download link"_s);
        QVERIFY(attached(fixture.find(u"usb-debugging-guide-icon"_s, guide), "Accessible.ignored").toBool());
        QVERIFY(attached(fixture.find(u"corvetta-icon"_s, store), "Accessible.ignored").toBool());
    }

    // The open flow on each card: failure, then success clearing it; the link as selectable text only
    // on the card whose label is not the link itself.
    void openFailsThenSucceeds_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("guide") << false;
        QTest::newRow("store") << true;
    }
    void openFailsThenSucceeds()
    {
        QFETCH(bool, store);
        HelpLinksFixture fixture;
        QQuickItem *card = store ? fixture.storeCard() : fixture.guideCard();
        QQuickItem *open = fixture.find(u"open-link"_s, card);
        QQuickItem *errorLine = fixture.find(u"open-failed"_s, card);
        QQuickItem *failedLink = fixture.find(u"failed-link"_s, card);

        fixture.opener->answer = ScriptedUrlOpener::Answer::notOpened;
        // With this answer the opener's coroutine ends without suspending, so the panel has
        // already reacted when click() returns and the next checks need no waiting.
        fixture.click(open);
        QCOMPARE(fixture.opener->requests, QList<QUrl>{QUrl(store ? storeText : guideText)});
        QVERIFY(errorLine->isVisible());
        QCOMPARE(errorLine->property("text").toString(), u"Couldn't open the link."_s);
        QCOMPARE(attached(errorLine, "Accessible.name").toString(), u"Couldn't open the link."_s);
        QCOMPARE(failedLink->isVisible(), store);
        if (store) {
            QCOMPARE(failedLink->property("linkText").toString(), storeText);
            QVERIFY(failedLink->property("selectByMouse").toBool());
        }
        // A failure must leave the button usable, since the second half of the test tries again
        // with it.
        QVERIFY(open->isEnabled());
        // Under the buttons, inside the card, and the card inside the panel.
        const auto top = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); };
        const auto bottom = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
        // Showing the error line takes effect at once, but its place is set by a later layout
        // pass. This check waits for that pass, and the position checks after it rely on it.
        QTRY_VERIFY(top(errorLine) >= bottom(fixture.find(u"show-qr-code"_s, card)));
        if (store)
            QVERIFY(top(failedLink) >= bottom(errorLine));
        QVERIFY(bottom(store ? failedLink : errorLine) <= bottom(card));
        QVERIFY(bottom(card) <= bottom(fixture.panel()));
        QVERIFY(card->width() < fixture.panel()->width());
        // The other card is untouched.
        QVERIFY(!fixture.find(u"open-failed"_s, store ? fixture.guideCard() : fixture.storeCard())->isVisible());

        fixture.opener->answer = ScriptedUrlOpener::Answer::opened;
        fixture.click(open);
        QCOMPARE(fixture.opener->requests.size(), 2);
        QVERIFY(!errorLine->isVisible());
        QVERIFY(!failedLink->isVisible());
        // Hiding the line is not enough: its accessible name has to be emptied as well, so that
        // the old failure is not left there for assistive technology.
        QCOMPARE(attached(errorLine, "Accessible.name").toString(), QString());
    }

    void openButtonWaitsForTheAnswer()
    {
        HelpLinksFixture fixture;
        QQuickItem *open = fixture.find(u"open-link"_s, fixture.storeCard());
        // Under this answer open() suspends until release(), which holds the panel in its waiting
        // state for as long as the test needs.
        fixture.opener->answer = ScriptedUrlOpener::Answer::later;
        fixture.click(open);
        QVERIFY(!open->isEnabled());
        // The event goes to the middle of a button that is now disabled, so it must not reach the
        // opener: the list stays at one request.
        fixture.click(open);
        QCOMPARE(fixture.opener->requests.size(), 1);
        // Waiting belongs to one card; the other card's button can still be used.
        QVERIFY(fixture.find(u"open-link"_s, fixture.guideCard())->isEnabled());

        fixture.opener->release(false);
        // The coroutine resumes from the event loop, not inside release(), so the change has to be
        // waited for.
        QTRY_VERIFY(open->isEnabled());
        QVERIFY(fixture.find(u"open-failed"_s, fixture.storeCard())->isVisible());
    }

    // An answer after the panel has gone changes nothing and logs nothing.
    void answerAfterThePanelIsGone()
    {
        HelpLinksFixture fixture;
        fixture.opener->answer = ScriptedUrlOpener::Answer::later;
        fixture.click(fixture.find(u"open-link"_s, fixture.guideCard()));
        fixture.removePanel();
        // Taken after the click, so that lines written while the link was being opened do not
        // count.
        const int logged = helpLinksLogLines;
        fixture.opener->release(true);
        // The opener raises this count only once its coroutine has resumed. Without the wait, the
        // log would be compared before the late answer had arrived, and the test would prove
        // nothing.
        QTRY_COMPARE(fixture.opener->answered, 1);
        QCOMPARE(helpLinksLogLines, logged);
    }

    // An opener that throws counts as "not opened": the button comes back, the error line shows, and
    // the failure is logged once.
    void openerThatThrows()
    {
        HelpLinksFixture fixture;
        QQuickItem *open = fixture.find(u"open-link"_s, fixture.storeCard());
        fixture.opener->answer = ScriptedUrlOpener::Answer::throws;
        const int logged = helpLinksLogLines;
        // Must come before the click. The text has to match exactly, its last part being the
        // what() of the exception, and the test fails if the warning never comes. The line is
        // still counted, because countingHandler sees it first.
        QTest::ignoreMessage(QtWarningMsg,
                             "Opening " + storeText.toUtf8() + " failed: no handler registered for https");
        fixture.click(open);
        QCOMPARE(helpLinksLogLines, logged + 1);
        QVERIFY(open->isEnabled());
        QVERIFY(fixture.find(u"open-failed"_s, fixture.storeCard())->isVisible());

        fixture.opener->answer = ScriptedUrlOpener::Answer::opened;
        fixture.click(open);
        QVERIFY(!fixture.find(u"open-failed"_s, fixture.storeCard())->isVisible());
        // The count is unchanged since the failure: an open that succeeds adds no line in this
        // category.
        QCOMPARE(helpLinksLogLines, logged + 1);
    }

    void copyConfirmsEveryTime()
    {
        HelpLinksFixture fixture;
        QSignalSpy messages(fixture.panel(), SIGNAL(transientMessage(QString)));
        // Without this, text left by an earlier test could pass for a fresh copy.
        QGuiApplication::clipboard()->clear();
        fixture.click(fixture.find(u"copy-link"_s, fixture.guideCard()));
        QCOMPARE(QGuiApplication::clipboard()->text(), guideText);
        fixture.click(fixture.find(u"copy-link"_s, fixture.storeCard()));
        fixture.click(fixture.find(u"copy-link"_s, fixture.storeCard()));
        QCOMPARE(QGuiApplication::clipboard()->text(), storeText);
        // One copy on the guide card and two on the store card make three messages, so copying the
        // same link again confirms again.
        QCOMPARE(messages.size(), 3);
        for (const QList<QVariant> &message : messages)
            QCOMPARE(message.at(0).toString(), u"Link copied"_s);
    }

    void dialogShowsTheLinkAndGivesFocusBack()
    {
        HelpLinksFixture fixture;
        QQuickItem *card = fixture.storeCard();
        QQuickItem *showQr = fixture.find(u"show-qr-code"_s, card);
        // The same fixture serves both rounds, so the second also shows that the dialog opens
        // again after it was closed.
        for (const bool byKeyboard : {false, true}) {
            fixture.click(showQr);
            QObject *dialog = fixture.dialog();
            QVERIFY(dialog);
            QVERIFY(dialog->property("modal").toBool());
            QQuickItem *close = fixture.find(u"close-dialog"_s);
            // Focus settles only as the dialog opens, so it is waited for; Escape in the keyboard
            // round then has the dialog to act on.
            QTRY_VERIFY(close->hasActiveFocus());
            QCOMPARE(attached(close, "ToolTip.text").toString(), u"Close dialog"_s);
            QCOMPARE(fixture.find(u"dialog-title"_s)->property("text").toString(), u"Corvetta - Debug Toolbox"_s);
            QCOMPARE(role(fixture.find(u"dialog-title"_s)), QAccessible::Heading);
            QCOMPARE(fixture.find(u"dialog-link"_s)->property("linkText").toString(), storeText);
            QCOMPARE(attached(fixture.find(u"qr-code"_s), "Accessible.name").toString(),
                     u"QR code for Corvetta - Debug Toolbox"_s);

            if (byKeyboard)
                QTest::keyClick(&fixture.window, Qt::Key_Escape);
            else
                fixture.click(close);
            QTRY_VERIFY(!fixture.dialog());
            QTRY_VERIFY(showQr->hasActiveFocus());
            // find() returns hidden items too, so null means that the dialog's items are gone, not
            // just out of sight. The next round must therefore look them up again and cannot find
            // old ones.
            QTRY_VERIFY(!fixture.find(u"close-dialog"_s));
        }
    }

    // Once copied, the dialog's button says so until the dialog closes; a new dialog starts afresh.
    void dialogCopy()
    {
        HelpLinksFixture fixture;
        QSignalSpy messages(fixture.panel(), SIGNAL(transientMessage(QString)));
        QQuickItem *showQr = fixture.find(u"show-qr-code"_s, fixture.guideCard());
        for (int showing = 0; showing < 2; ++showing) {
            fixture.click(showQr);
            // The dialog is visible while still opening. Waiting for "opened" makes sure that its
            // items have stopped moving before one is clicked.
            QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
            QQuickItem *copy = fixture.find(u"dialog-copy"_s);
            QCOMPARE(copy->property("text").toString(), u"Copy guide link"_s);
            QCOMPARE(QQmlProperty::read(copy, u"icon.source"_s).toUrl().fileName(), u"content_copy.svg"_s);
            // The second pass clicks a button that already says "Link copied". As the clipboard is
            // cleared first, the text can only come from that click.
            for (int i = 0; i < 2; ++i) {
                QGuiApplication::clipboard()->clear();
                fixture.click(copy);
                QCOMPARE(QGuiApplication::clipboard()->text(), guideText);
                QCOMPARE(copy->property("text").toString(), u"Link copied"_s);
                QCOMPARE(attached(copy, "Accessible.name").toString(), u"Link copied"_s);
                QCOMPARE(QQmlProperty::read(copy, u"icon.source"_s).toUrl().fileName(), u"check.svg"_s);
            }
            QTest::keyClick(&fixture.window, Qt::Key_Escape);
            // The old button must be gone before the next showing, or find() could return it with
            // its "Link copied" label.
            QTRY_VERIFY(!fixture.find(u"dialog-copy"_s));
        }
        // The dialog confirms on its button, not with a transient message.
        QCOMPARE(messages.size(), 0);
    }

    // Assistive technology's Press works the buttons of the cards and of the dialog as a click does.
    void assistivePress()
    {
        HelpLinksFixture fixture;
        // This switch is process-wide. The guard below turns it off on every way out, including
        // the early return of a failed check.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QSignalSpy messages(fixture.panel(), SIGNAL(transientMessage(QString)));
        QGuiApplication::clipboard()->clear();
        press(fixture.find(u"copy-link"_s, fixture.storeCard()));
        QCOMPARE(QGuiApplication::clipboard()->text(), storeText);
        QCOMPARE(messages.size(), 1);

        press(fixture.find(u"show-qr-code"_s, fixture.guideCard()));
        // press() needs no pointer position, but the dialog's buttons are pressed only once it is
        // fully open, as in the tests that click.
        QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
        press(fixture.find(u"dialog-copy"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), guideText);
        QCOMPARE(fixture.find(u"dialog-copy"_s)->property("text").toString(), u"Link copied"_s);
        press(fixture.find(u"close-dialog"_s));
        QTRY_VERIFY(!fixture.dialog());
    }

    // The code's side follows the space the window leaves the dialog; with no room for it, the rest of
    // the dialog is still there.
    void dialogSizing_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("dialogWidth");
        QTest::addColumn<qreal>("side");
        // The width is the window's less 32, at most 392: 392 gives 360, 200 gives 168, and 900
        // stops at 392. The side is at most 224 and also 32 less than the dialog's width, so 168
        // leaves 136. By the height sum below, a window 380 high would allow (380 - 32) - 61 - 28
        // = 259, which is again held at 224.
        QTest::newRow("392 wide, tall") << QSize(392, 900) << 360.0 << 224.0;
        QTest::newRow("wide and tall") << QSize(900, 900) << 392.0 << 224.0;
        QTest::newRow("narrow") << QSize(200, 900) << 168.0 << 136.0;
        // The body under the close row gets the room less 4 + 16 of padding, 40 of close row and 1 of
        // divider; the code that less 28.
        QTest::newRow("room for the largest") << QSize(600, 380) << 392.0 << 224.0;
        QTest::newRow("lower") << QSize(600, 300) << 392.0 << 179.0; // (300 - 32) - 61 - 28
        QTest::newRow("short") << QSize(600, 220) << 392.0 << 99.0;  // (220 - 32) - 61 - 28
        QTest::newRow("just no room") << QSize(600, 121) << 392.0 << 0.0; // (121 - 32) - 61 - 28
        // Here the sum is negative, (40 - 32) - 61 - 28 = -81, and the side has to stop at 0.
        QTest::newRow("tiny") << QSize(600, 40) << 392.0 << 0.0;
    }
    void dialogSizing()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, dialogWidth);
        QFETCH(qreal, side);
        HelpLinksFixture fixture(u"en"_s, false, QSize(480, 900));
        fixture.click(fixture.find(u"show-qr-code"_s, fixture.guideCard()));
        QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
        // The dialog is opened in a roomy window and resized afterwards, so the sizes must follow
        // the window while it is open, not just be right at the start.
        fixture.window.resize(window);
        // The content item takes the new size some time after the request; until then the dialog
        // would still be measured against the old one.
        QTRY_COMPARE(fixture.window.contentItem()->size(), QSizeF(window));
        QObject *dialog = fixture.dialog();
        QTRY_COMPARE(dialog->property("width").toReal(), dialogWidth);
        QCOMPARE(dialog->property("codeSide").toReal(), side);
        QQuickItem *code = fixture.find(u"qr-code"_s);
        QCOMPARE(code->isVisible(), side > 0);
        if (side > 0) {
            QTRY_COMPARE(code->size(), QSizeF(side, side));
            // The code fits its scrolling body, so that it can be scrolled into view whole.
            QQuickItem *body = code->parentItem();
            // Climbs from the code to the scrolling area around it. If there is none, the loop
            // ends with null and the check below fails cleanly.
            while (body && !body->inherits("QQuickFlickable"))
                body = body->parentItem();
            QVERIFY(body);
            QVERIFY2(code->height() <= body->height(),
                     qPrintable(u"%1 in %2"_s.arg(code->height()).arg(body->height())));
        }
        // The dialog leaves 32 of the window's height free in total. In the lowest row that allows
        // 40 - 32 = 8; the maximum keeps the limit from going negative.
        QVERIFY(dialog->property("height").toReal() <= std::max(0, window.height() - 32));
        // isVisible() takes no account of clipping, so a part that has to be scrolled to still
        // counts as there.
        for (const char *name : {"close-dialog", "dialog-title", "dialog-link", "dialog-copy"})
            QVERIFY2(fixture.find(QString::fromLatin1(name))->isVisible(), name);
    }

    // In a right-to-left language the guide's label (a URL) still reads left to right, icon first; the
    // store's label follows the language. Both buttons sit at the start edge.
    void rightToLeft()
    {
        HelpLinksFixture fixture(u"ar"_s);
        const auto iconBeforeLabel = [&](QQuickItem *card) {
            QQuickItem *open = fixture.find(u"open-link"_s, card);
            QQuickItem *label = fixture.find(u"open-link-label"_s, open);
            const qreal labelX = label->mapToScene(QPointF(0, 0)).x();
            const qreal buttonX = open->mapToScene(QPointF(0, 0)).x();
            // Compares the free space on each side of the label; the wider side holds the icon. In
            // a button 200 wide with a label 140 wide starting at 44, the left has 44 and the
            // right 200 - 184 = 16, so the icon comes first.
            return labelX - buttonX > open->width() - (labelX - buttonX + label->width());
        };
        QVERIFY(iconBeforeLabel(fixture.guideCard()));
        QVERIFY(!iconBeforeLabel(fixture.storeCard()));
        for (QQuickItem *card : {fixture.guideCard(), fixture.storeCard()}) {
            QQuickItem *open = fixture.find(u"open-link"_s, card);
            const qreal cardRight = card->mapToScene(QPointF(card->width(), 0)).x();
            // The start edge is the right one here. Less than a pixel of difference is allowed,
            // since positions may be fractional.
            QVERIFY(qAbs(open->mapToScene(QPointF(open->width(), 0)).x() - cardRight) < 1);
        }
        // The label holds zero-width spaces (U+200B) where the link may wrap; they are removed
        // before the comparison.
        QCOMPARE(fixture.find(u"open-link-label"_s, fixture.guideCard())->property("text").toString().remove(QChar(0x200B)),
                 guideText);

        // The dialog is mirrored too: its close button at the left, the copy button's icon at the right
        // of its label.
        fixture.click(fixture.find(u"show-qr-code"_s, fixture.storeCard()));
        QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
        QQuickItem *close = fixture.find(u"close-dialog"_s);
        QQuickItem *content = fixture.dialog()->property("contentItem").value<QQuickItem *>();
        // The button's right edge lies left of the middle, so the whole button is in the left
        // half.
        QVERIFY(close->mapToItem(content, QPointF(close->width(), 0)).x() < content->width() / 2);
        QVERIFY(fixture.find(u"dialog-copy"_s)->property("mirrored").toBool());
    }

    // A long link wraps after "/", "." or "-" only, never inside a word; what is copied from the shown
    // text is the link as it is.
    void linksWrapBetweenTheirParts()
    {
        // A window 200 wide leaves the dialog 168, too little for the store link on one line.
        HelpLinksFixture fixture(u"en"_s, false, QSize(200, 900));
        fixture.click(fixture.find(u"show-qr-code"_s, fixture.storeCard()));
        QTRY_VERIFY(fixture.dialog() && fixture.dialog()->property("opened").toBool());
        QQuickItem *link = fixture.find(u"dialog-link"_s);
        const QString shown = link->property("text").toString();
        int breaks = 0;
        qreal lineTop = 0;
        for (int i = 0; i < shown.size(); ++i) {
            QRectF at;
            // The text item's C++ class is not public, so its method is called by name.
            QMetaObject::invokeMethod(link, "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, i));
            // A character placed lower than the one before it starts a new line. The first is
            // skipped because lineTop starts at 0, and any offset of the text would look like a
            // break.
            if (i > 0 && at.top() > lineTop) {
                ++breaks;
                // A zero-width space may be the last character of the line and would hide the
                // visible one that has to be checked.
                const QString before = shown.left(i).remove(QChar(0x200B));
                QVERIFY2(before.endsWith(u'/') || before.endsWith(u'.') || before.endsWith(u'-'),
                         qPrintable(before));
            }
            lineTop = at.top();
        }
        // Makes sure that the loop had something to check: text on a single line would pass it
        // without a single break.
        QVERIFY2(breaks >= 2, qPrintable(QString::number(breaks)));

        // Assistive technology reads the link itself, without the breaks.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        for (QQuickItem *shownLink : {link, fixture.find(u"open-link-label"_s, fixture.guideCard())}) {
            const QString name = QAccessible::queryAccessibleInterface(shownLink)->text(QAccessible::Name);
            QVERIFY2(name.startsWith(u"https://") && !name.contains(QChar(0x200B)), qPrintable(name));
        }

        QGuiApplication::clipboard()->clear();
        // The Copy keys go to the window, which hands them to the item with active focus, so the
        // link needs focus before its text is selected and copied.
        link->forceActiveFocus();
        QMetaObject::invokeMethod(link, "selectAll");
        QTest::keySequence(&fixture.window, QKeySequence::Copy);
        // Equality with the plain link means that no zero-width space from the shown text reached
        // the clipboard; one left in would break a pasted URL.
        QCOMPARE(QGuiApplication::clipboard()->text(), storeText);
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"
