#include "devicetext.h"

#include <QTextBoundaryFinder>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;
constexpr char16_t ellipsis = 0x2026;

enum class Blanks {
    kept,
    // Every blank escaped: the text stays one word.
    escaped,
    // A run of blanks as one, none at the ends.
    single,
};

bool unsafe(char32_t c)
{
    // C0, DEL and C1: terminal escapes, line breaks, the bell.
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    if ((c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    // Letters that draw nothing: a name of them looks empty, or like another with them.
    return c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0;
}

QString escape(char32_t c)
{
    switch (c) {
    case u'\n':
        return u"\\n"_s;
    case u'\r':
        return u"\\r"_s;
    case u'\t':
        return u"\\t"_s;
    case u'\\':
        return u"\\\\"_s;
    default:
        break;
    }
    if (c <= 0xff)
        return u"\\x%1"_s.arg(uint(c), 2, 16, QChar(u'0'));
    if (c <= 0xffff)
        return u"\\u%1"_s.arg(uint(c), 4, 16, QChar(u'0'));
    return u"\\U%1"_s.arg(uint(c), 8, 16, QChar(u'0'));
}

// Printable ASCII but the backslash: nearly every serial and model, shown as it is.
bool plain(QStringView text, Blanks blanks)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || unit > 0x7e || unit == u'\\' || (unit == u' ' && blanks != Blanks::kept))
            return false;
    }
    return true;
}

// No bound: the whole text.
constexpr qsizetype unbounded = -1;

// Marks drawn on one letter at most. Written languages stack a few (Vietnamese two, Thai three, Hebrew's
// points and cantillation four); dozens of them tower over the lines above and below and hide them.
constexpr int drawnMarks = 4;

// The text as shown, built a piece at a time: a run of characters drawn as they are (never parted from
// the marks on them) or one escape. Bounded, it is cut between two pieces once it runs over its limit.
struct Shown
{
    qsizetype limit = unbounded;
    QString text;
    // The length up to the end of the last piece that leaves room for the ellipsis.
    qsizetype fits = 0;
    bool cut = false;

    // False once the text is cut: nothing more goes in.
    bool add(QStringView piece)
    {
        text += piece;
        if (limit == unbounded)
            return true;
        if (text.size() < limit) {
            fits = text.size();
        } else if (text.size() > limit) {
            text.truncate(fits);
            text += QChar(ellipsis);
            cut = true;
        }
        return !cut;
    }
};

// One grapheme cluster (a letter and its marks, an emoji sequence, a lone control character).
bool addCluster(Shown &shown, QStringView cluster, Blanks blanks)
{
    // Where the run of characters drawn as they are, not yet added, starts.
    qsizetype run = 0;
    int marks = 0;
    for (qsizetype i = 0; i < cluster.size(); ++i) {
        const qsizetype from = i;
        char32_t c = cluster[i].unicode();
        if (cluster[i].isHighSurrogate() && i + 1 < cluster.size() && cluster[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(cluster[i], cluster[i + 1]);
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
        marks += mark ? 1 : 0;
        const bool escaped = unsafe(c) || c == u'\\' || (blanks == Blanks::escaped && QChar::isSpace(c)) ||
                             (mark && marks > drawnMarks);
        if (!escaped)
            continue;
        if (from > run && !shown.add(cluster.sliced(run, from - run)))
            return false;
        if (!shown.add(escape(c)))
            return false;
        run = i + 1;
    }
    return run == cluster.size() || shown.add(cluster.sliced(run));
}

// The text as shown, cluster by cluster, so that a cut never falls inside a cluster or an escape.
// Bounded, it stops where it is cut: a name of thousands of characters costs no more than a short one.
QString render(const QString &text, Blanks blanks, qsizetype limit, bool *cut = nullptr)
{
    if (cut)
        *cut = false;
    if (plain(text, blanks)) {
        if (limit == unbounded || text.size() <= limit)
            return text;
        if (cut)
            *cut = true;
        return text.first(limit - 1) + QChar(ellipsis);
    }
    Shown shown{limit, {}, 0, false};
    bool blankDue = false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(text).sliced(from, to - from);
        from = to;
        if (blanks == Blanks::single && cluster.size() == 1 && cluster.front().isSpace() &&
            !unsafe(cluster.front().unicode())) {
            blankDue = !shown.text.isEmpty();
            continue;
        }
        if (std::exchange(blankDue, false) && !shown.add(u" "))
            break;
        if (!addCluster(shown, cluster, blanks))
            break;
    }
    if (cut)
        *cut = shown.cut;
    return shown.text;
}

QString isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QChar(firstStrongIsolate) + text + QChar(popDirectionalIsolate);
}

} // namespace

QString DeviceText::shown() const
{
    return isolated(render(m_text, Blanks::kept, shownLength));
}

QString DeviceText::full() const
{
    return isolated(render(m_text, Blanks::kept, fullLength));
}

bool DeviceText::isCut() const
{
    bool cut = false;
    render(m_text, Blanks::kept, shownLength, &cut);
    return cut;
}

QString DeviceText::terminalWord() const
{
    return render(m_text, Blanks::escaped, unbounded);
}

QString DeviceText::terminalCell() const
{
    return render(m_text, Blanks::single, shownLength);
}
