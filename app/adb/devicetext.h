#pragma once

#include <QString>

#include <utility>

// Text a device reported (its serial, its model name), made fit to show. Anyone can plug in a phone and
// a tampered server can say anything: terminal escapes that clear the screen, a line break that forges a
// second device line, a right-to-left override that shows "Pay\u202Egpj.exe" as "Payexe.jpg", characters
// that draw nothing, a name of thousands of characters. Screens, terminal lines and accessibility names
// take device text from here and nowhere else; only `--json` hands scripts the exact value.
//
// What cannot be shown as it is becomes a visible escape: control characters (C0, DEL, C1), format
// characters (bidi embeddings, overrides, isolates and marks, zero-width characters, the byte-order
// mark, tags), line and paragraph separators, non-characters, lone surrogates, the Hangul fillers that
// draw nothing, the marks beyond the fourth on one letter (a tower of them hides the lines around it),
// and the backslash itself, so that an escape reads back one way only. The escapes are
// "\n", "\r", "\t", "\\", "\x1b" up to U+00FF, "\u202e" up to U+FFFF and "\U000e0001" beyond. U+FFFD,
// which the bridge puts where a device sent bytes that are not UTF-8, is shown as it is.
class DeviceText
{
public:
    // Characters shown at most, the closing ellipsis included: a row of the device list or a column of
    // the command line's table, never the whole of either.
    static constexpr qsizetype shownLength = 64;
    // Characters of the full form at most: more than the name or serial of any real device (a model name
    // is a few words, a USB serial at most 126 characters), so that only a hostile text is cut, and no
    // tooltip covers the whole window with it.
    static constexpr qsizetype fullLength = 256;

    explicit DeviceText(QString text)
        : m_text(std::move(text))
    {}

    // For the page and accessibility names: escaped, cut to `shownLength` between two characters (never
    // inside a surrogate pair, a letter and its marks, or an escape) with a closing "…", as a first-strong
    // isolate (U+2068 … U+2069) so that neither a right-to-left name nor a right-to-left page reorders
    // the text around it.
    QString shown() const;
    // The whole text, escaped and isolated, where one that is shown cut can be read in full (a tooltip);
    // cut like shown() only beyond `fullLength`.
    QString full() const;
    bool isCut() const;

    // Terminal lines get no isolates: most terminals lay text out in the order it comes, where an isolate
    // changes nothing, and a script reading the output would take the invisible pair for part of the
    // serial or the name.

    // The whole text as one word of a terminal line, blanks escaped too ("\x20"): a serial, which the
    // command line takes back as it printed it.
    QString terminalWord() const;
    // A cell of a terminal table: escaped, cut like shown(), each run of blanks shown as one and none at
    // the ends, since two blanks part the cells.
    QString terminalCell() const;

private:
    QString m_text;
};
