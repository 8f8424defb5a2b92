// The Path MTU tab's view model on an engine made from scripted backends:
// target checks, option clamping, a scripted search's status, progress, result
// sentences and exports, the failure texts, and events of stopped searches.

#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/pmtu/path_mtu_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/signal_log.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <ctime>
#include <memory>

using corvane::app::PathMtuContext;
using corvane::net::ProbeResult;
using corvane::net::ResolveResult;
using corvane::proto::IpAddress;
using corvane::test::SignalLog;
using Kind = ProbeResult::Kind;
namespace engine = corvane::engine;

namespace {

IpAddress address(const char* text) {
    return *IpAddress::parse(text);
}

// 2026-12-26 08:00:00 UTC, 10:00 in the test's time zone.
constexpr qint64 kBaseMs = 1798272000000LL;

engine::PathMtuStarted started(const char* to, const char* interface, int mtu, int low, int high) {
    engine::PathMtuStarted s;
    s.address = address(to);
    s.interfaceName = interface;
    s.mtu = mtu;
    s.low = low;
    s.high = high;
    return s;
}

engine::PathMtuProbe probe(int sequence, int size, int attempt, Kind kind, const char* from,
                           int confirmed, int high, int mtu = 0, double rtt = 0) {
    engine::PathMtuProbe p;
    p.sequence = sequence;
    p.size = size;
    p.attempt = attempt;
    p.time = engine::EventTime(std::chrono::microseconds((kBaseMs + sequence * 1000) * 1000));
    p.result.kind = kind;
    if (from) p.result.responder = address(from);
    p.result.mtu = mtu;
    p.result.roundTripMs = rtt;
    p.confirmed = confirmed;
    p.high = high;
    return p;
}

engine::PathMtuFound found(int mtu, bool silent = false, int nextHop = 0,
                           const char* reporter = nullptr) {
    engine::PathMtuFound f;
    f.mtu = mtu;
    f.silentlyDropped = silent;
    f.nextHopMtu = nextHop;
    if (reporter) f.reporter = address(reporter);
    return f;
}

void settleEngine() {
    corvane::app::sharedEngine().runAndWait([] {});
    corvane::app::sharedEngine().runAndWait([] {});
}

const QString kData =
    QStringLiteral("The largest echo request that passes carries %1 bytes of data.");

} // namespace

class PathMtuContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults();
    void target_data();
    void target();
    void familySignals();
    void clamping_data();
    void clamping();
    void resetOptions();
    void scriptedSearch();
    void progress();
    void resultDetail_data();
    void resultDetail();
    void searchFailures_data();
    void searchFailures();
    void failedResolution_data();
    void failedResolution();
    void searchOnFakes();
    void restartDropsQueuedEvents();
    void destroyWhileRunning();

private:
    // Starts a search to a name whose resolution never returns, so only
    // scripted events apply (an address literal would not wait for one).
    void startHeld(PathMtuContext& context, const QString& target);

    corvane::test::FakeBackends fakes;
};

void PathMtuContextTest::initTestCase() {
    qputenv("TZ", "CVT-2");
    tzset();
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("fileserver", address("192.0.2.10"));
    fakes.probe->addHost("v6only", address("2001:db8::10"));
}

void PathMtuContextTest::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fakes.probe->resolves.setScript(
        [this](const std::string& host, const IpAddress::Family& family) {
            return fakes.probe->tableAnswer(host, family);
        });
    // Echoes up to 1400 bytes pass; bigger ones get a too-big answer from a router.
    fakes.probe->echoes.setScript([](const corvane::net::ProbeRequest& request, size_t) {
        ProbeResult result = corvane::test::FakeProbeBackend::replyFrom(request.target);
        if (request.payloadSize + 28 > 1400) {
            result.kind = Kind::PacketTooBig;
            result.responder = address("198.51.100.2");
            result.mtu = 1400;
        }
        return corvane::test::FakeAnswer<ProbeResult>{result};
    });
}

void PathMtuContextTest::cleanup() {
    QVERIFY(fakes.probe->endHeldResolutions());
    QLocale::setDefault(QLocale::c());
}

void PathMtuContextTest::startHeld(PathMtuContext& context, const QString& target) {
    fakes.probe->resolves.hold();
    const size_t before = fakes.probe->resolves.count();
    context.setTarget(target);
    context.start();
    QVERIFY(context.running());
    // Held for certain, so that cleanup() can end it where it waits.
    QVERIFY(fakes.probe->resolves.waitForCount(before + 1));
}

void PathMtuContextTest::defaults() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    QCOMPARE(context.kind(), corvane::app::ToolContext::PathMtu);
    QCOMPARE(context.timeoutMs(), 2000);
    QCOMPARE(context.intervalMs(), 1000);
    QCOMPARE(context.tries(), 3);
    QCOMPARE(context.family(), PathMtuContext::IPv4);
    QVERIFY(!context.canStart());
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.resultText(), QString());
    QCOMPARE(context.resultDetail(), QString());
    QVERIFY(!context.silentlyDropped());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.progressText(), QString());
    QVERIFY(!context.hasResults());
    QCOMPARE(context.resultsText(), QString());
    QCOMPARE(context.exportTitle(), QStringLiteral("Path MTU"));
    QVERIFY(context.results() && context.results()->parent() == &context);
    context.start();
    QVERIFY(!context.running());
}

void PathMtuContextTest::target_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<int>("effectiveFamily");
    const QString ports =
        QStringLiteral("The path MTU doesn't go by ports: enter just the host name or address.");
    QTest::newRow("empty") << ""
                           << "" << false << false << 0;
    QTest::newRow("blank") << "   "
                           << "" << false << false << 0;
    QTest::newRow("address and port") << "192.0.2.1:80" << ports << false << false << 0;
    QTest::newRow("bad port") << "fileserver:0" << ports << false << false << 0;
    QTest::newRow("bad host") << "file_server!"
                              << "Not a valid host name or IP address." << false << false << 0;
    QTest::newRow("ipv6") << "2001:db8::1"
                          << "" << true << true << 1;
    QTest::newRow("name") << "fileserver"
                          << "" << true << false << 0;
}

void PathMtuContextTest::target() {
    QFETCH(QString, text);
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    context.setTarget(text);
    QCOMPARE(context.target(), text);
    QTEST(context.targetError(), "error");
    QTEST(context.canStart(), "canStart");
    QTEST(context.targetIsAddress(), "isAddress");
    QTEST(int(context.effectiveFamily()), "effectiveFamily");
}

void PathMtuContextTest::familySignals() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    SignalLog log(&context);
    context.setTarget(QStringLiteral("2001:db8::1"));
    QCOMPARE(log.take(),
             QStringList({"targetChanged", "effectiveFamilyChanged", "canStartChanged"}));
    context.setFamily(PathMtuContext::IPv6);
    QCOMPARE(log.take(), QStringList({"familyChanged"}));
    context.setFamily(PathMtuContext::IPv6);
    QCOMPARE(log.take(), QStringList());
    context.setTarget(QStringLiteral("fileserver"));
    QCOMPARE(log.take(), QStringList({"targetChanged"}));
    context.setFamily(PathMtuContext::IPv4);
    QCOMPARE(log.take(), QStringList({"familyChanged", "effectiveFamilyChanged"}));
    // As the command line sets it.
    QVERIFY(context.setProperty("family", QStringLiteral("IPv6")));
    QCOMPARE(context.family(), PathMtuContext::IPv6);
}

void PathMtuContextTest::clamping_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("timeout low") << QByteArray("timeoutMs") << 50 << 100;
    QTest::newRow("timeout high") << QByteArray("timeoutMs") << 70000 << 60000;
    QTest::newRow("interval low") << QByteArray("intervalMs") << 100 << 200;
    QTest::newRow("interval high") << QByteArray("intervalMs") << 99999 << 60000;
    QTest::newRow("tries low") << QByteArray("tries") << 0 << 1;
    QTest::newRow("tries high") << QByteArray("tries") << 9 << 5;
}

void PathMtuContextTest::clamping() {
    QFETCH(QByteArray, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    SignalLog log(&context);
    QVERIFY(context.setProperty(property, value));
    QCOMPARE(context.property(property).toInt(), stored);
    QCOMPARE(log.take(), QStringList({QString::fromLatin1(property + "Changed")}));
    QVERIFY(context.setProperty(property, stored));
    QCOMPARE(log.take(), QStringList());
}

void PathMtuContextTest::resetOptions() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    context.setFamily(PathMtuContext::IPv6);
    context.setTimeoutMs(500);
    context.setIntervalMs(300);
    context.setTries(1);
    SignalLog log(&context);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList({"timeoutMsChanged", "intervalMsChanged", "triesChanged"}));
    QCOMPARE(context.family(), PathMtuContext::IPv6);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList());
}

void PathMtuContextTest::scriptedSearch() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    SignalLog log(&context);
    startHeld(context, QStringLiteral(" fileserver "));
    QCOMPARE(log.take(),
             QStringList({"targetChanged", "canStartChanged", "titleChanged", "runningChanged",
                          "canStartChanged", "progressChanged", "sessionChanged"}));
    QCOMPARE(context.title(), QStringLiteral("Path MTU fileserver"));
    QCOMPARE(context.statusText(), QStringLiteral("Resolving fileserver…"));
    QCOMPARE(context.progressText(), context.statusText());
    QCOMPARE(context.exportSubject(), QStringLiteral("fileserver"));

    context.handleEvent(started("192.0.2.10", "eth0", 1500, 576, 1500));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries().value(0),
             QStringLiteral("fileserver"));
    QCOMPARE(context.statusText(),
             QStringLiteral("Finding the path MTU to fileserver [192.0.2.10], out on eth0"));
    QCOMPARE(context.progressText(),
             QStringLiteral("Finding the path MTU to fileserver [192.0.2.10], out on eth0: 576 "
                            "to 1,500 bytes"));
    QCOMPARE(context.progress(), 0.0);
    QVERIFY(!context.hasResults());

    QSignalSpy hasResults(&context, &PathMtuContext::hasResultsChanged);
    context.handleEvent(probe(1, 1500, 1, Kind::PacketTooBig, "198.51.100.2", 0, 1500, 1492));
    QCOMPARE(hasResults.count(), 1);
    QVERIFY(context.hasResults());
    QVERIFY(context.progressText().endsWith(QStringLiteral(": 576 to 1,499 bytes")));
    context.handleEvent(probe(2, 1492, 1, Kind::Reply, "192.0.2.10", 1492, 1500, 0, 3.25));
    QVERIFY(context.progressText().endsWith(QStringLiteral(": 1,492 to 1,499 bytes")));
    context.handleEvent(probe(3, 1496, 1, Kind::Timeout, nullptr, 1492, 1500));
    context.handleEvent(probe(4, 1496, 2, Kind::Timeout, nullptr, 1492, 1496));
    log.take();
    context.handleEvent(found(1492, false, 1492, "198.51.100.2"));
    QCOMPARE(log.take(), QStringList({"hasResultsChanged", "runningChanged", "canStartChanged",
                                      "progressChanged", "sessionChanged", "progressChanged",
                                      "sessionChanged"}));
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.resultText(),
             QStringLiteral("Path MTU to fileserver [192.0.2.10]: 1,492 bytes"));
    QCOMPARE(context.resultDetail(),
             QStringLiteral("8 bytes less than eth0's MTU of 1,500 bytes: a link on the way has a "
                            "smaller one, as tunnels, VPNs and PPPoE (1,492 bytes) do. "
                            "198.51.100.2 said the next hop takes 1,492 bytes. ") +
                 kData.arg(QStringLiteral("1,464")));
    QCOMPARE(context.exportTitle(), QStringLiteral("Path MTU fileserver [192.0.2.10]"));
    QCOMPARE(context.resultsText(),
             QStringLiteral("Path MTU fileserver [192.0.2.10]\n"
                            "#  Time      Size   Response                                         "
                            "             RTT\n"
                            "1  10:00:01  1,500  198.51.100.2: Packet too big: the next hop takes "
                            "1,492 bytes\n"
                            "2  10:00:02  1,492  192.0.2.10: Reply                                "
                            "             3.25 ms\n"
                            "3  10:00:03  1,496  No answer\n"
                            "4  10:00:04  1,496  No answer (try 2)\n"
                            "             1,492  Path MTU\n"));
    QCOMPARE(context.resultsCsv(), context.results()->toCsv());

    // Starting again clears the rows, the texts and the records.
    context.start();
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.resultText(), QString());
    QCOMPARE(context.resultDetail(), QString());
    QCOMPARE(context.resolvedAddress(), QString());
    QVERIFY(!context.hasResults());
    context.stop();
    QCOMPARE(context.statusText(), QString());
}

void PathMtuContextTest::progress() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    startHeld(context, QStringLiteral("fileserver"));
    QCOMPARE(context.progress(), -1.0);
    context.handleEvent(started("192.0.2.10", "", 0, 576, 1500));
    QCOMPARE(context.statusText(),
             QStringLiteral("Finding the path MTU to fileserver [192.0.2.10]"));
    QCOMPARE(context.progress(), 0.0);
    // Nothing passed yet, the top halved: log2 of the open sizes against the whole.
    context.handleEvent(probe(1, 1500, 1, Kind::Timeout, nullptr, 0, 1038));
    QVERIFY(qFuzzyCompare(context.progress(), 1 - std::log2(1038.0 - 575 - 1) / std::log2(925.0)));
    context.handleEvent(probe(2, 1037, 1, Kind::Reply, "192.0.2.10", 1037, 1038));
    QCOMPARE(context.progress(), 1.0);
    context.handleEvent(probe(3, 1037, 1, Kind::Reply, "192.0.2.10", 1036, 1038));
    QCOMPARE(context.progress(), 1.0); // one size still open counts as done
    context.handleEvent(probe(4, 1037, 1, Kind::Reply, "192.0.2.10", 1036, 1039));
    QVERIFY(context.progress() < 1.0);
    context.stop();
    QCOMPARE(context.progress(), -1.0);
}

void PathMtuContextTest::resultDetail_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<int>("mtu");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("nextHop");
    QTest::addColumn<QString>("reporter");
    QTest::addColumn<QString>("detail");
    const QString vanished = QStringLiteral(
        "Bigger packets vanished without a word: nothing on the way said they were too big. Such "
        "a black hole stalls connections that send big packets, unless the systems at their ends "
        "send smaller ones. ");
    QTest::newRow("as wide as the interface")
        << "192.0.2.10"
        << "eth0" << 1500 << 1500 << 1500 << false << 0 << ""
        << "As much as eth0 takes: nothing on the way has a smaller MTU. " + kData.arg("1,472");
    QTest::newRow("ipv6") << "2001:db8::10"
                          << "eth0" << 1500 << 1500 << 1500 << false << 0 << ""
                          << "As much as eth0 takes: nothing on the way has a smaller MTU. " +
                                 kData.arg("1,452");
    QTest::newRow("one byte less")
        << "192.0.2.10"
        << "" << 1500 << 1500 << 1499 << false << 0 << ""
        << "1 byte less than the interface packets go out on's MTU of 1,500 bytes: a link on the "
           "way has a smaller one, as tunnels, VPNs and PPPoE (1,492 bytes) do. " +
               kData.arg("1,471");
    QTest::newRow("loopback wider than any packet")
        << "127.0.0.1"
        << "lo" << 65536 << 65535 << 65535 << false << 0 << ""
        << "As much as lo takes: nothing on the way has a smaller MTU. " + kData.arg("65,507");
    QTest::newRow("loopback, smaller path")
        << "127.0.0.1"
        << "lo" << 65536 << 65535 << 65000 << false << 0 << ""
        << "535 bytes less than lo's MTU of 65,535 bytes: a link on the way has a smaller one, as "
           "tunnels, VPNs and PPPoE (1,492 bytes) do. " +
               kData.arg("64,972");
    QTest::newRow("untold, up to the top")
        << "192.0.2.10"
        << "eth0" << 0 << 1500 << 1500 << false << 0 << ""
        << "The system doesn't tell eth0's MTU; the search went up to 1,500 bytes, as Ethernet's "
           "is. " +
               kData.arg("1,472");
    QTest::newRow("untold, below the top")
        << "192.0.2.10"
        << "eth0" << 0 << 1500 << 1400 << false << 0 << "" << kData.arg("1,372");
    QTest::newRow("black hole after a hint")
        << "192.0.2.10"
        << "eth0" << 1500 << 1500 << 1300 << true << 1400 << ""
        << "200 bytes less than eth0's MTU of 1,500 bytes: a link on the way has a smaller one, "
           "as tunnels, VPNs and PPPoE (1,492 bytes) do. A router said the next hop takes 1,400 "
           "bytes. " +
               vanished + kData.arg("1,272");
    QTest::newRow("router hint")
        << "2001:db8::10"
        << "eth0" << 1500 << 1500 << 1400 << false << 1400 << "2001:db8:1::2"
        << "100 bytes less than eth0's MTU of 1,500 bytes: a link on the way has a smaller one, "
           "as tunnels, VPNs and PPPoE (1,492 bytes) do. 2001:db8:1::2 said the next hop takes "
           "1,400 bytes. " +
               kData.arg("1,352");
}

void PathMtuContextTest::resultDetail() {
    QFETCH(QString, to);
    QFETCH(QString, interface);
    QFETCH(int, mtu);
    QFETCH(int, high);
    QFETCH(int, found);
    QFETCH(bool, silent);
    QFETCH(int, nextHop);
    QFETCH(QString, reporter);
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    startHeld(context, QStringLiteral("fileserver"));
    const QByteArray toText = to.toLatin1();
    const QByteArray interfaceText = interface.toLatin1();
    const QByteArray reporterText = reporter.toLatin1();
    context.handleEvent(
        started(toText.data(), interfaceText.data(), mtu, to.contains(':') ? 1280 : 576, high));
    QCOMPARE(context.resultDetail(), QString()); // nothing found yet
    context.handleEvent(
        ::found(found, silent, nextHop, reporter.isEmpty() ? nullptr : reporterText.data()));
    QTEST(context.resultDetail(), "detail");
    QCOMPARE(context.silentlyDropped(), silent);
    QCOMPARE(
        context.resultText(),
        QStringLiteral("Path MTU to fileserver [%1]: %2 bytes").arg(to, QLocale().toString(found)));
    QCOMPARE(context.results()->cellText(0, 3),
             silent ? QStringLiteral("Path MTU (bigger packets vanished without a word)")
                    : QStringLiteral("Path MTU"));
    // The conclusion row alone is no result to export.
    QVERIFY(!context.hasResults());
}

void PathMtuContextTest::searchFailures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withProbe");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing answered")
        << 1 << true
        << "fileserver [192.0.2.10] answered no ping of any size, not even 576 bytes: it doesn't "
           "answer pings, or they don't get through.";
    QTest::newRow("stopped by an answer")
        << 2 << true << "The search stopped at 1,500 bytes: 198.51.100.1: TTL expired in transit";
    QTest::newRow("failed before any probe")
        << 2 << false << "The search failed: Couldn't set Don't Fragment";
}

void PathMtuContextTest::searchFailures() {
    QFETCH(int, kind);
    QFETCH(bool, withProbe);
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    startHeld(context, QStringLiteral("fileserver"));
    context.handleEvent(started("192.0.2.10", "eth0", 1500, 576, 1500));
    if (withProbe)
        context.handleEvent(probe(1, 1500, 1, kind == 1 ? Kind::Timeout : Kind::TtlExpired,
                                  kind == 1 ? nullptr : "198.51.100.1", 0, 1501));
    engine::PathMtuFailed failed;
    failed.kind = kind;
    failed.message = "Couldn't set Don't Fragment";
    QSignalSpy running(&context, &PathMtuContext::runningChanged);
    context.handleEvent(failed);
    QCOMPARE(running.count(), 1);
    QVERIFY(!context.running());
    QTEST(context.sessionError(), "error");
    QTEST(context.statusText(), "error");
    QCOMPARE(context.resultText(), QString());
    QCOMPARE(context.results()->count(), withProbe ? 1 : 0);
    QCOMPARE(context.hasResults(), withProbe);
}

void PathMtuContextTest::failedResolution_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such host") << "nowhere" << 0 << 1
                                  << "nowhere doesn't resolve: there's no such host.";
    QTest::newRow("no IPv6") << "fileserver" << 1 << 2 << "fileserver has no IPv6 address.";
    QTest::newRow("no IPv4") << "v6only" << 0 << 2 << "v6only has no IPv4 address.";
    QTest::newRow("try again") << "fileserver" << 0 << 3
                               << "Couldn't resolve fileserver: Temporary failure";
}

void PathMtuContextTest::failedResolution() {
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(int, status);
    if (status > 2) {
        fakes.probe->resolves.setScript([=](const std::string&, const IpAddress::Family&) {
            ResolveResult result;
            result.status = ResolveResult::Status(status);
            result.message = "Temporary failure";
            return result;
        });
    }
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    context.setTarget(target);
    context.setFamily(PathMtuContext::Family(family));
    const QStringList history = corvane::app::TargetHistory::instance()->entries();
    context.start();
    QTRY_VERIFY(!context.running());
    QTEST(context.sessionError(), "error");
    QTEST(context.statusText(), "error");
    QVERIFY(!context.hasResults());
    QCOMPARE(corvane::app::TargetHistory::instance()->entries(), history);
}

void PathMtuContextTest::searchOnFakes() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    context.setTarget(QStringLiteral("fileserver"));
    context.setIntervalMs(200);
    context.setTimeoutMs(300);
    context.setTries(2);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resultText(),
             QStringLiteral("Path MTU to fileserver [192.0.2.10]: 1,400 bytes"));
    const auto& probes = context.results()->probes();
    QVERIFY(probes.size() >= 2);
    QCOMPARE(probes.front().size, 1500);
    QCOMPARE(probes.front().payload, 1472);
    QCOMPARE(probes.front().mtu, 1400);
    QCOMPARE(probes.back().status, corvane::app::PingResultModel::Reply);
    QCOMPARE(int(probes.size()), int(fakes.probe->echoes.count() - before));
    const auto request = fakes.probe->echoes.calls()[before].request;
    QVERIFY(request.dontFragment);
    QCOMPARE(request.timeoutMs, int64_t(300));
}

void PathMtuContextTest::restartDropsQueuedEvents() {
    PathMtuContext context(QStringLiteral("Path MTU"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.10"));
    context.setIntervalMs(200);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    settleEngine();
    context.stop();
    QCoreApplication::processEvents();
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
    context.setTarget(QStringLiteral("192.0.2.11"));
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 10000);
    QCOMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.11"));
    QCOMPARE(context.results()->probes().front().sequence, 1);
    QCOMPARE(context.results()->probes().back().responder, QStringLiteral("192.0.2.11"));
}

void PathMtuContextTest::destroyWhileRunning() {
    // Every size goes unanswered, so the search would run on for seconds.
    fakes.probe->echoes.answerAll(ProbeResult{Kind::Timeout, {}, {}, 0, -1, 0, {}});
    auto context = std::make_unique<PathMtuContext>(QStringLiteral("Path MTU"), nullptr);
    context->setTarget(QStringLiteral("192.0.2.10"));
    context->setIntervalMs(200);
    context->setTimeoutMs(100);
    context->start();
    QTRY_VERIFY(context->hasResults());
    context.reset();
    const size_t sent = fakes.probe->echoes.count();
    QTest::qWait(500);
    settleEngine();
    QCOMPARE(fakes.probe->echoes.count(), sent);
}

QTEST_GUILESS_MAIN(PathMtuContextTest)
#include "path_mtu_context_test.moc"
