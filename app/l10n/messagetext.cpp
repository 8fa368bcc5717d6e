#include "messagetext.h"

#include <QHash>

namespace {
using PlainText = QString (AppLocalizations::*)() const;

const QHash<QStringView, PlainText> &plainTexts()
{
    // {u"appTitle", &AppLocalizations::appTitle}, ... for every plain text, written by pelmora_l10n_gen.
    static const QHash<QStringView, PlainText> texts{
#include "plaintexts.inc"
    };
    return texts;
}
} // namespace

MessageText::MessageText(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft)
    : m_catalogue(std::move(catalogue))
    , m_rightToLeft(rightToLeft)
{}

QString MessageText::text(QStringView key) const
{
    const PlainText text = plainTexts().value(key);
    return text ? paragraph((m_catalogue.get()->*text)()) : QString();
}

QString MessageText::reachability(QStringView key, const QString &interfaceName,
                                  const QString &interfaceAddress) const
{
    return key == u"unreachableNoRoute"
               ? paragraph(m_catalogue->unreachableNoRoute(interfaceName, interfaceAddress))
               : text(key);
}
