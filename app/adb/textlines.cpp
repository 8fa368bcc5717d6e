#include "textlines.h"

#include <QRegularExpression>

QStringList splitLines(const QString &text, Qt::SplitBehavior behavior)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreaks, behavior);
}
