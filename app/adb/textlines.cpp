#include "textlines.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QStringList splitLines(const QString &text, Qt::SplitBehavior behavior)
{
    static const QRegularExpression lineBreaks(u"\r\n|\r|\n"_s);
    return text.split(lineBreaks, behavior);
}
