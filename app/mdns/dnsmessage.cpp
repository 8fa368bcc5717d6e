#include "dnsmessage.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype headerSize = 12;
constexpr qsizetype maxLabelSize = 63;
// On the wire: every label with its length byte, and the root's zero byte.
constexpr qsizetype maxNameWireSize = 255;
constexpr int maxPointerJumps = 128;
constexpr quint16 topBit = 0x8000;
constexpr quint16 responseFlag = 0x8000;

class Reader
{
public:
    explicit Reader(QByteArrayView packet)
        : m_packet(packet)
    {}

    qsizetype at() const { return m_at; }
    qsizetype size() const { return m_packet.size(); }

    std::optional<quint16> read16()
    {
        if (m_packet.size() - m_at < 2)
            return std::nullopt;
        const quint16 value = qFromBigEndian<quint16>(m_packet.data() + m_at);
        m_at += 2;
        return value;
    }

    std::optional<quint32> read32()
    {
        if (m_packet.size() - m_at < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_packet.data() + m_at);
        m_at += 4;
        return value;
    }

    std::optional<QByteArray> readBytes(qsizetype count, qsizetype limit)
    {
        if (limit - m_at < count)
            return std::nullopt;
        const QByteArray bytes = m_packet.sliced(m_at, count).toByteArray();
        m_at += count;
        return bytes;
    }

    // The name at the current place, whose own bytes (up to the end or the first pointer) must lie
    // before `limit`. A pointer must point before the start of the run of labels it ends: every jump
    // goes strictly backwards, so no chain of pointers can loop, and the jump count bounds the work.
    std::optional<DnsName> readName(qsizetype limit)
    {
        DnsName name;
        qsizetype wireSize = 1;
        qsizetype pos = m_at;
        qsizetype runStart = m_at;
        qsizetype end = limit;
        qsizetype after = -1;
        int jumps = 0;
        for (;;) {
            if (pos >= end)
                return std::nullopt;
            const uchar length = uchar(m_packet[pos]);
            if ((length & 0xC0) == 0xC0) {
                if (end - pos < 2)
                    return std::nullopt;
                const qsizetype target = (qsizetype(length & 0x3F) << 8) | uchar(m_packet[pos + 1]);
                if (target >= runStart || ++jumps > maxPointerJumps)
                    return std::nullopt;
                if (after < 0)
                    after = pos + 2;
                pos = runStart = target;
                end = m_packet.size();
                continue;
            }
            // 0x40 and 0x80 are label types that were never deployed.
            if (length & 0xC0)
                return std::nullopt;
            ++pos;
            if (length == 0)
                break;
            wireSize += 1 + length;
            if (end - pos < length || wireSize > maxNameWireSize)
                return std::nullopt;
            name.append(m_packet.sliced(pos, length).toByteArray());
            pos += length;
        }
        m_at = after < 0 ? pos : after;
        return name;
    }

    std::optional<DnsQuestion> readQuestion()
    {
        DnsQuestion question;
        const std::optional<DnsName> name = readName(size());
        const std::optional<quint16> type = name ? read16() : std::nullopt;
        const std::optional<quint16> dnsClass = type ? read16() : std::nullopt;
        if (!dnsClass)
            return std::nullopt;
        question.name = *name;
        question.type = *type;
        question.dnsClass = *dnsClass & ~topBit;
        question.unicastResponse = (*dnsClass & topBit) != 0;
        return question;
    }

    std::optional<DnsRecord> readRecord(DnsSection section)
    {
        DnsRecord record;
        record.section = section;
        const std::optional<DnsName> name = readName(size());
        const std::optional<quint16> type = name ? read16() : std::nullopt;
        const std::optional<quint16> dnsClass = type ? read16() : std::nullopt;
        const std::optional<quint32> ttl = dnsClass ? read32() : std::nullopt;
        const std::optional<quint16> rdataLength = ttl ? read16() : std::nullopt;
        if (!rdataLength || size() - m_at < *rdataLength)
            return std::nullopt;
        record.name = *name;
        record.type = *type;
        record.dnsClass = *dnsClass & ~topBit;
        record.cacheFlush = (*dnsClass & topBit) != 0;
        record.ttl = *ttl;
        record.rdataLength = *rdataLength;
        const qsizetype rdataEnd = m_at + *rdataLength;
        if (!readData(record, rdataEnd) || m_at != rdataEnd)
            return std::nullopt;
        return record;
    }

private:
    bool readData(DnsRecord &record, qsizetype rdataEnd)
    {
        switch (record.type) {
        case DnsType::A: {
            if (record.rdataLength != 4)
                return false;
            record.data = DnsA{*read32()};
            return true;
        }
        case DnsType::Ptr: {
            std::optional<DnsName> target = readName(rdataEnd);
            if (!target)
                return false;
            record.data = DnsPtr{std::move(*target)};
            return true;
        }
        case DnsType::Srv: {
            DnsSrv srv;
            if (record.rdataLength < 7)
                return false;
            srv.priority = *read16();
            srv.weight = *read16();
            srv.port = *read16();
            std::optional<DnsName> target = readName(rdataEnd);
            if (!target)
                return false;
            srv.target = std::move(*target);
            record.data = std::move(srv);
            return true;
        }
        case DnsType::Txt: {
            DnsTxt txt;
            while (m_at < rdataEnd) {
                const qsizetype length = uchar(m_packet[m_at++]);
                std::optional<QByteArray> string = readBytes(length, rdataEnd);
                if (!string)
                    return false;
                txt.strings.append(std::move(*string));
            }
            record.data = std::move(txt);
            return true;
        }
        default:
            m_at = rdataEnd;
            return true;
        }
    }

    QByteArrayView m_packet;
    qsizetype m_at = 0;
};

std::optional<DnsMessage> read(QByteArrayView packet)
{
    if (packet.size() > maxDnsPacketSize)
        return std::nullopt;
    Reader reader(packet);
    DnsMessage message;
    const std::optional<quint16> id = reader.read16();
    const std::optional<quint16> flags = reader.read16();
    const std::optional<quint16> questions = reader.read16();
    const std::optional<quint16> answers = reader.read16();
    const std::optional<quint16> authorities = reader.read16();
    const std::optional<quint16> additionals = reader.read16();
    if (!additionals)
        return std::nullopt;
    if (*questions > maxDnsRecords || int(*answers) + *authorities + *additionals > maxDnsRecords)
        return std::nullopt;
    message.id = *id;
    message.response = (*flags & responseFlag) != 0;
    for (int i = 0; i < *questions; ++i) {
        std::optional<DnsQuestion> question = reader.readQuestion();
        if (!question)
            return std::nullopt;
        message.questions.append(std::move(*question));
    }
    const std::pair<DnsSection, quint16> sections[] = {
        {DnsSection::Answer, *answers},
        {DnsSection::Authority, *authorities},
        {DnsSection::Additional, *additionals},
    };
    for (const auto &[section, count] : sections) {
        for (int i = 0; i < count; ++i) {
            std::optional<DnsRecord> record = reader.readRecord(section);
            if (!record)
                return std::nullopt;
            message.records.append(std::move(*record));
        }
    }
    return message;
}

void append16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8)).append(char(value & 0xFF));
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value >> 16));
    append16(out, quint16(value & 0xFFFF));
}

bool appendName(QByteArray &out, const DnsName &name)
{
    qsizetype wireSize = 1;
    for (const QByteArray &label : name) {
        wireSize += 1 + label.size();
        if (label.isEmpty() || label.size() > maxLabelSize || wireSize > maxNameWireSize)
            return false;
        out.append(char(label.size())).append(label);
    }
    out.append('\0');
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::optional<DnsMessage> readDnsMessage(QByteArrayView packet)
{
    // Only allocation can throw here, and a refused packet is the answer to anything that goes wrong.
    try {
        return read(packet);
    } catch (...) {
        return std::nullopt;
    }
}

bool dnsNamesEqual(const DnsName &a, const DnsName &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (qsizetype j = 0; j < a[i].size(); ++j) {
            if (asciiLower(a[i][j]) != asciiLower(b[i][j]))
                return false;
        }
    }
    return true;
}

QString dnsNameForLog(const DnsName &name)
{
    if (name.isEmpty())
        return u"."_s;
    QByteArray text;
    for (const QByteArray &label : name) {
        if (!text.isEmpty())
            text.append('.');
        for (const char c : label) {
            const uchar byte = uchar(c);
            if (c == '.' || c == '\\')
                text.append('\\').append(c);
            else if (byte >= 0x21 && byte <= 0x7E)
                text.append(c);
            else
                text.append('\\').append(QByteArray::number(byte).rightJustified(3, '0'));
        }
    }
    return QString::fromLatin1(text);
}

QByteArray writeQuery(const QList<DnsName> &questions, const QList<KnownAnswer> &knownAnswers)
{
    if (questions.size() > 0xFFFF || knownAnswers.size() > 0xFFFF)
        return {};
    QByteArray out;
    append16(out, 0);
    append16(out, 0);
    append16(out, quint16(questions.size()));
    append16(out, quint16(knownAnswers.size()));
    append16(out, 0);
    append16(out, 0);
    for (const DnsName &name : questions) {
        if (!appendName(out, name))
            return {};
        append16(out, DnsType::Ptr);
        append16(out, dnsClassIn);
    }
    for (const KnownAnswer &answer : knownAnswers) {
        if (!appendName(out, answer.name))
            return {};
        append16(out, DnsType::Ptr);
        append16(out, dnsClassIn);
        append32(out, answer.ttl);
        const qsizetype lengthAt = out.size();
        append16(out, 0);
        if (!appendName(out, answer.target))
            return {};
        const qsizetype rdataLength = out.size() - lengthAt - 2;
        out[lengthAt] = char(rdataLength >> 8);
        out[lengthAt + 1] = char(rdataLength & 0xFF);
    }
    return out;
}
