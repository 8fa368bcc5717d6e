#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The resource files under app/l10n/translations, as the tests read them.
QString translationFilePath(const QString &tag);
// The file's object, or an empty one when it is missing or not valid JSON.
QJsonObject readTranslationFile(const QString &tag);
// The tags of the 82 supported locales, in order.
QStringList supportedTags();
