#include "cupertinolocalizations.h"

using namespace Qt::StringLiterals;

CupertinoLocalizations::~CupertinoLocalizations() = default;

QString CupertinoLocalizations::cutButtonLabel() const
{
    return u"Cut"_s;
}

QString CupertinoLocalizations::copyButtonLabel() const
{
    return u"Copy"_s;
}

QString CupertinoLocalizations::pasteButtonLabel() const
{
    return u"Paste"_s;
}

QString CupertinoLocalizations::selectAllButtonLabel() const
{
    return u"Select All"_s;
}

QString CupertinoLocalizations::shareButtonLabel() const
{
    return u"Share"_s;
}

QString CupertinoLocalizations::searchWebButtonLabel() const
{
    return u"Search Web"_s;
}

QString CupertinoLocalizations::lookUpButtonLabel() const
{
    return u"Look Up"_s;
}

QString CupertinoLocalizations::alertLabel() const
{
    return u"Alert"_s;
}

QString CupertinoLocalizations::todayLabel() const
{
    return u"Today"_s;
}

QString CupertinoLocalizations::clearButtonLabel() const
{
    return u"Clear"_s;
}

QString CupertinoLocalizations::dismissLabel() const
{
    return u"Dismiss"_s;
}

QString CupertinoLocalizations::searchPlaceholder() const
{
    return u"Search"_s;
}
