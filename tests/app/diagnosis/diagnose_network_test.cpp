// Real Quick Diagnostics runs from a context, with the system's backends,
// through a lab of test namespaces: this program's namespace is the client,
// behind a router that also holds DNS servers (one answers, one stays silent,
// one address refuses), with an outside host one hop further that listens on
// one TCP port. The verdicts the lab induces come back worded in the rows.

#include "app/core/target_history.h"
#include "app/diagnosis/diagnose_context.h"
#include "tests/support/dns_server.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/testnet.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

using corvane::app::DiagnoseContext;
using corvane::app::DiagnosisModel;
using corvane::app::TargetHistory;
using corvane::app::ToolContext;
using corvane::test::TestNetwork;
using Kind = corvane::engine::DiagnosisCheckKind;
using Verdict = DiagnosisModel::Verdict;

namespace {

constexpr uint16_t kOpenPort = 8443;
constexpr uint16_t kClosedPort = 8444;

bool systemTellsConnectivity() {
    return ::access("/usr/bin/nmcli", X_OK) == 0;
}

// client (cvq0: 198.51.100.1, 2001:db8:1::1) - router (.2, with DNS servers on
// .53 answering, .54 silent, .55 with nothing listening) - outside host
// (203.0.113.10, 2001:db8:2::10), named outside.test in /etc/hosts.
struct Lab {
    TestNetwork net;
    std::string router;
    std::string outside;
    std::unique_ptr<corvane::test::DnsTestResponder> answering;
    std::unique_ptr<corvane::test::DnsTestResponder> silent;
    int listener = -1;

    Lab() {
        const std::string self = TestNetwork::self;
        router = net.addHost("router");
        outside = net.addHost("outside");
        net.makeRouter(router);
        net.link(self, "cvq0", {"198.51.100.1/24", "2001:db8:1::1/64"}, router, "eth0",
                 {"198.51.100.2/24", "198.51.100.53/24", "198.51.100.54/24", "198.51.100.55/24",
                  "2001:db8:1::2/64"});
        net.link(router, "eth1", {"203.0.113.1/24", "2001:db8:2::1/64"}, outside, "eth0",
                 {"203.0.113.10/24", "2001:db8:2::10/64"});
        net.addRoute(self, "default", "198.51.100.2");
        net.addRoute(self, "::/0", "2001:db8:1::2");
        net.addRoute(outside, "default", "203.0.113.1");
        net.addRoute(outside, "::/0", "2001:db8:2::1");
        corvane::test::replaceEtcFile("/etc/hosts",
                                      "127.0.0.1\tlocalhost\n203.0.113.10\toutside.test\n"
                                      "2001:db8:2::10\toutside.test\n");
        net.runIn(router, [this] {
            answering = std::make_unique<corvane::test::DnsTestResponder>(
                "198.51.100.53", 53, [](const corvane::test::ReceivedDnsQuery& query) {
                    return corvane::test::DnsReply{
                        {corvane::test::replyTo(query.message).ra().build()}};
                });
            silent = std::make_unique<corvane::test::DnsTestResponder>(
                "198.51.100.54", 53,
                [](const corvane::test::ReceivedDnsQuery&) { return corvane::test::DnsReply{}; });
        });
        // Listening on one port, the kernel accepts there and resets elsewhere.
        net.runIn(outside, [this] {
            listener = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int off = 0;
            ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            sockaddr_in6 local{};
            local.sin6_family = AF_INET6;
            local.sin6_port = htons(kOpenPort);
            local.sin6_addr = in6addr_any;
            if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
                ::listen(listener, 16) != 0)
                throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
        });
    }
    ~Lab() {
        if (listener >= 0) ::close(listener);
    }
};

const DiagnosisModel::Row* rowOf(const DiagnoseContext& context, Kind kind) {
    for (const DiagnosisModel::Row& row : context.results()->rows())
        if (row.kind == kind) return &row;
    return nullptr;
}

bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QStringLiteral("^") + QString::fromUtf8(pattern) +
                              QStringLiteral("$"))
        .match(text)
        .hasMatch();
}

#define COMPARE_ROW(kind_, verdict_, summary_)                                                     \
    do {                                                                                           \
        const DiagnosisModel::Row* row_ = rowOf(context, kind_);                                   \
        QVERIFY2(row_, #kind_);                                                                    \
        QCOMPARE(row_->verdict, verdict_);                                                         \
        QVERIFY2(matches(row_->summary, summary_), qPrintable(row_->summary));                     \
    } while (false)

} // namespace

class DiagnoseNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everythingAnswersButTheSecondDnsServer();
    void silentGatewaysRefusingServersAndAClosedPort();

private:
    std::unique_ptr<corvane::test::ResolvedRuntime> runtime;
};

void DiagnoseNetworkTest::initTestCase() {
    if (!corvane::test::inNamespace()) return;
    // Without a systemd-resolved of its own, the resolver is /etc/resolv.conf alone.
    runtime = std::make_unique<corvane::test::ResolvedRuntime>();
}

void DiagnoseNetworkTest::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TargetHistory::instance()->clear();
}

void DiagnoseNetworkTest::everythingAnswersButTheSecondDnsServer() {
    REQUIRE_NAMESPACE();
    if (!runtime->failure().empty()) QSKIP(runtime->failure().c_str());
    std::unique_ptr<Lab> lab;
    try {
        lab = std::make_unique<Lab>();
        corvane::test::replaceEtcFile("/etc/resolv.conf",
                                      "nameserver 198.51.100.53\nnameserver 198.51.100.54\n");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(QStringLiteral("outside.test"));
    context.setOutsidePort(kOpenPort);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 60000);
    QCOMPARE(context.results()->count(), 10);

    COMPARE_ROW(Kind::Interfaces, Verdict::Pass, "Up: cvq0");
    COMPARE_ROW(Kind::Ipv4Setup, Verdict::Pass,
                "198\\.51\\.100\\.1 on cvq0, with the default gateway 198\\.51\\.100\\.2");
    COMPARE_ROW(Kind::Ipv4Gateway, Verdict::Pass, "198\\.51\\.100\\.2 answers pings, in .* ms");
    COMPARE_ROW(Kind::Ipv6Setup, Verdict::Pass,
                "2001:db8:1::1 on cvq0, with the default gateway 2001:db8:1::2");
    COMPARE_ROW(Kind::Ipv6Gateway, Verdict::Pass, "2001:db8:1::2 answers pings, in .* ms");
    // The first server answers, so nothing waits for the silent one.
    COMPARE_ROW(Kind::DnsServers, Verdict::Warning,
                "1 of 2 answer: names resolve, as the first one does");
    if (!systemTellsConnectivity())
        COMPARE_ROW(Kind::SystemConnectivity, Verdict::Skipped,
                    "The system doesn't tell what it found\\.");
    COMPARE_ROW(Kind::Resolution, Verdict::Pass,
                "outside\\.test resolves to 203\\.0\\.113\\.10, 2001:db8:2::10");
    COMPARE_ROW(Kind::Ipv4Outside, Verdict::Pass,
                "outside\\.test \\[203\\.0\\.113\\.10\\] answers pings, in .* ms, and port 8443 "
                "accepts connections");
    COMPARE_ROW(Kind::Ipv6Outside, Verdict::Pass,
                "outside\\.test \\[2001:db8:2::10\\] answers pings, in .* ms, and port 8443 "
                "accepts connections");

    const DiagnosisModel::Row* dns = rowOf(context, Kind::DnsServers);
    QVERIFY(matches(dns->details, "198\\.51\\.100\\.53: answered in .* ms\n"
                                  "198\\.51\\.100\\.54: no answer within 2 s"));
    QCOMPARE(dns->address, QStringLiteral("198.51.100.53\n198.51.100.54"));
    const DiagnosisModel::Row* v4 = rowOf(context, Kind::Ipv4Outside);
    QVERIFY2(matches(v4->details, "Route: [^\n]* via 198\\.51\\.100\\.2 on cvq0, metric \\d+\n"
                                  "Ping 1: reply in .* ms\nPing 2: reply in .* ms\n"
                                  "TCP port 8443 accepts connections, in .* ms"),
             qPrintable(v4->details));

    if (!systemTellsConnectivity()) {
        QCOMPARE(context.summaryText(), QStringLiteral("A warning: DNS servers."));
        QCOMPARE(context.worstVerdict(), Verdict::Warning);
    }
    QCOMPARE(TargetHistory::instance()->entries().value(0), QStringLiteral("outside.test"));
    QVERIFY(context.resultsText().contains(
        QStringLiteral("[Warning] DNS servers: 1 of 2 answer: names resolve, as the first one "
                       "does\n    198.51.100.53: answered in ")));
    QVERIFY2(context.resultsCsv().contains(
                 QStringLiteral("\r\nresolution,pass,\"outside.test resolves to 203.0.113.10, "
                                "2001:db8:2::10\",\"With the system's resolver, as every program "
                                "asks it\"\r\n")),
             qPrintable(context.resultsCsv()));

    // The second server's link fills in DNS Lookup's server and waits for a name.
    QSignalSpy requests(&context, &ToolContext::openToolRequested);
    QCOMPARE(context.results()->rows()[5].kind, Kind::DnsServers);
    context.openAction(5, 1);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests[0][0].value<ToolContext::Kind>(), ToolContext::Dns);
    QCOMPARE(requests[0][1].toMap(), (QVariantMap{{"server", "198.51.100.54"}}));
    QCOMPARE(requests[0][2].toBool(), false);
}

void DiagnoseNetworkTest::silentGatewaysRefusingServersAndAClosedPort() {
    REQUIRE_NAMESPACE();
    if (!runtime->failure().empty()) QSKIP(runtime->failure().c_str());
    std::unique_ptr<Lab> lab;
    try {
        lab = std::make_unique<Lab>();
        // The router ignores echoes to itself but forwards others; the IPv6
        // default route points at an address nobody has.
        lab->net.exec(lab->router, "sysctl -qw net.ipv4.icmp_echo_ignore_all=1");
        corvane::test::mustRun("ip -6 route replace default via 2001:db8:1::77");
        corvane::test::replaceEtcFile("/etc/resolv.conf", "nameserver 198.51.100.54\n"
                                                          "nameserver 198.51.100.55\n"
                                                          "nameserver 198.51.100.53\n");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(QStringLiteral("203.0.113.10"));
    context.setOutsidePort(kClosedPort);
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics 203.0.113.10"));
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 60000);
    QCOMPARE(context.results()->count(), 9);
    QVERIFY(!rowOf(context, Kind::Resolution));

    COMPARE_ROW(Kind::Ipv4Gateway, Verdict::Warning,
                "198\\.51\\.100\\.2 answers no pings, but ARP: it's on the link, and doesn't "
                "answer pings, as some routers don't\\.");
    QVERIFY2(matches(rowOf(context, Kind::Ipv4Gateway)->details,
                     "Ping 1: Request timed out\nPing 2: Request timed out\n"
                     "Ping 3: Request timed out\nARP: ([0-9a-f]{2}:){5}[0-9a-f]{2}\n"
                     "Route: 0\\.0\\.0\\.0/0 via 198\\.51\\.100\\.2 on cvq0, metric \\d+"),
             qPrintable(rowOf(context, Kind::Ipv4Gateway)->details));
    COMPARE_ROW(Kind::Ipv6Gateway, Verdict::Fail,
                "2001:db8:1::77 answers neither pings nor NDP: it's not on the link, or the link "
                "is down\\.");
    QVERIFY(
        rowOf(context, Kind::Ipv6Gateway)->details.contains(QStringLiteral("\nNDP: no answer\n")));
    // A silent first server makes every lookup wait.
    COMPARE_ROW(Kind::DnsServers, Verdict::Warning,
                "1 of 3 answer: names resolve, but slowly while the system asks the others first");
    QVERIFY2(matches(rowOf(context, Kind::DnsServers)->details,
                     "198\\.51\\.100\\.54: no answer within 2 s\n"
                     "198\\.51\\.100\\.55: refused: nothing listens on port 53\n"
                     "198\\.51\\.100\\.53: answered in .* ms"),
             qPrintable(rowOf(context, Kind::DnsServers)->details));
    COMPARE_ROW(Kind::Ipv4Outside, Verdict::Warning,
                "203\\.0\\.113\\.10 answers pings, in .* ms, but port 8444 is closed: the host "
                "reset the connection");
    COMPARE_ROW(Kind::Ipv6Outside, Verdict::Skipped,
                "Not tried: no IPv6 address of 203\\.0\\.113\\.10 to try\\.");
    if (!systemTellsConnectivity())
        QCOMPARE(context.summaryText(),
                 QStringLiteral("Failed: IPv6 router; 3 warnings: IPv4 gateway, DNS servers, "
                                "203.0.113.10 over IPv4."));
    QCOMPARE(context.worstVerdict(), Verdict::Fail);
    // An address has no resolution check: it is remembered at the end.
    QCOMPARE(TargetHistory::instance()->entries().value(0), QStringLiteral("203.0.113.10"));

    QSignalSpy requests(&context, &ToolContext::openToolRequested);
    context.openAction(2); // the IPv4 gateway's ping
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests[0][0].value<ToolContext::Kind>(), ToolContext::Ping);
    QCOMPARE(requests[0][1].toMap(), (QVariantMap{{"target", "198.51.100.2"}}));
    QCOMPARE(requests[0][2].toBool(), true);
}

QTEST_GUILESS_MAIN(DiagnoseNetworkTest)
#include "diagnose_network_test.moc"
