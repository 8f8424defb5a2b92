// The Net Discovery context on an engine made from scripted backends: range
// checks, plan texts and notes, presets, options, a session from start to
// summary, failure, stop and watch, Wake-on-LAN outcomes and hand-off tabs.

#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/discovery/discover_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/test_lan.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using corvane::app::DiscoverContext;
using corvane::app::NeighborModel;
using corvane::app::ToolContext;
using corvane::test::addressOf;
using corvane::test::entry;
using corvane::test::macOf;

namespace {

corvane::net::NetworkInterface
makeInterface(uint32_t index, const char* name, const char* mac,
              std::vector<corvane::net::InterfaceAddress> addresses) {
    corvane::net::NetworkInterface result = corvane::test::ethernet(std::move(addresses));
    result.index = index;
    result.name = name;
    result.mac = macOf(mac);
    return result;
}

// eth0 (2): 198.51.100.1/29 and 2001:db8:1::1/64; wlan0 (3): 10.1.2.3/16,
// narrowed to its /24; ll0 (4): only a link-local network; lo: no preset.
std::vector<corvane::net::NetworkInterface> lab() {
    auto lo = makeInterface(1, "lo", "00:00:00:00:00:00", {entry("127.0.0.1", 8)});
    lo.type = corvane::net::NetworkInterface::Type::Loopback;
    return {lo,
            makeInterface(2, "eth0", "02:00:00:00:00:01",
                          {entry("198.51.100.1", 29), entry("2001:db8:1::1", 64)}),
            makeInterface(3, "wlan0", "02:00:00:00:00:02", {entry("10.1.2.3", 16)}),
            makeInterface(4, "ll0", "02:00:00:00:00:03", {entry("fe80::5", 64)})};
}

void settleEngine() {
    corvane::app::sharedEngine().runAndWait([] {});
    corvane::app::sharedEngine().runAndWait([] {});
}

} // namespace

class DiscoverContextFakeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void input_data();
    void input();
    void inputSignals();
    void presets();
    void options();
    void sessionRunsToItsSummary();
    void lateNameAfterSweepAndRestart();
    void failedSession();
    void stopAndWatch();
    void summaryTimes_data();
    void summaryTimes();
    void ipv6OnlySummary();
    void wake_data();
    void wake();
    void secondWakeWins();
    void handOff();

private:
    void addHost(const std::string& address, const std::string& mac, bool router = false) {
        std::lock_guard lock(mutex);
        corvane::net::NeighborResult result;
        result.status = corvane::net::NeighborResult::Status::Found;
        result.mac = macOf(mac);
        result.flag = router;
        result.elapsedMs = 1;
        hosts[address] = result;
    }

    corvane::test::FakeBackends fakes;
    std::mutex mutex;
    std::map<std::string, corvane::net::NeighborResult> hosts;
    std::map<std::string, std::string> reverse;
};

void DiscoverContextFakeTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    corvane::test::installFakes(fakes);
    fakes.neighbor->serveHosts(mutex, hosts);
    fakes.probe->reverseNames.setScript([this](const corvane::proto::IpAddress& address) {
        std::lock_guard lock(mutex);
        auto name = reverse.find(address.toString());
        return name == reverse.end() ? std::string() : name->second;
    });
}

void DiscoverContextFakeTest::init() {
    fakes.interface->interfaceList.returns(lab());
    std::lock_guard lock(mutex);
    hosts.clear();
    reverse.clear();
}

void DiscoverContextFakeTest::cleanup() {
    fakes.neighbor->resolves.setScript(
        [this](const corvane::net::NeighborRequest& request, size_t) {
            std::lock_guard lock(mutex);
            auto host = hosts.find(request.address.toString());
            corvane::net::NeighborResult missing;
            missing.status = corvane::net::NeighborResult::Status::NotFound;
            return corvane::test::FakeAnswer<corvane::net::NeighborResult>{
                host == hosts.end() ? missing : host->second};
        });
}

void DiscoverContextFakeTest::input_data() {
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<bool>("ipv4");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("canStart");

    const QString narrowed =
        "wlan0's network 10.1.0.0/16 is too big to sweep whole: only 10.1.2.0/24 around this "
        "computer is swept. Enter the range to sweep more of it.";
    QTest::newRow("blank: the local networks")
        << "  " << true << true << ""
        << "260 addresses to sweep on eth0, wlan0; all nodes asked on eth0, ll0" << narrowed
        << true;
    QTest::newRow("lone comma") << "," << true << true << ""
                                << ""
                                << "" << false;
    QTest::newRow("not a range") << "printer" << true << true
                                 << "Not an address, range or prefix: printer"
                                 << ""
                                 << "" << false;
    QTest::newRow("bad prefix")
        << "10.0.0.0/33" << true << true
        << "Not a prefix: 10.0.0.0/33. Its length goes up to 32 for IPv4 and to 128 for IPv6, or "
           "it's a netmask like 255.255.255.0."
        << ""
        << "" << false;
    QTest::newRow("backwards") << "10.1.2.9-10.1.2.3" << true << true
                               << "The range 10.1.2.9-10.1.2.3 ends before it starts."
                               << ""
                               << "" << false;
    QTest::newRow("one address, off-link part")
        << "198.51.100.3, 192.0.2.1" << true << true << ""
        << "1 address to sweep on eth0; all nodes asked on eth0"
        << "Not on a local network, so left out: 192.0.2.1. ARP and NDP reach only the links this "
           "computer is on."
        << true;
    QTest::newRow("IPv6 only with IPv6 off")
        << "2001:db8:1::/64" << true << false << "These are IPv6 addresses, and IPv6 is off."
        << ""
        << "" << false;
    QTest::newRow("IPv4 only with IPv4 off")
        << "198.51.100.0/29" << false << true << "These are IPv4 addresses, and IPv4 is off."
        << ""
        << "" << false;
    QTest::newRow("both off") << "198.51.100.0/29" << false << false << "Pick IPv4, IPv6 or both."
                              << ""
                              << "" << false;
    QTest::newRow("parse error beats both off")
        << "x" << false << false << "Not an address, range or prefix: x"
        << ""
        << "" << false;
    QTest::newRow("nowhere local")
        << "192.0.2.0/24" << true << true
        << "None of these addresses is on a local network: ARP and NDP reach only the links this "
           "computer is on."
        << ""
        << "" << false;
    QTest::newRow("too big, all nodes only")
        << "2001:db8:1::/64" << true << true << ""
        << "all nodes asked on eth0"
        << "Too big to sweep: 2001:db8:1::/64. Its hosts turn up if they answer the ping to all "
           "nodes, or if the system knows them already."
        << true;
    QTest::newRow("a /16 less its own ends fits") << "10.1.0.0/16" << true << false << ""
                                                  << "65,533 addresses to sweep on wlan0"
                                                  << "" << true;
    QTest::newRow("over 65536 in parts")
        << "10.1.0.0/16 198.51.100.0/29" << true << true
        << "That's 65,538 addresses to sweep; a discovery sweeps 65,536 at most, a /16."
        << ""
        << "" << false;
}

void DiscoverContextFakeTest::input() {
    QFETCH(QString, ranges);
    QFETCH(bool, ipv4);
    QFETCH(bool, ipv6);
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(ranges);
    context.setIpv4(ipv4);
    context.setIpv6(ipv6);
    QTEST(context.inputError(), "error");
    QTEST(context.planText(), "plan");
    QTEST(context.planNotes(), "notes");
    QTEST(context.canStart(), "canStart");
}

void DiscoverContextFakeTest::inputSignals() {
    DiscoverContext context(QStringLiteral("t"), nullptr);
    QSignalSpy ranges(&context, &DiscoverContext::rangesChanged);
    QSignalSpy plan(&context, &DiscoverContext::planChanged);
    QSignalSpy startable(&context, &DiscoverContext::canStartChanged);
    QSignalSpy presets(&context, &DiscoverContext::presetsChanged);
    context.setRanges(QString());
    QCOMPARE(ranges.count(), 0);
    context.setRanges(QStringLiteral("nonsense"));
    context.setRanges(QStringLiteral("nonsense"));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(plan.count(), 1);
    QCOMPARE(startable.count(), 1);
    context.setRanges(QStringLiteral("198.51.100.2"));
    QCOMPARE(startable.count(), 2);
    context.refreshInterfaces();
    context.refreshInterfaces();
    QCOMPARE(presets.count(), 2);
    QCOMPARE(plan.count(), 4);
    QCOMPARE(startable.count(), 2);
}

void DiscoverContextFakeTest::presets() {
    DiscoverContext context(QStringLiteral("t"), nullptr);
    QCOMPARE(context.presetNames(),
             (QStringList{"All local networks", "eth0: 198.51.100.0/29, 2001:db8:1::/64",
                          "wlan0: 10.1.0.0/16", "ll0: fe80::/64"}));
    QCOMPARE(context.presets(),
             (QStringList{"", "198.51.100.0/29, 2001:db8:1::/64", "10.1.0.0/16", "fe80::/64"}));
    QCOMPARE(context.groupingNames(),
             (QStringList{"Network", "Subnet", "Kind", "Maker (MAC prefix)"}));
}

void DiscoverContextFakeTest::options() {
    DiscoverContext context(QStringLiteral("t"), nullptr);
    QSignalSpy delay(&context, &DiscoverContext::delayMsChanged);
    QSignalSpy workers(&context, &DiscoverContext::workersChanged);
    QSignalSpy watch(&context, &DiscoverContext::watchChanged);
    context.setDelayMs(0);
    QCOMPARE(context.delayMs(), 5);
    context.setDelayMs(-7);
    QCOMPARE(delay.count(), 1);
    context.setWorkers(1000);
    QCOMPARE(context.workers(), 128);
    context.setWorkers(129);
    QCOMPARE(workers.count(), 1);
    // The settings map sets them by name, the grouping as its integer.
    QVERIFY(context.setProperty("grouping", 3));
    QCOMPARE(context.grouping(), NeighborModel::Grouping::Maker);
    QVERIFY(context.setProperty("watch", false));
    context.setRanges(QStringLiteral("198.51.100.2"));
    context.resetOptions();
    QCOMPARE(watch.count(), 2);
    QCOMPARE(context.delayMs(), 10);
    QCOMPARE(context.workers(), 64);
    QCOMPARE(context.grouping(), NeighborModel::Grouping::Maker);
    QCOMPARE(context.ranges(), QStringLiteral("198.51.100.2"));
    const auto sent = context.options();
    QCOMPARE(sent.ranges.size(), size_t(1));
    QCOMPARE(sent.delay.count(), 10);
    // Before any start the exports name the local networks.
    QCOMPARE(context.exportTitle(), QStringLiteral("Net Discovery local networks"));
    QCOMPARE(context.exportSubject(), QStringLiteral("local-networks"));
}

void DiscoverContextFakeTest::sessionRunsToItsSummary() {
    addHost("198.51.100.3", "00:1a:2b:00:00:03");
    addHost("198.51.100.5", "00:1a:2b:00:00:05", true);
    {
        std::lock_guard lock(mutex);
        reverse["198.51.100.3"] = "printer.example";
    }
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(QStringLiteral(" 198.51.100.0/29 "));
    context.setIpv6(false);
    context.setWatch(false);
    context.setLanNames(false);
    QAbstractItemModelTester tester(context.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy results(&context, &ToolContext::hasResultsChanged);
    QSignalSpy running(&context, &DiscoverContext::runningChanged);
    context.start();
    QVERIFY(context.running());
    QVERIFY(!context.canStart());
    QCOMPARE(context.title(), QStringLiteral("Net Discovery 198.51.100.0/29"));
    QCOMPARE(context.statusText(), QStringLiteral("Reading the network interfaces…"));
    QCOMPARE(context.progress(), -1.0);
    context.start(); // ignored while running
    QCOMPARE(running.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QTRY_COMPARE(context.results()->shortLabel(1), QStringLiteral("printer"));
    QVERIFY(context.statusText().isEmpty());
    QCOMPARE(results.count(), 1);
    QVERIFY(context.hasResults());
    QCOMPARE(context.results()->keyAt(0), QStringLiteral("2|00:1a:2b:00:00:05"));
    const QString summary = context.summaryText();
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^5 addresses in \\d+\\.\\d s: 2 machines with 2 addresses, "
                                "1 router$"))
                 .match(summary)
                 .hasMatch(),
             qPrintable(summary));
    QCOMPARE(context.failureText(), QString());
    QCOMPARE(context.exportTitle(), QStringLiteral("Net Discovery 198.51.100.0/29"));
    QCOMPARE(context.exportSubject(), QStringLiteral("198.51.100.0/29"));
    const QStringList lines = context.resultsText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Net Discovery 198.51.100.0/29"));
    QVERIFY(lines.value(1).startsWith(QStringLiteral("Addresses     Names and services")));
    QVERIFY(lines.value(3).startsWith(QStringLiteral("198.51.100.3  printer.example")));
    QCOMPARE(context.resultsCsv().count(QStringLiteral("\r\n")), 3);
}

void DiscoverContextFakeTest::lateNameAfterSweepAndRestart() {
    addHost("198.51.100.3", "00:1a:2b:00:00:03");
    // The name comes well after the sweep is over.
    // Shared with the script, which a worker thread may still be running.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    fakes.probe->reverseNames.setScript([answer](const corvane::proto::IpAddress&) {
        while (!*answer)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::string("late.example");
    });
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(QStringLiteral("198.51.100.3"));
    context.setWatch(false);
    context.setLanNames(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QVERIFY(context.summaryText().startsWith(QStringLiteral("1 address in ")));
    *answer = true;
    QTRY_COMPARE(context.results()->shortLabel(0), QStringLiteral("late"));
    // A new start first ends the old session, then resets the model.
    QSignalSpy results(&context, &ToolContext::hasResultsChanged);
    context.start();
    QCOMPARE(results.count(), 1);
    QCOMPARE(context.results()->count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    fakes.probe->reverseNames.setScript(
        [](const corvane::proto::IpAddress&) { return std::string(); });
}

void DiscoverContextFakeTest::failedSession() {
    // The context sees eth0; by the time the engine looks, it is gone.
    auto reads = std::make_shared<std::atomic<int>>(0);
    fakes.interface->interfaceList.setScript([reads]() {
        return (*reads)++ == 0 ? lab() : std::vector<corvane::net::NetworkInterface>{};
    });
    DiscoverContext context(QStringLiteral("t"), nullptr);
    *reads = 0;
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Net Discovery local networks"));
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QVERIFY(context.started());
    QCOMPARE(context.statusText(),
             QStringLiteral("There's nothing to discover: no network interface is up."));
    QCOMPARE(context.sessionError(), context.statusText());
    QCOMPARE(context.summaryText(), QString());
    fakes.interface->interfaceList.returns(lab());
}

void DiscoverContextFakeTest::stopAndWatch() {
    addHost("198.51.100.3", "00:1a:2b:00:00:03");
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(QStringLiteral("198.51.100.0/29"));
    context.setIpv6(false);
    context.setLanNames(false);
    context.setReverseDns(false);
    context.stop(); // not running: nothing
    QVERIFY(!context.started());

    // Held resolutions keep the sweep going until stopped.
    fakes.neighbor->resolves.holdAll();
    context.start();
    QTRY_VERIFY(context.statusText() == QStringLiteral("Discovering on eth0…"));
    QTRY_VERIFY(context.progressText().startsWith(QStringLiteral("Discovering on eth0: 0 of ")));
    QCOMPARE(context.progress(), 0.0);
    QSignalSpy running(&context, &DiscoverContext::runningChanged);
    context.stop();
    QCOMPARE(running.count(), 1);
    QVERIFY(!context.running());
    QVERIFY(context.canStart());
    QVERIFY(context.summaryText().startsWith(
        QStringLiteral("0 of 5 addresses: 0 machines with 0 addresses")));
    settleEngine();
    QCoreApplication::processEvents();
    QVERIFY(!context.running());
    cleanup();

    // With watch, the finished sweep leaves it running and watching.
    context.setWatch(true);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(context.watching(), 10000);
    QVERIFY(context.running());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.statusText(),
             QStringLiteral("Watching the neighbor cache for machines that show up and addresses "
                            "that change hands…"));
    QCOMPARE(context.progressText(), QStringLiteral("Watching the neighbor cache: 1 machine"));
    context.setWatch(false); // not this session's
    QVERIFY(context.running());
    context.stop();
    QVERIFY(!context.running());
}

void DiscoverContextFakeTest::summaryTimes_data() {
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("time");
    QTest::newRow("seconds") << 1234.0 << "1.2 s";
    QTest::newRow("just under a minute") << 59999.0 << "60.0 s";
    QTest::newRow("a minute") << 60000.0 << "1 min 0 s";
    QTest::newRow("half rounds up") << 89500.0 << "1 min 30 s";
}

void DiscoverContextFakeTest::summaryTimes() {
    QFETCH(double, elapsed);
    QTEST(DiscoverContext::elapsedText(elapsed), "time");
}

void DiscoverContextFakeTest::ipv6OnlySummary() {
    // An IPv6-only discovery plans no address to sweep: "In %1: %2".
    fakes.interface->interfaceList.returns({lab()[1]});
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setIpv4(false);
    context.setWatch(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QVERIFY2(QRegularExpression(QStringLiteral("^In \\d+\\.\\d s: 0 machines with 0 addresses$"))
                 .match(context.summaryText())
                 .hasMatch(),
             qPrintable(context.summaryText()));
}

void DiscoverContextFakeTest::wake_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("failed");
    QTest::newRow("all sent") << true << QStringList{"198.51.100.7", "ff02::1%2"} << ""
                              << "Wake-up packet for 198.51.100.3 (00:1a:2b:00:00:03) sent to "
                                 "198.51.100.7, ff02::1%2."
                              << false;
    QTest::newRow("one failed")
        << true << QStringList{"198.51.100.7"} << "Network is unreachable"
        << "Wake-up packet for 198.51.100.3 (00:1a:2b:00:00:03) sent to 198.51.100.7. One target "
           "failed: Network is unreachable"
        << false;
    QTest::newRow("interface down")
        << false << QStringList{} << ""
        << "Waking 198.51.100.3 failed: The network interface is down" << true;
}

void DiscoverContextFakeTest::wake() {
    QFETCH(bool, up);
    QFETCH(QStringList, sent);
    QFETCH(QString, error);
    addHost("198.51.100.3", "00:1a:2b:00:00:03");
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(QStringLiteral("198.51.100.3"));
    context.setIpv6(false);
    context.setWatch(false);
    context.setReverseDns(false);
    context.setLanNames(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QCOMPARE(context.results()->count(), 1);

    auto list = lab();
    list[1].up = up;
    fakes.interface->interfaceList.returns(list);
    fakes.neighbor->wakes.setScript([sent, error](const corvane::net::WakeRequest&) {
        corvane::net::WakeResult result;
        for (const QString& text : sent)
            result.sent.push_back(addressOf(text.toStdString()));
        result.message = error.toStdString();
        return result;
    });
    QSignalSpy changed(&context, &DiscoverContext::wakeChanged);
    context.wake(QStringLiteral("2|00:1a:2b:00:00:99")); // no such machine
    QCOMPARE(changed.count(), 0);
    context.wake(context.results()->keyAt(0));
    QCOMPARE(context.wakeText(), QStringLiteral("Waking 198.51.100.3…"));
    QVERIFY(!context.wakeFailed());
    QTRY_COMPARE(changed.count(), 2);
    QTEST(context.wakeText(), "text");
    QTEST(context.wakeFailed(), "failed");
}

void DiscoverContextFakeTest::secondWakeWins() {
    addHost("198.51.100.3", "00:1a:2b:00:00:03");
    addHost("198.51.100.4", "00:1a:2b:00:00:04");
    DiscoverContext context(QStringLiteral("t"), nullptr);
    context.setRanges(QStringLiteral("198.51.100.3-198.51.100.4"));
    context.setIpv6(false);
    context.setWatch(false);
    context.setReverseDns(false);
    context.setLanNames(false);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QCOMPARE(context.results()->count(), 2);
    fakes.neighbor->wakes.setScript([](const corvane::net::WakeRequest& request) {
        corvane::net::WakeResult result;
        result.sent.push_back(addressOf("198.51.100.7"));
        Q_UNUSED(request);
        return result;
    });
    QSignalSpy changed(&context, &DiscoverContext::wakeChanged);
    context.wake(context.results()->keyAt(0));
    settleEngine(); // the first outcome is queued already
    context.wake(context.results()->keyAt(1));
    QTRY_COMPARE(changed.count(), 3);
    QTest::qWait(50);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(context.wakeText(),
             QStringLiteral(
                 "Wake-up packet for 198.51.100.4 (00:1a:2b:00:00:04) sent to 198.51.100.7."));
}

void DiscoverContextFakeTest::handOff() {
    corvane::app::ToolTabModel tabs;
    const int first = tabs.openTool(ToolContext::Discover);
    auto* context = qobject_cast<DiscoverContext*>(tabs.contextAt(first));
    QVERIFY(context);
    QCOMPARE(context->toolActionText(ToolContext::Ping, QString()), QStringLiteral("Ping"));
    QCOMPARE(context->toolActionText(ToolContext::PathMtu, QStringLiteral("fe80::1%2")),
             QStringLiteral("Path MTU fe80::1%2"));
    QSignalSpy requested(context, &ToolContext::openToolRequested);
    context->openToolOn(ToolContext::Ping, QString());
    QCOMPARE(requested.count(), 0);
    const QList<ToolContext::Kind> kinds = {ToolContext::PortScan, ToolContext::Ping,
                                            ToolContext::PathMtu};
    for (ToolContext::Kind kind : kinds)
        context->openToolOn(kind, QStringLiteral("198.51.100.3"));
    QCOMPARE(requested.count(), 3);
    QCOMPARE(requested.at(0).at(1).toMap(), (QVariantMap{{"target", "198.51.100.3"}}));
    QCOMPARE(requested.at(0).at(2).toBool(), true);
    QTRY_COMPARE(tabs.count(), 4);
    for (int i = 0; i < 3; ++i) {
        ToolContext* opened = tabs.contextAt(first + 1 + i);
        QCOMPARE(opened->kind(), kinds[i]);
        QCOMPARE(opened->property("target").toString(), QStringLiteral("198.51.100.3"));
        // Started: only a start titles a tab by its target (Port Scan's own
        // session is not built yet). A fake path MTU may be over already.
        if (kinds[i] != ToolContext::PortScan)
            QCOMPARE(opened->title(),
                     ToolContext::toolName(kinds[i]) + QStringLiteral(" 198.51.100.3"));
        QMetaObject::invokeMethod(opened, "stop");
    }
}

QTEST_GUILESS_MAIN(DiscoverContextFakeTest)
#include "discover_context_fake_test.moc"
