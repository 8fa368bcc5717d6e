#include "cupertinolocalizations.h"

CupertinoLocalizations::~CupertinoLocalizations() = default;

QString CupertinoLocalizations::cutButtonLabel() const
{
    return QStringLiteral("Cut");
}

QString CupertinoLocalizations::copyButtonLabel() const
{
    return QStringLiteral("Copy");
}

QString CupertinoLocalizations::pasteButtonLabel() const
{
    return QStringLiteral("Paste");
}

QString CupertinoLocalizations::selectAllButtonLabel() const
{
    return QStringLiteral("Select All");
}

QString CupertinoLocalizations::shareButtonLabel() const
{
    return QStringLiteral("Share");
}

QString CupertinoLocalizations::searchWebButtonLabel() const
{
    return QStringLiteral("Search Web");
}

QString CupertinoLocalizations::lookUpButtonLabel() const
{
    return QStringLiteral("Look Up");
}

QString CupertinoLocalizations::alertLabel() const
{
    return QStringLiteral("Alert");
}

QString CupertinoLocalizations::todayLabel() const
{
    return QStringLiteral("Today");
}

QString CupertinoLocalizations::clearButtonLabel() const
{
    return QStringLiteral("Clear");
}

QString CupertinoLocalizations::dismissLabel() const
{
    return QStringLiteral("Dismiss");
}

QString CupertinoLocalizations::searchPlaceholder() const
{
    return QStringLiteral("Search");
}
