#include "translationfiles.h"

#include "l10n/supportedlocales.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString translationFilePath(const QString &tag)
{
    return QDir(QStringLiteral(PELMORA_TRANSLATIONS_DIR)).filePath(tag + u".json"_s);
}

QJsonObject readTranslationFile(const QString &tag)
{
    QFile file(translationFilePath(tag));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList supportedTags()
{
    QStringList tags;
    for (const AppLocale &locale : supportedLocales())
        tags << locale.toLanguageTag();
    return tags;
}
