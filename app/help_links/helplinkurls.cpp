#include "helplinkurls.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

const QUrl &HelpLinkUrls::usbDebuggingGuide()
{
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
