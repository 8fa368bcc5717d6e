#pragma once

#include "applocale.h"

#include <QString>

#include <optional>

// The labels of a text field's selection menu in one language, as a desktop or Android UI writes them.
// Qt Quick has no localised labels of its own for this menu, so every supported language brings its
// set in its resource file (`@textSelection`). Immutable.
class MaterialLocalizations
{
public:
    struct Labels
    {
        QString cut;
        QString copy;
        QString paste;
        QString selectAll;
        QString share;
        QString searchWeb;
        QString lookUp;
    };

    explicit MaterialLocalizations(Labels labels)
        : m_labels(std::move(labels))
    {}

    const QString &cutButtonLabel() const { return m_labels.cut; }
    const QString &copyButtonLabel() const { return m_labels.copy; }
    const QString &pasteButtonLabel() const { return m_labels.paste; }
    const QString &selectAllButtonLabel() const { return m_labels.selectAll; }
    const QString &shareButtonLabel() const { return m_labels.share; }
    const QString &searchWebButtonLabel() const { return m_labels.searchWeb; }
    const QString &lookUpButtonLabel() const { return m_labels.lookUp; }

private:
    Labels m_labels;
};

// The set for `locale`, chosen as the catalogue is (a regional variant's own set when it has one, else
// its language's), or none for a language without a catalogue. Generated from the resource files.
std::optional<MaterialLocalizations> lookupMaterialLocalizations(const AppLocale &locale);
