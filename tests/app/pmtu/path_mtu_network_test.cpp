// Real path MTU searches from a Path MTU context through router namespaces
// (this host, two routers and a host, on links of MTU 1500, 1400 and 1300) for
// both families: routers that report each narrower link, a router that drops
// big packets without a word, and loopback, wider than any packet.

#include "app/pmtu/path_mtu_context.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/testnet.h"

#include <QTest>

#include <memory>
#include <stdexcept>

using corvane::app::PathMtuContext;
using corvane::test::TestNetwork;

namespace {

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
        network->link(self, "cvp0", {"198.51.100.1/24", "2001:db8:1::1/64"}, r1, "eth0",
                      {"198.51.100.2/24", "2001:db8:1::2/64"}, 1500);
        network->link(r1, "eth1", {"203.0.113.1/30", "2001:db8:2::1/64"}, r2, "eth0",
                      {"203.0.113.2/30", "2001:db8:2::2/64"}, 1400);
        network->link(r2, "eth1", {"203.0.113.5/30", "2001:db8:3::1/64"}, target, "eth0",
                      {"203.0.113.6/30", "2001:db8:3::2/64"}, 1300);
        network->addRoute(self, "203.0.113.0/24", "198.51.100.2");
        network->addRoute(self, "2001:db8::/32", "2001:db8:1::2");
        network->addRoute(r1, "203.0.113.4/30", "203.0.113.2");
        network->addRoute(r1, "2001:db8:3::/64", "2001:db8:2::2");
        network->addRoute(r2, "default", "203.0.113.1");
        network->addRoute(r2, "::/0", "2001:db8:2::1");
        network->addRoute(target, "default", "203.0.113.5");
        network->addRoute(target, "::/0", "2001:db8:3::1");
    }

    // r2 sends no ICMP of its own, too-big answers included, and forwards on.
    void silenceR2() {
        network->exec(r2, "ip rule add iif lo lookup 100 priority 100 && "
                          "ip route add unreachable default table 100 && "
                          "ip -6 rule add iif lo lookup 100 priority 100 && "
                          "ip -6 route add unreachable default table 100");
    }
};

// Runs one search to its end; the kernel forgets the MTUs it learnt before.
bool search(PathMtuContext& context, const QString& target) {
    corvane::test::shell("ip route flush cache; ip -6 route flush cache");
    context.setTarget(target);
    context.setIntervalMs(200);
    context.setTimeoutMs(300);
    context.setTries(1);
    context.start();
    return QTest::qWaitFor([&] { return !context.running(); }, 60000);
}

const QString kNarrower = QStringLiteral(
    "200 bytes less than cvp0's MTU of 1,500 bytes: a link on the way has a smaller one, as "
    "tunnels, VPNs and PPPoE (1,492 bytes) do. ");

} // namespace

class PathMtuNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void routersReportEachNarrowerLink_data();
    void routersReportEachNarrowerLink();
    void silentRouterIsABlackHole_data();
    void silentRouterIsABlackHole();
    void loopbackIsAsWideAsAPacketCanBe();
};

void PathMtuNetworkTest::routersReportEachNarrowerLink_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("firstRouter");
    QTest::addColumn<QString>("secondRouter");
    QTest::addColumn<int>("data");
    QTest::newRow("ipv4") << "203.0.113.6"
                          << "198.51.100.2"
                          << "203.0.113.2" << 1272;
    QTest::newRow("ipv6") << "2001:db8:3::2"
                          << "2001:db8:1::2"
                          << "2001:db8:2::2" << 1252;
}

void PathMtuNetworkTest::routersReportEachNarrowerLink() {
    REQUIRE_NAMESPACE();
    QFETCH(QString, target);
    QFETCH(QString, firstRouter);
    QFETCH(QString, secondRouter);
    QFETCH(int, data);
    std::unique_ptr<Chain> chain;
    try {
        chain = std::make_unique<Chain>();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    QVERIFY(search(context, target));
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resultText(), QStringLiteral("Path MTU to %1: 1,300 bytes").arg(target));
    QCOMPARE(context.resultDetail(),
             kNarrower +
                 QStringLiteral("%1 said the next hop takes 1,300 bytes. The largest echo request "
                                "that passes carries %2 bytes of data.")
                     .arg(secondRouter, QLocale().toString(data)));
    QVERIFY(!context.silentlyDropped());
    const auto* results = context.results();
    QCOMPARE(results->count(), 4);
    QCOMPARE(results->columnText(2), QStringLiteral("1,500\n1,400\n1,300\n1,300"));
    QCOMPARE(results->cellText(0, 3),
             firstRouter + QStringLiteral(": Packet too big: the next hop takes 1,400 bytes"));
    QCOMPARE(results->cellText(1, 3),
             secondRouter + QStringLiteral(": Packet too big: the next hop takes 1,300 bytes"));
    QCOMPARE(results->cellText(2, 3), target + QStringLiteral(": Reply"));
    QCOMPARE(results->cellText(3, 3), QStringLiteral("Path MTU"));
    QCOMPARE(results->addressText(0), firstRouter);
    const QStringList text = context.resultsText().split(QLatin1Char('\n'));
    QCOMPARE(text.value(0), QStringLiteral("Path MTU %1").arg(target));
    QVERIFY(text.value(1).startsWith(QStringLiteral("#  Time      Size   Response")));
    QCOMPARE(text.value(5), QStringLiteral("             1,300  Path MTU"));
    const QStringList csv = context.resultsCsv().split(QStringLiteral("\r\n"));
    QCOMPARE(csv.size(), 5); // header, three probes, the rest after the last CR LF
    QVERIFY(csv[1].contains(QStringLiteral(",1500,%1,1,packet_too_big,%2,1400,,")
                                .arg(1500 - (target.contains(':') ? 48 : 28))
                                .arg(firstRouter)));
}

void PathMtuNetworkTest::silentRouterIsABlackHole_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("firstRouter");
    QTest::newRow("ipv4") << "203.0.113.6"
                          << "198.51.100.2";
    QTest::newRow("ipv6") << "2001:db8:3::2"
                          << "2001:db8:1::2";
}

void PathMtuNetworkTest::silentRouterIsABlackHole() {
    REQUIRE_NAMESPACE();
    QFETCH(QString, target);
    QFETCH(QString, firstRouter);
    std::unique_ptr<Chain> chain;
    try {
        chain = std::make_unique<Chain>();
        chain->silenceR2();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    QVERIFY(search(context, target));
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resultText(), QStringLiteral("Path MTU to %1: 1,300 bytes").arg(target));
    QVERIFY(context.silentlyDropped());
    const QString detail = context.resultDetail();
    QVERIFY2(detail.startsWith(kNarrower + firstRouter +
                               QStringLiteral(" said the next hop takes 1,400 bytes. Bigger "
                                              "packets vanished without a word")),
             qPrintable(detail));
    const auto* results = context.results();
    QCOMPARE(results->cellText(1, 2), QStringLiteral("1,400"));
    QCOMPARE(results->cellText(1, 3), QStringLiteral("No answer"));
    QCOMPARE(results->cellText(results->count() - 1, 3),
             QStringLiteral("Path MTU (bigger packets vanished without a word)"));
}

void PathMtuNetworkTest::loopbackIsAsWideAsAPacketCanBe() {
    REQUIRE_NAMESPACE();
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    QVERIFY(search(context, QStringLiteral("127.0.0.1")));
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resultText(), QStringLiteral("Path MTU to 127.0.0.1: 65,535 bytes"));
    // Loopback's MTU of 65536 is more than a packet can be: the search took all it can.
    QCOMPARE(context.resultDetail(),
             QStringLiteral("As much as lo takes: nothing on the way has a smaller MTU. The "
                            "largest echo request that passes carries 65,507 bytes of data."));
}

QTEST_GUILESS_MAIN(PathMtuNetworkTest)
#include "path_mtu_network_test.moc"
