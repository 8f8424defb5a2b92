// The DNS Lookup context against a real authoritative server (named) in a
// test host: CNAME chains and loops, missing names, wildcards, TCP after
// truncation, SRV, an unknown type, RRSIG with DO, a reverse zone, a
// delegation and class CH; and the dig-style text beside dig's own output.

#include "app/dns/dns_context.h"
#include "proto/dns_message.h"
#include "tests/support/dns_server.h"
#include "tests/support/testnet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using corvane::app::DnsContext;
namespace test = corvane::test;

namespace {

constexpr const char* kServer = "198.51.100.53";

std::string zoneText() {
    std::string text = R"($TTL 300
@          SOA   ns1 hostmaster 1 7200 900 1209600 300
@          NS    ns1
@          MX    10 mail
@          A     198.51.100.80
ns1        A     198.51.100.53
www        A     203.0.113.10
www        AAAA  2001:db8::10
mail       A     203.0.113.25
alias      CNAME alias2
alias2     CNAME www
loop1      CNAME loop2
loop2      CNAME loop1
dangling   CNAME nowhere
*.wild     A     203.0.113.77
_sip._tcp  SRV   10 5 5060 sip
sip        A     203.0.113.60
odd        TYPE65280 \# 3 abcdef
sub        NS    ns.sub
ns.sub     A     198.51.100.54
big        TXT)";
    for (int i = 0; i < 12; ++i)
        text += " \"" + std::string(200, static_cast<char>('a' + i)) + "\"";
    return text + "\n";
}

// The zone "secure", signed with a fresh key; empty when the tools fail.
std::string signedZone(QString* why) {
    QTemporaryDir dir;
    QFile zone(dir.filePath(QStringLiteral("zone.db")));
    if (!zone.open(QIODevice::WriteOnly)) return {};
    zone.write("$TTL 300\n@ SOA ns1.example. hostmaster.example. 1 7200 900 1209600 300\n"
               "@ NS ns1.example.\nwww A 203.0.113.90\n");
    auto run = [&](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            *why = program + QStringLiteral(" failed: ") +
                   QString::fromUtf8(process.readAllStandardError());
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const QString key = run(QStringLiteral("dnssec-keygen"),
                            {"-q", "-a", "ECDSAP256SHA256", "-n", "ZONE", "secure"});
    if (key.isEmpty()) return {};
    QFile keyFile(dir.filePath(key + QStringLiteral(".key")));
    if (!keyFile.open(QIODevice::ReadOnly)) return {};
    zone.write(keyFile.readAll());
    zone.close();
    // One key signs everything (-z).
    run(QStringLiteral("dnssec-signzone"),
        {"-q", "-z", "-o", "secure", "-N", "keep", "zone.db", key + QStringLiteral(".private")});
    QFile signedFile(dir.filePath(QStringLiteral("zone.db.signed")));
    if (!signedFile.open(QIODevice::ReadOnly)) return {};
    return signedFile.readAll().toStdString();
}

const char* kReverseZone = R"($TTL 300
@    SOA  ns1.example. hostmaster.example. 1 7200 900 1209600 300
@    NS   ns1.example.
53   PTR  ns1.example.
)";

QStringList rowTexts(const DnsContext& c) {
    QStringList rows;
    for (int r = 0; r < c.records()->count(); ++r)
        rows << c.records()->rowText(r);
    return rows;
}

// The lines dig and this text share, with runs of blanks as one space, the
// message id left out and dig's warnings dropped: from ";; Got answer:" up to
// the query time, then the server and size lines.
QStringList comparable(const QString& text) {
    QStringList lines;
    bool inside = false;
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    static const QRegularExpression id(QStringLiteral("id: \\d+"));
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(";; Got answer:"))) inside = true;
        if (line.startsWith(QLatin1String(";; Query time:"))) inside = false;
        if (line.startsWith(QLatin1String(";; SERVER:")) ||
            line.startsWith(QLatin1String(";; MSG SIZE"))) {
            lines << line;
            continue;
        }
        if (!inside || line.startsWith(QLatin1String(";; WARNING:"))) continue;
        line.replace(blanks, QStringLiteral(" "));
        line.replace(id, QStringLiteral("id: ID"));
        lines << line.trimmed();
    }
    return lines;
}

} // namespace

class DnsSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void forwardLookupWithProbes();
    void wildcardDomain();
    void aliasesAndMissingNames_data();
    void aliasesAndMissingNames();
    void truncatedAnswerComesOverTcp();
    void srvAndUnknownType();
    void dnssecOkBringsSignatures();
    void delegation();
    void chaosClass();
    void sameAsDig_data();
    void sameAsDig();
    void oddAnswersFromOurResponder();
    void silentServerEndsWithTheLastAskedType();

private:
    // A lookup at the test server; false when it does not end in time.
    void lookUp(DnsContext& c, const QString& name);

    std::unique_ptr<test::TestNetwork> net;
    std::unique_ptr<test::NamedServer> named;
};

void DnsSessionTest::initTestCase() {
    if (const std::string why = test::networkIsolationMissing(); !why.empty()) QSKIP(why.c_str());
    if (const std::string why = test::NamedServer::unavailable(); !why.empty()) QSKIP(why.c_str());
    QString why;
    const std::string secure = signedZone(&why);
    QVERIFY2(!secure.empty(), qPrintable(why));
    net = std::make_unique<test::TestNetwork>();
    named = test::namedOnOwnHost(*net, test::NamedConfig{kServer,
                                                         {{"example", zoneText()},
                                                          {"100.51.198.in-addr.arpa", kReverseZone},
                                                          {"secure", secure}},
                                                         "ns1-test"});
    QVERIFY(named);
}

void DnsSessionTest::cleanupTestCase() {
    named.reset();
    net.reset();
}

void DnsSessionTest::lookUp(DnsContext& c, const QString& name) {
    c.setServer(QString::fromLatin1(kServer));
    c.setName(name);
    QVERIFY(c.canQuery());
    c.query();
    QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
    QCOMPARE(c.sessionError(), QString());
}

void DnsSessionTest::forwardLookupWithProbes() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail"), QStringLiteral("ftp")});
    lookUp(c, QStringLiteral("example"));
    QCOMPARE(c.responseCode(), QStringLiteral("NOERROR"));
    QCOMPARE(c.commonNamesText(), QStringLiteral("Common names: www, mail (2 of 3)"));
    QVERIFY(c.summaryText().endsWith(QStringLiteral(" ms · from 198.51.100.53 over UDP")));
    const QStringList rows = rowTexts(c);
    QVERIFY(rows.contains(QStringLiteral("example.\t300\tIN\tA\t198.51.100.80")));
    QVERIFY(rows.contains(QStringLiteral("www.example.\t300\tIN\tA\t203.0.113.10")));
    QVERIFY(!rows.contains(
        QStringLiteral("www.example.\t300\tIN\tAAAA\t2001:db8::10"))); // probes ask A
    QVERIFY(rows.contains(QStringLiteral("example.\t300\tIN\tMX\t10 mail.example.")));
    QCOMPARE(c.absentTypesText(),
             QStringLiteral("example. itself has no records of: AAAA, CNAME, TXT, CAA, HTTPS, "
                            "SVCB, SRV, DS, DNSKEY"));
    QCOMPARE(c.notes(), QStringList());
    // The apex has its NS records: no zone follow-up.
    for (const auto& q : c.queries())
        QVERIFY(q.kind != DnsContext::Zone);
}

void DnsSessionTest::wildcardDomain() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail")});
    lookUp(c, QStringLiteral("wild.example"));
    QVERIFY(c.wildcardFingerprint());
    QCOMPARE(c.commonNamesText(),
             QStringLiteral("Common names: none of 2 found · the domain answers any name "
                            "(wildcard); only names that differ are listed"));
    // wild.example itself is an empty non-terminal: NOERROR without records,
    // and its zone answers for NS.
    QCOMPARE(c.responseCode(), QStringLiteral("NOERROR"));
    QVERIFY(c.queries()[4].zoneQuery >= 0);
    c.setTypeFilter(QStringLiteral("NS"));
    QCOMPARE(rowTexts(c), QStringList{"example.\t300\tIN\tNS\tns1.example."});
    QCOMPARE(c.records()
                 ->data(c.records()->index(0), corvane::app::DnsRecordModel::SectionRole)
                 .toString(),
             QStringLiteral("NS of the zone example. (1)"));
}

void DnsSessionTest::aliasesAndMissingNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rcode");
    QTest::addColumn<QString>("alias");
    QTest::newRow("chain") << "alias.example"
                           << "NOERROR"
                           << "Alias: alias.example. → alias2.example. → www.example.";
    QTest::newRow("loop") << "loop1.example"
                          << "SERVFAIL"
                          << "Alias: loop1.example. → loop2.example. → loop1.example.";
    QTest::newRow("alias of a missing name") << "dangling.example"
                                             << "NXDOMAIN"
                                             << "Alias: dangling.example. → nowhere.example.";
    QTest::newRow("missing name") << "missing.example"
                                  << "NXDOMAIN"
                                  << "";
}

void DnsSessionTest::aliasesAndMissingNames() {
    QFETCH(QString, name);
    QFETCH(QString, rcode);
    QFETCH(QString, alias);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail")});
    lookUp(c, name);
    QCOMPARE(c.responseCode(), rcode);
    QCOMPARE(c.aliasText(), alias);
    bool dropped = false;
    int probesLeft = 0;
    for (const auto& q : c.queries()) {
        dropped = dropped || q.dropped;
        if (q.kind == DnsContext::Probe && !q.dropped) ++probesLeft;
    }
    if (name == QLatin1String("dangling.example")) {
        // The alias exists: its labels are probed.
        QVERIFY(!dropped);
        QCOMPARE(c.commonNamesText(), QStringLiteral("Common names: none of 2 found"));
    }
    // A probe already under way when the name turned out missing is left to
    // finish, and then counts as probed.
    if (name == QLatin1String("missing.example") && dropped)
        QCOMPARE(c.commonNamesText(),
                 probesLeft == 0
                     ? QStringLiteral("Common names: not probed, as missing.example. doesn't exist")
                     : QStringLiteral("Common names: none of %1 found").arg(probesLeft));
}

void DnsSessionTest::truncatedAnswerComesOverTcp() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("big.example"));
    QVERIFY(c.notes().contains(QStringLiteral(
        "TXT: The response from 198.51.100.53 over UDP was truncated; asking again over TCP.")));
    QVERIFY(c.summaryText().endsWith(QStringLiteral("from 198.51.100.53 over UDP and TCP")));
    c.setTypeFilter(QStringLiteral("TXT"));
    QCOMPARE(c.records()->count(), 1);
    QCOMPARE(c.records()->dataText(0).size(), 12 * 203 - 1);
    QVERIFY(c.summaryText().contains(QStringLiteral(" over TCP · ")));
    QVERIFY(
        c.digText().contains(QStringLiteral(";; SERVER: 198.51.100.53#53(198.51.100.53) (TCP)")));
}

void DnsSessionTest::srvAndUnknownType() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    lookUp(c, QStringLiteral("_sip._tcp.example"));
    QVERIFY(rowTexts(c).contains(
        QStringLiteral("_sip._tcp.example.\t300\tIN\tSRV\t10 5 5060 sip.example.")));

    c.setMoreTypes(QStringLiteral("type65280"));
    lookUp(c, QStringLiteral("odd.example"));
    c.setTypeFilter(QStringLiteral("TYPE65280"));
    QCOMPARE(rowTexts(c), QStringList{"odd.example.\t300\tIN\tTYPE65280\t\\# 3 ABCDEF"});
    QCOMPARE(c.filterTypes().last(), QStringLiteral("TYPE65280"));
}

void DnsSessionTest::dnssecOkBringsSignatures() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("www.secure"));
    QVERIFY(!c.filterTypes().contains(QStringLiteral("RRSIG")));
    c.setDnssecOk(true);
    lookUp(c, QStringLiteral("www.secure"));
    // Only in the answers, so after every asked type.
    QCOMPARE(c.filterTypes().last(), QStringLiteral("RRSIG"));
    QCOMPARE(rowTexts(c).last().section('\t', 3, 3), QStringLiteral("RRSIG"));
    QVERIFY(c.digText().split('\n').first().endsWith(QStringLiteral(" @198.51.100.53 +dnssec")));
    c.setTypeFilter(QStringLiteral("A"));
    QVERIFY(c.ednsText().startsWith(QStringLiteral("EDNS 0 · UDP 1232 · DO")));
}

void DnsSessionTest::delegation() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("host.sub.example"));
    QCOMPARE(c.responseCode(), QStringLiteral("NOERROR"));
    QCOMPARE(c.records()->count(), 0);
    c.setTypeFilter(QStringLiteral("A"));
    QCOMPARE(c.flagsText().section(QStringLiteral(" · "), 0, 0), QStringLiteral("Flags: qr rd"));
    const QString dig = c.digText();
    QVERIFY(dig.contains(QStringLiteral("\n;; AUTHORITY SECTION:\nsub.example.")));
    QVERIFY(dig.contains(QStringLiteral("\n;; ADDITIONAL SECTION:\nns.sub.example.")));
}

void DnsSessionTest::chaosClass() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setDnsClass(QStringLiteral("ch"));
    // named leaves some of many CH queries in flight unanswered: retry soon.
    c.setTimeoutMs(200);
    c.setTries(10);
    lookUp(c, QStringLiteral("id.server"));
    QCOMPARE(c.queries().size(), size_t(13)); // no probes outside IN
    QCOMPARE(c.questionText(), QStringLiteral("id.server. CH, 13 types"));
    c.setTypeFilter(QStringLiteral("TXT"));
    QCOMPARE(rowTexts(c), QStringList{"id.server.\t0\tCH\tTXT\t\"ns1-test\""});
    QVERIFY(c.digText().split('\n').first().startsWith(
        QStringLiteral("; <<>> corvane <<>> id.server. CH TXT @198.51.100.53")));
}

void DnsSessionTest::sameAsDig_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type"); // empty: a reverse lookup
    QTest::addColumn<QString>("dnsClass");
    QTest::addColumn<QStringList>("digArguments");
    QTest::newRow("answer") << "www.example"
                            << "A"
                            << "IN" << QStringList{"www.example", "A"};
    QTest::newRow("chain") << "alias.example"
                           << "AAAA"
                           << "IN" << QStringList{"alias.example", "AAAA"};
    QTest::newRow("missing") << "missing.example"
                             << "MX"
                             << "IN" << QStringList{"missing.example", "MX"};
    QTest::newRow("delegation") << "host.sub.example"
                                << "A"
                                << "IN" << QStringList{"host.sub.example", "A"};
    QTest::newRow("reverse") << "198.51.100.53"
                             << ""
                             << "IN" << QStringList{"-x", "198.51.100.53"};
    QTest::newRow("class CH") << "id.server"
                              << "TXT"
                              << "CH" << QStringList{"id.server", "TXT", "CH"};
}

void DnsSessionTest::sameAsDig() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, dnsClass);
    QFETCH(QStringList, digArguments);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    c.setDnsClass(dnsClass);
    c.setTimeoutMs(200);
    c.setTries(10);
    lookUp(c, name);
    if (!type.isEmpty()) c.setTypeFilter(type);
    QVERIFY(c.focusedQuery());

    QProcess dig;
    dig.start(QStringLiteral("dig"),
              QStringList{QStringLiteral("@") + kServer, QStringLiteral("+nocookie")} +
                  digArguments);
    QVERIFY(dig.waitForFinished(20000));
    const QString digText = QString::fromUtf8(dig.readAllStandardOutput());
    QCOMPARE(dig.exitCode(), 0);
    const QStringList ours = comparable(c.digText());
    QVERIFY2(ours.size() > 8, qPrintable(c.digText()));
    QCOMPARE(ours, comparable(digText));
}

void DnsSessionTest::silentServerEndsWithTheLastAskedType() {
    // A server that takes every query and never answers. The asked types go
    // four at a time; the probes that shared the last asked type's batch are
    // all that is asked besides them, so the lookup ends with that batch, not
    // a batch of probes later.
    test::DnsTestResponder responder(
        "127.0.0.1", 0, [](const test::ReceivedDnsQuery&) { return test::DnsReply{}; });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    const QStringList labels{"www", "mail", "ftp", "smtp", "vpn", "webmail"};
    c.setProbeNames(labels);
    c.setTimeoutMs(200);
    c.setTries(2);
    c.setServer(QStringLiteral("127.0.0.1:%1").arg(responder.port()));
    c.setName(QStringLiteral("host1.lab.example"));
    QElapsedTimer timer;
    timer.start();
    c.query();
    QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
    const qint64 elapsed = timer.elapsed();
    const int mains = c.mainQueryCount();
    const int underWay = (4 - mains % 4) % 4;
    QStringList probed;
    for (const auto& q : responder.received()) {
        const auto message = corvane::proto::parseDnsMessage(q.message);
        QVERIFY(message && message->questions.size() == 1);
        const QString name = QString::fromStdString(message->questions[0].name.toText());
        if (name != QStringLiteral("host1.lab.example.")) probed << name;
    }
    // Those under way beside the last batch. A probe of that batch may end a
    // moment before the last asked type fails, and its slot then goes to the
    // next probe, which is still started while a type is asked; those started
    // later end after the type, so at most that many more. The last probe
    // name never gets a slot: the last type's own slot frees only as it fails.
    QVERIFY2(probed.size() >= underWay * 2 && probed.size() <= 2 * underWay * 2,
             qPrintable(probed.join(QLatin1Char(' '))));
    QVERIFY(!probed.contains(QStringLiteral("webmail.host1.lab.example.")));
    QCOMPARE(c.sessionError(),
             QStringLiteral("No answer from 127.0.0.1:%1.").arg(responder.port()));
    // The batches of two tries, and at most the tries of those last probes.
    QVERIFY2(elapsed < ((mains + 3) / 4 + 1) * 2 * 200 + 300, qPrintable(QString::number(elapsed)));
}

void DnsSessionTest::oddAnswersFromOurResponder() {
    // Every answer has bytes after it, and the TXT answer comes from another port.
    test::DnsTestResponder responder("127.0.0.1", 0, [](const test::ReceivedDnsQuery& q) {
        const auto parsed = corvane::proto::parseDnsMessage(q.message);
        test::DnsReply reply{{test::replyTo(q.message).aa().trailing({0, 0}).build()}};
        reply.fromOtherPort = parsed && parsed->questions[0].type == corvane::proto::DnsType::TXT;
        return reply;
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    c.setTimeoutMs(200);
    c.setTries(1);
    c.setServer(QStringLiteral("127.0.0.1:%1").arg(responder.port()));
    c.setName(QStringLiteral("example"));
    c.query();
    QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 20000);
    const QString server = QStringLiteral("127.0.0.1:%1").arg(responder.port());
    // A note names its types in the order the answers came.
    const QStringList notes = c.notes();
    QCOMPARE(notes.size(), 3);
    const QString trailing = QStringLiteral(": 2 bytes followed the message; they were left out.");
    QVERIFY2(notes[0].endsWith(trailing), qPrintable(notes[0]));
    QStringList types = notes[0].chopped(trailing.size()).split(QStringLiteral(", "));
    types.sort();
    QCOMPARE(types, (QStringList{"A", "AAAA", "CAA", "CNAME", "DNSKEY", "DS", "HTTPS", "MX", "NS",
                                 "SOA", "SRV", "SVCB"}));
    QCOMPARE(notes[1], "TXT: " + server + " didn't answer over UDP within 200 ms.");
    QCOMPARE(notes[2], "TXT: No answer from " + server + ".");
    QCOMPARE(c.absentTypesText(),
             QStringLiteral("No records of: A, AAAA, CNAME, MX, NS, SOA, CAA, HTTPS, SVCB, SRV, "
                            "DS, DNSKEY"));
    c.setTypeFilter(QStringLiteral("TXT"));
    QCOMPARE(c.summaryText(), QStringLiteral("No answer from ") + server + ".");
    QCOMPARE(c.digText().split('\n').last(2).first(),
             QStringLiteral(";; TXT: No answer from ") + server + ".");
}

QTEST_GUILESS_MAIN(DnsSessionTest)
#include "dns_session_test.moc"
