#include "messagetext.h"

#include <iterator>

namespace {
using PlainText = QString (AppLocalizations::*)() const;

// &AppLocalizations::appTitle, ... in the order of MessageKey, nullptr for a message with parameters;
// written by pelmora_l10n_gen.
constexpr PlainText plainTexts[]{
#include "plaintexts.inc"
};
static_assert(std::size(plainTexts) == message::keyCount);
} // namespace

MessageText::MessageText(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft)
    : m_catalogue(std::move(catalogue))
    , m_rightToLeft(rightToLeft)
{}

QString MessageText::text(MessageKey key) const
{
    const auto index = std::size_t(key);
    // QML may hand over any number.
    const PlainText text = index < std::size(plainTexts) ? plainTexts[index] : nullptr;
    return text ? paragraph((m_catalogue.get()->*text)()) : QString();
}

QString MessageText::reachability(MessageKey key, const QString &interfaceName,
                                  const QString &interfaceAddress) const
{
    return key == MessageKey::unreachableNoRoute
               ? paragraph(m_catalogue->unreachableNoRoute(interfaceName, interfaceAddress))
               : text(key);
}
