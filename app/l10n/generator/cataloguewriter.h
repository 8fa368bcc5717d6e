#pragma once

#include "cataloguefile.h"

#include <QString>

#include <optional>

// Writes the C++ of the catalogues: one header and source per locale, and the two lookups. A file is
// rewritten only when its text changes, so editing one resource file recompiles one catalogue.
class CatalogueWriter
{
public:
    explicit CatalogueWriter(QString outputDir)
        : m_outputDir(std::move(outputDir))
    {}

    // `tag` "de" or "es-US"; a regional catalogue derives from its language's and writes only the
    // messages its file holds.
    bool writeCatalogue(const QString &tag, const CatalogueFile &file, const QString &sourceName);
    // `locales`: every tag with its file (regional files may lack the label set).
    bool writeLookups(const QList<std::pair<QString, const CatalogueFile *>> &locales);

    static QString className(const QString &tag);

private:
    bool writeIfChanged(const QString &name, const QString &text);

    QString m_outputDir;
};
