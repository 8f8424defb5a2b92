// The Quick Diagnostics check model: rows, roles and their update signals,
// the copy and export texts byte for byte, the word tables, and the wording of
// every check as a table of engine checks and the rows they become.

#include "app/diagnosis/diagnosis_model.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using corvane::app::DiagnosisModel;
using corvane::app::ToolContext;
using corvane::engine::DiagnosisCheck;
using corvane::proto::IpAddress;
using Kind = corvane::engine::DiagnosisCheckKind;
using EngineVerdict = corvane::engine::DiagnosisVerdict;
using Verdict = DiagnosisModel::Verdict;
using Echo = corvane::net::ProbeResult::Kind;
using Connect = corvane::net::ConnectResult::Kind;
using State = corvane::net::InterfaceAddress::State;
namespace net = corvane::net;

Q_DECLARE_METATYPE(corvane::engine::DiagnosisCheck)

namespace {

IpAddress ip(const char* text) {
    return IpAddress::parse(text).value();
}

DiagnosisCheck check(Kind kind, EngineVerdict verdict) {
    DiagnosisCheck c;
    c.kind = kind;
    c.verdict = verdict;
    return c;
}

net::NetworkInterface interfaceWith(const char* name,
                                    std::vector<std::pair<const char*, State>> addresses) {
    net::NetworkInterface interface;
    interface.name = name;
    for (const auto& [text, state] : addresses) {
        net::InterfaceAddress a;
        a.address = ip(text);
        a.state = state;
        interface.addresses.push_back(a);
    }
    return interface;
}

net::Route route(const char* destination, std::optional<const char*> gateway, int metric = 0) {
    net::Route r;
    r.destination = ip(destination);
    if (gateway) r.gateway = ip(*gateway);
    r.metric = metric;
    return r;
}

net::ProbeResult reply(double ms) {
    net::ProbeResult p;
    p.kind = Echo::Reply;
    p.roundTripMs = ms;
    return p;
}

net::ProbeResult lost(Echo kind = Echo::Timeout) {
    net::ProbeResult p;
    p.kind = kind;
    return p;
}

net::ProbeResult unreachable(const char* from, net::ProbeResult::Unreachable code) {
    net::ProbeResult p;
    p.kind = Echo::Unreachable;
    p.unreachable = code;
    p.responder = ip(from);
    return p;
}

net::ProbeResult failed(const char* message) {
    net::ProbeResult p;
    p.kind = Echo::Error;
    p.message = message;
    return p;
}

net::ConnectResult connection(Connect kind, double ms = 0, const char* message = "") {
    net::ConnectResult c;
    c.kind = kind;
    c.elapsedMs = ms;
    c.message = message;
    if (kind == Connect::Unreachable) c.unreachable = net::ProbeResult::Unreachable::Network;
    return c;
}

DiagnosisCheck::DnsServer server(const char* address, int outcome, uint16_t rcode = 0,
                                 double ms = 0, const char* message = "") {
    return {ip(address), outcome, rcode, ms, message};
}

// "kind|label|key=value(type);...|start" for every link of a row.
QStringList actionTexts(const DiagnosisModel::Row& row) {
    QStringList texts;
    for (const DiagnosisModel::Action& action : row.actions) {
        QStringList settings;
        for (auto it = action.settings.cbegin(); it != action.settings.cend(); ++it)
            settings << it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('(') +
                            QString::fromLatin1(it.value().typeName()) + QLatin1Char(')');
        texts << QStringLiteral("%1|%2|%3|%4")
                     .arg(QString::number(action.kind), action.label, settings.join(';'),
                          action.start ? QStringLiteral("start") : QString());
    }
    return texts;
}

DiagnosisModel::Row row(Kind kind, Verdict verdict, const QString& title, const QString& summary,
                        const QString& details = {}, const QString& address = {}) {
    DiagnosisModel::Row r;
    r.kind = kind;
    r.verdict = verdict;
    r.title = title;
    r.summary = summary;
    r.details = details;
    r.address = address;
    return r;
}

const QString kInterfaces = QStringLiteral("3|Open Interfaces||start");

} // namespace

class DiagnosisModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void emptyModel();
    void appendAndClearSignals();
    void roles();
    void copyTexts();
    void exports();
    void wordTables();
    void describe_data();
    void describe();
};

void DiagnosisModelTest::emptyModel() {
    DiagnosisModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &DiagnosisModel::countChanged);
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.toText(), QString());
    QCOMPARE(model.toCsv(), QStringLiteral("check,verdict,summary,details\r\n"));
    model.clear();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(count.count(), 0);
    QCOMPARE(model.rowText(0), QString());
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
}

// Rows are inserted at the end one by one, never by a reset; a clear is one reset.
void DiagnosisModelTest::appendAndClearSignals() {
    DiagnosisModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList log;
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [&](const QModelIndex& parent, int first, int last) {
                log << QStringLiteral("insert %1-%2%3")
                           .arg(first)
                           .arg(last)
                           .arg(parent.isValid() ? " child" : "");
            });
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { log << "inserted"; });
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [&] { log << "reset"; });
    connect(&model, &QAbstractItemModel::modelReset, this, [&] { log << "was reset"; });
    connect(&model, &DiagnosisModel::countChanged, this,
            [&] { log << QStringLiteral("count %1").arg(model.count()); });

    model.append(row(Kind::Interfaces, Verdict::Pass, "Network interfaces", "Up: en0"));
    model.append(row(Kind::Ipv4Setup, Verdict::Fail, "IPv4 address and gateway", "none"));
    QCOMPARE(log, QStringList(
                      {"insert 0-0", "inserted", "count 1", "insert 1-1", "inserted", "count 2"}));
    log.clear();
    model.clear();
    QCOMPARE(log, QStringList({"reset", "was reset", "count 0"}));
    QCOMPARE(model.rowCount(), 0);
}

void DiagnosisModelTest::roles() {
    DiagnosisModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    DiagnosisModel::Row r =
        row(Kind::DnsServers, Verdict::Warning, "DNS servers", "1 of 2 answer", "a\nb");
    r.actions = {{ToolContext::Dns, {{"server", "192.0.2.53"}}, "Query 192.0.2.53", false},
                 {ToolContext::Dns, {{"server", "192.0.2.54"}}, "Query 192.0.2.54", false}};
    model.append(r);

    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.size(), 6);
    QVERIFY(!names.contains(Qt::DisplayRole));
    QCOMPARE(names.value(257), QByteArray("verdict"));
    QCOMPARE(names.value(258), QByteArray("verdictText"));
    QCOMPARE(names.value(259), QByteArray("title"));
    QCOMPARE(names.value(260), QByteArray("summary"));
    QCOMPARE(names.value(261), QByteArray("details"));
    QCOMPARE(names.value(262), QByteArray("actions"));

    const QModelIndex at = model.index(0);
    QCOMPARE(model.data(at, Qt::DisplayRole).toString(),
             QStringLiteral("DNS servers: 1 of 2 answer"));
    QCOMPARE(model.data(at, 257).value<Verdict>(), Verdict::Warning);
    QCOMPARE(model.data(at, 257).toInt(), 1);
    QCOMPARE(model.data(at, 258).toString(), QStringLiteral("Warning"));
    QCOMPARE(model.data(at, 259).toString(), QStringLiteral("DNS servers"));
    QCOMPARE(model.data(at, 260).toString(), QStringLiteral("1 of 2 answer"));
    QCOMPARE(model.data(at, 261).toString(), QStringLiteral("a\nb"));
    QCOMPARE(model.data(at, 262).toStringList(),
             QStringList({"Query 192.0.2.53", "Query 192.0.2.54"}));
    QVERIFY(!model.data(at, Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(at, 263).isValid());
    QCOMPARE(model.rowCount(at), 0);
}

void DiagnosisModelTest::copyTexts() {
    DiagnosisModel model;
    model.append(row(Kind::Interfaces, Verdict::Pass, "Network interfaces", "Up: en0, en1",
                     "en0: 192.0.2.7\nen1: no address in use", "192.0.2.7"));
    model.append(row(Kind::DnsServers, Verdict::Fail, "DNS servers", "Tab\there", "",
                     "192.0.2.53\n192.0.2.54"));
    model.append(row(Kind::Resolution, Verdict::Skipped, "Beyond the local network", "x"));
    QCOMPARE(model.rowText(0), QStringLiteral("OK\tNetwork interfaces\tUp: en0, en1\t"
                                              "en0: 192.0.2.7 en1: no address in use"));
    QCOMPARE(model.rowText(1), QStringLiteral("Failed\tDNS servers\tTab here\t"));
    QCOMPARE(model.addressText(1), QStringLiteral("192.0.2.53\n192.0.2.54"));
    QCOMPARE(model.addressText(2), QString());
    QCOMPARE(model.rowText(-1), QString());
    QCOMPARE(model.rowText(3), QString());
    QCOMPARE(model.addressText(5), QString());
    QCOMPARE(model.addressText(-1), QString());
}

void DiagnosisModelTest::exports() {
    DiagnosisModel model;
    model.append(row(Kind::Interfaces, Verdict::Pass, "Network interfaces", "Up: en0, en1",
                     "en0: 192.0.2.7\n\nen1: no address in use"));
    model.append(row(Kind::DnsServers, Verdict::Warning, "DNS servers", "Say \"hi\"", "one"));
    model.append(row(Kind::Ipv6Outside, Verdict::Skipped, "nas over IPv6", "a, b"));
    QCOMPARE(model.toText(), QStringLiteral("[OK] Network interfaces: Up: en0, en1\n"
                                            "    en0: 192.0.2.7\n"
                                            "    en1: no address in use\n"
                                            "[Warning] DNS servers: Say \"hi\"\n"
                                            "    one\n"
                                            "[Not checked] nas over IPv6: a, b\n"));
    QCOMPARE(model.toCsv(),
             QStringLiteral("check,verdict,summary,details\r\n"
                            "interfaces,pass,\"Up: en0, en1\",\"en0: 192.0.2.7\n\nen1: no address "
                            "in use\"\r\n"
                            "dns_servers,warning,\"Say \"\"hi\"\"\",one\r\n"
                            "ipv6_outside,skipped,\"a, b\",\r\n"));
}

void DiagnosisModelTest::wordTables() {
    const QString nas = QStringLiteral("nas");
    const QStringList titles = {"Network interfaces",
                                "IPv4 address and gateway",
                                "IPv4 gateway",
                                "IPv6 address and router",
                                "IPv6 router",
                                "DNS servers",
                                "The system's own verdict",
                                "Resolving nas",
                                "nas over IPv4",
                                "nas over IPv6"};
    const QStringList keywords = {
        "interfaces",  "ipv4_setup",          "ipv4_gateway", "ipv6_setup",   "ipv6_gateway",
        "dns_servers", "system_connectivity", "resolution",   "ipv4_outside", "ipv6_outside"};
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(DiagnosisModel::titleOf(Kind(k), nas), titles[k]);
        QCOMPARE(DiagnosisModel::kindKeyword(Kind(k)), keywords[k]);
    }
    QCOMPARE(DiagnosisModel::titleOf(Kind::Resolution, {}),
             QStringLiteral("Beyond the local network"));
    QCOMPARE(DiagnosisModel::titleOf(Kind(12), nas), QStringLiteral("Network interfaces"));
    QCOMPARE(DiagnosisModel::titleOf(Kind(-1), nas), QStringLiteral("Network interfaces"));

    const QStringList texts = {"OK", "Warning", "Failed", "Info", "Not checked"};
    const QStringList verdictWords = {"pass", "warning", "fail", "info", "skipped"};
    for (int v = 0; v < 5; ++v) {
        QCOMPARE(DiagnosisModel::verdictText(Verdict(v)), texts[v]);
        QCOMPARE(DiagnosisModel::verdictKeyword(Verdict(v)), verdictWords[v]);
    }
}

void DiagnosisModelTest::describe_data() {
    QTest::addColumn<DiagnosisCheck>("check");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("actions");

    // ---- Interfaces ----
    {
        DiagnosisCheck c = check(Kind::Interfaces, EngineVerdict::Pass);
        c.interfaces = {interfaceWith("en0", {{"192.0.2.7", State::Preferred},
                                              {"fe80::7%en0", State::Tentative},
                                              {"2001:db8::7", State::Deprecated},
                                              {"2001:db8::8", State::Duplicate},
                                              {"2001:db8::9", State::Detached}}),
                        interfaceWith("en1", {}),
                        interfaceWith("bridge0", {{"192.0.2.7", State::Preferred}})};
        QTest::newRow("interfaces: in-use addresses only, repeats copied once")
            << c << 443 << "Network interfaces"
            << "Up: en0, en1, bridge0"
            << "en0: 192.0.2.7, 2001:db8::7\nen1: no address in use\nbridge0: 192.0.2.7"
            << "192.0.2.7\n2001:db8::7" << QStringList{kInterfaces};
    }
    {
        DiagnosisCheck c = check(Kind::Interfaces, EngineVerdict::Pass);
        c.interfaces = {interfaceWith("en0", {{"fe80::7%en0", State::Tentative}})};
        QTest::newRow("interfaces: only a tentative address") << c << 443 << "Network interfaces"
                                                              << "Up: en0"
                                                              << "en0: no address in use"
                                                              << "" << QStringList{kInterfaces};
    }
    QTest::newRow("interfaces: none up")
        << check(Kind::Interfaces, EngineVerdict::Fail) << 443 << "Network interfaces"
        << "No interface is up but loopback: plug a cable in, or connect to Wi-Fi."
        << ""
        << "" << QStringList{kInterfaces};

    // ---- Setup ----
    const auto setup = [](Kind kind, EngineVerdict verdict, const char* address,
                          std::optional<net::Route> r, const char* iface) {
        DiagnosisCheck c = check(kind, verdict);
        if (address) c.address = ip(address);
        c.route = r;
        c.interfaceName = iface;
        return c;
    };
    QTest::newRow("ipv4 setup: gateway") << setup(Kind::Ipv4Setup, EngineVerdict::Pass, "192.0.2.7",
                                                  route("0.0.0.0", "192.0.2.1", 100), "en0")
                                         << 443 << "IPv4 address and gateway"
                                         << "192.0.2.7 on en0, with the default gateway 192.0.2.1"
                                         << "Route: 0.0.0.0/0 via 192.0.2.1 on en0, metric 100"
                                         << "192.0.2.7" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: default route onto the link, unsigned metric")
        << setup(Kind::Ipv4Setup, EngineVerdict::Pass, "10.64.0.5", route("0.0.0.0", {}, -1),
                 "ppp0")
        << 443 << "IPv4 address and gateway"
        << "10.64.0.5 on ppp0, with a default route onto its link"
        << "Route: 0.0.0.0/0 on ppp0's link, metric 4294967295"
        << "10.64.0.5" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: address without a route")
        << setup(Kind::Ipv6Setup, EngineVerdict::Warning, "2001:db8::7", std::nullopt, "") << 443
        << "IPv6 address and router"
        << "2001:db8::7, but no default route: no router advertised one, so IPv6 reaches no "
           "further than the local networks."
        << ""
        << "2001:db8::7" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: route via a router, no global address")
        << setup(Kind::Ipv6Setup, EngineVerdict::Warning, nullptr, route("::", "fe80::1%en0", 1024),
                 "en0")
        << 443 << "IPv6 address and router"
        << "A default route via fe80::1%en0 on en0, but no global address: IPv6 reaches no "
           "further than the link."
        << "Route: ::/0 via fe80::1%en0 on en0, metric 1024"
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: on-link route, no global address (no empty gateway)")
        << setup(Kind::Ipv6Setup, EngineVerdict::Warning, nullptr, route("::", {}, 1024), "en0")
        << 443 << "IPv6 address and router"
        << "A default route onto en0's link, but no global address: IPv6 reaches no further "
           "than the link."
        << "Route: ::/0 on en0's link, metric 1024"
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: route through an unlisted interface (no empty interface)")
        << setup(Kind::Ipv6Setup, EngineVerdict::Warning, nullptr, route("::", "fe80::1%9"), "")
        << 443 << "IPv6 address and router"
        << "A default route via fe80::1%9, but no global address: IPv6 reaches no further than "
           "the link."
        << "Route: ::/0 via fe80::1%9, metric 0"
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: on-link route through an unlisted interface")
        << setup(Kind::Ipv6Setup, EngineVerdict::Warning, nullptr, route("::", {}), "") << 443
        << "IPv6 address and router"
        << "A default route onto the link, but no global address: IPv6 reaches no further than "
           "the link."
        << "Route: ::/0 onto the link, metric 0"
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: no address")
        << setup(Kind::Ipv4Setup, EngineVerdict::Fail, nullptr, route("0.0.0.0", "192.0.2.1"), "")
        << 443 << "IPv4 address and gateway"
        << "No IPv4 address: the interfaces that are up have none."
        << "Route: 0.0.0.0/0 via 192.0.2.1, metric 0"
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: self-assigned")
        << setup(Kind::Ipv4Setup, EngineVerdict::Fail, "169.254.12.7", std::nullopt, "") << 443
        << "IPv4 address and gateway"
        << "Only a self-assigned address, 169.254.12.7: no DHCP server answered, so this "
           "computer reaches nothing beyond its link."
        << ""
        << "169.254.12.7" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: self-assigned with a route")
        << setup(Kind::Ipv4Setup, EngineVerdict::Fail, "169.254.12.7",
                 route("0.0.0.0", "169.254.0.1"), "en0")
        << 443 << "IPv4 address and gateway"
        << "Only a self-assigned address, 169.254.12.7: no DHCP server answered, so this "
           "computer reaches nothing beyond its link."
        << "Route: 0.0.0.0/0 via 169.254.0.1 on en0, metric 0"
        << "169.254.12.7" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: address without a gateway")
        << setup(Kind::Ipv4Setup, EngineVerdict::Fail, "192.0.2.7", std::nullopt, "") << 443
        << "IPv4 address and gateway"
        << "192.0.2.7, but no default gateway: only the local networks can be reached."
        << ""
        << "192.0.2.7" << QStringList{kInterfaces};
    QTest::newRow("ipv6 setup: info")
        << setup(Kind::Ipv6Setup, EngineVerdict::Info, nullptr, std::nullopt, "") << 443
        << "IPv6 address and router"
        << "No IPv6 on this network, or no router for it: that's common, and IPv4 does it all."
        << ""
        << "" << QStringList{kInterfaces};
    QTest::newRow("ipv4 setup: info")
        << setup(Kind::Ipv4Setup, EngineVerdict::Info, nullptr, std::nullopt, "") << 443
        << "IPv4 address and gateway"
        << "No IPv4: this network has IPv6 only."
        << ""
        << "" << QStringList{kInterfaces};

    // ---- Gateways ----
    const auto gateway = [](Kind kind, EngineVerdict verdict, const char* address,
                            std::vector<net::ProbeResult> pings) {
        DiagnosisCheck c = check(kind, verdict);
        c.address = ip(address);
        c.route = route(kind == Kind::Ipv4Gateway ? "0.0.0.0" : "::", address);
        c.interfaceName = "en0";
        c.pings = std::move(pings);
        return c;
    };
    const QString pingGw = QStringLiteral("0|Ping 192.0.2.1|target=192.0.2.1(QString)|start");
    const QString pingRouter =
        QStringLiteral("0|Ping fe80::1%en0|target=fe80::1%en0(QString)|start");
    {
        DiagnosisCheck c = check(Kind::Ipv4Gateway, EngineVerdict::Skipped);
        c.route = route("0.0.0.0", {});
        c.interfaceName = "ppp0";
        QTest::newRow("ipv4 gateway: point-to-point")
            << c << 443 << "IPv4 gateway"
            << "The default route has no gateway: the link is point-to-point."
            << ""
            << "" << QStringList{};
    }
    QTest::newRow("ipv6 router: no default route")
        << check(Kind::Ipv6Gateway, EngineVerdict::Skipped) << 443 << "IPv6 router"
        << "No default gateway to check."
        << ""
        << "" << QStringList{};
    QTest::newRow("ipv4 gateway: answers")
        << gateway(Kind::Ipv4Gateway, EngineVerdict::Pass, "192.0.2.1", {reply(1.5), reply(2.5)})
        << 443 << "IPv4 gateway"
        << "192.0.2.1 answers pings, in 2.00 ms"
        << "Ping 1: reply in 1.50 ms\nPing 2: reply in 2.50 ms\n"
           "Route: 0.0.0.0/0 via 192.0.2.1 on en0, metric 0"
        << "192.0.2.1" << QStringList{pingGw};
    QTest::newRow("ipv4 gateway: one reply of three")
        << gateway(Kind::Ipv4Gateway, EngineVerdict::Warning, "192.0.2.1",
                   {lost(), reply(0.25), lost()})
        << 443 << "IPv4 gateway"
        << "192.0.2.1 answered 1 of 3 pings, in 0.250 ms"
        << "Ping 1: Request timed out\nPing 2: reply in 0.250 ms\nPing 3: Request timed out\n"
           "Route: 0.0.0.0/0 via 192.0.2.1 on en0, metric 0"
        << "192.0.2.1" << QStringList{pingGw};
    {
        DiagnosisCheck c = gateway(Kind::Ipv4Gateway, EngineVerdict::Warning, "192.0.2.1",
                                   {lost(), lost(), lost()});
        c.neighbor = net::NeighborResult{};
        c.neighbor->status = net::NeighborResult::Status::Found;
        c.neighbor->mac = corvane::proto::MacAddress::parse("00:1A:2B:3C:4D:5E");
        QTest::newRow("ipv4 gateway: only ARP finds it")
            << c << 443 << "IPv4 gateway"
            << "192.0.2.1 answers no pings, but ARP: it's on the link, and doesn't answer pings, "
               "as some routers don't."
            << "Ping 1: Request timed out\nPing 2: Request timed out\nPing 3: Request timed out\n"
               "ARP: 00:1a:2b:3c:4d:5e\nRoute: 0.0.0.0/0 via 192.0.2.1 on en0, metric 0"
            << "192.0.2.1" << QStringList{pingGw};
    }
    {
        DiagnosisCheck c =
            gateway(Kind::Ipv6Gateway, EngineVerdict::Warning, "fe80::1%en0", {lost()});
        c.neighbor = net::NeighborResult{};
        c.neighbor->status = net::NeighborResult::Status::Found;
        c.neighbor->mac = corvane::proto::MacAddress::parse("02:00:00:00:00:01");
        QTest::newRow("ipv6 router: only NDP finds it")
            << c << 443 << "IPv6 router"
            << "fe80::1%en0 answers no pings, but NDP: it's on the link, and doesn't answer "
               "pings, as some routers don't."
            << "Ping 1: Request timed out\nNDP: 02:00:00:00:00:01\n"
               "Route: ::/0 via fe80::1%en0 on en0, metric 0"
            << "fe80::1%en0" << QStringList{pingRouter};
    }
    {
        DiagnosisCheck c =
            gateway(Kind::Ipv4Gateway, EngineVerdict::Fail, "192.0.2.1", {lost(), lost(), lost()});
        c.neighbor = net::NeighborResult{};
        c.neighbor->status = net::NeighborResult::Status::NotFound;
        QTest::newRow("ipv4 gateway: neither pings nor ARP")
            << c << 443 << "IPv4 gateway"
            << "192.0.2.1 answers neither pings nor ARP: it's not on the link, or the link is "
               "down."
            << "Ping 1: Request timed out\nPing 2: Request timed out\nPing 3: Request timed out\n"
               "ARP: no answer\nRoute: 0.0.0.0/0 via 192.0.2.1 on en0, metric 0"
            << "192.0.2.1" << QStringList{pingGw};
    }
    {
        DiagnosisCheck c = gateway(Kind::Ipv6Gateway, EngineVerdict::Fail, "fe80::1%en0",
                                   {unreachable("fe80::7%en0", net::ProbeResult::Unreachable::Host),
                                    failed("Network is unreachable"), lost(Echo::TtlExpired)});
        c.neighbor = net::NeighborResult{};
        c.neighbor->status = net::NeighborResult::Status::Error;
        c.neighbor->message = "No such device";
        QTest::newRow("ipv6 router: neither pings nor NDP, with errors")
            << c << 443 << "IPv6 router"
            << "fe80::1%en0 answers neither pings nor NDP: it's not on the link, or the link is "
               "down."
            << "Ping 1: fe80::7%en0: Destination host unreachable\n"
               "Ping 2: Network is unreachable\nPing 3: TTL expired in transit\n"
               "NDP: No such device\nRoute: ::/0 via fe80::1%en0 on en0, metric 0"
            << "fe80::1%en0" << QStringList{pingRouter};
    }
    {
        DiagnosisCheck c = gateway(Kind::Ipv4Gateway, EngineVerdict::Warning, "192.0.2.1", {});
        c.neighbor = net::NeighborResult{};
        c.neighbor->status = net::NeighborResult::Status::Found;
        c.neighbor->message = "incomplete entry";
        QTest::newRow("ipv4 gateway: found without a MAC")
            << c << 443 << "IPv4 gateway"
            << "192.0.2.1 answers no pings, but ARP: it's on the link, and doesn't answer pings, "
               "as some routers don't."
            << "ARP: incomplete entry\nRoute: 0.0.0.0/0 via 192.0.2.1 on en0, metric 0"
            << "192.0.2.1" << QStringList{pingGw};
    }

    // ---- DNS servers ----
    const auto dns = [](EngineVerdict verdict, std::vector<DiagnosisCheck::DnsServer> servers) {
        DiagnosisCheck c = check(Kind::DnsServers, verdict);
        c.dnsServers = std::move(servers);
        return c;
    };
    const auto query = [](const char* s) {
        return QStringLiteral("4|Query %1|server=%1(QString)|").arg(QLatin1String(s));
    };
    QTest::newRow("dns: no servers") << dns(EngineVerdict::Fail, {}) << 443 << "DNS servers"
                                     << "The system has no DNS servers: names don't resolve."
                                     << ""
                                     << "" << QStringList{kInterfaces};
    QTest::newRow("dns: one answers")
        << dns(EngineVerdict::Pass, {server("192.0.2.53", 0, 0, 12.34)}) << 443 << "DNS servers"
        << "192.0.2.53 answers"
        << "192.0.2.53: answered in 12.3 ms"
        << "192.0.2.53" << QStringList{query("192.0.2.53")};
    QTest::newRow("dns: all answer")
        << dns(EngineVerdict::Pass, {server("192.0.2.53", 0, 0, 1), server("2001:db8::53", 0, 0, 2),
                                     server("192.0.2.54", 0, 0, 3)})
        << 443 << "DNS servers"
        << "All 3 answer"
        << "192.0.2.53: answered in 1.00 ms\n2001:db8::53: answered in 2.00 ms\n"
           "192.0.2.54: answered in 3.00 ms"
        << "192.0.2.53\n2001:db8::53\n192.0.2.54"
        << QStringList{query("192.0.2.53"), query("2001:db8::53"), query("192.0.2.54")};
    QTest::newRow("dns: the first answers, the second is silent (no slowness)")
        << dns(EngineVerdict::Warning, {server("192.0.2.53", 0, 0, 12.3), server("192.0.2.54", 1)})
        << 443 << "DNS servers"
        << "1 of 2 answer: names resolve, as the first one does"
        << "192.0.2.53: answered in 12.3 ms\n192.0.2.54: no answer within 2 s"
        << "192.0.2.53\n192.0.2.54" << QStringList{query("192.0.2.53"), query("192.0.2.54")};
    QTest::newRow("dns: the first is silent, the second answers")
        << dns(EngineVerdict::Warning, {server("192.0.2.54", 1), server("192.0.2.53", 0, 0, 12.3),
                                        server("192.0.2.55", 0, 2)})
        << 443 << "DNS servers"
        << "1 of 3 answer: names resolve, but slowly while the system asks the others first"
        << "192.0.2.54: no answer within 2 s\n192.0.2.53: answered in 12.3 ms\n"
           "192.0.2.55: answered with SERVFAIL"
        << "192.0.2.54\n192.0.2.53\n192.0.2.55"
        << QStringList{query("192.0.2.54"), query("192.0.2.53"), query("192.0.2.55")};
    QTest::newRow("dns: one refuses the query")
        << dns(EngineVerdict::Fail, {server("192.0.2.53", 0, 5, 3)}) << 443 << "DNS servers"
        << "192.0.2.53 doesn't answer: names don't resolve."
        << "192.0.2.53: answered with REFUSED"
        << "192.0.2.53" << QStringList{query("192.0.2.53")};
    QTest::newRow("dns: none of four, every outcome")
        << dns(EngineVerdict::Fail,
               {server("192.0.2.53", 2), server("192.0.2.54", 3, 0, 0, "Network is unreachable"),
                server("192.0.2.55", 4), server("192.0.2.53", 9)})
        << 443 << "DNS servers"
        << "None of the 4 answer: names don't resolve."
        << "192.0.2.53: refused: nothing listens on port 53\n"
           "192.0.2.54: Network is unreachable\n"
           "192.0.2.55: a response that doesn't fit the query"
        << "192.0.2.53\n192.0.2.54\n192.0.2.55"
        << QStringList{query("192.0.2.53"), query("192.0.2.54"), query("192.0.2.55"),
                       query("192.0.2.53")};

    // ---- The system's verdict ----
    const QString probesOnItsOwn = QStringLiteral(
        "The system probes the internet on its own, as Windows' Network Connectivity Status "
        "Indicator does.");
    const auto system = [](EngineVerdict verdict, int v4, int v6, bool portal) {
        DiagnosisCheck c = check(Kind::SystemConnectivity, verdict);
        c.systemConnectivity = net::SystemConnectivity{v4, v6, portal};
        return c;
    };
    QTest::newRow("system: doesn't tell") << check(Kind::SystemConnectivity, EngineVerdict::Skipped)
                                          << 443 << "The system's own verdict"
                                          << "The system doesn't tell what it found."
                                          << ""
                                          << "" << QStringList{};
    QTest::newRow("system: captive portal")
        << system(EngineVerdict::Warning, 1, 1, true) << 443 << "The system's own verdict"
        << "A captive portal is in the way: open a browser and sign in to access the internet."
        << "IPv4: the local network only\nIPv6: the local network only\n" + probesOnItsOwn << ""
        << QStringList{};
    QTest::newRow("system: both families")
        << system(EngineVerdict::Pass, 2, 2, false) << 443 << "The system's own verdict"
        << "It reaches the internet over IPv4 and IPv6"
        << "IPv4: the internet\nIPv6: the internet\n" + probesOnItsOwn << "" << QStringList{};
    QTest::newRow("system: IPv4") << system(EngineVerdict::Pass, 2, 0, false) << 443
                                  << "The system's own verdict"
                                  << "It reaches the internet over IPv4"
                                  << "IPv4: the internet\nIPv6: nothing\n" + probesOnItsOwn << ""
                                  << QStringList{};
    QTest::newRow("system: IPv6") << system(EngineVerdict::Pass, 1, 2, false) << 443
                                  << "The system's own verdict"
                                  << "It reaches the internet over IPv6"
                                  << "IPv4: the local network only\nIPv6: the internet\n" +
                                         probesOnItsOwn
                                  << "" << QStringList{};
    QTest::newRow("system: neither")
        << system(EngineVerdict::Fail, 1, 0, false) << 443 << "The system's own verdict"
        << "Its own probes of the internet fail: IPv4 reaches the local network only, IPv6 "
           "nothing."
        << "IPv4: the local network only\nIPv6: nothing\n" + probesOnItsOwn << "" << QStringList{};

    // ---- Resolution ----
    const auto resolution = [](EngineVerdict verdict, int status, const char* message,
                               std::vector<IpAddress> addresses) {
        DiagnosisCheck c = check(Kind::Resolution, verdict);
        c.host = "nas.example";
        c.resolveStatus = status;
        c.resolveMessage = message;
        c.addresses = std::move(addresses);
        return c;
    };
    const QString systemResolver =
        QStringLiteral("With the system's resolver, as every program asks it");
    const QStringList queryName = {
        QStringLiteral("4|Query nas.example|name=nas.example(QString)|start")};
    QTest::newRow("resolution: no host")
        << check(Kind::Resolution, EngineVerdict::Skipped) << 443 << "Beyond the local network"
        << "Not checked: enter a host to try, such as one that doesn't work."
        << ""
        << "" << QStringList{};
    QTest::newRow("resolution: resolves")
        << resolution(EngineVerdict::Pass, 0, "",
                      {ip("192.0.2.10"), ip("192.0.2.11"), ip("2001:db8::10"), ip("192.0.2.10")})
        << 443 << "Resolving nas.example"
        << "nas.example resolves to 192.0.2.10, 192.0.2.11, 2001:db8::10, 192.0.2.10"
        << systemResolver << "192.0.2.10\n192.0.2.11\n2001:db8::10" << queryName;
    QTest::newRow("resolution: no such host")
        << resolution(EngineVerdict::Fail, 1, "Name or service not known", {}) << 443
        << "Resolving nas.example"
        << "nas.example doesn't resolve: there's no such host." << systemResolver << ""
        << queryName;
    QTest::newRow("resolution: no address")
        << resolution(EngineVerdict::Fail, 2, "", {}) << 443 << "Resolving nas.example"
        << "nas.example has no address." << systemResolver << "" << queryName;
    QTest::newRow("resolution: try again")
        << resolution(EngineVerdict::Fail, 3, "Temporary failure in name resolution", {}) << 443
        << "Resolving nas.example"
        << "Couldn't resolve nas.example right now: Temporary failure in name resolution"
        << systemResolver << "" << queryName;
    QTest::newRow("resolution: failed")
        << resolution(EngineVerdict::Fail, 4, "System error", {}) << 443 << "Resolving nas.example"
        << "Couldn't resolve nas.example: System error" << systemResolver << "" << queryName;
    QTest::newRow("resolution: unknown status")
        << resolution(EngineVerdict::Fail, 9, "", {}) << 443 << "Resolving nas.example"
        << "" << systemResolver << "" << queryName;

    // ---- The outside host ----
    const auto outside = [](Kind kind, EngineVerdict verdict, const char* host, const char* address,
                            std::vector<net::ProbeResult> pings,
                            std::optional<net::ConnectResult> connect) {
        DiagnosisCheck c = check(kind, verdict);
        c.host = host;
        if (address) c.address = ip(address);
        c.pings = std::move(pings);
        c.connection = connect;
        return c;
    };
    const auto trace = [](const char* host, int family) {
        return QStringLiteral("1|Trace %1|family=%2(int);target=%1(QString)|start")
            .arg(QLatin1String(host))
            .arg(family);
    };
    QTest::newRow("ipv4 outside: no address")
        << outside(Kind::Ipv4Outside, EngineVerdict::Skipped, "v6only.example", nullptr, {}, {})
        << 443 << "v6only.example over IPv4"
        << "Not tried: no IPv4 address of v6only.example to try."
        << ""
        << "" << QStringList{};
    QTest::newRow("ipv6 outside: no address")
        << outside(Kind::Ipv6Outside, EngineVerdict::Skipped, "192.0.2.10", nullptr, {}, {}) << 443
        << "192.0.2.10 over IPv6"
        << "Not tried: no IPv6 address of 192.0.2.10 to try."
        << ""
        << "" << QStringList{};
    {
        DiagnosisCheck c =
            outside(Kind::Ipv4Outside, EngineVerdict::Pass, "nas.example", "192.0.2.10",
                    {reply(10), reply(12)}, connection(Connect::Open, 20));
        c.route = route("192.0.2.0", "198.51.100.1");
        c.route->prefixLength = 24;
        c.interfaceName = "en0";
        QTest::newRow("ipv4 outside: works")
            << c << 443 << "nas.example over IPv4"
            << "nas.example [192.0.2.10] answers pings, in 11.0 ms, and port 443 (https) accepts "
               "connections"
            << "Route: 192.0.2.0/24 via 198.51.100.1 on en0, metric 0\n"
               "Ping 1: reply in 10.0 ms\nPing 2: reply in 12.0 ms\n"
               "TCP port 443 (https) accepts connections, in 20.0 ms"
            << "192.0.2.10" << QStringList{trace("nas.example", 0)};
    }
    QTest::newRow("ipv6 outside: replies, refused port")
        << outside(Kind::Ipv6Outside, EngineVerdict::Warning, "nas.example", "2001:db8::10",
                   {reply(5), reply(5)}, connection(Connect::Refused, 0.5))
        << 22 << "nas.example over IPv6"
        << "nas.example [2001:db8::10] answers pings, in 5.00 ms, but port 22 (ssh) is closed: "
           "the host reset the connection"
        << "Ping 1: reply in 5.00 ms\nPing 2: reply in 5.00 ms\n"
           "TCP port 22 (ssh) is closed: the host reset the connection, in 0.500 ms"
        << "2001:db8::10" << QStringList{trace("nas.example", 1)};
    QTest::newRow("ipv4 outside: replies, silent port")
        << outside(Kind::Ipv4Outside, EngineVerdict::Warning, "192.0.2.10", "192.0.2.10",
                   {reply(5), reply(7)}, connection(Connect::TimedOut))
        << 8443 << "192.0.2.10 over IPv4"
        << "192.0.2.10 answers pings, in 6.00 ms, but port 8443 doesn't answer"
        << "Ping 1: reply in 5.00 ms\nPing 2: reply in 7.00 ms\nTCP port 8443 doesn't answer"
        << "192.0.2.10" << QStringList{trace("192.0.2.10", 0)};
    QTest::newRow("ipv4 outside: no replies, open port")
        << outside(Kind::Ipv4Outside, EngineVerdict::Warning, "192.0.2.10", "192.0.2.10",
                   {lost(), lost(), lost()}, connection(Connect::Open, 30))
        << 443 << "192.0.2.10 over IPv4"
        << "Pings get no reply from 192.0.2.10, but port 443 (https) accepts connections: "
           "something on the way drops ICMP."
        << "Ping 1: Request timed out\nPing 2: Request timed out\nPing 3: Request timed out\n"
           "TCP port 443 (https) accepts connections, in 30.0 ms"
        << "192.0.2.10" << QStringList{trace("192.0.2.10", 0)};
    QTest::newRow("ipv4 outside: no replies, refused port")
        << outside(Kind::Ipv4Outside, EngineVerdict::Warning, "nas.example", "192.0.2.10", {lost()},
                   connection(Connect::Refused, 1))
        << 8080 << "nas.example over IPv4"
        << "Pings get no reply from nas.example [192.0.2.10], but it resets connects to port "
           "8080 (http-alt): it's there, but nothing listens on the port, and something drops "
           "ICMP."
        << "Ping 1: Request timed out\n"
           "TCP port 8080 (http-alt) is closed: the host reset the connection, in 1.00 ms"
        << "192.0.2.10" << QStringList{trace("nas.example", 0)};
    QTest::newRow("ipv4 outside: nothing gets through, an unreachable ping")
        << outside(Kind::Ipv4Outside, EngineVerdict::Fail, "nas.example", "192.0.2.10",
                   {lost(), unreachable("198.51.100.1", net::ProbeResult::Unreachable::Host),
                    failed("Network is unreachable")},
                   connection(Connect::TimedOut))
        << 443 << "nas.example over IPv4"
        << "Neither pings nor connects to port 443 (https) get through to nas.example "
           "[192.0.2.10]: Destination host unreachable"
        << "Ping 1: Request timed out\nPing 2: 198.51.100.1: Destination host unreachable\n"
           "Ping 3: Network is unreachable\nTCP port 443 (https) doesn't answer"
        << "192.0.2.10" << QStringList{trace("nas.example", 0)};
    QTest::newRow("ipv4 outside: nothing gets through, an unreachable ping without a code")
        << outside(Kind::Ipv4Outside, EngineVerdict::Fail, "192.0.2.10", "192.0.2.10",
                   {unreachable("198.51.100.1", net::ProbeResult::Unreachable::None)},
                   connection(Connect::Unreachable))
        << 443 << "192.0.2.10 over IPv4"
        << "Neither pings nor connects to port 443 (https) get through to 192.0.2.10: "
           "Destination unreachable"
        << "Ping 1: 198.51.100.1: Destination unreachable\n"
           "TCP port 443 (https) is unreachable: Destination network unreachable"
        << "192.0.2.10" << QStringList{trace("192.0.2.10", 0)};
    QTest::newRow("ipv6 outside: nothing gets through, only time-outs")
        << outside(Kind::Ipv6Outside, EngineVerdict::Fail, "nas.example", "2001:db8::10",
                   {lost(), lost(), lost()}, connection(Connect::Error, 0, "Permission denied"))
        << 443 << "nas.example over IPv6"
        << "Neither pings nor connects to port 443 (https) get through to nas.example "
           "[2001:db8::10]."
        << "Ping 1: Request timed out\nPing 2: Request timed out\nPing 3: Request timed out\n"
           "TCP port 443 (https) failed: Permission denied"
        << "2001:db8::10" << QStringList{trace("nas.example", 1)};
}

void DiagnosisModelTest::describe() {
    QFETCH(DiagnosisCheck, check);
    QFETCH(int, port);
    const DiagnosisModel::Row row =
        DiagnosisModel::describe(check, static_cast<unsigned short>(port));
    QCOMPARE(row.kind, check.kind);
    QCOMPARE(int(row.verdict), int(check.verdict));
    QTEST(row.title, "title");
    QTEST(row.summary, "summary");
    QTEST(row.details, "details");
    QTEST(row.address, "address");
    QTEST(actionTexts(row), "actions");
}

QTEST_GUILESS_MAIN(DiagnosisModelTest)
#include "diagnosis_model_test.moc"
