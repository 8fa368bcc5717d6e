// Device text as the page, the accessibility names and the terminal show it.

#include "adb/devicetext.h"
#include "adb/utf8text.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// U+2068 and U+2069 open and close a Unicode isolate. Right-to-left text between them can't change
// the order of the text around it.
const QChar isolateStart(u'\u2068');
const QChar isolateEnd(u'\u2069');

// An empty text stays empty instead of becoming a bare pair of invisible characters.
QString isolated(const QString &text)
{
    return text.isEmpty() ? text : isolateStart + text + isolateEnd;
}

// What nobody may see drawn as it is: controls, format characters, separators, lone surrogates and
// non-characters (told here by their general category, apart from how the code decides).
bool hidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        // The mask finds the last two code points of every plane: 0x1ffff & 0xfffe is 0xfffe, as
        // it is for 0xfffe itself. The range U+FDD0 to U+FDEF holds the other non-characters.
        return (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
    }
}

} // namespace

// DeviceText turns one raw text into four forms. shown() and full() are wrapped in isolates and
// differ in their length limit; terminalWord() is never cut and has no white space; terminalCell()
// has the limit of shown() but no isolate, and runs of blanks shrink to one. The fixed tables pin
// the exact spelling and the cuts, and the last test sweeps all code points for anything left
// unescaped.
class TestDeviceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // without the isolate
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("cell");

        // The word form escapes even a plain blank, so that the text stays a single word.
        QTest::newRow("plain") << u"Pixel 7"_s << u"Pixel 7"_s << u"Pixel\\x207"_s << u"Pixel 7"_s;
        // Escaping the ESC character is enough: the "[2J" after it is then ordinary text and is
        // kept.
        QTest::newRow("terminal escapes and the bell")
            << u"Evil\x1b[2J\x1b[31mRED\x07"_s << u"Evil\\x1b[2J\\x1b[31mRED\\x07"_s
            << u"Evil\\x1b[2J\\x1b[31mRED\\x07"_s << u"Evil\\x1b[2J\\x1b[31mRED\\x07"_s;
        // Two blanks part the cells of the command line's table: a serial must not forge a second
        // column either.
        QTest::newRow("a line break that forges a device line")
            << u"EVIL3\nFAKE  Pixel  192.168.1.1:5555"_s << u"EVIL3\\nFAKE  Pixel  192.168.1.1:5555"_s
            << u"EVIL3\\nFAKE\\x20\\x20Pixel\\x20\\x20192.168.1.1:5555"_s
            << u"EVIL3\\nFAKE Pixel 192.168.1.1:5555"_s;
        // Left as it is, the override would draw the letters after it backwards, and "gpj.exe"
        // would read as "exe.jpg".
        QTest::newRow("right-to-left override") << u"Pay\u202egpj.exe"_s << u"Pay\\u202egpj.exe"_s
                                                << u"Pay\\u202egpj.exe"_s << u"Pay\\u202egpj.exe"_s;
        const QString invisible = u"a\u2066b\u2069c\u202ad\u200be\u200ff\u061cg\ufeffh\u00adi\u2060j"_s;
        const QString invisibleShown =
            u"a\\u2066b\\u2069c\\u202ad\\u200be\\u200ff\\u061cg\\ufeffh\\xadi\\u2060j"_s;
        QTest::newRow("isolates, embeddings, marks and zero-width characters")
            << invisible << invisibleShown << invisibleShown << invisibleShown;
        // The literal is split after \x9b because a hexadecimal escape in C++ takes every hex
        // digit that follows and would swallow the "31".
        QTest::newRow("separators, C1, DEL, tab, CR LF")
            << u"a\u2028b\u2029c\x9b"
               u"31m\x7f\t\r\n"_s
            << u"a\\u2028b\\u2029c\\x9b31m\\x7f\\t\\r\\n"_s << u"a\\u2028b\\u2029c\\x9b31m\\x7f\\t\\r\\n"_s
            << u"a\\u2028b\\u2029c\\x9b31m\\x7f\\t\\r\\n"_s;
        // A real ESC character gives \x1b with one backslash. The same four characters sent as
        // plain text give two, so the results differ.
        QTest::newRow("a backslash, so that an escape reads back one way")
            << u"a\\x1b"_s << u"a\\\\x1b"_s << u"a\\\\x1b"_s << u"a\\\\x1b"_s;
        QTest::newRow("tags beyond the 16-bit range, a lone surrogate, non-characters, a Hangul filler")
            << QString(u"a\U000e0041b"_s + QChar(0xd800) + u"c\ufffe\ufdd0\U0001ffff\u3164"_s)
            << u"a\\U000e0041b\\ud800c\\ufffe\\ufdd0\\U0001ffff\\u3164"_s
            << u"a\\U000e0041b\\ud800c\\ufffe\\ufdd0\\U0001ffff\\u3164"_s
            << u"a\\U000e0041b\\ud800c\\ufffe\\ufdd0\\U0001ffff\\u3164"_s;
        // The bridge decodes what is not UTF-8 as U+FFFD, which is shown as it is.
        QTest::newRow("bytes that are not UTF-8") << utf8Text("Pixel\xff\xc3") << u"Pixel\ufffd\ufffd"_s
                                                  << u"Pixel\ufffd\ufffd"_s << u"Pixel\ufffd\ufffd"_s;
        QTest::newRow("right-to-left letters and marks are kept")
            << u"\u05e9\u05b8\u05dc\u05d5\u05b9\u05dd \u0645\u0631\u062d\u0628\u0627"_s
            << u"\u05e9\u05b8\u05dc\u05d5\u05b9\u05dd \u0645\u0631\u062d\u0628\u0627"_s
            << u"\u05e9\u05b8\u05dc\u05d5\u05b9\u05dd\\x20\u0645\u0631\u062d\u0628\u0627"_s
            << u"\u05e9\u05b8\u05dc\u05d5\u05b9\u05dd \u0645\u0631\u062d\u0628\u0627"_s;
        // The cell trims both ends and turns the no-break and the ideographic space together into
        // one plain blank. The shown form keeps all of them, and the word escapes each one.
        QTest::newRow("blanks of every kind") << u" A  B\u00a0\u3000C "_s << u" A  B\u00a0\u3000C "_s
                                              << u"\\x20A\\x20\\x20B\\xa0\\u3000C\\x20"_s << u"A B C"_s;
        // Four marks in a row stay on their letter and the rest are escaped. Of the nine here,
        // five become visible escapes.
        QTest::newRow("a letter under a tower of marks")
            << u"Z"_s + u"\u0301\u0302\u0303"_s.repeated(3) + u"algo"_s
            << u"Z\u0301\u0302\u0303\u0301\\u0302\\u0303\\u0301\\u0302\\u0303algo"_s
            << u"Z\u0301\u0302\u0303\u0301\\u0302\\u0303\\u0301\\u0302\\u0303algo"_s
            << u"Z\u0301\u0302\u0303\u0301\\u0302\\u0303\\u0301\\u0302\\u0303algo"_s;
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
    }
    void forms()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, word);
        QFETCH(QString, cell);
        const DeviceText device(text);
        QCOMPARE(device.shown(), isolated(shown));
        QCOMPARE(device.full(), isolated(shown));
        // The longest shown form in the table has 62 characters, two under the limit, so no row
        // may be cut.
        QVERIFY(!device.isCut());
        QCOMPARE(device.terminalWord(), word);
        QCOMPARE(device.terminalCell(), cell);
    }

    // At most 64 characters shown, the ellipsis included, cut between whole characters; the full form
    // stops only at 256, and the terminal's word never.
    void bounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // without the isolate
        QTest::addColumn<QString>("full");  // without the isolate

        // After 62 letters two places are left, one of them for the ellipsis, so a two-unit
        // character next in line can't fit.
        const QString a62 = u"A"_s.repeated(62);
        QTest::newRow("64 fit") << u"A"_s.repeated(64) << u"A"_s.repeated(64) << u"A"_s.repeated(64);
        QTest::newRow("65 do not") << u"A"_s.repeated(65) << u"A"_s.repeated(63) + u"…"_s
                                   << u"A"_s.repeated(65);
        QTest::newRow("5,000") << u"A"_s.repeated(5000) << u"A"_s.repeated(63) + u"…"_s
                               << u"A"_s.repeated(255) + u"…"_s;
        // Lengths count UTF-16 units. The pair would fill places 63 and 64 and leave none for the
        // ellipsis, so it goes as a whole, and the result has 63 units.
        QTest::newRow("a surrogate pair at the cut")
            << a62 + u"\U0001f600BBB"_s << a62 + u"…"_s << a62 + u"\U0001f600BBB"_s;
        // Cutting between the two would keep an "e" that has lost its accent.
        QTest::newRow("a letter and its mark at the cut")
            << a62 + u"e\u0301BBB"_s << a62 + u"…"_s << a62 + u"e\u0301BBB"_s;
        // The text escapes to 60 + 4 + 3 = 67 characters. \x1b would end at place 64, with no room
        // for the ellipsis, so the whole escape is dropped rather than split.
        QTest::newRow("an escape at the cut")
            << u"A"_s.repeated(60) + u"\x1b[2J"_s << u"A"_s.repeated(60) + u"…"_s
            << u"A"_s.repeated(60) + u"\\x1b[2J"_s;
        // Cut between the escaped marks of one letter, not before the letter.
        QTest::newRow("a letter under 36 marks")
            << u"Z"_s + u"\u0301\u0302\u0303"_s.repeated(12)
            << u"Z\u0301\u0302\u0303\u0301\\u0302\\u0303\\u0301\\u0302\\u0303\\u0301\\u0302\\u0303\\u0301…"_s
            << u"Z\u0301\u0302\u0303\u0301"_s + u"\\u0302\\u0303\\u0301"_s.repeated(10) + u"\\u0302\\u0303"_s;
        // Each escape has six characters. Ten and the ellipsis make 61, while eleven would make
        // 67; in the full form 42 make 253, while 43 would make 259.
        QTest::newRow("overrides only") << u"\u202e"_s.repeated(5000) << u"\\u202e"_s.repeated(10) + u"…"_s
                                        << u"\\u202e"_s.repeated(42) + u"…"_s;
    }
    void bounds()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, full);
        const DeviceText device(text);
        QCOMPARE(device.shown(), isolated(shown));
        // The rows contain no blanks, so the cell has nothing to shrink and equals the shown form
        // without its isolate.
        QCOMPARE(device.terminalCell(), shown);
        // isCut() speaks of the shown form: it is true for 65 letters, although full() still holds
        // them all.
        QCOMPARE(device.isCut(), shown.endsWith(u'…'));
        QCOMPARE(device.full(), isolated(full));
        // No input contains an ellipsis, so one at the end could come only from a cut. Escaping
        // never shortens a text, so the word has at least the input's length.
        QVERIFY(!device.terminalWord().endsWith(u'…'));
        QVERIFY(device.terminalWord().size() >= text.size());
    }

    // Whatever a device sends, nothing that hides, moves or controls text comes through, in any form: every
    // code point, lone surrogates included, a few at a time.
    void nothingHiddenComesThrough()
    {
        // Returns an empty string when nothing hidden is found, otherwise a message that names the
        // first such code point.
        auto check = [](const QString &text) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                char32_t c = text[i].unicode();
                if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    // A proper pair is joined before it is judged. Taken one by one, its halves
                    // would both be reported as lone surrogates.
                    c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                    ++i;
                }
                if (hidden(c))
                    return u"U+%1 in %2"_s.arg(uint(c), 4, 16, QChar(u'0')).arg(text);
            }
            return QString();
        };
        // Sixteen at a time keeps full() from cutting: an escape has at most 10 characters, so
        // with the blanks a chunk stays within 176, below the limit of 256, and every code point
        // is checked.
        for (char32_t first = 0; first <= 0x10ffff; first += 16) {
            QString chunk;
            for (char32_t c = first; c < first + 16; ++c) {
                if (QChar::requiresSurrogates(c)) {
                    chunk += QChar(QChar::highSurrogate(c));
                    chunk += QChar(QChar::lowSurrogate(c));
                } else {
                    // The surrogate range lies below U+10000, so its values come this way and
                    // enter the text alone.
                    chunk += QChar(char16_t(c));
                }
                // Apart, so that a high and a low surrogate make no pair.
                chunk += u' ';
            }
            const DeviceText device(chunk);
            const QString full = device.full();
            QCOMPARE(full.front(), isolateStart);
            QCOMPARE(full.back(), isolateEnd);
            const QString word = device.terminalWord();
            // The isolates are format characters that hidden() would report, so they are taken off
            // once the lines above have found them in place.
            for (const QString &found :
                 {check(full.sliced(1).chopped(1)), check(word), check(device.terminalCell())})
                QVERIFY2(found.isEmpty(), qPrintable(found));
            // hidden() lets ordinary and no-break spaces pass, so the rule that a word holds no
            // white space needs this check of its own.
            QVERIFY2(std::none_of(word.begin(), word.end(), [](QChar c) { return c.isSpace(); }),
                     qPrintable(word));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated meta-object code is included
// after it, where the class is known.
QTEST_GUILESS_MAIN(TestDeviceText)
#include "tst_devicetext.moc"
