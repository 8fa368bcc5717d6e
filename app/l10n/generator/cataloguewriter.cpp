#include "cataloguewriter.h"

#include "messageschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// A string literal for QStringLiteral: ASCII as is, everything else as universal character names, so
// the generated sources are plain ASCII whatever the compiler's source encoding.
QString literal(const QString &text)
{
    QString out = u"QStringLiteral(\""_s;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'"' || c == U'\\')
            out += u'\\' + QChar(char16_t(c));
        else if (c >= 0x20 && c < 0x7f)
            out += QChar(char16_t(c));
        else if (c <= 0xffff)
            out += u"\\u%1"_s.arg(uint(c), 4, 16, QChar(u'0'));
        else
            out += u"\\U%1"_s.arg(uint(c), 8, 16, QChar(u'0'));
    }
    return out + u"\")"_s;
}

QString expression(const CatalogueFile::Pattern &pattern, const MessageSchema &schema)
{
    QStringList parts;
    for (const CatalogueFile::Segment &segment : pattern) {
        if (!segment.placeholder) {
            parts << literal(segment.text);
            continue;
        }
        bool integer = false;
        for (const MessageParameter &parameter : schema.parameters) {
            if (fromView(parameter.name) == segment.text)
                integer = parameter.type == "int";
        }
        // QString::number writes plain ASCII digits, never the locale's.
        parts << (integer ? u"QString::number(%1)"_s.arg(segment.text) : segment.text);
    }
    if (parts.isEmpty())
        return u"QString()"_s;
    if (parts.size() == 1 && pattern.first().placeholder && !parts.first().startsWith(u'Q'))
        return u"QString(%1)"_s.arg(parts.first());
    return parts.join(u" + "_s);
}

QString signature(const MessageSchema &schema, const QString &qualifier)
{
    QStringList parameters;
    for (const MessageParameter &parameter : schema.parameters) {
        if (parameter.name.empty())
            continue;
        parameters << (parameter.type == "int" ? u"qint64 "_s : u"const QString &"_s) +
                          fromView(parameter.name);
    }
    return u"QString %1%2(%3) const"_s.arg(qualifier, fromView(schema.key), parameters.join(u", "));
}

// "finished, total": the parameter names, to pass the parameters on.
QString arguments(const MessageSchema &schema)
{
    QStringList names;
    for (const MessageParameter &parameter : schema.parameters) {
        if (!parameter.name.empty())
            names << fromView(parameter.name);
    }
    return names.join(u", "_s);
}

bool isPlainText(const MessageSchema &schema)
{
    return schema.parameterCount() == 0 && !schema.plural;
}

QString pluralBody(const QMap<QString, CatalogueFile::Pattern> &forms, const MessageSchema &schema)
{
    QString body;
    QTextStream out(&body);
    const auto flag = [&](const char *name) {
        return forms.contains(QLatin1String(name)) ? u"true"_s : u"false"_s;
    };
    out << "    const PluralForm form = pluralForm(count, PluralForms{.one = " << flag("one")
        << ", .two = " << flag("two") << ", .few = " << flag("few") << ", .many = " << flag("many")
        << "});\n";
    for (const char *name : {"zero", "one", "two", "few", "many"}) {
        const QString key = QLatin1String(name);
        if (!forms.contains(key))
            continue;
        out << "    if (form == PluralForm::" << key << ")\n        return "
            << expression(forms.value(key), schema) << ";\n";
    }
    out << "    return " << expression(forms.value(u"other"_s), schema) << ";\n";
    return body;
}

QString headerName(const QString &tag)
{
    return CatalogueWriter::className(tag).toLower() + u".h"_s;
}

} // namespace

QString CatalogueWriter::className(const QString &tag)
{
    QString name = u"AppLocalizations"_s;
    for (const QString &part : tag.split(u'-'))
        name += part.left(1).toUpper() + part.mid(1).toLower();
    return name;
}

bool CatalogueWriter::writeCatalogue(const QString &tag, const CatalogueFile &file, const QString &sourceName)
{
    const qsizetype dash = tag.indexOf(u'-');
    const bool regional = dash >= 0;
    const QString name = className(tag);
    const QString base = regional ? className(tag.left(dash)) : u"AppLocalizations"_s;
    const QString canonicalName = QString(tag).replace(u'-', u'_');
    const QString banner =
        u"// Generated from %1 by pelmora_l10n_gen. Edit the resource file, not this one.\n"_s.arg(
            sourceName);

    QString header;
    QTextStream h(&header);
    h << banner << "#pragma once\n\n#include \""
      << (regional ? headerName(tag.left(dash)) : u"applocalizations.h"_s) << "\"\n\nclass " << name
      << (regional ? " final" : "") << " : public " << base << "\n{\npublic:\n    " << name << "();\n";
    QString source;
    QTextStream s(&source);
    s << banner << "#include \"" << headerName(tag) << "\"\n\n";
    s << name << "::" << name << "()\n    : " << base << "(QStringLiteral(\"" << canonicalName
      << "\"))\n{\n}\n";
    if (!regional) {
        // Regional catalogues pass their own canonical name through the language's constructor.
        s << "\n"
          << name << "::" << name
          << "(QString canonicalLocaleName)\n    : AppLocalizations(std::move(canonicalLocaleName))\n{\n}\n";
    }
    for (const MessageSchema &schema : messageSchemas) {
        const QString key = fromView(schema.key);
        if (!file.has(key))
            continue;
        h << "    " << signature(schema, QString()) << " override;\n";
        s << "\n" << signature(schema, name + u"::"_s) << "\n{\n";
        if (schema.plural)
            s << pluralBody(file.pluralForms(), schema);
        else
            s << "    return " << expression(file.text(key), schema) << ";\n";
        s << "}\n";
    }
    if (!regional)
        h << "\nprotected:\n    explicit " << name << "(QString canonicalLocaleName);\n";
    h << "};\n";
    h.flush();
    s.flush();
    return writeIfChanged(headerName(tag), header) && writeIfChanged(name.toLower() + u".cpp"_s, source);
}

bool CatalogueWriter::writeLookups(const QList<std::pair<QString, const CatalogueFile *>> &locales)
{
    const QString banner = u"// Generated by pelmora_l10n_gen from the resource files. Do not edit.\n"_s;
    QString catalogues;
    QTextStream c(&catalogues);
    c << banner << "#include \"applocalizations.h\"\n#include \"unsupportedlocaleerror.h\"\n\n";
    for (const auto &[tag, file] : locales)
        c << "#include \"" << headerName(tag) << "\"\n";
    c << "\nstd::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale)\n{\n"
      << "    const QString language = locale.languageCode();\n"
      << "    const QString region = locale.regionCode().value_or(QString());\n"
      << "    // A regional catalogue needs its region; every other locale takes its language's catalogue.\n";
    for (const auto &[tag, file] : locales) {
        const qsizetype dash = tag.indexOf(u'-');
        if (dash >= 0) {
            c << "    if (language == u\"" << tag.left(dash) << "\" && region == u\"" << tag.mid(dash + 1)
              << "\")\n        return std::make_unique<" << className(tag) << ">();\n";
        }
    }
    for (const auto &[tag, file] : locales) {
        if (!tag.contains(u'-'))
            c << "    if (language == u\"" << tag << "\")\n        return std::make_unique<" << className(tag)
              << ">();\n";
    }
    c << "    throw UnsupportedLocaleError::forCatalogue(locale);\n}\n";
    c.flush();

    QString labels;
    QTextStream l(&labels);
    l << banner << "#include \"materiallocalizations.h\"\n\n"
      << "std::optional<MaterialLocalizations> lookupMaterialLocalizations(const AppLocale &locale)\n{\n"
      << "    const QString language = locale.languageCode();\n"
      << "    const QString region = locale.regionCode().value_or(QString());\n";
    const auto labelSet = [](const QMap<QString, QString> &texts) {
        QStringList values;
        for (std::string_view name : textSelectionLabels)
            values << literal(texts.value(fromView(name)));
        return u"MaterialLocalizations({"_s + values.join(u",\n"_s + QString(38, u' ')) + u"})"_s;
    };
    // Regional variants without a set of their own fall through to their language.
    for (const auto &[tag, file] : locales) {
        const qsizetype dash = tag.indexOf(u'-');
        if (dash >= 0 && file->textSelection()) {
            l << "    if (language == u\"" << tag.left(dash) << "\" && region == u\"" << tag.mid(dash + 1)
              << "\")\n        return " << labelSet(*file->textSelection()) << ";\n";
        }
    }
    for (const auto &[tag, file] : locales) {
        if (!tag.contains(u'-'))
            l << "    if (language == u\"" << tag << "\")\n        return "
              << labelSet(*file->textSelection()) << ";\n";
    }
    l << "    return std::nullopt;\n}\n";
    l.flush();

    return writeIfChanged(u"lookupapplocalizations.cpp"_s, catalogues) &&
           writeIfChanged(u"lookupmateriallocalizations.cpp"_s, labels);
}

bool CatalogueWriter::writeInterface(const QString &templatesDir)
{
    QStringList interface;
    QStringList properties;
    QStringList getters;
    QStringList keyTable;
    QStringList keys;
    for (const MessageSchema &schema : messageSchemas) {
        const QString key = fromView(schema.key);
        const QString declaration = signature(schema, QString());
        const QString getter =
            u"%1 { return m_text.paragraph(catalogue().%2(%3)); }"_s.arg(declaration, key, arguments(schema));
        interface << u"virtual "_s + declaration + u" = 0;"_s;
        keys << u"    %1,"_s.arg(key);
        if (isPlainText(schema)) {
            properties << u"Q_PROPERTY(QString %1 READ %1 CONSTANT)"_s.arg(key);
            getters << getter;
            keyTable << u"&AppLocalizations::%1,"_s.arg(key);
        } else {
            getters << u"Q_INVOKABLE "_s + getter;
            // Indexed by key: a message with parameters has no plain text.
            keyTable << u"nullptr, // %1"_s.arg(key);
        }
    }
    const QString keyHeader =
        u"// Generated by pelmora_l10n_gen from its message schema. Do not edit.\n"
        u"#pragma once\n\n#include <QObject>\n\nnamespace message {\nQ_NAMESPACE\n\n"
        u"// Every message of the catalogue, in the schema's order; each value's name is its message key,\n"
        u"// so that a text is named by a value the compiler checks, never by a string. QML names them\n"
        u"// Message.Key.missingAdb: it looks up an unqualified enum value only when it begins with a\n"
        u"// capital.\n"
        u"enum class Key {\n"_s +
        keys.join(u'\n') +
        u"\n};\nQ_ENUM_NS(Key)\n\ninline constexpr int keyCount = %1;\n\n"
        u"} // namespace message\n\nusing MessageKey = message::Key;\n"_s.arg(keys.size());
    const QDir templates(templatesDir);
    return writeFromTemplate(templates.filePath(u"applocalizations.h.in"_s), u"applocalizations.h"_s,
                             {{u"MESSAGE_FUNCTIONS"_s, interface}}) &&
           writeFromTemplate(templates.filePath(u"messages.h.in"_s), u"messages.h"_s,
                             {{u"MESSAGE_PROPERTIES"_s, properties}, {u"MESSAGE_FUNCTIONS"_s, getters}}) &&
           writeIfChanged(u"messagekey.h"_s, keyHeader) &&
           writeIfChanged(u"plaintexts.inc"_s, u"// Generated by pelmora_l10n_gen from its message schema. "
                                               u"Do not edit.\n"_s +
                                                   keyTable.join(u'\n') + u'\n');
}

bool CatalogueWriter::writeFromTemplate(const QString &templatePath, const QString &name,
                                        const QMap<QString, QStringList> &markers)
{
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical("pelmora_l10n_gen: cannot read %s: %s", qPrintable(templatePath),
                  qPrintable(file.errorString()));
        return false;
    }
    QString text = u"// Generated by pelmora_l10n_gen from %1. Edit the template or the message schema, "
                   u"not this file.\n"_s.arg(QFileInfo(templatePath).fileName());
    QSet<QString> used;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        const bool marker = trimmed.size() > 2 && trimmed.startsWith(u'@') && trimmed.endsWith(u'@');
        const QString markerName = marker ? trimmed.mid(1, trimmed.size() - 2) : QString();
        if (!marker) {
            text += line;
        } else if (markers.contains(markerName)) {
            const QString indent = line.left(line.indexOf(u'@'));
            text += indent + markers.value(markerName).join(u'\n' + indent);
            used.insert(markerName);
        } else {
            qCritical("pelmora_l10n_gen: %s:%lld: unknown marker %s", qPrintable(templatePath),
                      static_cast<long long>(i + 1), qPrintable(trimmed));
            return false;
        }
        if (i + 1 < lines.size())
            text += u'\n';
    }
    for (auto it = markers.keyBegin(); it != markers.keyEnd(); ++it) {
        if (!used.contains(*it)) {
            qCritical("pelmora_l10n_gen: %s: marker @%s@ is missing", qPrintable(templatePath),
                      qPrintable(*it));
            return false;
        }
    }
    return writeIfChanged(name, text);
}

bool CatalogueWriter::writeIfChanged(const QString &name, const QString &text)
{
    const QString path = m_outputDir + u'/' + name;
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical("pelmora_l10n_gen: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return file.write(bytes) == bytes.size();
}
