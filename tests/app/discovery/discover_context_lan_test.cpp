// The Net Discovery context on the system's neighbour and interface backends,
// on a bridged segment of test hosts inside this test's own namespace: the
// local networks swept end to end into machines, an address that changes
// hands while watched, and a wake-up packet that reaches a listener.

#include "app/core/shared_engine.h"
#include "app/discovery/discover_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/test_lan.h"
#include "tests/support/testnet.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QTest>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using corvane::app::DiscoverContext;
using corvane::test::addressOf;
using corvane::test::TestLan;
using corvane::test::TestNetwork;

namespace {

constexpr const char* kSelfMac = "02:00:00:00:01:01";

std::string hostMac(int n) {
    return "02:00:00:00:01:0" + std::to_string(n);
}

// Sends one datagram from `from` inside `host` to this computer, so that its
// neighbour cache learns the sender's MAC for that address.
void speakFrom(TestNetwork& net, const std::string& host, const char* from) {
    net.runIn(host, [from] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{}, remote{};
        local.sin_family = remote.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::inet_pton(AF_INET, "198.51.100.1", &remote.sin_addr);
        remote.sin_port = htons(9);
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        ::sendto(fd, "", 1, 0, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
        ::close(fd);
    });
}

} // namespace

class DiscoverContextLanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void discoveryEndToEnd();

private:
    corvane::test::FakeBackends fakes;
};

void DiscoverContextLanTest::initTestCase() {
    if (const std::string why = corvane::test::networkIsolationMissing(); !why.empty())
        QSKIP(why.c_str());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Real neighbours and interfaces; names, echoes and the rest stay scripted.
    corvane::test::installFakes(fakes, {.neighbor = corvane::net::createSystemNeighborBackend(),
                                        .interface = corvane::net::createSystemInterfaceBackend(),
                                        .wifi = nullptr});
}

void DiscoverContextLanTest::discoveryEndToEnd() {
    TestNetwork network;
    TestLan lan(network, kSelfMac, {"198.51.100.1/27", "2001:db8:1::1/64"});
    std::vector<std::string> hosts;
    for (int n = 2; n <= 7; ++n) {
        const std::string v4 = "198.51.100." + std::to_string(n);
        hosts.push_back(lan.addHost("h" + std::to_string(n), hostMac(n),
                                    {v4 + "/27", "2001:db8:1::" + std::to_string(n) + "/64"}));
    }
    network.exec(TestNetwork::self, "ip route add default via 198.51.100.2");

    DiscoverContext context(QStringLiteral("t"), nullptr);
    QAbstractItemModelTester tester(context.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    context.setLanNames(false);
    context.setReverseDns(false);
    QVERIFY2(context.inputError().isEmpty(), qPrintable(context.inputError()));
    QCOMPARE(context.planText(),
             QStringLiteral("29 addresses to sweep on eth0; all nodes asked on eth0"));
    QVERIFY(context.presets().contains(QStringLiteral("198.51.100.0/27, 2001:db8:1::/64")));
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(context.watching(), 30000);
    QCOMPARE(context.failureText(), QString());

    // Each host once, with its IPv4, global and link-local address; the
    // default router first.
    const auto* model = context.results();
    QTRY_COMPARE_WITH_TIMEOUT(model->addressCount(), 18, 10000);
    QCOMPARE(model->count(), 6);
    const QString index = QString::number(lan.index());
    QCOMPARE(model->keyAt(0), index + QStringLiteral("|02:00:00:00:01:02"));
    QCOMPARE(model->routerCount(), 1);
    for (int row = 0; row < 6; ++row) {
        const auto& machine = model->machine(row);
        QCOMPARE(machine.addresses.size(), size_t(3));
        QCOMPARE(QString::fromStdString(machine.addresses[0].address.toString()),
                 QStringLiteral("198.51.100.%1").arg(row + 2));
        QCOMPARE(QString::fromStdString(machine.addresses[2].address.toString()),
                 QString::fromStdString(lan.linkLocalOf(hostMac(row + 2)).toString()));
    }
    QVERIFY(context.summaryText().startsWith(QStringLiteral("29 addresses in ")));
    QVERIFY(
        context.summaryText().endsWith(QStringLiteral("6 machines with 18 addresses, 1 router")));
    QCOMPARE(context.statusText(),
             QStringLiteral("Watching the neighbor cache for machines that show up and addresses "
                            "that change hands…"));

    // 198.51.100.3 moves from h3 to h4 while watched.
    network.exec(hosts[1], "ip addr del 198.51.100.3/27 dev eth0");
    network.addAddress(hosts[2], "eth0", "198.51.100.3/27");
    network.exec(hosts[2], "ip neigh flush dev eth0");
    speakFrom(network, hosts[2], "198.51.100.3");
    QTRY_COMPARE_WITH_TIMEOUT(model->changeCount(), 1, 10000);
    const int oldRow = model->rowOf(index + QStringLiteral("|02:00:00:00:01:03"));
    const int newRow = model->rowOf(index + QStringLiteral("|02:00:00:00:01:04"));
    QVERIFY(
        model->details(oldRow).contains(QStringLiteral("198.51.100.3 went to 02:00:00:00:01:04")));
    QVERIFY(model->details(newRow).contains(
        QStringLiteral("198.51.100.3 came from 02:00:00:00:01:03")));
    QCOMPARE(model->targetAt(newRow), QStringLiteral("198.51.100.3"));
    QVERIFY(context.summaryText().endsWith(QStringLiteral("1 router, 1 address changed hands")));

    // A listener on h7 takes the magic packet: six 0xff bytes, then its MAC 16 times.
    int listener = -1;
    network.runIn(hosts[5], [&] {
        listener = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(9);
        ::bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any);
    });
    QVERIFY(listener >= 0);
    const QString key = index + QStringLiteral("|02:00:00:00:01:07");
    context.wake(key);
    QCOMPARE(context.wakeText(), QStringLiteral("Waking 198.51.100.7…"));
    QTRY_VERIFY_WITH_TIMEOUT(!context.wakeText().endsWith(QStringLiteral("…")), 10000);
    QVERIFY2(!context.wakeFailed(), qPrintable(context.wakeText()));
    QVERIFY2(context.wakeText().startsWith(QStringLiteral(
                 "Wake-up packet for 198.51.100.7 (02:00:00:00:01:07) sent to 198.51.100.31")),
             qPrintable(context.wakeText()));
    pollfd ready{listener, POLLIN, 0};
    QCOMPARE(::poll(&ready, 1, 5000), 1);
    unsigned char packet[200];
    const ssize_t size = ::recv(listener, packet, sizeof packet, 0);
    ::close(listener);
    QCOMPARE(size, ssize_t(102));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(packet[i], 0xff);
    QCOMPARE(packet[6 + 15 * 6 + 5], 0x07);

    context.stop();
    QVERIFY(!context.running());
    QVERIFY(!context.watching());
}

QTEST_GUILESS_MAIN(DiscoverContextLanTest)
#include "discover_context_lan_test.moc"
