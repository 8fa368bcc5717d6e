// pelmora_l10n_gen [--templates <dir>] <translations-dir> <output-dir> <tag>...
// Generates the catalogue classes from the resource files (one JSON file per supported locale), and with
// --templates the catalogue interface and the screens' Messages from their templates in <dir>. Fails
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

using namespace Qt::StringLiterals;

namespace {

void report(const char *kind, const QString &message)
{
    std::fprintf(stderr, "pelmora_l10n_gen: %s: %s\n", kind, qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    QString templatesDir;
    if (arguments.size() > 2 && arguments.at(1) == u"--templates") {
        templatesDir = arguments.at(2);
        arguments.remove(1, 2);
    }
    if (arguments.size() < 4) {
        report("error",
               u"usage: pelmora_l10n_gen [--templates <dir>] <translations-dir> <output-dir> <tag>..."_s);
        return 2;
    }
    const QDir translations(arguments.at(1));
    const QString outputDir = arguments.at(2);
    const QStringList tags = arguments.mid(3);

    QStringList expected;
    for (std::u16string_view tag : supportedLocaleTags)
        expected << QString::fromUtf16(tag.data(), qsizetype(tag.size()));
    if (tags != expected) {
        report("error", u"the locale list from CMake differs from supportedtags.h; keep them equal"_s);
        return 2;
    }

    QStringList errors;
    std::map<QString, CatalogueFile> files;
    QStringList missing;
    for (const QString &tag : tags) {
        const QString path = translations.filePath(tag + u".json"_s);
        if (!QFileInfo::exists(path)) {
            missing << tag;
            continue;
        }
        if (auto file = CatalogueFile::read(path, tag.contains(u'-'), errors))
            files.emplace(tag, std::move(*file));
    }
    if (!files.contains(u"en"_s) && !missing.contains(u"en"_s) && errors.isEmpty())
        errors << u"en.json could not be read"_s;
    if (missing.contains(u"en"_s))
        errors << translations.filePath(u"en.json"_s) + u": missing; every catalogue builds on it"_s;
    if (!errors.isEmpty()) {
        for (const QString &error : std::as_const(errors))
            report("error", error);
        report("error",
               u"%1 problem(s) in the resource files; no catalogue was generated"_s.arg(errors.size()));
        return 1;
    }
    if (!missing.isEmpty()) {
        report("warning", u"no resource file yet for %1: English texts stand in until it arrives"_s.arg(
                              missing.join(u", "_s)));
    }

    // A missing language file stands in as the English file; a missing regional file overrides nothing.
    const CatalogueFile noOverrides;
    QDir().mkpath(outputDir);
    CatalogueWriter writer(outputDir);
    if (!templatesDir.isEmpty() && !writer.writeInterface(templatesDir))
        return 1;
    QList<std::pair<QString, const CatalogueFile *>> locales;
    for (const QString &tag : tags) {
        const bool regional = tag.contains(u'-');
        const auto found = files.find(tag);
        const CatalogueFile *file = found != files.end() ? &found->second
                                    : regional           ? &noOverrides
                                                         : &files.at(u"en"_s);
        const QString source = found != files.end() ? u"translations/%1.json"_s.arg(tag)
                               : regional
                                   ? u"nothing yet (translations/%1.json is missing)"_s.arg(tag)
                                   : u"translations/en.json, standing in for the missing %1.json"_s.arg(tag);
        if (!writer.writeCatalogue(tag, *file, source))
            return 1;
        locales.append({tag, file});
    }
    return writer.writeLookups(locales) ? 0 : 1;
}
