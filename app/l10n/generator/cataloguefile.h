#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One resource file, read and checked: every text split into literal runs and placeholders.
class CatalogueFile
{
public:
    struct Segment
    {
        bool placeholder = false;
        QString text; // the literal text, or the parameter name of a placeholder
    };
    using Pattern = QList<Segment>;

    // A language file must answer every message and give its selection-menu labels; a regional file
    // holds only what it overrides. Returns nothing when the file is unusable, with one line per
    // problem in `errors`, so a translator sees all of them in one build.
    static std::optional<CatalogueFile> read(const QString &path, bool regional, QStringList &errors);

    bool has(const QString &key) const
    {
        return m_texts.contains(key) || (key == u"selectionCount" && !m_plural.isEmpty());
    }
    const Pattern &text(const QString &key) const { return m_texts.find(key).value(); }
    // selectionCount: form name ("zero" ... "other") to text; empty when the file does not override it.
    const QMap<QString, Pattern> &pluralForms() const { return m_plural; }
    const std::optional<QMap<QString, QString>> &textSelection() const { return m_textSelection; }

private:
    QMap<QString, Pattern> m_texts;
    QMap<QString, Pattern> m_plural;
    std::optional<QMap<QString, QString>> m_textSelection;
};
