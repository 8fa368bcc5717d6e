#pragma once

#include "applocalizations.h"
#include "messagekey.h"

#include <QString>

#include <memory>

// A catalogue's texts by message key, for whoever names the text to show by its key: the screens'
// rows and pelmora-cli. Qt Core only. A right-to-left language's text begins with a right-to-left mark
// where `rightToLeft` is set (the screens), and without one for a terminal.
class MessageText
{
public:
    MessageText(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft);

    const AppLocalizations &catalogue() const { return *m_catalogue; }
    bool rightToLeft() const { return m_rightToLeft; }

    // The plain text of a message; "" for a message with parameters.
    QString text(MessageKey key) const;
    // The text of a reachability outcome's message; the interface is named only where the message has a
    // place for it.
    QString reachability(MessageKey key, const QString &interfaceName, const QString &interfaceAddress) const;

    // Text takes a paragraph's direction from its first strong character, and many of these texts begin
    // with a Latin name ("ADB", "USB"): without the mark a right-to-left paragraph would be laid out left
    // to right.
    QString paragraph(QString text) const
    {
        if (m_rightToLeft && !text.isEmpty())
            text.prepend(QChar(0x200F));
        return text;
    }

private:
    std::shared_ptr<const AppLocalizations> m_catalogue;
    bool m_rightToLeft;
};
