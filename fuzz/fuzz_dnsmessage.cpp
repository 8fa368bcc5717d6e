#include "mdns/dnsmessage.h"

#include <cstddef>
#include <cstdint>

namespace {

bool nameWithinBounds(const DnsName &name)
{
    qsizetype wireSize = 1;
    for (const QByteArray &label : name) {
        if (label.isEmpty() || label.size() > 63)
            return false;
        wireSize += 1 + label.size();
    }
    return wireSize <= 255;
}

bool printableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView packet(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DnsMessage> message = readDnsMessage(packet);
    if (!message)
        return 0;
    if (packet.size() > maxDnsPacketSize || message->records.size() > maxDnsRecords)
        __builtin_trap();

    // Every name read is one the writer can write again, and what it writes reads back the same.
    QList<DnsName> questions;
    for (const DnsQuestion &question : message->questions) {
        if (!nameWithinBounds(question.name) || !printableAscii(dnsNameForLog(question.name)))
            __builtin_trap();
        questions.append(question.name);
    }
    QList<KnownAnswer> known;
    for (const DnsRecord &record : message->records) {
        if (!nameWithinBounds(record.name) || !printableAscii(dnsNameForLog(record.name)))
            __builtin_trap();
        if (const auto *ptr = std::get_if<DnsPtr>(&record.data)) {
            if (!nameWithinBounds(ptr->target))
                __builtin_trap();
            known.append({record.name, ptr->target, record.ttl});
        }
    }
    const QByteArray query = writeQuery(questions, known);
    if (query.size() > maxDnsPacketSize)
        return 0;
    const std::optional<DnsMessage> again = readDnsMessage(query);
    if (!again || again->questions.size() != questions.size() || again->records.size() != known.size())
        __builtin_trap();
    for (qsizetype i = 0; i < questions.size(); ++i) {
        if (!dnsNamesEqual(again->questions[i].name, questions[i]))
            __builtin_trap();
    }
    for (qsizetype i = 0; i < known.size(); ++i) {
        const auto *ptr = std::get_if<DnsPtr>(&again->records[i].data);
        if (!ptr || !dnsNamesEqual(again->records[i].name, known[i].name) ||
            !dnsNamesEqual(ptr->target, known[i].target) || again->records[i].ttl != known[i].ttl)
            __builtin_trap();
    }
    return 0;
}
