#include "mdns/dnsmessage.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray be16(quint16 value)
{
    QByteArray out;
    out.append(char(value >> 8)).append(char(value & 0xFF));
    return out;
}

QByteArray be32(quint32 value)
{
    return be16(quint16(value >> 16)) + be16(quint16(value & 0xFFFF));
}

QByteArray pointer(qsizetype offset)
{
    return be16(quint16(0xC000 | offset));
}

// Labels of a dotted name, uncompressed, without the root's zero byte: compression can follow.
QByteArray labels(const QByteArray &dotted)
{
    QByteArray out;
    for (const QByteArray &label : dotted.split('.'))
        out.append(char(label.size())).append(label);
    return out;
}

QByteArray name(const QByteArray &dotted)
{
    return labels(dotted) + '\0';
}

QByteArray header(quint16 questions, quint16 answers, quint16 authorities = 0, quint16 additionals = 0,
                  quint16 flags = 0, quint16 id = 0)
{
    return be16(id) + be16(flags) + be16(questions) + be16(answers) + be16(authorities) + be16(additionals);
}

QByteArray question(const QByteArray &wireName, quint16 type = DnsType::Ptr, quint16 dnsClass = dnsClassIn)
{
    return wireName + be16(type) + be16(dnsClass);
}

QByteArray record(const QByteArray &wireName, quint16 type, quint16 dnsClass, quint32 ttl,
                  const QByteArray &rdata)
{
    return wireName + be16(type) + be16(dnsClass) + be32(ttl) + be16(quint16(rdata.size())) + rdata;
}

QByteArray srvData(quint16 port, const QByteArray &target)
{
    return be16(0) + be16(0) + be16(port) + target;
}

QByteArray txtData(const QList<QByteArray> &strings)
{
    QByteArray out;
    for (const QByteArray &string : strings)
        out.append(char(string.size())).append(string);
    return out;
}

QString describe(const DnsQuestion &question)
{
    return u"%1 type=%2 class=%3%4"_s.arg(dnsNameForLog(question.name))
        .arg(question.type)
        .arg(question.dnsClass)
        .arg(question.unicastResponse ? u" QU"_s : QString());
}

// One line per record, so that a table row shows the whole reading and a failure shows where it differs.
QString describe(const DnsRecord &record)
{
    static const QString sections[] = {u"an"_s, u"ns"_s, u"ar"_s};
    QString data;
    if (const auto *a = std::get_if<DnsA>(&record.data))
        data = u"A %1.%2.%3.%4"_s.arg(a->address >> 24)
                   .arg((a->address >> 16) & 0xFF)
                   .arg((a->address >> 8) & 0xFF)
                   .arg(a->address & 0xFF);
    else if (const auto *ptr = std::get_if<DnsPtr>(&record.data))
        data = u"PTR "_s + dnsNameForLog(ptr->target);
    else if (const auto *srv = std::get_if<DnsSrv>(&record.data))
        data = u"SRV %1 %2 %3 %4"_s.arg(srv->priority)
                   .arg(srv->weight)
                   .arg(srv->port)
                   .arg(dnsNameForLog(srv->target));
    else if (const auto *txt = std::get_if<DnsTxt>(&record.data))
        data = u"TXT ["_s + QString::fromLatin1(txt->strings.join('|')) + u']';
    else
        data = u"type=%1 len=%2"_s.arg(record.type).arg(record.rdataLength);
    return u"%1 %2 class=%3%4 ttl=%5 %6"_s.arg(sections[int(record.section)], dnsNameForLog(record.name))
        .arg(record.dnsClass)
        .arg(record.cacheFlush ? u" flush"_s : QString())
        .arg(record.ttl)
        .arg(data);
}

QStringList describeQuestions(const DnsMessage &message)
{
    QStringList lines;
    for (const DnsQuestion &question : message.questions)
        lines.append(describe(question));
    return lines;
}

QStringList describeRecords(const DnsMessage &message)
{
    QStringList lines;
    for (const DnsRecord &record : message.records)
        lines.append(describe(record));
    return lines;
}

// A phone's advert of its network debugging service, as a responder sends it unsolicited.
QByteArray announcement(quint32 ttlShort, quint32 ttlLong)
{
    return header(0, 1, 0, 3, 0x8400) +
           record(name("_adb._tcp.local"), DnsType::Ptr, dnsClassIn, ttlLong,
                  name("adb-R58M123._adb._tcp.local")) +
           record(name("adb-R58M123._adb._tcp.local"), DnsType::Srv, 0x8001, ttlShort,
                  srvData(5555, name("Android.local"))) +
           record(name("adb-R58M123._adb._tcp.local"), DnsType::Txt, 0x8001, ttlLong, txtData({"api=34"})) +
           record(name("Android.local"), DnsType::A, 0x8001, ttlShort, QByteArray::fromHex("c0a80117"));
}

// A record whose name is reached through `jumps` pointers, each pointing at the one just before it, the
// last at the labels "x". The chain lies in the rdata of a record of a type the reader does not look into.
QByteArray pointerChain(int jumps)
{
    const QByteArray head = header(0, 2);
    const qsizetype rdataAt = head.size() + 11;
    QByteArray chain = name("x");
    qsizetype previous = rdataAt;
    for (int i = 1; i < jumps; ++i) {
        const qsizetype at = rdataAt + chain.size();
        chain += pointer(previous);
        previous = at;
    }
    return head + record(QByteArray(1, '\0'), 99, dnsClassIn, 1, chain) +
           record(pointer(previous), DnsType::A, dnsClassIn, 1, QByteArray(4, '\0'));
}

QByteArray manyRecords(int count)
{
    QByteArray packet = header(0, quint16(count));
    for (int i = 0; i < count; ++i)
        packet += record(QByteArray(1, '\0'), 99, dnsClassIn, 1, {});
    return packet;
}

const QByteArray label63(63, 'a');

} // namespace

class TestDnsMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("response");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("records");

        QTest::newRow("announcement")
            << announcement(120, 4500) << 0 << true << QStringList{}
            << QStringList{
                   u"an _adb._tcp.local class=1 ttl=4500 PTR adb-R58M123._adb._tcp.local"_s,
                   u"ar adb-R58M123._adb._tcp.local class=1 flush ttl=120 SRV 0 0 5555 Android.local"_s,
                   u"ar adb-R58M123._adb._tcp.local class=1 flush ttl=4500 TXT [api=34]"_s,
                   u"ar Android.local class=1 flush ttl=120 A 192.168.1.23"_s,
               };
        QTest::newRow("goodbye")
            << announcement(0, 0) << 0 << true << QStringList{}
            << QStringList{
                   u"an _adb._tcp.local class=1 ttl=0 PTR adb-R58M123._adb._tcp.local"_s,
                   u"ar adb-R58M123._adb._tcp.local class=1 flush ttl=0 SRV 0 0 5555 Android.local"_s,
                   u"ar adb-R58M123._adb._tcp.local class=1 flush ttl=0 TXT [api=34]"_s,
                   u"ar Android.local class=1 flush ttl=0 A 192.168.1.23"_s,
               };
        {
            // The question's name at 12; "local" inside it at 22. The PTR target and the SRV target
            // point back into it, the A record's name into the SRV target: a chain of two jumps.
            const QByteArray head = header(1, 3, 0, 0, 0x8000, 0x1234);
            QByteArray packet = head + question(name("_adb._tcp.local"), DnsType::Ptr, 0x8001);
            packet +=
                record(pointer(12), DnsType::Ptr, dnsClassIn, 4500, labels("adb-R58M123") + pointer(12));
            const qsizetype srvTargetAt = packet.size() + 2 + 10 + 6;
            packet += record(pointer(12), DnsType::Srv, 0x8001, 120,
                             srvData(5555, labels("Android") + pointer(22)));
            packet += record(pointer(srvTargetAt), DnsType::A, 0x8001, 120, QByteArray::fromHex("c0a80117"));
            QTest::newRow("compression")
                << packet << 0x1234 << true << QStringList{u"_adb._tcp.local type=12 class=1 QU"_s}
                << QStringList{
                       u"an _adb._tcp.local class=1 ttl=4500 PTR adb-R58M123._adb._tcp.local"_s,
                       u"an _adb._tcp.local class=1 flush ttl=120 SRV 0 0 5555 Android.local"_s,
                       u"an Android.local class=1 flush ttl=120 A 192.168.1.23"_s,
                   };
        }
        QTest::newRow("128 jumps") << pointerChain(128) << 0 << false << QStringList{}
                                   << QStringList{u"an . class=1 ttl=1 type=99 len=257"_s,
                                                  u"an x class=1 ttl=1 A 0.0.0.0"_s};
        {
            const QByteArray longest = label63 + '.' + label63 + '.' + label63 + '.' + QByteArray(61, 'b');
            QTest::newRow("name of 255 bytes, other type, empty TXT")
                << header(1, 2, 1, 0, 0, 7) + question(name(longest), DnsType::A, 0x00FF) +
                       record(name("a.local"), 47, dnsClassIn, 10, QByteArray(5, 'z')) +
                       record(name("b.local"), DnsType::Txt, dnsClassIn, 10, {}) +
                       record(name("c.local"), DnsType::Txt, 0x8001, 10, txtData({"", "k=v", "x"}))
                << 7 << false << QStringList{QString::fromLatin1(longest) + u" type=1 class=255"_s}
                << QStringList{
                       u"an a.local class=1 ttl=10 type=47 len=5"_s,
                       u"an b.local class=1 ttl=10 TXT []"_s,
                       u"ns c.local class=1 flush ttl=10 TXT [|k=v|x]"_s,
                   };
        }
    }

    void reads()
    {
        QFETCH(QByteArray, packet);
        const std::optional<DnsMessage> message = readDnsMessage(packet);
        QVERIFY(message);
        QTEST(int(message->id), "id");
        QTEST(message->response, "response");
        QTEST(describeQuestions(*message), "questions");
        QTEST(describeRecords(*message), "records");
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("packet");

        const QByteArray ok = announcement(120, 4500);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated header") << ok.left(11);
        QTest::newRow("truncated record") << ok.chopped(1);
        QTest::newRow("more questions than present") << header(2, 0) + question(name("a.local"));
        QTest::newRow("more answers than present") << header(0, 2) + record(name("a.local"), 99, 1, 1, {});
        QTest::newRow("rdata past the end")
            << header(0, 1) + name("a.local") + be16(99) + be16(1) + be32(1) + be16(3) + "ab";
        QTest::newRow("label of 64") << header(1, 0) + question(char(64) + QByteArray(64, 'a') + '\0');
        QTest::newRow("label type 0x80") << header(1, 0) + question(QByteArray::fromHex("8161") + '\0');
        QTest::newRow("name of 257 bytes")
            << header(1, 0) + question(name(label63 + '.' + label63 + '.' + label63 + '.' + label63));
        QTest::newRow("name of 256 bytes through a pointer")
            << header(1, 1) + question(name(label63 + '.' + label63 + '.' + label63)) +
                   record(labels(QByteArray(62, 'c')) + pointer(12), 99, 1, 1, {});
        QTest::newRow("name without end") << header(1, 0) + labels("a.local");
        QTest::newRow("pointer forward")
            << header(2, 0) + question(pointer(12 + 6)) + question(name("local"));
        QTest::newRow("pointer to itself") << header(1, 0) + question(pointer(12));
        QTest::newRow("pointer loop")
            << header(2, 0) + question(labels("a") + pointer(12 + 8)) + question(labels("b") + pointer(12));
        QTest::newRow("half a pointer") << header(1, 0) + QByteArray(1, char(0xC0));
        QTest::newRow("129 jumps") << pointerChain(129);
        QTest::newRow("A with 3 bytes")
            << header(0, 1) + record(name("a.local"), DnsType::A, 1, 1, "\x01\x02\x03");
        QTest::newRow("A with 5 bytes")
            << header(0, 1) + record(name("a.local"), DnsType::A, 1, 1, "\x01\x02\x03\x04\x05");
        QTest::newRow("TXT string past rdata") << header(0, 2) +
                                                      record(name("a.local"), DnsType::Txt, 1, 1,
                                                             "\x05"
                                                             "ab") +
                                                      record(name("b.local"), 99, 1, 1, "xyz");
        QTest::newRow("SRV of 6 bytes")
            << header(0, 1) + record(name("a.local"), DnsType::Srv, 1, 1, be16(0) + be16(0) + be16(5555));
        {
            // The target runs on past the declared rdata into the next record.
            QByteArray srv = record(name("a.local"), DnsType::Srv, 1, 1, srvData(5555, labels("Android")));
            QTest::newRow("SRV name running out of rdata")
                << header(0, 2) + srv + record(name("local"), 99, 1, 1, {});
        }
        QTest::newRow("SRV name shorter than rdata")
            << header(0, 1) +
                   record(name("a.local"), DnsType::Srv, 1, 1, srvData(5555, name("Android.local")) + 'x');
        QTest::newRow("PTR name shorter than rdata")
            << header(0, 1) + record(name("a.local"), DnsType::Ptr, 1, 1, name("b.local") + 'x');
        QTest::newRow("257 records") << manyRecords(257);
        QTest::newRow("257 questions") << header(257, 0) + question(QByteArray(1, '\0')).repeated(257);
        QTest::newRow("9001 bytes") << ok + QByteArray(9001 - ok.size(), '\0');
    }

    void refuses()
    {
        QFETCH(QByteArray, packet);
        QVERIFY(!readDnsMessage(packet));
    }

    // The bounds themselves are not off by one: what the refusals above just exceed is read.
    void readsAtTheLimits()
    {
        const std::optional<DnsMessage> many = readDnsMessage(manyRecords(256));
        QVERIFY(many);
        QCOMPARE(many->records.size(), 256);
        QCOMPARE(many->records.last().section, DnsSection::Answer);

        // Bytes after the last record are ignored: this is the announcement, read at the largest size.
        const QByteArray ok = announcement(120, 4500);
        const std::optional<DnsMessage> largest = readDnsMessage(ok + QByteArray(9000 - ok.size(), '\0'));
        QVERIFY(largest);
        QCOMPARE(largest->records.size(), 4);
    }

    void writesQueryReadBack()
    {
        const DnsName service{"_adb", "_tcp", "local"};
        const DnsName pairing{"_adb-tls-pairing", "_tcp", "local"};
        const QList<KnownAnswer> known{
            {service, {"adb-R58M123", "_adb", "_tcp", "local"}, 4500},
            {service, {"adb-X", "_adb", "_tcp", "local"}, 1},
        };
        const QByteArray packet = writeQuery({service, pairing}, known);
        QVERIFY(packet.startsWith(QByteArray(4, '\0')));
        const std::optional<DnsMessage> message = readDnsMessage(packet);
        QVERIFY(message);
        QCOMPARE(message->id, 0);
        QVERIFY(!message->response);
        QCOMPARE(describeQuestions(*message),
                 (QStringList{u"_adb._tcp.local type=12 class=1"_s,
                              u"_adb-tls-pairing._tcp.local type=12 class=1"_s}));
        QCOMPARE(describeRecords(*message),
                 (QStringList{
                     u"an _adb._tcp.local class=1 ttl=4500 PTR adb-R58M123._adb._tcp.local"_s,
                     u"an _adb._tcp.local class=1 ttl=1 PTR adb-X._adb._tcp.local"_s,
                 }));
        // Uncompressed: every name spelled out in full, one question of 5+5+6+1 bytes and its type and class.
        QCOMPARE(packet.mid(12, 21), name("_adb._tcp.local") + be16(12) + be16(1));
        QCOMPARE(packet.count(char(0xC0)), 0);

        QVERIFY(!writeQuery({}, {}).isEmpty());
        QCOMPARE(writeQuery({{"a", QByteArray(64, 'b')}}, {}), QByteArray());
        QCOMPARE(writeQuery({{"a", "", "local"}}, {}), QByteArray());
        QCOMPARE(writeQuery({service}, {{service, {label63, label63, label63, label63}, 1}}), QByteArray());
    }

    void comparesAndRendersNames()
    {
        QVERIFY(dnsNamesEqual({"Android", "LOCAL"}, {"android", "local"}));
        QVERIFY(!dnsNamesEqual({"android", "local"}, {"android"}));
        QVERIFY(!dnsNamesEqual({"ab"}, {"a", "b"}));
        // Case folding is ASCII only: bytes above 0x7F compare exactly.
        QVERIFY(!dnsNamesEqual({"\xC4"}, {"\xE4"}));
        QVERIFY(dnsNamesEqual({}, {}));

        QCOMPARE(dnsNameForLog({}), u"."_s);
        QCOMPARE(dnsNameForLog({"my.phone", "a\\b", "local"}), u"my\\.phone.a\\\\b.local"_s);
        QCOMPARE(dnsNameForLog({QByteArray("a\nb c\x7f\xff", 7)}), u"a\\010b\\032c\\127\\255"_s);
    }
};

QTEST_GUILESS_MAIN(TestDnsMessage)
#include "tst_dnsmessage.moc"
