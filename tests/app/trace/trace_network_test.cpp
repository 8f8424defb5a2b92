// Real traces from a Traceroute context through router namespaces (this host,
// two routers and a host, on links of MTU 1500, 1400 and 1300), with names
// from a replaced /etc/hosts: every hop's responder, name and loss, the
// exports, and a router that never says its TTL expired.

#include "app/trace/trace_context.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/testnet.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

using corvane::app::PingResultModel;
using corvane::app::TraceContext;
using corvane::app::TraceHopModel;
using corvane::test::TestNetwork;

namespace {

// this host (198.51.100.1) - r1 - r2 - target (203.0.113.6).
struct Chain {
    std::unique_ptr<TestNetwork> network = std::make_unique<TestNetwork>();
    std::string r1, r2, target;

    Chain() {
        const std::string self = TestNetwork::self;
        r1 = network->addHost("r1");
        r2 = network->addHost("r2");
        target = network->addHost("target");
        network->makeRouter(r1);
        network->makeRouter(r2);
        network->link(self, "cvt0", {"198.51.100.1/24"}, r1, "eth0", {"198.51.100.2/24"}, 1500);
        network->link(r1, "eth1", {"203.0.113.1/30"}, r2, "eth0", {"203.0.113.2/30"}, 1400);
        network->link(r2, "eth1", {"203.0.113.5/30"}, target, "eth0", {"203.0.113.6/30"}, 1300);
        network->addRoute(self, "203.0.113.0/24", "198.51.100.2");
        network->addRoute(r1, "203.0.113.4/30", "203.0.113.2");
        network->addRoute(r2, "default", "203.0.113.1");
        network->addRoute(target, "default", "203.0.113.5");
    }
};

QVariant role(TraceHopModel& hops, int row, int r) {
    return hops.data(hops.index(row), r);
}

void configure(TraceContext& context) {
    context.setTarget(QStringLiteral("203.0.113.6"));
    context.setMaxHops(8);
    context.setTimeoutMs(300);
    context.setIntervalMs(200);
    context.setRoundsLimited(true);
    context.setRoundLimit(2);
}

} // namespace

class TraceNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everyHopAnswers();
    void silentRouter();
    void lateUnreachableKeepsTheRowsBeyond();
};

void TraceNetworkTest::initTestCase() {
    if (!corvane::test::inNamespace()) return;
    corvane::test::replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n"
                                                "198.51.100.2\tr1.example.test\n"
                                                "203.0.113.2\tr2.example.test\n");
}

void TraceNetworkTest::everyHopAnswers() {
    REQUIRE_NAMESPACE();
    std::unique_ptr<Chain> chain;
    try {
        chain = std::make_unique<Chain>();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    configure(context);
    context.start();
    QTRY_VERIFY(context.statusText().startsWith(QStringLiteral("Tracing 203.0.113.6, round ")));
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 20000);
    QCOMPARE(context.sessionError(), QString());
    TraceHopModel& hops = *context.hops();
    QCOMPARE(hops.count(), 3);
    QCOMPARE(hops.pathLength(), 3);
    // Names come after the rounds, and the target has none.
    QTRY_COMPARE(hops.host(1), QStringLiteral("r1.example.test [198.51.100.2]"));
    QTRY_COMPARE(hops.host(2), QStringLiteral("r2.example.test [203.0.113.2]"));
    QCOMPARE(hops.host(3), QStringLiteral("203.0.113.6"));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(role(hops, row, TraceHopModel::RoundsRole).toInt(), 2);
        QCOMPARE(role(hops, row, TraceHopModel::LossRole).toString(), QStringLiteral("0%"));
        QCOMPARE(role(hops, row, TraceHopModel::ProbeLossRole).toString(), QStringLiteral("0%"));
        QVERIFY(role(hops, row, TraceHopModel::BestMsRole).toDouble() > 0);
    }
    QVERIFY(hops.scaleMs() > 0);
    QCOMPARE(context.probeLog().size(), size_t(6));
    QCOMPARE(context.selectedHop(), 3);
    QCOMPARE(context.selectedResults()->count(), 2);

    const QStringList csv = context.resultsCsv().split(QStringLiteral("\r\n"));
    QCOMPARE(csv.size(), 8); // header, six probes, the empty rest after the last CR LF
    QVERIFY(csv[1].startsWith(QStringLiteral("1,1,")));
    QVERIFY(csv[1].contains(QStringLiteral(",ttl_expired,198.51.100.2,r1.example.test,")));
    QVERIFY(csv[1].endsWith(QStringLiteral(",TTL expired in transit,1")));
    QVERIFY(csv[3].startsWith(QStringLiteral("1,3,")));
    QVERIFY(csv[3].contains(QStringLiteral(",reply,203.0.113.6,,")));
    QVERIFY(csv[3].endsWith(QStringLiteral(",,1")));
    const QStringList text = context.resultsText().split(QLatin1Char('\n'));
    QCOMPARE(text.value(0), QStringLiteral("Traceroute 203.0.113.6, hop 3: 203.0.113.6"));
    QVERIFY(text.value(1).startsWith(QStringLiteral("Hop  Host ")));
    QVERIFY(text.value(2).startsWith(QStringLiteral("1    r1.example.test [198.51.100.2]  0%")));
    QVERIFY(text.value(4).startsWith(QStringLiteral("3    203.0.113.6 ")));
}

void TraceNetworkTest::silentRouter() {
    REQUIRE_NAMESPACE();
    std::unique_ptr<Chain> chain;
    try {
        chain = std::make_unique<Chain>();
        // r2 forwards but its time-exceeded messages (type 11) are limited to none.
        chain->network->exec(
            chain->r2, "sysctl -qw net.ipv4.icmp_ratemask=2048 net.ipv4.icmp_ratelimit=1000000");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    configure(context);
    context.setReverseDns(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 30000);
    QCOMPARE(context.sessionError(), QString());
    TraceHopModel& hops = *context.hops();
    QCOMPARE(hops.count(), 3);
    QCOMPARE(hops.host(1), QStringLiteral("198.51.100.2"));
    QCOMPARE(hops.host(2), QStringLiteral("no reply"));
    QCOMPARE(hops.host(3), QStringLiteral("203.0.113.6"));
    // Three attempts a round at hop 2, all lost; the loss does not reach the target.
    QCOMPARE(role(hops, 1, TraceHopModel::RoundsRole).toInt(), 2);
    QCOMPARE(role(hops, 1, TraceHopModel::LossRole).toString(), QStringLiteral("100%"));
    QCOMPARE(role(hops, 1, TraceHopModel::ProbeLossRole).toString(), QStringLiteral("100%"));
    QCOMPARE(role(hops, 1, TraceHopModel::LastRole).toString(), QStringLiteral("*"));
    QCOMPARE(role(hops, 1, TraceHopModel::CarriedLossRole).toDouble(), 0.0);
    QVERIFY(role(hops, 1, TraceHopModel::ProbeTipRole)
                .toString()
                .startsWith(QStringLiteral("Unanswered packets: 6 of 6 (including retries)\n\n"
                                           "Recent rounds: 2 · Retries: 4\n")));
    QCOMPARE(role(hops, 2, TraceHopModel::LossRole).toString(), QStringLiteral("0%"));
    QCOMPARE(role(hops, 2, TraceHopModel::CarriedLossRole).toDouble(), 0.0);
    QCOMPARE(context.probeLog().size(), size_t(10));
    QCOMPARE(hops.cellText(1, 1), QStringLiteral("no reply"));
    QCOMPARE(hops.rowText(1), QStringLiteral("2\tno reply\t100%\t100%\t2\t*\t\t\t"));
    context.selectHop(2);
    QCOMPARE(context.exportTitle(), QStringLiteral("Traceroute 203.0.113.6, hop 2: no reply"));
}

void TraceNetworkTest::lateUnreachableKeepsTheRowsBeyond() {
    REQUIRE_NAMESPACE();
    // this host - r1 - a LAN where 203.0.113.99 does not answer: r1 says Host
    // Unreachable for hop 2 only once its neighbour resolution gives up (about
    // 1.5 s), after hop 2's attempts timed out (100 ms each) and hop 3 was probed.
    auto network = std::make_unique<TestNetwork>();
    try {
        const std::string r1 = network->addHost("r1");
        const std::string lan = network->addHost("lan");
        network->makeRouter(r1);
        network->link(TestNetwork::self, "cvt0", {"198.51.100.1/30"}, r1, "eth0",
                      {"198.51.100.2/30"});
        network->link(r1, "eth1", {"203.0.113.1/24"}, lan, "eth0", {"203.0.113.2/24"});
        network->exec(r1, "sysctl -qw net.ipv4.neigh.eth1.retrans_time_ms=500 "
                          "net.ipv4.neigh.eth1.mcast_solicit=3");
        network->addRoute(TestNetwork::self, "default", "198.51.100.2");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    configure(context);
    context.setTarget(QStringLiteral("203.0.113.99"));
    context.setTimeoutMs(100);
    context.setReverseDns(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 30000);
    QCOMPARE(context.sessionError(), QString());
    TraceHopModel& hops = *context.hops();
    QCOMPARE(hops.pathLength(), 2);
    QCOMPARE(context.selectedHop(), 2);
    // Hop 3 was probed before the late answers ended the path at hop 2: its
    // row stays, beyond the path, and r1's answers to its probes, which came
    // in the same burst, take the places of their time-outs there too.
    QVERIFY(hops.count() >= 3);
    for (int row = 2; row < hops.count(); ++row) {
        QVERIFY(role(hops, row, TraceHopModel::BeyondPathRole).toBool());
        QCOMPARE(hops.cellText(row, 1),
                 QStringLiteral("198.51.100.2: Destination host unreachable (beyond the path)"));
        QVERIFY(hops.hop(row + 1)->attempts >= 1);
        QCOMPARE(hops.hop(row + 1)->unansweredAttempts, 0);
    }
    // The export says what the page says about every probe: as many lines
    // per hop as attempts there, none of them a time-out past hop 1.
    std::map<int, int> lines;
    for (const QString& line : context.resultsCsv().split(QStringLiteral("\r\n")).mid(1)) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 9) continue;
        const int ttl = fields[1].toInt();
        ++lines[ttl];
        if (ttl >= 2) QCOMPARE(fields[3], QStringLiteral("unreachable"));
    }
    QCOMPARE(int(lines.size()), hops.count());
    for (const auto& [ttl, count] : lines)
        QCOMPARE(count, hops.hop(ttl)->attempts);
    QVERIFY(!role(hops, 1, TraceHopModel::BeyondPathRole).toBool());
    QCOMPARE(hops.host(2), QStringLiteral("198.51.100.2"));
    // The late answer stands in the log after the time-outs it answers.
    const auto& log = context.probeLog();
    QVERIFY(std::any_of(log.begin(), log.end(), [](const TraceContext::LoggedProbe& p) {
        return p.round == 1 && p.ttl == 2 && p.sample.status == PingResultModel::Unreachable &&
               p.sample.message == QStringLiteral("Destination host unreachable");
    }));
    QCOMPARE(role(hops, 1, TraceHopModel::RoundsRole).toInt(), 2);
    QVERIFY(role(hops, 1, TraceHopModel::LostRoundsRole).toInt() <= 1);
    QCOMPARE(role(hops, 0, TraceHopModel::LossRole).toString(), QStringLiteral("0%"));
}

QTEST_GUILESS_MAIN(TraceNetworkTest)
#include "trace_network_test.moc"
