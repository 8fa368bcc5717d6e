/*
 * Builds the two fixed links and converts link text between its plain and its shown form.
 * breakableText() adds zero-width spaces and copyShownText() takes them out, so both must use the
 * same character.
 */
#include "helplinkurls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar zeroWidthSpace{0x200B};

} // namespace

const QUrl &HelpLinkUrls::usbDebuggingGuide()
{
    // Built on the first call and once only, even with several threads; callers share the one
    // object.
    static const QUrl link = [] {
        QUrl url;
        url.setScheme(u"https"_s);
        url.setHost(u"help.quenby.com"_s);
        url.setPath(u"/adb-help/tutorials/pelmora"_s);
        return url;
    }();
    return link;
}

const QUrl &HelpLinkUrls::corvettaStore()
{
    static const QUrl link = [] {
        QUrl url;
        url.setScheme(u"https"_s);
        url.setHost(u"play.google.com"_s);
        url.setPath(u"/store/apps/details"_s);
        QUrlQuery query;
        query.addQueryItem(u"id"_s, u"com.corvetta.toolbox"_s);
        url.setQuery(query);
        return url;
    }();
    return link;
}

QString HelpLinkUrls::linkText(const QUrl &link)
{
    return link.toString(QUrl::FullyEncoded);
}

QString HelpLinkUrls::breakableText(const QString &text)
{
    // The loop also asks about the character after the last, so the index is checked before the
    // text is read.
    const auto separator = [&text](qsizetype i) {
        return i < text.size() && (text[i] == u'/' || text[i] == u'.' || text[i] == u'-');
    };
    QString shown;
    shown.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        shown.append(text[i]);
        // Never inside a run of separators: "https://" stays whole.
        if (separator(i) && !separator(i + 1))
            shown.append(zeroWidthSpace);
    }
    return shown;
}

void HelpLinkUrls::copyShownText(const QString &text)
{
    QGuiApplication::clipboard()->setText(QString(text).remove(zeroWidthSpace));
}
