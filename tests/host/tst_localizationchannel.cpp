/*
 * Checks how a setLocalization call sets a window's title, down to the exact bytes of the reply.
 * init() gives each test and data row a new messenger and a hidden window titled "Pelmora", and
 * registers the handler on them. call() encodes a method call, sends it through that messenger and
 * returns the raw reply, which the tests compare along with the title the window ends up with. The
 * rows of replies_data() run from the method name through the arguments and the title's bytes to
 * titles that are accepted.
 */
#include "channel/messenger.h"
#include "channel/standardcodec.h"
#include "channel/windowlocalization.h"
#include "host/localizationchannel.h"
#include "logcapture.h"
#include "sync.h"

#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

// Lets an EncodableValue be a column of test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(EncodableValue)

namespace {

// Takes any EncodableValue, not just a string, so that rows can put a number, a null or a byte
// list where the title belongs.
EncodableValue titleMap(EncodableValue title)
{
    return EncodableMap{{"title", std::move(title)}};
}

} // namespace

class TestLocalizationChannel : public QObject
{
    Q_OBJECT

    // The reply bytes for a call sent the way the application sends it.
    QByteArray call(const std::string &method, const EncodableValue &arguments)
    {
        const std::optional<QByteArray> reply = runSync(m_messenger->send(
            windowlocalization::channelName, StandardCodec::encodeMethodCall({method, arguments})));
        // Keeps a missing reply apart from an empty one, which is the expected answer to an
        // unknown method.
        return reply.value_or("<no handler>"_ba);
    }

    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<QWindow> m_window;

private Q_SLOTS:
    void init()
    {
        m_messenger = std::make_unique<Messenger>();
        m_window = std::make_unique<QWindow>();
        m_window->setTitle(u"Pelmora"_s);
        LocalizationChannel::registerHandler(m_messenger.get(), m_window.get());
    }

    void cleanup()
    {
        // The messenger goes before the window its handler was given. After windowGone() the
        // window is already null, and resetting it again does nothing.
        m_messenger.reset();
        m_window.reset();
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<EncodableValue>("arguments");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("title");

        const QByteArray notImplemented;
        // An error reply: 01, the code as a string (07, then its length, 0d for the 13 bytes of
        // "bad-arguments"), and two nulls for message and details. "invalid-title" is 13 bytes
        // long too.
        const QByteArray badArguments =
            QByteArray::fromHex("01 07 0d") + "bad-arguments"_ba + QByteArray::fromHex("00 00");
        const QByteArray invalidTitle =
            QByteArray::fromHex("01 07 0d") + "invalid-title"_ba + QByteArray::fromHex("00 00");
        const QByteArray success = QByteArray::fromHex("00 00");
        const QString unchanged = u"Pelmora"_s;

        // 1: the method name, compared byte for byte.
        QTest::newRow("other method")
            << "getLocalization"_ba << titleMap("Fr") << notImplemented << unchanged;
        QTest::newRow("other case") << "SetLocalization"_ba << titleMap("Fr") << notImplemented << unchanged;
        QTest::newRow("longer name") << "setLocalization "_ba << titleMap("Fr") << notImplemented
                                     << unchanged;
        // The size is given because the constructor would otherwise stop at the NUL: 15 letters
        // and the NUL make 16 bytes, and without it this would be the correct name.
        QTest::newRow("name with NUL")
            << QByteArray("setLocalization\0", 16) << titleMap("Fr") << notImplemented << unchanged;
        // 2: the arguments.
        QTest::newRow("no arguments")
            << "setLocalization"_ba << EncodableValue() << badArguments << unchanged;
        QTest::newRow("list") << "setLocalization"_ba << EncodableValue(EncodableList{"title", "Fr"})
                              << badArguments << unchanged;
        QTest::newRow("string") << "setLocalization"_ba << EncodableValue("Fr") << badArguments << unchanged;
        // 3: the title entry.
        QTest::newRow("empty map") << "setLocalization"_ba << EncodableValue(EncodableMap{}) << badArguments
                                   << unchanged;
        QTest::newRow("number") << "setLocalization"_ba << titleMap(std::int32_t(7)) << badArguments
                                << unchanged;
        QTest::newRow("null title") << "setLocalization"_ba << titleMap({}) << badArguments << unchanged;
        QTest::newRow("empty title") << "setLocalization"_ba << titleMap("") << badArguments << unchanged;
        // The same letters as a valid title, but of another type: bytes are not taken for a
        // string.
        QTest::newRow("title as byte list")
            << "setLocalization"_ba << titleMap(std::vector<std::uint8_t>{'F', 'r'}) << badArguments
            << unchanged;
        // A key spelling "title" in bytes is not the string key, so the entry counts as missing.
        QTest::newRow("byte-list key")
            << "setLocalization"_ba
            << EncodableValue(EncodableMap{{std::vector<std::uint8_t>{'t', 'i', 't', 'l', 'e'}, "Fr"}})
            << badArguments << unchanged;
        QTest::newRow("other keys only")
            << "setLocalization"_ba << EncodableValue(EncodableMap{{"name", "Fr"}}) << badArguments
            << unchanged;
        // 4: the bytes of the title.
        QTest::newRow("cut sequence")
            << "setLocalization"_ba << titleMap("\xc3(") << invalidTitle << unchanged;
        // c0 af spells "/" in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong slash")
            << "setLocalization"_ba << titleMap("a\xc0\xaf") << invalidTitle << unchanged;
        // These bytes would decode to U+D800, half of a UTF-16 pair and no character by itself.
        QTest::newRow("surrogate") << "setLocalization"_ba << titleMap("\xed\xa0\x80") << invalidTitle
                                   << unchanged;
        // Would decode to U+110000, one past the last code point.
        QTest::newRow("above U+10FFFF")
            << "setLocalization"_ba << titleMap("\xf4\x90\x80\x80") << invalidTitle << unchanged;
        QTest::newRow("lone continuation")
            << "setLocalization"_ba << titleMap("Fran\x80") << invalidTitle << unchanged;
        // 6: set.
        QTest::newRow("title") << "setLocalization"_ba << titleMap("Pelmora FR") << success
                               << u"Pelmora FR"_s;
        // Three letters of two bytes each and one of four: the last becomes a surrogate pair in
        // the QString.
        QTest::newRow("non-ASCII title")
            << "setLocalization"_ba << titleMap("\xd0\x9f\xd0\xb5\xd0\xbb\xf0\x9f\x98\x80") << success
            << u"Пел😀"_s;
        // Neither an unknown key nor one that is not a string spoils a call with a good title.
        QTest::newRow("further keys")
            << "setLocalization"_ba
            << EncodableValue(EncodableMap{
                   {"subtitle", std::int32_t(1)}, {"title", "Fr"}, {std::vector<std::uint8_t>{'x'}, true}})
            << success << u"Fr"_s;
        // The title ends at a NUL, as the native title does; what follows is never looked at.
        QTest::newRow("embedded NUL")
            << "setLocalization"_ba << titleMap(std::string("Fr\0\xff", 4)) << success << u"Fr"_s;
    }

    void replies()
    {
        QFETCH(QByteArray, method);
        QFETCH(EncodableValue, arguments);
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);

        // Set up before the call, so that it catches whatever the handler logs; refused calls have
        // to be as silent as good ones.
        const LogCapture log;
        QCOMPARE(call(method.toStdString(), arguments).toHex(' '), reply.toHex(' '));
        QCOMPARE(m_window->title(), title);
        QCOMPARE(log.lines(), QStringList());
    }

    void lastCallWins()
    {
        QCOMPARE(call("setLocalization", titleMap("Premier")), QByteArray::fromHex("00 00"));
        QCOMPARE(call("setLocalization", titleMap("Second")), QByteArray::fromHex("00 00"));
        QCOMPARE(m_window->title(), u"Second"_s);
        // A failed call leaves the last good title.
        call("setLocalization", titleMap(""));
        QCOMPARE(m_window->title(), u"Second"_s);
    }

    void windowGone()
    {
        // The handler still holds its registration when the window is destroyed, and must answer
        // with an error. The length is 0c here, for the 12 bytes of "window-title".
        m_window.reset();
        QCOMPARE(
            call("setLocalization", titleMap("Fr")).toHex(' '),
            (QByteArray::fromHex("01 07 0c") + "window-title"_ba + QByteArray::fromHex("00 00")).toHex(' '));
    }

    // A hidden window takes the title all the same.
    void hiddenWindow()
    {
        // init() never shows the window; this guards the premise of the test.
        QVERIFY(!m_window->isVisible());
        call("setLocalization", titleMap("Caché"));
        QCOMPARE(m_window->title(), u"Caché"_s);
    }
};

QTEST_MAIN(TestLocalizationChannel)
#include "tst_localizationchannel.moc"
