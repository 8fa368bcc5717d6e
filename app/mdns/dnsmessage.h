#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

// Multicast DNS messages on the wire (the DNS message format with the mDNS meaning of the class's top
// bit), read from what any host on the network may send: every length, count and compression pointer is
// bounded, and a packet that breaks any bound is refused whole rather than read in part.

// A name as its labels, without the empty root label: {"_adb", "_tcp", "local"}. Labels are bytes, not
// text: nothing says they are UTF-8, and the comparison of names is by ASCII case only.
using DnsName = QList<QByteArray>;

namespace DnsType {
constexpr quint16 A = 1;
constexpr quint16 Ptr = 12;
constexpr quint16 Txt = 16;
constexpr quint16 Srv = 33;
} // namespace DnsType

constexpr quint16 dnsClassIn = 1;

struct DnsQuestion
{
    DnsName name;
    quint16 type = 0;
    quint16 dnsClass = 0;
    // The top bit of the class in a question: the asker wants a unicast reply.
    bool unicastResponse = false;
    bool operator==(const DnsQuestion &) const = default;
};

enum class DnsSection { Answer, Authority, Additional };

struct DnsA
{
    // Host byte order, as QHostAddress(quint32) takes it.
    quint32 address = 0;
    bool operator==(const DnsA &) const = default;
};
struct DnsPtr
{
    DnsName target;
    bool operator==(const DnsPtr &) const = default;
};
struct DnsSrv
{
    quint16 priority = 0;
    quint16 weight = 0;
    quint16 port = 0;
    DnsName target;
    bool operator==(const DnsSrv &) const = default;
};
struct DnsTxt
{
    QList<QByteArray> strings;
    bool operator==(const DnsTxt &) const = default;
};
// A type this reader does not look into; its rdata length is in the record.
struct DnsOtherData
{
    bool operator==(const DnsOtherData &) const = default;
};

struct DnsRecord
{
    DnsSection section = DnsSection::Answer;
    DnsName name;
    quint16 type = 0;
    quint16 dnsClass = 0;
    // The top bit of the class in a record: this record replaces what a cache holds for its name and type.
    bool cacheFlush = false;
    // As sent: 0 is a goodbye, the record is withdrawn.
    quint32 ttl = 0;
    quint16 rdataLength = 0;
    std::variant<DnsOtherData, DnsA, DnsPtr, DnsSrv, DnsTxt> data;
    bool operator==(const DnsRecord &) const = default;
};

struct DnsMessage
{
    quint16 id = 0;
    bool response = false;
    QList<DnsQuestion> questions;
    // Answer, authority and additional records in the order of the packet.
    QList<DnsRecord> records;
};

// The largest packet read: the mDNS limit for a message over IP, jumbo frames included.
constexpr qsizetype maxDnsPacketSize = 9000;
// More records than this in one packet are not a phone's advert: such a packet is not read at all.
constexpr int maxDnsRecords = 256;

std::optional<DnsMessage> readDnsMessage(QByteArrayView packet);

// Names compare as DNS compares them: ASCII letters without regard to case, every other byte exactly.
bool dnsNamesEqual(const DnsName &a, const DnsName &b);

// The name as dotted text for logs: a byte outside printable ASCII as \DDD (decimal), a dot or backslash
// inside a label behind a backslash, so that what a device sends cannot forge a log line. The root is ".".
QString dnsNameForLog(const DnsName &name);

struct KnownAnswer
{
    DnsName name;
    DnsName target;
    quint32 ttl = 0;
};

// A standard query (id 0, no flags) asking for the PTR records of `questions` (class IN, multicast reply
// wanted), listing the PTR records already known so that responders holding nothing newer stay silent.
// Names are written uncompressed, and all in one packet: keeping it within maxDnsPacketSize is the
// caller's part. Empty when a name cannot be written (an empty label, a label over 63 bytes, a name over
// 255 bytes) or there are more than 65535 entries.
QByteArray writeQuery(const QList<DnsName> &questions, const QList<KnownAnswer> &knownAnswers);
