#pragma once

#include "l10n/messagekey.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <string_view>

// The entries of the language menu: first the system default (`labelFromCatalogue`: its label is the
// catalogue's message `labelKey`), then every supported language under its own name in its own script. The
// names are fixed texts, the same in every UI language, so that a reader finds their language whatever is on
// screen.
class LanguageMenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root holds the one menu model.")

public:
    struct Language
    {
        std::u16string_view tag;
        std::u16string_view label;
    };
    enum Role {
        TagRole = Qt::UserRole + 1,
        LabelRole,
        LabelFromCatalogueRole,
        LabelKeyRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The supported languages in menu order.
    static const Language (&languages())[82];

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row whose tag is `tag` ("" is the system default), -1 for none.
    Q_INVOKABLE int indexOfTag(const QString &tag) const;
};
