#pragma once

#include "l10n/applocale.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The labels of the selectable texts' context menu in the UI language. Qt Quick brings none of its
// own: they come from the label sets of the catalogue's resource files, Pashto's through its
// iOS-style set. Replaced whole on a change of language, like the messages.
class TextSelectionLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root provides the labels of the UI language.")
    Q_PROPERTY(QString copy READ copy CONSTANT)
    Q_PROPERTY(QString selectAll READ selectAll CONSTANT)

public:
    explicit TextSelectionLabels(const AppLocale &locale, QObject *parent = nullptr);

    QString copy() const { return m_copy; }
    QString selectAll() const { return m_selectAll; }

private:
    QString m_copy;
    QString m_selectAll;
};
