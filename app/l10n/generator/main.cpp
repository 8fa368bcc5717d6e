// pelmora_l10n_gen <translations-dir> <output-dir> <tag>...
// Generates the catalogue classes from the resource files (one JSON file per supported locale). Fails
// with one line per problem when a file is malformed. A locale whose file has not arrived yet gets the
// English texts and a warning, so the build keeps working while translations come in; the catalogue
// tests list such locales as missing.

#include "cataloguefile.h"
#include "cataloguewriter.h"

#include "../supportedtags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <map>

namespace {

void report(const char *kind, const QString &message)
{
    std::fprintf(stderr, "pelmora_l10n_gen: %s: %s\n", kind, qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        report("error", QStringLiteral("usage: pelmora_l10n_gen <translations-dir> <output-dir> <tag>..."));
        return 2;
    }
    const QDir translations(arguments.at(1));
    const QString outputDir = arguments.at(2);
    const QStringList tags = arguments.mid(3);

    QStringList expected;
    for (std::u16string_view tag : supportedLocaleTags)
        expected << QString::fromUtf16(tag.data(), qsizetype(tag.size()));
    if (tags != expected) {
        report("error",
               QStringLiteral("the locale list from CMake differs from supportedtags.h; keep them equal"));
        return 2;
    }

    QStringList errors;
    std::map<QString, CatalogueFile> files;
    QStringList missing;
    for (const QString &tag : tags) {
        const QString path = translations.filePath(tag + QStringLiteral(".json"));
        if (!QFileInfo::exists(path)) {
            missing << tag;
            continue;
        }
        if (auto file = CatalogueFile::read(path, tag.contains(u'-'), errors))
            files.emplace(tag, std::move(*file));
    }
    if (!files.contains(QStringLiteral("en")) && !missing.contains(QStringLiteral("en")) && errors.isEmpty())
        errors << QStringLiteral("en.json could not be read");
    if (missing.contains(QStringLiteral("en")))
        errors << translations.filePath(QStringLiteral("en.json")) +
                      QStringLiteral(": missing; every catalogue builds on it");
    if (!errors.isEmpty()) {
        for (const QString &error : std::as_const(errors))
            report("error", error);
        report("error", QStringLiteral("%1 problem(s) in the resource files; no catalogue was generated")
                            .arg(errors.size()));
        return 1;
    }
    if (!missing.isEmpty()) {
        report("warning",
               QStringLiteral("no resource file yet for %1: English texts stand in until it arrives")
                   .arg(missing.join(QStringLiteral(", "))));
    }

    // A missing language file stands in as the English file; a missing regional file overrides nothing.
    const CatalogueFile noOverrides;
    QDir().mkpath(outputDir);
    CatalogueWriter writer(outputDir);
    QList<std::pair<QString, const CatalogueFile *>> locales;
    for (const QString &tag : tags) {
        const bool regional = tag.contains(u'-');
        const auto found = files.find(tag);
        const CatalogueFile *file = found != files.end() ? &found->second
                                    : regional           ? &noOverrides
                                                         : &files.at(QStringLiteral("en"));
        const QString source =
            found != files.end() ? QStringLiteral("translations/%1.json").arg(tag)
            : regional           ? QStringLiteral("nothing yet (translations/%1.json is missing)").arg(tag)
                       : QStringLiteral("translations/en.json, standing in for the missing %1.json").arg(tag);
        if (!writer.writeCatalogue(tag, *file, source))
            return 1;
        locales.append({tag, file});
    }
    return writer.writeLookups(locales) ? 0 : 1;
}
