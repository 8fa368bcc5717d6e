/*
 * Checks how messages travel through Messenger, first as raw bytes and then as method calls and
 * results through MethodChannel. A test sets a handler, sends, and turns the event loop with
 * runSync() or the QTRY macros, because a message is delivered and its reply returned there and
 * not during send(). Three outcomes are kept apart: no value when nothing handles the message, an
 * empty reply, and a reply with bytes. Many handlers capture the test's locals by reference, so
 * those locals have to live until the last delivery.
 */
#include "channel/malformedreplyerror.h"
#include "channel/messenger.h"
#include "channel/methodchannel.h"
#include "channel/standardcodec.h"
#include "sync.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Awaits one send and appends what came back ("-" for no handler) to `out`.
QCoro::Task<> collect(QCoro::Task<std::optional<QByteArray>> send, QList<QByteArray> *out)
{
    // The task is a parameter, so it lives in this coroutine's frame while it is awaited. Callers
    // may drop the returned task, but `out` has to outlive the wait.
    const std::optional<QByteArray> reply = co_await send;
    out->append(reply.value_or("-"_ba));
}

// methodChannelResults() expects a warning that spells this name out, so the two have to change
// together.
const QString channel = u"test/channel"_s;

} // namespace

class TestMessenger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversFromTheEventLoopNeverInsideSend()
    {
        Messenger messenger;
        int calls = 0;
        bool inHandler = false;
        messenger.setHandler(channel, [&](const QByteArray &message, Messenger::Reply reply) {
            ++calls;
            inHandler = true;
            reply(message + "!"_ba);
            inHandler = false;
        });

        QCoro::Task<std::optional<QByteArray>> sending = messenger.send(channel, "hi"_ba);
        QCOMPARE(calls, 0);
        // Starts as true so that the last check passes only if the coroutine resumed and stored
        // false. If the reply call resumed the sender directly, `inHandler` would still be true at
        // that moment.
        bool resumedInHandler = true;
        // The coroutine reaches its captures through this closure object, which is why the closure
        // is a named local that outlives runSync().
        auto awaiting = [&]() -> QCoro::Task<std::optional<QByteArray>> {
            std::optional<QByteArray> reply = co_await sending;
            resumedInHandler = inHandler;
            co_return reply;
        };
        QCOMPARE(runSync(awaiting()), std::optional<QByteArray>("hi!"_ba));
        QCOMPARE(calls, 1);
        // The reply came back through the event loop too, not from inside the handler's reply call.
        QVERIFY(!resumedInHandler);
    }

    // Messages reach the handler in the order sent; each send completes when its own reply arrives.
    void keepsOrder()
    {
        Messenger messenger;
        QList<QByteArray> received;
        std::vector<Messenger::Reply> replies;
        messenger.setHandler(channel, [&](const QByteArray &message, Messenger::Reply reply) {
            received.append(message);
            replies.push_back(std::move(reply));
        });

        QList<QByteArray> completed;
        for (const QByteArray &message : {"1"_ba, "2"_ba, "3"_ba})
            collect(messenger.send(channel, message), &completed);
        QTRY_COMPARE(received, (QList<QByteArray>{"1"_ba, "2"_ba, "3"_ba}));

        // Answered as 2, 1, 3 while the sends were 1, 2, 3: completion follows the replies, so "b"
        // comes first, then "a", then "c".
        replies[1]("b"_ba);
        replies[0]("a"_ba);
        replies[2]("c"_ba);
        QTRY_COMPARE(completed, (QList<QByteArray>{"b"_ba, "a"_ba, "c"_ba}));

        // Handled and unhandled sends complete in the order they were made.
        messenger.setHandler(channel,
                             [](const QByteArray &message, Messenger::Reply reply) { reply(message); });
        completed.clear();
        collect(messenger.send(channel, "x"_ba), &completed);
        collect(messenger.send(u"nobody"_s, "y"_ba), &completed);
        collect(messenger.send(channel, "z"_ba), &completed);
        QTRY_COMPARE(completed, (QList<QByteArray>{"x"_ba, "-"_ba, "z"_ba}));
    }

    void handlersAndReplies()
    {
        Messenger messenger;
        QCOMPARE(runSync(messenger.send(channel, "m"_ba)), std::nullopt);

        messenger.setHandler(channel, [](const QByteArray &, Messenger::Reply reply) { reply({}); });
        const std::optional<QByteArray> empty = runSync(messenger.send(channel, "m"_ba));
        // An empty reply is still a reply, so the optional holds a value; nullopt stands for a
        // channel with no handler.
        QVERIFY(empty.has_value() && empty->isEmpty());
        QCOMPARE(runSync(messenger.send(u"other"_s, "m"_ba)), std::nullopt);

        // Only the first answer counts.
        messenger.setHandler(channel, [](const QByteArray &, Messenger::Reply reply) {
            Messenger::Reply copy = reply;
            copy("first"_ba);
            reply("second"_ba);
        });
        QCOMPARE(runSync(messenger.send(channel, "m"_ba)), std::optional<QByteArray>("first"_ba));

        // A handler that drops its reply does not leave the sender waiting.
        messenger.setHandler(channel, [](const QByteArray &, Messenger::Reply) {});
        QCOMPARE(runSync(messenger.send(channel, "m"_ba)), std::optional<QByteArray>(QByteArray()));

        messenger.setHandler(channel, {});
        QCOMPARE(runSync(messenger.send(channel, "m"_ba)), std::nullopt);
    }

    void handlerRemovedBeforeDelivery()
    {
        Messenger messenger;
        messenger.setHandler(channel,
                             [](const QByteArray &message, Messenger::Reply reply) { reply(message); });
        // The handler counts at delivery, not at sending: it was set when this message was sent,
        // yet the result is that of a channel without one.
        QCoro::Task<std::optional<QByteArray>> sending = messenger.send(channel, "m"_ba);
        messenger.setHandler(channel, {});
        QCOMPARE(runSync(std::move(sending)), std::nullopt);
    }

    void messengerGoneWhileWaiting()
    {
        auto messenger = std::make_unique<Messenger>();
        Messenger::Reply kept;
        messenger->setHandler(channel,
                              [&](const QByteArray &, Messenger::Reply reply) { kept = std::move(reply); });
        QList<QByteArray> completed;
        collect(messenger->send(channel, "delivered"_ba), &completed);
        // Waits until the first message has reached the handler. The event loop does not turn
        // between the next send and reset(), so the second message is still undelivered when the
        // messenger goes; both sends have to end without a value.
        QTRY_VERIFY(kept);
        collect(messenger->send(channel, "never delivered"_ba), &completed);
        messenger.reset();
        QTRY_COMPARE(completed, (QList<QByteArray>{"-"_ba, "-"_ba}));
        // A reply after the messenger's end goes nowhere.
        kept("late"_ba);
        kept = nullptr;
        // Gives a completion queued by the late reply the chance to run before the count is
        // checked; without this turn a third entry could go unnoticed.
        QTest::qWait(0);
        QCOMPARE(completed.size(), 2);
    }

    void methodChannelResults()
    {
        Messenger messenger;
        QVERIFY(runSync(MethodChannel(channel, nullptr).invoke("m")) == MethodResult::notImplemented());
        QVERIFY(runSync(MethodChannel(channel, &messenger).invoke("m")) == MethodResult::notImplemented());

        std::vector<MethodCall> calls;
        MethodChannel(channel, &messenger)
            .setMethodCallHandler([&](const MethodCall &call, MethodReply reply) {
                calls.push_back(call);
                if (call.method == "ok")
                    reply.success(call.arguments);
                else if (call.method == "fail")
                    reply.error("e", "why", std::int32_t(1));
                else
                    reply.notImplemented();
            });
        // The channel object is a temporary, gone long before the reply.
        QVERIFY(runSync(MethodChannel(channel, &messenger).invoke("ok", "x")) == MethodResult::success("x"));
        QVERIFY(runSync(MethodChannel(channel, &messenger).invoke("fail")) ==
                MethodResult::error("e", "why", std::int32_t(1)));
        QVERIFY(runSync(MethodChannel(channel, &messenger).invoke("other")) ==
                MethodResult::notImplemented());
        QCOMPARE(calls.size(), 3u);
        QVERIFY(calls[0] == (MethodCall{"ok", "x"}));

        // A message that is no method call: the empty reply and one line, and the handler never sees it.
        QTest::ignoreMessage(QtWarningMsg, "Could not decode a method call on channel test/channel");
        // The bytes are the string "m" with no arguments value after it, so they do not form a
        // call. The warning has to be announced before the send that causes it.
        const std::optional<QByteArray> reply =
            runSync(messenger.send(channel, QByteArray::fromHex("07 01 6d")));
        QVERIFY(reply.has_value() && reply->isEmpty());
        QCOMPARE(calls.size(), 3u);

        MethodChannel(channel, &messenger).setMethodCallHandler({});
        QVERIFY(runSync(MethodChannel(channel, &messenger).invoke("ok")) == MethodResult::notImplemented());
    }

    void malformedReplyThrows()
    {
        Messenger messenger;
        // Byte 2 opens neither a success (0) nor an error (1) envelope, so the reply cannot be
        // decoded and the exception comes out of runSync(), unlike an empty reply, which reads as
        // not implemented.
        messenger.setHandler(channel, [](const QByteArray &, Messenger::Reply reply) { reply("\x02"_ba); });
        QVERIFY_THROWS_EXCEPTION(MalformedReplyError,
                                 runSync(MethodChannel(channel, &messenger).invoke("m")));
    }
};

QTEST_GUILESS_MAIN(TestMessenger)
#include "tst_messenger.moc"
