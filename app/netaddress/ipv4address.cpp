/*
 * Reads the text in one left-to-right pass and gives up at the first character that breaks the
 * form.
 */
#include "ipv4address.h"

std::optional<quint32> canonicalIpv4(QStringView text)
{
    quint32 address = 0;
    int parts = 0;
    qsizetype at = 0;
    while (parts < 4) {
        if (parts > 0) {
            if (at == text.size() || text[at] != u'.')
                return std::nullopt;
            ++at;
        }
        const qsizetype start = at;
        uint value = 0;
        // Stops after four digits, enough to refuse the part, so value stays at 9999 or less and
        // cannot overflow.
        while (at < text.size() && at - start < 4 && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            ++at;
        }
        const qsizetype digits = at - start;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[start] == u'0'))
            return std::nullopt;
        address = (address << 8) | value;
        ++parts;
    }
    if (at != text.size())
        return std::nullopt;
    return address;
}
