// The DNS Lookup context on an engine made from scripted backends: the inputs
// as they are typed, the option clamps and reset, the probe-label lists, the
// system's servers, the query plan, the session's events and every report
// text, the dig-style text (against a golden file) and the CSV export.

#include "app/core/common_name_list.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/dns/dns_context.h"
#include "proto/dns_message.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/signal_log.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>

using corvane::app::CommonNameList;
using corvane::app::DnsContext;
using corvane::app::DnsRecordModel;
using corvane::proto::DnsType;
using corvane::test::RData;
using corvane::test::SignalLog;
using Bytes = std::vector<uint8_t>;
namespace net = corvane::net;
namespace engine = corvane::engine;
namespace test = corvane::test;

namespace {

test::WireName wire(const std::string& text) {
    return test::WireName(std::string_view(text));
}

// A small authoritative zone for the scripted backend. Names are lower case
// with their final dot.
struct ZoneRecord {
    std::string owner;
    uint16_t type;
    RData data;
};

struct Zone {
    std::string apex;
    std::vector<ZoneRecord> records;

    bool exists(const std::string& name) const {
        for (const auto& r : records)
            if (r.owner == name) return true;
        return false;
    }
    // Answers like an authoritative server: CNAMEs followed inside the zone,
    // NXDOMAIN for names it does not hold.
    Bytes answer(const Bytes& query) const {
        const auto parsed = corvane::proto::parseDnsMessage(query);
        auto reply = test::replyTo(query).aa();
        if (!parsed || parsed->questions.empty()) return reply.rcode(1).build();
        std::string name = parsed->questions[0].name.toText();
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        const uint16_t type = uint16_t(parsed->questions[0].type);
        for (int hops = 0; hops < 8; ++hops) {
            bool any = false, alias = false;
            std::string target;
            for (const auto& r : records) {
                if (r.owner != name) continue;
                if (r.type == type) {
                    reply.answer(test::WireName(std::string_view(name)), r.type, 300, r.data);
                    any = true;
                } else if (r.type == 5) {
                    reply.answer(test::WireName(std::string_view(name)), 5, 300, r.data);
                    alias = true;
                    const Bytes flat = r.data.flat();
                    // The target back to text from its wire labels.
                    size_t at = 0;
                    target.clear();
                    while (at < flat.size() && flat[at] != 0) {
                        target.append(reinterpret_cast<const char*>(&flat[at + 1]), flat[at]);
                        target += '.';
                        at += flat[at] + 1;
                    }
                }
            }
            if (any || !alias) {
                if (!any) {
                    if (!exists(name)) reply.rcode(3);
                    reply.authority(
                        test::WireName(std::string_view(apex)), 6, 300,
                        test::rdataSoa(wire("ns1." + apex), wire("host." + apex), 1, 2, 3, 4, 5));
                }
                return reply.build();
            }
            name = target;
        }
        return reply.build();
    }
};

Zone exampleZone() {
    Zone z{"example.com.", {}};
    auto add = [&](const std::string& owner, uint16_t type, RData data) {
        z.records.push_back({owner, type, std::move(data)});
    };
    add("example.com.", 1, test::rdataA("192.0.2.1"));
    add("example.com.", 28, test::rdataAaaa("2001:db8::1"));
    add("example.com.", 15, test::rdataMx(10, "mail.example.com"));
    add("example.com.", 2, test::rdataName("ns1.example.com"));
    add("example.com.", 6, test::rdataSoa("ns1.example.com", "host.example.com", 1, 2, 3, 4, 5));
    add("example.com.", 16, test::rdataTxt({"v=spf1 -all"}));
    add("www.example.com.", 1, test::rdataA("192.0.2.10"));
    add("mail.example.com.", 5, test::rdataName("example.com"));
    add("alias.example.com.", 5, test::rdataName("gone.example.com"));
    add("ns1.example.com.", 1, test::rdataA("192.0.2.53"));
    return z;
}

net::DnsExchangeResult answered(Bytes reply) {
    net::DnsExchangeResult result;
    result.status = net::DnsExchangeResult::Status::Answered;
    result.reply = std::move(reply);
    result.elapsedMs = 1.5;
    return result;
}

QStringList kinds(const DnsContext& c) {
    QStringList list;
    for (const auto& q : c.queries())
        list << QStringLiteral("MPWZ")[q.kind];
    return list;
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(missing %1)").arg(path);
    return QString::fromUtf8(file.readAll());
}

constexpr const char* kServer = "192.0.2.53";

} // namespace

class DnsContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shownTextBreaksLongLines_data();
    void shownTextBreaksLongLines();

    void defaults();
    void name_data();
    void name();
    void nameSignals();
    void moreTypes_data();
    void moreTypes();
    void server_data();
    void server();
    void clamps_data();
    void clamps();
    void dnsClass_data();
    void dnsClass();
    void transportByKeyName();
    void resetOptions();
    void probeNameLists();
    void systemServersOffTheGuiThread();

    void plan_data();
    void plan();
    void wildcardLabel();
    void queryRefused();
    void fullLookup();
    void typeFilterFocus();
    void missingNameDropsProbes();
    void aliasToMissingNameKeepsProbes();
    void wildcardDomain();
    void silentServer();
    void silentServerGivesUpTheProbes();
    void serverNotResolved_data();
    void serverNotResolved();
    void zoneFollowUp();
    void responseFlawNotes();
    void stopKeepsWhatCame();
    void bigAnswersShownOverTurns();
    void destroyWhileRunning();
    void digGolden();
    void endpointWithZone();
    void copyRecord();

private:
    // Starts a lookup of `name` at the scripted server and waits for its end.
    void lookUp(DnsContext& c, const QString& name);
    void answerBy(std::function<net::DnsExchangeResult(const net::DnsExchange&)> reply);

    test::FakeBackends fakes;
};

void DnsContextTest::initTestCase() {
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    corvane::test::installFakes(fakes);
}

void DnsContextTest::init() {
    CommonNameList::instance()->setNames(CommonNameList::defaultNames());
    const Zone zone = exampleZone();
    answerBy([zone](const net::DnsExchange& r) { return answered(zone.answer(r.message)); });
    fakes.dns->servers.returns({});
}

void DnsContextTest::answerBy(
    std::function<net::DnsExchangeResult(const net::DnsExchange&)> reply) {
    fakes.dns->exchanges.setScript([reply](const net::DnsExchange& r, size_t) {
        return test::FakeAnswer<net::DnsExchangeResult>{reply(r)};
    });
}

void DnsContextTest::lookUp(DnsContext& c, const QString& name) {
    c.setServer(QString::fromLatin1(kServer));
    c.setName(name);
    QVERIFY(c.canQuery());
    c.query();
    QVERIFY(c.running());
    QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 10000);
}

void DnsContextTest::defaults() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    QCOMPARE(c.kind(), corvane::app::ToolContext::Dns);
    QCOMPARE(c.transport(), DnsContext::Transport::UdpThenTcp);
    QCOMPARE(c.dnsClass(), QStringLiteral("IN"));
    QVERIFY(c.recursionDesired() && c.authenticData() && !c.checkingDisabled() && c.edns());
    QCOMPARE(c.udpPayloadSize(), 1232);
    QVERIFY(!c.dnssecOk() && !c.nsid());
    QCOMPARE(c.timeoutMs(), 5000);
    QCOMPARE(c.tries(), 3);
    QVERIFY(c.probeCommonNames());
    QCOMPARE(c.probeNames(), CommonNameList::defaultNames());
    QCOMPARE(c.types().size(), 13);
    QCOMPARE(c.types().first(), QStringLiteral("A"));
    QCOMPARE(c.types().last(), QStringLiteral("DNSKEY"));
    QCOMPARE(c.dnsClasses(), (QStringList{"IN", "CH", "HS"}));
    QVERIFY(!c.canQuery());
    QCOMPARE(c.filterTypes(), QStringList{QString()});
    QCOMPARE(c.filterLabels(), QStringList{"All (0)"});
    QCOMPARE(c.progress(), -1.0);
    QVERIFY(!c.hasResults());
    for (const QString& text :
         {c.statusText(), c.summaryText(), c.questionText(), c.aliasText(), c.commonNamesText(),
          c.digText(), c.resultsText(), c.responseCode()})
        QCOMPARE(text, QString());
    QCOMPARE(c.resultsCsv(), QStringLiteral("name,ttl,class,type,data\r\n"));
    QCOMPARE(c.exportTitle(), QStringLiteral("DNS Lookup"));
    QCOMPARE(c.records()->parent(), &c);
}

void DnsContextTest::name_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<QString>("queryName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("reverse");
    const QString spaces =
        QStringLiteral("A name has no spaces; write \\032 for one within a label.");
    const QString invalid =
        QStringLiteral("Not a valid domain name: labels have 1 to 63 characters, "
                       "the whole name at most 253.");
    QTest::newRow("blank") << "  " << false << ""
                           << "" << false;
    QTest::newRow("spaces around") << " www.example.com " << false << "www.example.com."
                                   << "" << false;
    QTest::newRow("root") << "." << false << "."
                          << "" << false;
    QTest::newRow("ipv4") << "192.0.2.53" << true << "53.2.0.192.in-addr.arpa."
                          << "" << true;
    QTest::newRow("ipv6 with zone")
        << "fe80::1%eth0" << true
        << "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.e.f.ip6.arpa."
        << "" << true;
    QTest::newRow("typed reverse name")
        << "1.2.0.192.IN-ADDR.Arpa" << false << "1.2.0.192.IN-ADDR.Arpa."
        << "" << true;
    QTest::newRow("space in a label") << "a b.example" << false << "" << spaces << false;
    QTest::newRow("no-break space")
        << QString::fromUtf8("a\u00a0b") << false << "" << spaces << false;
    QTest::newRow("escaped space") << "a\\032b.example" << false << "a\\032b.example."
                                   << "" << false;
    QTest::newRow("64-character label")
        << QString(64, 'a') + ".com" << false << "" << invalid << false;
    QTest::newRow("empty label") << "a..b" << false << "" << invalid << false;
    QTest::newRow("idna") << QString::fromUtf8("bücher.example") << false
                          << "xn--bcher-kva.example."
                          << "" << false;
}

void DnsContextTest::name() {
    QFETCH(QString, text);
    QFETCH(bool, isAddress);
    QFETCH(QString, queryName);
    QFETCH(QString, error);
    QFETCH(bool, reverse);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setName(text);
    QCOMPARE(c.name(), text);
    QCOMPARE(c.nameIsAddress(), isAddress);
    QCOMPARE(c.queryName(), queryName);
    QCOMPARE(c.nameError(), error);
    QCOMPARE(c.isReverse(), reverse);
    QCOMPARE(c.canQuery(), !queryName.isEmpty());
    QCOMPARE(c.types(), reverse ? QStringList{"PTR"} : c.types());
    if (!reverse) QCOMPARE(c.types().size(), 13);
}

void DnsContextTest::nameSignals() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    SignalLog log(&c);
    c.setName(QString());
    QCOMPARE(log.take(), QStringList());
    c.setName(QStringLiteral("192.0.2.53"));
    QCOMPARE(log.take(), (QStringList{"nameChanged", "typesChanged", "canQueryChanged"}));
    c.setName(QStringLiteral("192.0.2.53"));
    QCOMPARE(log.take(), QStringList());
    c.setName(QStringLiteral("example.com"));
    QCOMPARE(log.take(), (QStringList{"nameChanged", "typesChanged"}));
    c.setName(QStringLiteral("bad name"));
    QCOMPARE(log.take(), (QStringList{"nameChanged", "canQueryChanged"}));
}

void DnsContextTest::moreTypes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("added"); // after the thirteen usual types
    QTest::addColumn<QString>("error");
    QTest::newRow("separators") << "tlsa;naptr,, uri type65534"
                                << QStringList{"TLSA", "NAPTR", "URI", "TYPE65534"} << "";
    QTest::newRow("usual and repeated") << "a TLSA tlsa" << QStringList{"TLSA"} << "";
    QTest::newRow("numbered usual type") << "TYPE1" << QStringList{} << "";
    QTest::newRow("second entry bad")
        << "tlsa bogus naptr" << QStringList{}
        << "Not a record type: bogus. Types have names like TLSA, or are TYPE and a number.";
    QTest::newRow("number too large")
        << "TYPE65536" << QStringList{}
        << "Not a record type: TYPE65536. Types have names like TLSA, or are TYPE and a number.";
    QTest::newRow("only separators") << " ,; " << QStringList{} << "";
}

void DnsContextTest::moreTypes() {
    QFETCH(QString, text);
    QFETCH(QStringList, added);
    QFETCH(QString, error);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setName(QStringLiteral("example.com"));
    SignalLog log(&c);
    c.setMoreTypes(text);
    QStringList expected{"moreTypesChanged", "typesChanged"};
    if (!error.isEmpty()) expected << "canQueryChanged";
    QCOMPARE(log.take(), expected);
    QCOMPARE(c.moreTypesError(), error);
    QCOMPARE(c.types().mid(13), added);
    QCOMPARE(c.canQuery(), error.isEmpty());
    // A reverse name asks PTR and then the extra types, usual ones included.
    c.setName(QStringLiteral("192.0.2.1"));
    QCOMPARE(c.types().mid(0, 1), QStringList{"PTR"});
    if (QByteArray(QTest::currentDataTag()) == "separators")
        QCOMPARE(c.types(), QStringList{"PTR"} + added);
    if (QByteArray(QTest::currentDataTag()) == "usual and repeated")
        QCOMPARE(c.types(), (QStringList{"PTR", "A", "TLSA"}));
}

void DnsContextTest::server_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString port = QStringLiteral("Not a valid port: ports go from 1 to 65535.");
    const QString bad = QStringLiteral("Not a valid server: a host name or an IP address, e.g. "
                                       "192.0.2.53, with a port if it's not 53, e.g. "
                                       "[2001:db8::53]:5353.");
    QTest::newRow("blank is the system's") << " "
                                           << "";
    QTest::newRow("ipv4") << "192.0.2.53"
                          << "";
    QTest::newRow("ipv6 with port") << "[2001:db8::53]:5353"
                                    << "";
    QTest::newRow("host with port") << " ns1.example.com:5353 "
                                    << "";
    QTest::newRow("port 0") << "ns1.example.com:0" << port;
    QTest::newRow("port too large") << "192.0.2.53:65536" << port;
    QTest::newRow("bad host") << "ns_1!.example" << bad;
    QTest::newRow("open bracket") << "[2001:db8::53" << bad;
}

void DnsContextTest::server() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setName(QStringLiteral("example.com"));
    QSignalSpy canQuery(&c, &DnsContext::canQueryChanged);
    c.setServer(text);
    QCOMPARE(c.server(), text);
    QCOMPARE(c.serverError(), error);
    QCOMPARE(c.canQuery(), error.isEmpty());
    QCOMPARE(canQuery.size(), error.isEmpty() ? 0 : 1);
}

void DnsContextTest::clamps_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");
    QTest::newRow("payload low") << QByteArray("udpPayloadSize") << 100 << 512;
    QTest::newRow("payload high") << QByteArray("udpPayloadSize") << 70000 << 65535;
    QTest::newRow("payload in range") << QByteArray("udpPayloadSize") << 4096 << 4096;
    QTest::newRow("tries low") << QByteArray("tries") << 0 << 1;
    QTest::newRow("tries high") << QByteArray("tries") << 11 << 10;
    QTest::newRow("timeout low") << QByteArray("timeoutMs") << 5 << 100;
    QTest::newRow("timeout high") << QByteArray("timeoutMs") << 600000 << 60000;
}

void DnsContextTest::clamps() {
    QFETCH(QByteArray, property);
    QFETCH(int, written);
    QFETCH(int, stored);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    SignalLog log(&c);
    QVERIFY(c.setProperty(property, written));
    QCOMPARE(c.property(property).toInt(), stored);
    QCOMPARE(log.take(), QStringList{QString::fromLatin1(property) + "Changed"});
    c.setProperty(property, written);
    c.setProperty(property, stored);
    QCOMPARE(log.take(), QStringList());
}

void DnsContextTest::dnsClass_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower-case ch") << "ch"
                                   << "CH";
    QTest::newRow("hesiod") << "Hesiod"
                            << "HS";
    QTest::newRow("class number") << "CLASS4"
                                  << "HS";
    QTest::newRow("other number") << " class255 "
                                  << "ANY";
    QTest::newRow("not a class") << "bogus"
                                 << "IN";
    QTest::newRow("blank") << ""
                           << "IN";
}

void DnsContextTest::dnsClass() {
    QFETCH(QString, text);
    QFETCH(QString, stored);
    DnsContext c(QStringLiteral("DNS"), nullptr);
    QSignalSpy changed(&c, &DnsContext::dnsClassChanged);
    c.setDnsClass(text);
    QCOMPARE(c.dnsClass(), stored);
    QCOMPARE(changed.size(), stored == QLatin1String("IN") ? 0 : 1);
    c.setDnsClass(stored.toLower());
    QCOMPARE(changed.size(), stored == QLatin1String("IN") ? 0 : 1);
}

void DnsContextTest::transportByKeyName() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    QSignalSpy changed(&c, &DnsContext::transportChanged);
    QVERIFY(c.setProperty("transport", QStringLiteral("Tcp")));
    QCOMPARE(c.transport(), DnsContext::Transport::Tcp);
    QVERIFY(c.setProperty("transport", QStringLiteral("Udp")));
    QCOMPARE(c.transport(), DnsContext::Transport::Udp);
    QCOMPARE(int(DnsContext::Transport::UdpThenTcp), 0);
    QCOMPARE(changed.size(), 2);
}

void DnsContextTest::resetOptions() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    SignalLog log(&c);
    c.resetOptions();
    QCOMPARE(log.take(), QStringList());

    c.setName(QStringLiteral("example.com"));
    c.setServer(QStringLiteral("192.0.2.53"));
    c.setProbeNames({QStringLiteral("www")});
    c.setTypeFilter(QStringLiteral("MX"));
    c.setTextView(true);
    c.setMoreTypes(QStringLiteral("TLSA"));
    c.setTransport(DnsContext::Transport::Tcp);
    c.setDnsClass(QStringLiteral("CH"));
    c.setRecursionDesired(false);
    c.setAuthenticData(false);
    c.setCheckingDisabled(true);
    c.setEdns(false);
    c.setUdpPayloadSize(4096);
    c.setDnssecOk(true);
    c.setNsid(true);
    c.setTimeoutMs(1000);
    c.setTries(5);
    c.setProbeCommonNames(false);
    log.take();
    c.resetOptions();
    QCOMPARE(
        log.take(),
        (QStringList{"moreTypesChanged", "typesChanged", "transportChanged", "dnsClassChanged",
                     "recursionDesiredChanged", "authenticDataChanged", "checkingDisabledChanged",
                     "ednsChanged", "udpPayloadSizeChanged", "dnssecOkChanged", "nsidChanged",
                     "timeoutMsChanged", "triesChanged", "probeCommonNamesChanged"}));
    QCOMPARE(c.name(), QStringLiteral("example.com"));
    QCOMPARE(c.server(), QStringLiteral("192.0.2.53"));
    QCOMPARE(c.probeNames(), QStringList{"www"});
    QCOMPARE(c.typeFilter(), QStringLiteral("MX"));
    QVERIFY(c.textView());
    QCOMPARE(c.types().size(), 13);
}

void DnsContextTest::probeNameLists() {
    DnsContext own(QStringLiteral("DNS"), nullptr);
    DnsContext shared(QStringLiteral("DNS"), nullptr);
    QSignalSpy ownChanged(&own, &DnsContext::probeNamesChanged);
    QSignalSpy sharedChanged(&shared, &DnsContext::probeNamesChanged);

    own.setProbeNames({QStringLiteral(" WWW "), QStringLiteral("www"), QStringLiteral("a..b"),
                       QStringLiteral("vpn.office")});
    QCOMPARE(own.probeNames(), (QStringList{"www", "vpn.office"}));
    QCOMPARE(ownChanged.size(), 1);
    QCOMPARE(CommonNameList::instance()->names(), CommonNameList::defaultNames());

    own.editProbeNames({QStringLiteral("ftp")});
    QCOMPARE(own.probeNames(), QStringList{"ftp"});
    QCOMPARE(ownChanged.size(), 2);
    QCOMPARE(CommonNameList::instance()->names(), CommonNameList::defaultNames());
    QCOMPARE(sharedChanged.size(), 0);

    // Without a list of its own, a tab edits the shared one, which every such tab sees.
    shared.editProbeNames({QStringLiteral("Mail"), QStringLiteral("www")});
    QCOMPARE(CommonNameList::instance()->names(), (QStringList{"mail", "www"}));
    QCOMPARE(shared.probeNames(), (QStringList{"mail", "www"}));
    QCOMPARE(sharedChanged.size(), 1);
    QCOMPARE(ownChanged.size(), 2);
    QCOMPARE(own.probeNames(), QStringList{"ftp"});
}

void DnsContextTest::systemServersOffTheGuiThread() {
    fakes.dns->servers.returns({{*corvane::proto::IpAddress::parse("192.0.2.1"), "eth0"},
                                {*corvane::proto::IpAddress::parse("2001:db8::53"), ""}});
    DnsContext c(QStringLiteral("DNS"), nullptr);
    QSignalSpy changed(&c, &DnsContext::systemServersChanged);
    fakes.dns->servers.hold();
    c.refreshSystemServers(); // returns although the read blocks
    c.refreshSystemServers(); // folded into one more read after this one
    QCOMPARE(changed.size(), 0);
    QVERIFY(c.systemServers().isEmpty());
    fakes.dns->servers.release();
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(c.systemServers(), (QStringList{"192.0.2.1", "2001:db8::53"}));
    QCOMPARE(c.systemServerInterfaces(), (QStringList{"eth0", ""}));
    // The second read finds the same servers: no further signal.
    QTRY_COMPARE(fakes.dns->servers.count(), size_t(2));
    QTest::qWait(50);
    QCOMPARE(changed.size(), 1);
    fakes.dns->servers.returns({});
    c.refreshSystemServers();
    QTRY_COMPARE(changed.size(), 2);
    QVERIFY(c.systemServers().isEmpty());
}

void DnsContextTest::plan_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("probing");
    QTest::addColumn<QString>("dnsClass");
    QTest::addColumn<QString>("moreTypes");
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("probes");
    QTest::newRow("ordinary name") << "example.com" << true << "IN"
                                   << "" << 13 << 30;
    QTest::newRow("probing off") << "example.com" << false << "IN"
                                 << "" << 13 << 0;
    QTest::newRow("class CH") << "example.com" << true << "CH"
                              << "" << 13 << 0;
    QTest::newRow("reverse") << "192.0.2.1" << true << "IN"
                             << "TLSA" << 2 << 0;
    QTest::newRow("root") << "." << true << "IN"
                          << "" << 13 << 0;
    QTest::newRow("extra NS is asked once") << "example.com" << false << "IN"
                                            << "ns tlsa" << 14 << 0;
    // Three labels of 63 and one of 60 leave no room for "www." or "mail." below it.
    QTest::newRow("long name") << QString(QString(63, 'a') + '.').repeated(3) + QString(60, 'b')
                               << true << "IN"
                               << "" << 13 << 0;
}

void DnsContextTest::plan() {
    QFETCH(QString, name);
    QFETCH(bool, probing);
    QFETCH(QString, dnsClass);
    QFETCH(QString, moreTypes);
    QFETCH(int, mains);
    QFETCH(int, probes);
    fakes.dns->exchanges.holdAll();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(probing);
    c.setDnsClass(dnsClass);
    c.setMoreTypes(moreTypes);
    c.setServer(QString::fromLatin1(kServer));
    c.setName(name);
    c.query();
    QVERIFY(c.running());
    QStringList expected = QStringList(mains, QStringLiteral("M"));
    if (probes > 0) expected += QStringList{"W"} + QStringList(probes, QStringLiteral("P"));
    QCOMPARE(kinds(c), expected);
    QCOMPARE(c.title(), QStringLiteral("DNS Lookup ") + name.trimmed());
    for (int i = 0; i < int(c.queries().size()); ++i) {
        const auto& q = c.queries()[size_t(i)];
        if (q.kind == DnsContext::Probe)
            QCOMPARE(QString::fromStdString(q.name.toText()), q.label + "." + c.queryName());
        QCOMPARE(q.zoneQuery, -1);
    }
    if (probes > 0) QCOMPARE(c.queries()[14].label, CommonNameList::defaultNames().first());
    c.stop();
    QVERIFY(!c.running());
}

void DnsContextTest::wildcardLabel() {
    fakes.dns->exchanges.holdAll();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setServer(QString::fromLatin1(kServer));
    c.setName(QStringLiteral("example.com"));
    QStringList labels;
    for (int i = 0; i < 2; ++i) {
        c.query();
        const auto& w = c.queries()[13];
        QCOMPARE(w.kind, DnsContext::Wildcard);
        QCOMPARE(w.label, QString());
        labels << QString::fromStdString(w.name.labels.front());
        QVERIFY(
            QRegularExpression(QStringLiteral("^[a-z0-9]{16}$")).match(labels.back()).hasMatch());
        c.stop();
    }
    QVERIFY(labels[0] != labels[1]);
}

void DnsContextTest::queryRefused() {
    fakes.dns->exchanges.holdAll();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    SignalLog log(&c);
    const size_t before = fakes.dns->exchanges.count();
    c.query(); // no name
    c.setName(QStringLiteral("example.com"));
    c.setServer(QStringLiteral("192.0.2.53:0"));
    log.take();
    c.query(); // server error
    c.setServer(QString::fromLatin1(kServer));
    c.setMoreTypes(QStringLiteral("bogus"));
    log.take();
    c.start(); // types error
    QCOMPARE(log.take(), QStringList());
    c.setMoreTypes(QString());
    c.start();
    QVERIFY(c.running());
    QVERIFY(fakes.dns->exchanges.waitForCount(before + 1));
    const auto plan = c.queries().size();
    log.take();
    c.query(); // running
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(c.queries().size(), plan);
    c.stop();
}

void DnsContextTest::fullLookup() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail"), QStringLiteral("ftp")});
    QSignalSpy results(&c, &corvane::app::ToolContext::hasResultsChanged);
    QSignalSpy progress(&c, &corvane::app::ToolContext::progressChanged);
    QSignalSpy session(&c, &DnsContext::sessionChanged);
    lookUp(c, QStringLiteral("Example.com"));
    QCOMPARE(results.size(), 1);
    QCOMPARE(progress.size(), session.size());
    QCOMPARE(kinds(c).join(QString()), QStringLiteral("MMMMMMMMMMMMMWPPP"));
    QCOMPARE(c.statusText(), QString());
    QCOMPARE(c.progressText(), QString());
    QVERIFY(c.hasResponse());
    QCOMPARE(c.responseCode(), QStringLiteral("NOERROR"));
    QVERIFY(c.responseOk());
    QCOMPARE(c.questionText(), QStringLiteral("Example.com. IN, 13 types"));
    QCOMPARE(c.flagsText(), QString()); // probes: nothing is focused
    QCOMPARE(c.ednsText(), QString());
    // www is found; mail is an alias of the name itself, found too; ftp is missing.
    QCOMPARE(c.commonNamesText(), QStringLiteral("Common names: www, mail (2 of 3)"));
    QCOMPARE(c.absentTypesText(),
             QStringLiteral("Example.com. itself has no records of: CNAME, CAA, HTTPS, SVCB, SRV, "
                            "DS, DNSKEY"));
    QCOMPARE(c.aliasText(), QString());
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Records: 8 · Types: 6 of 13 · \\d+\\.\\d ms · from 192.0.2.53 "
                                "over UDP$"))
                 .match(c.summaryText())
                 .hasMatch(),
             qPrintable(c.summaryText()));
    // CNAME first, the asked types, then the found common names' rows inside them.
    QStringList rows;
    for (int r = 0; r < c.records()->count(); ++r)
        rows << c.records()->rowText(r);
    QCOMPARE(rows, (QStringList{
                       "mail.example.com.\t300\tIN\tCNAME\texample.com.",
                       "example.com.\t300\tIN\tA\t192.0.2.1",
                       "www.example.com.\t300\tIN\tA\t192.0.2.10",
                       "example.com.\t300\tIN\tAAAA\t2001:db8::1",
                       "example.com.\t300\tIN\tMX\t10 mail.example.com.",
                       "example.com.\t300\tIN\tNS\tns1.example.com.",
                       "example.com.\t300\tIN\tSOA\tns1.example.com. host.example.com. 1 2 3 4 5",
                       "example.com.\t300\tIN\tTXT\t\"v=spf1 -all\"",
                   }));
    QCOMPARE(c.records()->count(), 8);
    QCOMPARE(c.filterTypes(), (QStringList{"", "A", "AAAA", "CNAME", "MX", "NS", "SOA", "TXT",
                                           "CAA", "HTTPS", "SVCB", "SRV", "DS", "DNSKEY"}));
    QCOMPARE(c.filterLabels().mid(0, 3), (QStringList{"All (8)", "A (2)", "AAAA (1)"}));
    QCOMPARE(c.filterLabels().last(), QStringLiteral("DNSKEY (0)"));
    QCOMPARE(c.notes(), QStringList());
    QCOMPARE(c.exportTitle(), QStringLiteral("DNS Lookup Example.com"));
    QCOMPARE(c.exportSubject(), QStringLiteral("Example.com"));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries().value(0),
             QStringLiteral("Example.com"));
    QCOMPARE(
        c.resultsCsv().split("\r\n").value(7),
        QStringLiteral("example.com.,300,IN,SOA,ns1.example.com. host.example.com. 1 2 3 4 5"));
    QCOMPARE(c.resultsCsv().split("\r\n").value(8),
             QStringLiteral("example.com.,300,IN,TXT,\"\"\"v=spf1 -all\"\"\""));

    // Dig-style text: the header, then every asked type and the found labels.
    const QStringList dig = c.digText().split('\n');
    QCOMPARE(dig.first(), QStringLiteral("; <<>> corvane <<>> Example.com. A AAAA CNAME MX NS SOA "
                                         "TXT CAA HTTPS SVCB SRV DS DNSKEY @192.0.2.53"));
    QCOMPARE(dig.count(QStringLiteral(";; Got answer:")), 15);
    QVERIFY(c.digText().endsWith(QStringLiteral(" rcvd: ") +
                                 QString::number(c.queries()[16 - 1].response->response.size()) +
                                 "\n"));

    // The filter narrows the rows and the printed blocks.
    QSignalSpy filter(&c, &DnsContext::typeFilterChanged);
    c.setTypeFilter(QStringLiteral("A"));
    QCOMPARE(filter.size(), 1);
    QCOMPARE(c.records()->count(), 2);
    QCOMPARE(c.resultsCsv().count(QStringLiteral("\r\n")), 3);
    QCOMPARE(c.filterLabels().first(), QStringLiteral("All (8)"));
    QCOMPARE(c.absentTypesText(), QString());
    QCOMPARE(c.digText().count(QStringLiteral(";; Got answer:")), 3); // A, www, mail's A
    // A new lookup of a type not asked clears a filter of an asked type? No:
    // it keeps A; a filter on a type only found in answers goes.
    c.setTypeFilter(QStringLiteral("RRSIG"));
    c.query();
    QCOMPARE(c.typeFilter(), QString());
    QCOMPARE(results.size(), 2); // the old results are gone
    QTRY_VERIFY(!c.running());
    QCOMPARE(results.size(), 3);
}

void DnsContextTest::typeFilterFocus() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("example.com"));
    QCOMPARE(c.flagsText(), QString());
    c.setTypeFilter(QStringLiteral("MX"));
    const auto* mx = c.focusedQuery();
    QVERIFY(mx);
    QCOMPARE(mx->type, DnsType::MX);
    QCOMPARE(c.flagsText(),
             QStringLiteral("Flags: qr aa rd · ID %1").arg(mx->response->message.id));
    QCOMPARE(c.ednsText(), QStringLiteral("No EDNS in the response"));
    QCOMPARE(c.questionText(), QStringLiteral("example.com. IN MX"));
    QCOMPARE(c.summaryText(),
             QStringLiteral("Answers: 1 · 1.5 ms from 192.0.2.53 over UDP · %1 bytes")
                 .arg(mx->response->response.size()));
    QCOMPARE(c.exportTitle(), QStringLiteral("DNS Lookup example.com MX"));
    const QStringList dig = c.digText().split('\n');
    QCOMPARE(dig.first(), QStringLiteral("; <<>> corvane <<>> example.com. MX @192.0.2.53"));
    QCOMPARE(dig.count(QStringLiteral(";; Got answer:")), 1);
    // The NS query got no zone follow-up (the name has NS records): focusable.
    c.setTypeFilter(QStringLiteral("NS"));
    QVERIFY(c.focusedQuery());
    c.setTypeFilter(QStringLiteral("TLSA")); // not asked: nothing focused
    QVERIFY(!c.focusedQuery());
    QCOMPARE(c.records()->count(), 0);
}

void DnsContextTest::missingNameDropsProbes() {
    // Every answer is held and given out here, four at a time at most, so the
    // probes are still unsent when the first NXDOMAIN comes.
    fakes.dns->exchanges.holdAll();
    const size_t calls = fakes.dns->exchanges.count();
    const size_t held = fakes.dns->exchanges.heldCount();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail")});
    c.setServer(QString::fromLatin1(kServer));
    c.setName(QStringLiteral("nx.example.com"));
    c.query();
    const Zone zone = exampleZone();
    QElapsedTimer timer;
    timer.start();
    size_t next = 0;
    while (c.running() && timer.elapsed() < 10000) {
        if (fakes.dns->exchanges.heldCount() > held + next) {
            const auto request = fakes.dns->exchanges.calls()[calls + next].request;
            fakes.dns->exchanges.answerHeld(held + next, answered(zone.answer(request.message)));
            ++next;
        }
        QTest::qWait(1);
    }
    QVERIFY(!c.running());
    QCOMPARE(c.responseCode(), QStringLiteral("NXDOMAIN"));
    int dropped = 0;
    for (const auto& q : c.queries())
        if (q.dropped) ++dropped;
    QCOMPARE(dropped, 3);
    QVERIFY(!c.sessionProbed());
    QCOMPARE(c.commonNamesText(),
             QStringLiteral("Common names: not probed, as nx.example.com. doesn't exist"));
    QCOMPARE(c.absentTypesText(), QString());
    QCOMPARE(c.notes(), QStringList());
    QVERIFY(!corvane::app::TargetHistory::instance()->entries().contains("nx.example.com"));
}

void DnsContextTest::aliasToMissingNameKeepsProbes() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www")});
    lookUp(c, QStringLiteral("alias.example.com"));
    for (const auto& q : c.queries())
        QVERIFY(!q.dropped);
    QCOMPARE(c.responseCode(), QStringLiteral("NXDOMAIN"));
    QCOMPARE(c.aliasText(), QStringLiteral("Alias: alias.example.com. → gone.example.com."));
    QCOMPARE(c.commonNamesText(), QStringLiteral("Common names: none of 1 found"));
}

void DnsContextTest::wildcardDomain() {
    // Every name under wild.example.com answers the same address, except www,
    // which is an alias elsewhere, and mail, which is an alias of the same target.
    answerBy([](const net::DnsExchange& r) {
        const auto q = corvane::proto::parseDnsMessage(r.message);
        const std::string name = q->questions[0].name.toText();
        auto reply = test::replyTo(r.message).aa();
        if (q->questions[0].type != DnsType::A) return answered(reply.build());
        if (name == "www.wild.example.com.")
            reply.answer(wire(name), 5, 60, test::rdataName("cdn.example.net"));
        else
            reply.answer(wire(name), 1, 60, test::rdataA("192.0.2.99"));
        return answered(reply.build());
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeNames({QStringLiteral("www"), QStringLiteral("mail")});
    lookUp(c, QStringLiteral("wild.example.com"));
    QVERIFY(c.wildcardChecked());
    QVERIFY(c.wildcardFingerprint());
    QCOMPARE(*c.wildcardFingerprint(), QStringList{"A 192.0.2.99"});
    QVERIFY(c.isProbeFound(c.queries()[14]));
    QVERIFY(!c.isProbeFound(c.queries()[15]));
    QCOMPARE(c.commonNamesText(),
             QStringLiteral("Common names: www (1 of 2) · the domain answers any name "
                            "(wildcard); only names that differ are listed"));
}

void DnsContextTest::silentServer() {
    answerBy([](const net::DnsExchange&) {
        net::DnsExchangeResult result;
        result.status = net::DnsExchangeResult::Status::TimedOut;
        return result;
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    c.setTries(2);
    c.setTimeoutMs(300);
    c.setMoreTypes(QStringLiteral("TLSA"));
    lookUp(c, QStringLiteral("example.com"));
    QCOMPARE(c.sessionError(), QStringLiteral("No answer from 192.0.2.53."));
    QCOMPARE(c.statusText(), c.sessionError());
    // One note for every type and try; the session error is not repeated.
    QCOMPARE(c.notes(), QStringList{"192.0.2.53 didn't answer over UDP within 300 ms."});
    QCOMPARE(c.sessionNotes().size(), size_t(2));
    QVERIFY(!c.hasResults());
    QCOMPARE(c.summaryText(), QString());
    QCOMPARE(c.digText(),
             QStringLiteral("; <<>> corvane <<>> example.com. A AAAA CNAME MX NS SOA TXT CAA HTTPS "
                            "SVCB SRV DS DNSKEY TLSA @192.0.2.53\n"
                            ";; 192.0.2.53 didn't answer over UDP within 300 ms.\n"
                            ";; No answer from 192.0.2.53.\n"));
    QCOMPARE(fakes.dns->exchanges.calls().back().request.timeoutMs, 300);

    // A single-query lookup keeps its failure to itself: no note.
    c.setMoreTypes(QString());
    c.setName(QStringLiteral("192.0.2.1"));
    c.query();
    QTRY_VERIFY(!c.running());
    QCOMPARE(c.summaryText(), QStringLiteral("No answer from 192.0.2.53."));
    QCOMPARE(c.sessionNotes().size(), size_t(1));
    QCOMPARE(c.digText().split('\n').first(),
             QStringLiteral("; <<>> corvane <<>> 1.2.0.192.in-addr.arpa. PTR @192.0.2.53"));
}

void DnsContextTest::silentServerGivesUpTheProbes() {
    // Every try times out, each in the order it was sent. The asked types go
    // first, four at a time; the probes that took the slots of the last ones
    // finish, and the slot of the last asked type goes to none.
    fakes.dns->exchanges.holdAll();
    const size_t calls = fakes.dns->exchanges.count();
    const size_t held = fakes.dns->exchanges.heldCount();
    net::DnsExchangeResult silence;
    silence.status = net::DnsExchangeResult::Status::TimedOut;
    DnsContext c(QStringLiteral("DNS"), nullptr);
    const QStringList labels{"www", "mail", "ftp", "smtp", "vpn", "api", "dev", "ns1"};
    c.setProbeNames(labels);
    c.setTries(1);
    c.setServer(QString::fromLatin1(kServer));
    c.setName(QStringLiteral("example.com"));
    c.query();
    const int mains = c.mainQueryCount();
    QElapsedTimer timer;
    timer.start();
    size_t next = 0;
    while (c.running() && timer.elapsed() < 10000) {
        if (fakes.dns->exchanges.heldCount() > held + next)
            fakes.dns->exchanges.answerHeld(held + next++, silence);
        QTest::qWait(1);
    }
    QVERIFY(!c.running());
    // The last batch holds the last asked type and three probes.
    const int underWay = (4 - mains % 4) % 4;
    QCOMPARE(fakes.dns->exchanges.count() - calls, size_t(mains + underWay));
    int dropped = 0;
    for (const auto& q : c.queries())
        if (q.dropped) ++dropped;
    QCOMPARE(dropped, int(labels.size()) + 1 - underWay);
    QCOMPARE(c.sessionError(), QStringLiteral("No answer from 192.0.2.53."));
    QCOMPARE(c.statusText(), c.sessionError());
    QCOMPARE(c.commonNamesText(), QString());
    QVERIFY(!c.hasResults());
}

void DnsContextTest::serverNotResolved_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such name") << 1
                                  << "The server ns.example doesn't resolve: there's no such host.";
    QTest::newRow("no address") << 2 << "The server ns.example has no address.";
    QTest::newRow("try again") << 3 << "Couldn't resolve the server ns.example right now: busy";
    QTest::newRow("other") << 4 << "Couldn't resolve the server ns.example: busy";
}

void DnsContextTest::serverNotResolved() {
    QFETCH(int, status);
    QFETCH(QString, error);
    fakes.probe->resolves.setScript([status](const std::string&, const auto&) {
        net::ResolveResult result;
        result.status = net::ResolveResult::Status(status);
        result.message = "busy";
        return result;
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setName(QStringLiteral("example.com"));
    c.setServer(QStringLiteral(" ns.example:5353 "));
    c.query();
    QCOMPARE(c.statusText(), QStringLiteral("Resolving the server ns.example…"));
    QCOMPARE(c.progress(), -1.0);
    QTRY_VERIFY(!c.running());
    QCOMPARE(c.sessionError(), error);
    QCOMPARE(c.statusText(), error);
    QCOMPARE(c.digText(),
             QStringLiteral("; <<>> corvane <<>> example.com. A AAAA CNAME MX NS SOA TXT CAA HTTPS "
                            "SVCB SRV DS DNSKEY @ns.example:5353\n;; ") +
                 error + "\n");
}

void DnsContextTest::zoneFollowUp() {
    // www.example.com has no NS of its own: the engine asks the zone.
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("www.example.com"));
    QCOMPARE(kinds(c).join(QString()), QStringLiteral("MMMMMMMMMMMMMZ"));
    const auto& ns = c.queries()[4];
    QCOMPARE(ns.type, DnsType::NS);
    QCOMPARE(ns.zoneQuery, 13);
    QVERIFY(c.isDone(ns));
    QCOMPARE(c.queryCount(), 13);
    QCOMPARE(c.doneCount(), 13);
    c.setTypeFilter(QStringLiteral("NS"));
    QVERIFY(!c.focusedQuery()); // a query with a follow-up is never focused
    QCOMPARE(c.records()->count(), 1);
    QCOMPARE(c.records()->data(c.records()->index(0), DnsRecordModel::SectionRole).toString(),
             QStringLiteral("NS of the zone example.com. (1)"));
    c.setTypeFilter(QString());
    QCOMPARE(c.absentTypesText().left(43),
             QStringLiteral("www.example.com. itself has no records of: "));
    // The NS block is followed by its zone's block.
    const QString dig = c.digText();
    auto at = [&](const char* pattern) {
        return int(dig.indexOf(QRegularExpression(QString::fromLatin1(pattern))));
    };
    const int nsAt = at("\\n;www\\.example\\.com\\. +IN  NS\\n");
    const int zoneAt = at("\\n;example\\.com\\. +IN  NS\\n");
    const int soaAt = at("\\n;www\\.example\\.com\\. +IN  SOA\\n");
    QVERIFY2(nsAt > 0 && zoneAt > nsAt && soaAt > zoneAt, qPrintable(dig));

    // A question name longer than every owner widens the name column, so the
    // class column still lines up; no EDNS: the question follows the flags'
    // empty line; an empty section prints nothing.
    c.setTypeFilter(QStringLiteral("AAAA"));
    QVERIFY(c.focusedQuery());
    const QString block = c.digText();
    QVERIFY2(block.contains(QStringLiteral(
                 ";; flags: qr aa rd; QUERY: 1, ANSWER: 0, AUTHORITY: 1, ADDITIONAL: 0\n\n"
                 ";; QUESTION SECTION:\n"
                 ";www.example.com.  IN  AAAA\n\n"
                 ";; AUTHORITY SECTION:\n"
                 "example.com.  300  IN  SOA  ns1.example.com. host.example.com. 1 2 3 4 5\n\n"
                 ";; Query time: 1.5 msec\n")),
             qPrintable(block));
    QVERIFY(!block.contains(QStringLiteral(";; ANSWER SECTION:")));
}

void DnsContextTest::responseFlawNotes() {
    answerBy([](const net::DnsExchange& r) {
        const auto q = corvane::proto::parseDnsMessage(r.message);
        auto reply = test::replyTo(r.message).aa();
        switch (q->questions[0].type) {
        case DnsType::A: // truncated over UDP and over TCP
            return answered(reply.tc().build());
        case DnsType::AAAA:
            return answered(reply.trailing({1, 2, 3}).build());
        case DnsType::MX: // an option running past its record
            return answered(
                reply.additional(".", 41, 0, RData().u16(10).u16(8).u16(0), 1232).build());
        case DnsType::TXT: // data that doesn't fit its type
            return answered(reply.answer("example.com", 1, 60, RData().bytes({1, 2, 3})).build());
        case DnsType::SOA:
            return answered(reply.rcode(5).build());
        default:
            return answered(reply.build());
        }
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("example.com"));
    QStringList notes = c.notes();
    notes.sort(); // the answers come in any order
    QCOMPARE(notes,
             (QStringList{
                 "A: The response from 192.0.2.53 over UDP was truncated; asking again over TCP.",
                 "A: The response is truncated (TC): records may be missing. Over TCP, they'd "
                 "all fit.",
                 "AAAA: 3 bytes followed the message; they were left out.",
                 "MX: The response's EDNS options are malformed: only those before the bad one "
                 "are shown.",
                 "SOA: 192.0.2.53 answered REFUSED.",
                 "TXT: Some records' data doesn't fit their type: it's shown as it came, in the "
                 "generic format of RFC 3597.",
             }));
    QVERIFY2(QRegularExpression(QStringLiteral("^Records: 1 · Types: 1 of 13 · [0-9.]+ ms · from "
                                               "192.0.2.53 over UDP and TCP$"))
                 .match(c.summaryText())
                 .hasMatch(),
             qPrintable(c.summaryText()));
    // Without probes a type filter focuses the type's query.
    c.setTypeFilter(QStringLiteral("A"));
    QVERIFY(c.records()->data(c.records()->index(0), DnsRecordModel::MalformedRole).toBool());
    QCOMPARE(c.summaryText(),
             QStringLiteral("Answers: 0 · 1.5 ms from 192.0.2.53 over TCP · 29 bytes"));
    QCOMPARE(
        c.flagsText(),
        QStringLiteral("Flags: qr aa tc rd · ID %1").arg(c.focusedQuery()->response->message.id));
}

void DnsContextTest::stopKeepsWhatCame() {
    fakes.dns->exchanges.holdAll();
    const size_t calls = fakes.dns->exchanges.count();
    const size_t held = fakes.dns->exchanges.heldCount();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    c.setServer(QString::fromLatin1(kServer));
    c.setName(QStringLiteral("example.com"));
    QSignalSpy results(&c, &corvane::app::ToolContext::hasResultsChanged);
    c.query();
    QVERIFY(fakes.dns->exchanges.waitForCount(calls + 4));
    QTRY_VERIFY(c.queries()[3].lastSent.has_value());
    QCOMPARE(c.statusText(), QStringLiteral("Asking 192.0.2.53: 0 of 13 types done…"));
    QCOMPARE(c.progress(), 0.0);
    const Zone zone = exampleZone();
    fakes.dns->exchanges.answerHeld(
        held, answered(zone.answer(fakes.dns->exchanges.calls()[calls].request.message)));
    QTRY_VERIFY(c.hasResponse());
    QCOMPARE(results.size(), 1);
    QCOMPARE(c.statusText(), QStringLiteral("Asking 192.0.2.53: 1 of 13 types done…"));
    QCOMPARE(c.progress(), 1.0 / 13);
    QVERIFY(c.summaryText().startsWith(QStringLiteral("Records: 1 · Types: 1 of 13 · from")));
    QVERIFY(c.digText().contains(QStringLiteral("\n\n;; AAAA: \n")));

    // An answer the engine already passed on when stop came is dropped.
    fakes.dns->exchanges.answerHeld(
        held + 1, answered(zone.answer(fakes.dns->exchanges.calls()[calls + 1].request.message)));
    corvane::app::sharedEngine().runAndWait([] {});
    c.stop();
    QCoreApplication::processEvents();
    QVERIFY(!c.running());
    QVERIFY(c.queries()[0].response);
    QVERIFY(!c.queries()[1].response);
    QCOMPARE(c.records()->count(), 1);
    QCOMPARE(c.statusText(), QString());

    fakes.dns->exchanges.holdAll();
    c.query(); // everything of the last lookup goes
    QCOMPARE(results.size(), 2);
    QCOMPARE(c.records()->count(), 0);
    QVERIFY(!c.hasResponse());
    c.stop();
}

// A hostile server: every asked type answered with 4,000 A records of its own,
// all 13 reaching the GUI thread in one batch. They are shown a slice per turn,
// end as the whole gathered at once, and an export at once holds them all.
void DnsContextTest::bigAnswersShownOverTurns() {
    constexpr int kEach = 4000;
    answerBy([](const net::DnsExchange& r) {
        const auto query = corvane::proto::parseDnsMessage(r.message);
        auto reply = test::replyTo(r.message).compress();
        const std::string owner = query->questions[0].name.toText();
        const auto type = uint16_t(query->questions[0].type);
        for (int i = 0; i < kEach; ++i)
            reply.answer(wire(owner), 1, 300,
                         RData().bytes({uint8_t(10 + (type >> 8)), uint8_t(i >> 8),
                                        uint8_t(i & 0xff), uint8_t(type & 0xff)}));
        return answered(reply.build());
    });
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    c.setTransport(DnsContext::Transport::Tcp);
    c.setServer(QString::fromLatin1(kServer));
    c.setName(QStringLiteral("big.example"));
    const int total = 13 * kEach;
    // Every answer of a lookup handed to the GUI thread in one step.
    auto deliverAtOnce = [&] {
        const size_t calls = fakes.dns->exchanges.count();
        c.query();
        QVERIFY(fakes.dns->exchanges.waitForCount(calls + 13));
        // The last exchange's answer reaches the engine a moment after it is made.
        QTest::qSleep(300);
        corvane::app::sharedEngine().runAndWait([] {});
        QSignalSpy session(&c, &DnsContext::sessionChanged);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(int(std::count_if(c.queries().begin(), c.queries().end(),
                                   [](const DnsContext::Query& q) { return q.response; })),
                 13);
        // The page's bindings read the session once for the burst (and once
        // as it ends), not once an event.
        QCoreApplication::sendPostedEvents();
        QVERIFY2(session.size() <= 2, qPrintable(QString::number(session.size())));
    };

    deliverAtOnce();
    std::vector<int> counts{c.records()->count()};
    QElapsedTimer waited;
    waited.start();
    while (c.records()->count() < total && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        const int count = c.records()->count();
        if (count != counts.back()) counts.push_back(count);
        QVERIFY(c.summaryText().startsWith(QStringLiteral("Records: %1 · ").arg(count)));
    }
    QVERIFY2(counts.front() < total, "all the rows were made in the step that brought them");
    QCOMPARE(counts.back(), total);
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    std::vector<DnsRecordModel::Answer> answers;
    for (const DnsContext::Query& q : c.queries())
        answers.push_back({&q.response->message, QString()});
    QVERIFY(c.records()->rows() == DnsRecordModel::byType(answers, c.typesToAsk()));
    const QString csv = c.resultsCsv();
    QCOMPARE(csv.count(QLatin1Char('\n')), total + 1);
    QTRY_VERIFY(!c.running());

    // An export asked before the rows are all made still holds every record.
    deliverAtOnce();
    QVERIFY(c.records()->count() < total);
    QCOMPARE(c.resultsCsv(), csv);
    QCOMPARE(c.records()->count(), total);
    QVERIFY(c.resultsText().count(QLatin1Char('\n')) > total);
    QTRY_VERIFY(!c.running());

    // A new lookup drops what of the last one was still being made.
    deliverAtOnce();
    fakes.dns->exchanges.holdAll();
    c.query();
    QTest::qWait(100);
    QCOMPARE(c.records()->count(), 0);
    c.stop();
}

void DnsContextTest::destroyWhileRunning() {
    fakes.dns->exchanges.holdAll();
    auto* c = new DnsContext(QStringLiteral("DNS"), nullptr);
    c->setServer(QString::fromLatin1(kServer));
    c->setName(QStringLiteral("example.com"));
    c->query();
    const size_t sent = fakes.dns->exchanges.count();
    QVERIFY(fakes.dns->exchanges.waitForCount(std::max<size_t>(sent, 1)));
    delete c;
    // The session has ended: held answers go nowhere.
    for (size_t i = 0; i < fakes.dns->exchanges.heldCount(); ++i)
        fakes.dns->exchanges.answerHeld(i, answered({}));
    corvane::app::sharedEngine().runAndWait([] {});
    QCoreApplication::processEvents();
}

void DnsContextTest::endpointWithZone() {
    // A numeric zone must not be taken for a placeholder of the port.
    const auto scoped = *corvane::proto::IpAddress::parse("fe80::1%2");
    QCOMPARE(DnsContext::endpointText(scoped, 5353), QStringLiteral("[fe80::1%2]:5353"));
    QCOMPARE(DnsContext::endpointText(scoped, 53), QStringLiteral("fe80::1%2"));
}

void DnsContextTest::digGolden() {
    // A reverse lookup, answered with a fixed time stamp, in Europe/Berlin.
    fakes.dns->exchanges.holdAll();
    const size_t calls = fakes.dns->exchanges.count();
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setServer(QStringLiteral("192.0.2.53:5353"));
    c.setName(QStringLiteral("192.0.2.1"));
    c.setTransport(DnsContext::Transport::Udp);
    c.setRecursionDesired(false);
    c.setDnssecOk(true);
    c.setUdpPayloadSize(4096);
    c.query();
    QVERIFY(fakes.dns->exchanges.waitForCount(calls + 1));
    QTRY_VERIFY(c.queries()[0].lastSent.has_value());
    QCOMPARE(c.statusText(), QStringLiteral("Asking 192.0.2.53:5353 over UDP…"));

    const Bytes query = fakes.dns->exchanges.calls()[calls].request.message;
    const Bytes reply =
        test::replyTo(query)
            .aa()
            .answer("1.2.0.192.in-addr.arpa", 12, 3600, test::rdataName("host.example.com"))
            .answer("1.2.0.192.in-addr.arpa", 12, 3600,
                    test::rdataName("a-much-longer-alias.example.com"))
            .authority("2.0.192.in-addr.arpa", 2, 86400, test::rdataName("ns1.example.com"))
            .additional("ns1.example.com", 1, 300, test::rdataA("192.0.2.53"))
            .opt(1232, 0x8000, {{3, {'n', 's', '1'}}})
            .build();
    engine::DnsAnswered a;
    a.query = 0;
    a.server = *corvane::proto::IpAddress::parse("192.0.2.53");
    a.port = 5353;
    a.transport = 0;
    a.time =
        engine::EventTime(std::chrono::microseconds(1782476706123456)); // 2026-06-26 14:25:06 CEST
    a.elapsed = 12.345;
    a.request = query;
    a.response = reply;
    a.message = *corvane::proto::parseDnsMessage(reply);
    c.handleEvent(a);
    c.stop();

    QCOMPARE(c.summaryText(), QStringLiteral("Answers: 2 · 12.3 ms from 192.0.2.53:5353 over UDP · "
                                             "%1 bytes")
                                  .arg(reply.size()));
    QCOMPARE(c.flagsText(), QStringLiteral("Flags: qr aa · ID %1").arg(a.message.id));
    QCOMPARE(c.ednsText(),
             QStringLiteral("EDNS 0 · UDP 1232 · DO · ") +
                 QString::fromStdString(corvane::proto::dnsOptionText(a.message.edns->options[0])));
    QCOMPARE(c.questionText(), QStringLiteral("1.2.0.192.in-addr.arpa. IN PTR"));
    QCOMPARE(c.exportTitle(), QStringLiteral("DNS Lookup 192.0.2.1 PTR"));

    QString dig = c.digText();
    dig.replace(QRegularExpression(QStringLiteral("id: \\d+")), QStringLiteral("id: ID"));
    dig.replace(QRegularExpression(QStringLiteral("rcvd: \\d+")), QStringLiteral("rcvd: SIZE"));
    const QString goldenPath = QFINDTESTDATA("dns/data/reverse_dig.txt");
    if (qEnvironmentVariableIsSet("CORVANE_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(dig.toUtf8());
    }
    const QString golden = readFile(goldenPath);
    QCOMPARE(dig, golden);
}

void DnsContextTest::copyRecord() {
    DnsContext c(QStringLiteral("DNS"), nullptr);
    c.setProbeCommonNames(false);
    lookUp(c, QStringLiteral("example.com"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    c.copyRecord(99, true);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    c.copyRecord(0, true);
    QCOMPARE(clipboard->text(), QStringLiteral("example.com.\t300\tIN\tA\t192.0.2.1"));
    c.copyRecord(0, false);
    QCOMPARE(clipboard->text(), QStringLiteral("192.0.2.1"));
}

void DnsContextTest::shownTextBreaksLongLines_data() {
    const int limit = DnsContext::kShownLineLimit;
    const QString full(limit, QLatin1Char('a'));
    const QString pair = QStringLiteral("\U0001F600");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short lines, empty ones kept") << "a\n\nb\n"
                                                  << "a\n\nb\n";
    QTest::newRow("at the limit") << full + "\n" + full << full + "\n" + full;
    QTest::newRow("one over") << full + "b\n" << full + "\nb\n";
    QTest::newRow("three pieces") << full + full + "c" << full + "\n" + full + "\nc";
    QTest::newRow("surrogate pair across the cut")
        << full.left(limit - 1) + pair + "d" << full.left(limit - 1) + "\n" + pair + "d";
}

// The text view's form of the dig text only adds line feeds, where a line
// would be too long to lay out quickly.
void DnsContextTest::shownTextBreaksLongLines() {
    QFETCH(QString, text);
    QTEST(DnsContext::shownText(text), "shown");
}

QTEST_MAIN(DnsContextTest)
#include "dns_context_test.moc"
