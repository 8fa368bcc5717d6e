#pragma once

#include "cataloguefile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Writes the C++ of the catalogues: the interface every catalogue implements, one header and source per
// locale, and the two lookups. A file is rewritten only when its text changes, so editing one resource
// file recompiles one catalogue.
class CatalogueWriter
{
public:
    explicit CatalogueWriter(QString outputDir)
        : m_outputDir(std::move(outputDir))
    {}

    // applocalizations.h and messages.h from their templates in `templatesDir`, each marker line
    // ("@MESSAGE_FUNCTIONS@") replaced by the schema's messages; messagekey.h, the enum of the message
    // keys; and plaintexts.inc, the plain texts' getters indexed by key.
    bool writeInterface(const QString &templatesDir);
    // `tag` "de" or "es-US"; a regional catalogue derives from its language's and writes only the
    // messages its file holds.
    bool writeCatalogue(const QString &tag, const CatalogueFile &file, const QString &sourceName);
    // `locales`: every tag with its file (regional files may lack the label set).
    bool writeLookups(const QList<std::pair<QString, const CatalogueFile *>> &locales);

    static QString className(const QString &tag);

private:
    bool writeIfChanged(const QString &name, const QString &text);
    bool writeFromTemplate(const QString &templatePath, const QString &name,
                           const QMap<QString, QStringList> &markers);

    QString m_outputDir;
};
