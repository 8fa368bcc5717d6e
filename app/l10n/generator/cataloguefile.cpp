#include "cataloguefile.h"

#include "messageschema.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool isIdentifierChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Splits a text at its {name} placeholders. Any other brace, an unknown name, a name used twice and a
// control character are errors: the text would not read as the translator meant it.
std::optional<CatalogueFile::Pattern> parsePattern(const QString &text, const QStringList &allowed,
                                                   const QString &where, QStringList &problems)
{
    CatalogueFile::Pattern pattern;
    QStringList used;
    QString literal;
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.category() == QChar::Other_Control) {
            problems << u"%1: control character U+%2 in the text"_s.arg(where).arg(c.unicode(), 4, 16,
                                                                                   QChar(u'0'));
            ok = false;
            continue;
        }
        if (c == u'}') {
            problems << u"%1: \"}\" without a matching \"{\""_s.arg(where);
            ok = false;
            continue;
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && isIdentifierChar(text.at(end)))
            ++end;
        if (end >= text.size() || text.at(end) != u'}' || end == i + 1) {
            problems << u"%1: \"{\" that does not start a placeholder such as {name}"_s.arg(where);
            ok = false;
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        if (!allowed.contains(name)) {
            problems << (allowed.isEmpty()
                             ? u"%1: placeholder {%2} in a text that takes no parameters"_s.arg(where, name)
                             : u"%1: unknown placeholder {%2} (expected %3)"_s.arg(
                                   where, name, QLatin1Char('{') + allowed.join(u"}, {"_s) + u'}'));
            ok = false;
        } else if (used.contains(name)) {
            problems << u"%1: placeholder {%2} appears more than once"_s.arg(where, name);
            ok = false;
        }
        used << name;
        if (!literal.isEmpty())
            pattern.append({false, std::exchange(literal, QString())});
        pattern.append({true, name});
        i = end;
    }
    if (!literal.isEmpty())
        pattern.append({false, literal});
    if (!ok)
        return std::nullopt;
    return pattern;
}

bool requirePlaceholders(const CatalogueFile::Pattern &pattern, const QStringList &required,
                         const QString &where, QStringList &problems)
{
    bool ok = true;
    for (const QString &name : required) {
        const bool present = std::any_of(pattern.begin(), pattern.end(),
                                         [&](const auto &s) { return s.placeholder && s.text == name; });
        if (!present) {
            problems << u"%1: placeholder {%2} is missing"_s.arg(where, name);
            ok = false;
        }
    }
    return ok;
}

} // namespace

std::optional<CatalogueFile> CatalogueFile::read(const QString &path, bool regional, QStringList &errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << u"%1: cannot read the file: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        errors << u"%1: not valid JSON at byte %2: %3"_s.arg(path)
                      .arg(parseError.offset)
                      .arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        errors << u"%1: the top level must be one JSON object"_s.arg(path);
        return std::nullopt;
    }
    const QJsonObject object = document.object();

    CatalogueFile catalogue;
    QStringList problems;
    QStringList known{fromView(textSelectionKey)};
    for (const MessageSchema &schema : messageSchemas)
        known << fromView(schema.key);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            problems << u"unknown key \"%1\""_s.arg(it.key());
    }

    for (const MessageSchema &schema : messageSchemas) {
        const QString key = fromView(schema.key);
        const auto value = object.constFind(key);
        if (value == object.constEnd()) {
            if (!regional)
                problems << u"missing key \"%1\""_s.arg(key);
            continue;
        }
        QStringList parameters;
        for (const MessageParameter &parameter : schema.parameters) {
            if (!parameter.name.empty())
                parameters << fromView(parameter.name);
        }
        if (schema.plural) {
            if (!value->isObject()) {
                problems << u"%1: must be an object of plural forms (zero, one, two, few, many, other)"_s.arg(
                    key);
                continue;
            }
            const QJsonObject forms = value->toObject();
            QStringList formNames;
            for (std::string_view name : pluralFormNames)
                formNames << fromView(name);
            QMap<QString, Pattern> plural;
            for (auto form = forms.begin(); form != forms.end(); ++form) {
                const QString where = u"%1.%2"_s.arg(key, form.key());
                if (!formNames.contains(form.key())) {
                    problems << u"%1: unknown plural form (expected zero, one, two, few, many, other)"_s.arg(
                        where);
                    continue;
                }
                if (!form->isString() || form->toString().trimmed().isEmpty()) {
                    problems << u"%1: must be a non-empty string"_s.arg(where);
                    continue;
                }
                // The zero form is only ever shown for 0 and writes no number.
                const QStringList allowed = form.key() == u"zero" ? QStringList() : parameters;
                if (const auto pattern = parsePattern(form->toString(), allowed, where, problems)) {
                    if (form.key() != u"other" || requirePlaceholders(*pattern, parameters, where, problems))
                        plural.insert(form.key(), *pattern);
                }
            }
            for (const char *required : {"zero", "other"}) {
                if (!forms.contains(QLatin1String(required)))
                    problems << u"%1: the \"%2\" form is required"_s.arg(key, QLatin1String(required));
            }
            catalogue.m_plural = plural;
            continue;
        }
        if (!value->isString() || value->toString().trimmed().isEmpty()) {
            problems << u"%1: must be a non-empty string"_s.arg(key);
            continue;
        }
        if (const auto pattern = parsePattern(value->toString(), parameters, key, problems)) {
            if (requirePlaceholders(*pattern, parameters, key, problems))
                catalogue.m_texts.insert(key, *pattern);
        }
    }

    const QString selectionKey = fromView(textSelectionKey);
    if (const auto value = object.constFind(selectionKey); value != object.constEnd()) {
        if (!value->isObject()) {
            problems << u"%1: must be an object of the seven selection-menu labels"_s.arg(selectionKey);
        } else {
            const QJsonObject labels = value->toObject();
            QMap<QString, QString> texts;
            QStringList names;
            for (std::string_view name : textSelectionLabels)
                names << fromView(name);
            for (auto it = labels.begin(); it != labels.end(); ++it) {
                if (!names.contains(it.key()))
                    problems << u"%1: unknown label \"%2\""_s.arg(selectionKey, it.key());
            }
            for (const QString &name : names) {
                const QString where = selectionKey + u'.' + name;
                const auto label = labels.constFind(name);
                if (label == labels.constEnd())
                    problems << u"%1: missing"_s.arg(where);
                else if (!label->isString() || label->toString().trimmed().isEmpty())
                    problems << u"%1: must be a non-empty string"_s.arg(where);
                else if (parsePattern(label->toString(), {}, where, problems))
                    texts.insert(name, label->toString());
            }
            catalogue.m_textSelection = texts;
        }
    } else if (!regional) {
        problems << u"missing key \"%1\""_s.arg(selectionKey);
    }

    if (!problems.isEmpty()) {
        for (const QString &problem : std::as_const(problems))
            errors << path + u": "_s + problem;
        return std::nullopt;
    }
    return catalogue;
}
