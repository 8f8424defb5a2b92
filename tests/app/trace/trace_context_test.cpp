// The Traceroute tab's view model on an engine made from scripted backends:
// target checks, option clamping, a scripted session's hops, progress, status,
// selection and exports byte for byte, failed resolution, a trace whose every
// probe fails here, and events of stopped sessions.

#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/trace/trace_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/signal_log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

using corvane::app::PingResultModel;
using corvane::app::TraceContext;
using corvane::app::TraceHopModel;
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

engine::TraceProbe probe(int round, int ttl, int attempt, Kind kind, const char* from, double rtt,
                         int hops, qint64 atMs) {
    engine::TraceProbe p;
    p.round = round;
    p.ttl = ttl;
    p.attempt = attempt;
    p.hops = hops;
    p.time = engine::EventTime(std::chrono::microseconds((kBaseMs + atMs) * 1000));
    p.result.kind = kind;
    if (from) p.result.responder = address(from);
    p.result.roundTripMs = rtt;
    if (kind == Kind::Unreachable) p.result.unreachable = ProbeResult::Unreachable::Host;
    return p;
}

// Lets the loop thread finish what it has queued.
void settleEngine() {
    corvane::app::sharedEngine().runAndWait([] {});
    corvane::app::sharedEngine().runAndWait([] {});
}

} // namespace

class TraceContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults();
    void target_data();
    void target();
    void targetAndFamilySignals();
    void clamping_data();
    void clamping();
    void resetOptions();
    void settingsByName();
    void percentiles();

    void scriptedSession();
    void rowsFollowThePath();
    void lateAnswers_data();
    void lateAnswers();
    void selection();
    void unlimitedRounds();
    void failedResolution_data();
    void failedResolution();
    void optionsReachTheEngine();
    void everyProbeFailsHere_data();
    void everyProbeFailsHere();
    void namesAfterFinishButNotAfterStop();
    void restartDropsQueuedEvents();
    void destroyWhileRunning();

private:
    corvane::test::FakeBackends fakes;
};

void TraceContextTest::initTestCase() {
    qputenv("TZ", "CVT-2"); // UTC+2 without a zone database
    tzset();
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("fileserver", address("192.0.2.10"));
    fakes.probe->addHost("v6only", address("2001:db8::10"));
}

void TraceContextTest::init() {
    QSettings().remove(TraceContext::kPercentileKey);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A path of two routers before the target, each answering from 198.51.100.ttl.
    fakes.probe->echoes.setScript([](const corvane::net::ProbeRequest& request, size_t) {
        ProbeResult result = corvane::test::FakeProbeBackend::replyFrom(request.target);
        if (request.ttl < 3) {
            result.kind = Kind::TtlExpired;
            result.responder = address(("198.51.100." + std::to_string(request.ttl)).c_str());
        }
        return corvane::test::FakeAnswer<ProbeResult>{result};
    });
    fakes.probe->resolves.setScript(
        [this](const std::string& host, const IpAddress::Family& family) {
            return fakes.probe->tableAnswer(host, family);
        });
    fakes.probe->reverseNames.setScript(
        [](const IpAddress& a) { return "host-" + a.toString() + ".test"; });
}

void TraceContextTest::cleanup() {
    QVERIFY(fakes.probe->endHeldResolutions());
    fakes.probe->reverseNames.release();
    QLocale::setDefault(QLocale::c());
}

void TraceContextTest::defaults() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    QCOMPARE(context.kind(), corvane::app::ToolContext::Trace);
    QCOMPARE(context.title(), QStringLiteral("Traceroute"));
    QCOMPARE(context.target(), QString());
    QCOMPARE(context.targetError(), QString());
    QVERIFY(!context.targetIsAddress());
    QVERIFY(!context.canStart());
    QCOMPARE(context.family(), TraceContext::IPv4);
    QCOMPARE(context.maxHops(), 30);
    QCOMPARE(context.payloadSize(), 56);
    QCOMPARE(context.timeoutMs(), 1000);
    QCOMPARE(context.intervalMs(), 1000);
    QVERIFY(!context.roundsLimited());
    QCOMPARE(context.roundLimit(), 3);
    QVERIFY(context.reverseDns());
    QCOMPARE(context.availablePercentiles(), QList<int>({0, 50, 95, 99, 100}));
    QCOMPARE(context.shownPercentiles(), QList<int>({50, 95, 99}));
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(context.progress(), -1.0);
    QVERIFY(!context.hasResults());
    QCOMPARE(context.resultsText(), QString());
    QCOMPARE(context.resultsCsv(),
             QStringLiteral("round,ttl,time,status,responder,name,rtt_ms,message,attempt\r\n"));
    QCOMPARE(context.selectedHop(), 0);
    QCOMPARE(context.selectedResults(), nullptr);
    QCOMPARE(context.selectedHopText(), QString());
    QVERIFY(context.hops() && context.hops()->parent() == &context);
    context.start(); // no target: nothing
    QVERIFY(!context.running());
}

void TraceContextTest::target_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<int>("effectiveFamily");
    const QString ports =
        QStringLiteral("Traceroute doesn't use ports: enter just the host name or address.");
    const QString badHost = QStringLiteral("Not a valid host name or IP address.");
    QTest::newRow("empty") << ""
                           << "" << false << false << 0;
    QTest::newRow("blanks") << "  "
                            << "" << false << false << 0;
    QTest::newRow("name") << " fileserver "
                          << "" << true << false << 0;
    QTest::newRow("name and port") << "fileserver:80" << ports << false << false << 0;
    QTest::newRow("bad port") << "192.0.2.1:99999" << ports << false << false << 0;
    QTest::newRow("bracketed ipv6") << "[2001:db8::1]"
                                    << "" << true << true << 1;
    QTest::newRow("bracketed ipv6 port") << "[2001:db8::1]:80" << ports << false << false << 0;
    QTest::newRow("bad host") << "file server" << badHost << false << false << 0;
}

void TraceContextTest::target() {
    QFETCH(QString, text);
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(text);
    QCOMPARE(context.target(), text);
    QTEST(context.targetError(), "error");
    QTEST(context.canStart(), "canStart");
    QTEST(context.targetIsAddress(), "isAddress");
    QTEST(int(context.effectiveFamily()), "effectiveFamily");
}

void TraceContextTest::targetAndFamilySignals() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    SignalLog log(&context);
    context.setTarget(QStringLiteral("2001:db8::1"));
    QCOMPARE(log.take(),
             QStringList({"targetChanged", "effectiveFamilyChanged", "canStartChanged"}));
    context.setTarget(QStringLiteral("2001:db8::1"));
    QCOMPARE(log.take(), QStringList());
    // A literal keeps its own family.
    context.setFamily(TraceContext::IPv6);
    QCOMPARE(log.take(), QStringList({"familyChanged"}));
    context.setTarget(QStringLiteral("fileserver"));
    QCOMPARE(log.take(), QStringList({"targetChanged"}));
    context.setFamily(TraceContext::IPv4);
    QCOMPARE(log.take(), QStringList({"familyChanged", "effectiveFamilyChanged"}));
    context.setTarget(QStringLiteral("fileserver:22"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "canStartChanged"}));
}

void TraceContextTest::clamping_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("maxHops low") << QByteArray("maxHops") << 0 << 1;
    QTest::newRow("maxHops high") << QByteArray("maxHops") << 100 << 64;
    QTest::newRow("payload low") << QByteArray("payloadSize") << -1 << 0;
    QTest::newRow("payload high") << QByteArray("payloadSize") << 70000 << 65500;
    QTest::newRow("timeout low") << QByteArray("timeoutMs") << 5 << 100;
    QTest::newRow("timeout high") << QByteArray("timeoutMs") << 90000 << 60000;
    QTest::newRow("interval low") << QByteArray("intervalMs") << 50 << 200;
    QTest::newRow("interval high") << QByteArray("intervalMs") << 61000 << 60000;
    QTest::newRow("rounds low") << QByteArray("roundLimit") << 0 << 1;
    QTest::newRow("rounds high") << QByteArray("roundLimit") << 5000 << 1000;
}

void TraceContextTest::clamping() {
    QFETCH(QByteArray, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    SignalLog log(&context);
    QVERIFY(context.setProperty(property, value));
    QCOMPARE(context.property(property).toInt(), stored);
    QCOMPARE(log.take(), QStringList({QString::fromLatin1(property + "Changed")}));
    QVERIFY(context.setProperty(property, stored));
    QCOMPARE(log.take(), QStringList());
}

void TraceContextTest::resetOptions() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("fileserver"));
    context.setFamily(TraceContext::IPv6);
    context.setMaxHops(5);
    context.setPayloadSize(100);
    context.setIntervalMs(300);
    context.setTimeoutMs(400);
    context.setRoundsLimited(true);
    context.setRoundLimit(9);
    context.setReverseDns(false);
    SignalLog log(&context);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList({"maxHopsChanged", "payloadSizeChanged", "intervalMsChanged",
                                      "timeoutMsChanged", "roundsLimitedChanged",
                                      "roundLimitChanged", "reverseDnsChanged"}));
    QCOMPARE(context.maxHops(), 30);
    QCOMPARE(context.roundLimit(), 3);
    QVERIFY(context.reverseDns());
    QCOMPARE(context.target(), QStringLiteral("fileserver"));
    QCOMPARE(context.family(), TraceContext::IPv6);
    context.resetOptions();
    QCOMPARE(log.take(), QStringList());
}

void TraceContextTest::settingsByName() {
    // As the command line and tool links set them: enum keys as text.
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    QVERIFY(context.setProperty("family", QStringLiteral("IPv6")));
    QCOMPARE(context.family(), TraceContext::IPv6);
    QVERIFY(context.setProperty("target", QStringLiteral("fileserver")));
    QVERIFY(context.setProperty("reverseDns", false));
    QVERIFY(context.setProperty("roundsLimited", true));
    QVERIFY(context.canStart());
    QVERIFY(!context.reverseDns());
    QVERIFY(context.roundsLimited());
}

void TraceContextTest::percentiles() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    QSignalSpy changed(&context, &TraceContext::shownPercentilesChanged);
    context.setPercentileShown(0, true);
    context.setPercentileShown(0, true);
    context.setPercentileShown(42, true);
    context.setPercentileShown(95, false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(context.shownPercentiles(), QList<int>({0, 50, 99}));
    QCOMPARE(QSettings().value(TraceContext::kPercentileKey).toString(), QStringLiteral("0,50,99"));
    TraceContext other(QStringLiteral("Traceroute"), nullptr);
    QCOMPARE(other.shownPercentiles(), QList<int>({0, 50, 99}));
    // The ping tool keeps its own.
    QVERIFY(!QSettings().contains(QStringLiteral("ping/shownPercentiles")));
}

// A session whose resolution never returns, so only the scripted events apply:
// two rounds through a path of three hops, the second cut short at hop 2 by an
// unreachable answer, the third growing back to hop 3.
void TraceContextTest::scriptedSession() {
    fakes.probe->resolves.hold();
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral(" fileserver "));
    context.setRoundsLimited(true);
    SignalLog log(&context);
    context.start();
    QCOMPARE(log.take(), QStringList({"titleChanged", "selectedHopChanged", "runningChanged",
                                      "canStartChanged", "progressChanged", "sessionChanged"}));
    QVERIFY(context.running() && context.isBusy() && !context.canStart());
    QCOMPARE(context.title(), QStringLiteral("Traceroute fileserver"));
    QCOMPARE(context.exportSubject(), QStringLiteral("fileserver"));
    QCOMPARE(context.statusText(), QStringLiteral("Resolving fileserver…"));
    QCOMPARE(context.progressText(), context.statusText());
    QCOMPARE(context.progress(), -1.0);

    context.handleEvent(engine::TraceStarted{address("192.0.2.10")});
    QCOMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.10"));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries().value(0),
             QStringLiteral("fileserver"));
    QCOMPARE(context.destination(), QStringLiteral("fileserver [192.0.2.10]"));
    context.handleEvent(engine::TraceRound{1, 30});
    QCOMPARE(context.statusText(), QStringLiteral("Tracing fileserver [192.0.2.10], round 1 of 3"));
    QCOMPARE(context.progress(), 0.0);
    QCOMPARE(context.hops()->count(), 0);

    TraceHopModel& hops = *context.hops();
    QSignalSpy resets(&hops, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&hops, &QAbstractItemModel::rowsRemoved);
    log.take();
    context.handleEvent(probe(1, 1, 1, Kind::TtlExpired, "198.51.100.1", 1.5, 30, 100));
    // The new row, the path length, the carried loss of the grown table, the
    // outcome's row and the carried loss again: each may concern the plot.
    QCOMPARE(log.take(),
             QStringList({"selectedHopChanged", "selectedHopChanged", "selectedHopChanged",
                          "selectedHopChanged", "selectedHopChanged", "hasResultsChanged",
                          "progressChanged"}));
    QVERIFY(context.hasResults());
    QVERIFY(qFuzzyCompare(context.progress(), (1.0 / 30) / 3));
    // Time-outs with a retry to come leave the round's progress alone.
    context.handleEvent(probe(1, 2, 1, Kind::Timeout, nullptr, 0, 30, 1100));
    context.handleEvent(probe(1, 2, 2, Kind::Timeout, nullptr, 0, 30, 2100));
    QVERIFY(qFuzzyCompare(context.progress(), (1.0 / 30) / 3));
    context.handleEvent(probe(1, 2, 3, Kind::Timeout, nullptr, 0, 30, 3100));
    QVERIFY(qFuzzyCompare(context.progress(), (2.0 / 30) / 3));
    context.handleEvent(probe(1, 3, 1, Kind::Reply, "192.0.2.10", 12.0, 3, 4100));
    QVERIFY(qFuzzyCompare(context.progress(), 1.0 / 3));
    QCOMPARE(hops.count(), 3);

    context.handleEvent(engine::TraceRound{2, 3});
    QCOMPARE(context.statusText(), QStringLiteral("Tracing fileserver [192.0.2.10], round 2 of 3"));
    QVERIFY(qFuzzyCompare(context.progress(), 1.0 / 3));
    context.handleEvent(probe(2, 1, 1, Kind::TtlExpired, "198.51.100.1", 2.0, 3, 5100));
    QVERIFY(qFuzzyCompare(context.progress(), (1 + 1.0 / 3) / 3));
    context.handleEvent(probe(2, 2, 1, Kind::Unreachable, "198.51.100.2", 5.5, 2, 6100));
    QVERIFY(qFuzzyCompare(context.progress(), 2.0 / 3));
    // The path ends at hop 2 now; hop 3 stays, beyond it, and the selection
    // follows the end of the path.
    QCOMPARE(hops.count(), 3);
    QCOMPARE(hops.pathLength(), 2);
    QCOMPARE(context.selectedHop(), 2);
    QCOMPARE(context.selectedResults(), hops.series(2));
    QCOMPARE(context.exportTitle(),
             QStringLiteral("Traceroute fileserver [192.0.2.10], hop 2: 198.51.100.2"));

    context.handleEvent(engine::TraceRound{3, 2});
    context.handleEvent(probe(3, 1, 1, Kind::TtlExpired, "198.51.100.1", 1.0, 2, 7100));
    context.handleEvent(probe(3, 2, 1, Kind::TtlExpired, "198.51.100.2", 4.0, 3, 8100));
    context.handleEvent(probe(3, 3, 1, Kind::Reply, "192.0.2.10", 10.0, 3, 9100));
    QCOMPARE(hops.pathLength(), 3);
    QCOMPARE(hops.series(3)->count(), 2); // its history came back with it
    QCOMPARE(resets.count(), 0);
    QCOMPARE(removals.count(), 0);
    QCOMPARE(context.progress(), 1.0);
    context.handleEvent(engine::TraceName{address("198.51.100.1"), "gw.example"});

    log.take();
    context.handleEvent(engine::TraceFinished{});
    QCOMPARE(log.take(), QStringList({"runningChanged", "canStartChanged", "progressChanged",
                                      "sessionChanged"}));
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.progressText(), QString());

    QCOMPARE(context.exportTitle(),
             QStringLiteral("Traceroute fileserver [192.0.2.10], hop 3: 192.0.2.10"));
    QCOMPARE(context.resultsText(),
             QStringLiteral(
                 "Traceroute fileserver [192.0.2.10], hop 3: 192.0.2.10\n"
                 "Hop  Host                       Loss   No Reply  Rounds  Last     Avg      Best  "
                 "   Worst\n"
                 "1    gw.example [198.51.100.1]  0%     0%        3       1.00 ms  1.50 ms  1.00 "
                 "ms  2.00 ms\n"
                 "2    198.51.100.2               33.3%  60.0%     3       4.00 ms  4.75 ms  4.00 "
                 "ms  5.50 ms\n"
                 "3    192.0.2.10                 0%     0%        2       10.0 ms  11.0 ms  10.0 "
                 "ms  12.0 ms\n"));
    QCOMPARE(context.resultsCsv(),
             QStringLiteral(
                 "round,ttl,time,status,responder,name,rtt_ms,message,attempt\r\n"
                 "1,1,2026-12-26T10:00:00.100+02:00,ttl_expired,198.51.100.1,gw.example,1.500,"
                 "TTL expired in transit,1\r\n"
                 "1,2,2026-12-26T10:00:01.100+02:00,timeout,,,,Request timed out,1\r\n"
                 "1,2,2026-12-26T10:00:02.100+02:00,timeout,,,,Request timed out,2\r\n"
                 "1,2,2026-12-26T10:00:03.100+02:00,timeout,,,,Request timed out,3\r\n"
                 "1,3,2026-12-26T10:00:04.100+02:00,reply,192.0.2.10,,12.000,,1\r\n"
                 "2,1,2026-12-26T10:00:05.100+02:00,ttl_expired,198.51.100.1,gw.example,2.000,"
                 "TTL expired in transit,1\r\n"
                 "2,2,2026-12-26T10:00:06.100+02:00,unreachable,198.51.100.2,,5.500,"
                 "Destination host unreachable,1\r\n"
                 "3,1,2026-12-26T10:00:07.100+02:00,ttl_expired,198.51.100.1,gw.example,1.000,"
                 "TTL expired in transit,1\r\n"
                 "3,2,2026-12-26T10:00:08.100+02:00,ttl_expired,198.51.100.2,,4.000,"
                 "TTL expired in transit,1\r\n"
                 "3,3,2026-12-26T10:00:09.100+02:00,reply,192.0.2.10,,10.000,,1\r\n"));

    // A new start clears the table and the plot's series with it.
    QPointer<PingResultModel> shown = context.selectedResults();
    QSignalSpy hasResults(&context, &TraceContext::hasResultsChanged);
    QSignalSpy selected(&context, &TraceContext::selectedHopChanged);
    context.start();
    QVERIFY(shown.isNull());
    QCOMPARE(context.selectedResults(), nullptr);
    QVERIFY(selected.count() >= 1);
    QCOMPARE(hasResults.count(), 1);
    QVERIFY(!context.hasResults());
    QCOMPARE(hops.count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
    QCOMPARE(context.statusText(), QStringLiteral("Resolving fileserver…"));
    context.stop();
}

void TraceContextTest::rowsFollowThePath() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    TraceHopModel& hops = *context.hops();
    for (int ttl = 1; ttl <= 5; ++ttl)
        context.handleEvent(probe(1, ttl, 1, Kind::TtlExpired, "198.51.100.1", 1, 30, ttl));
    QCOMPARE(hops.count(), 5);
    // A probe past the table grows it to the probed TTL.
    context.handleEvent(probe(1, 7, 1, Kind::TtlExpired, "198.51.100.7", 1, 30, 7));
    QCOMPARE(hops.count(), 7);
    QCOMPARE(hops.pathLength(), 7);
    QCOMPARE(hops.series(6)->count(), 0);
    context.handleEvent(engine::TraceRound{2, 4});
    QCOMPARE(hops.pathLength(), 4);
    QCOMPARE(hops.count(), 7);
    // A probe past the path it reports is told in its own row, beyond the path.
    context.handleEvent(probe(2, 8, 1, Kind::TtlExpired, "198.51.100.8", 1, 6, 8));
    QCOMPARE(hops.pathLength(), 6);
    QCOMPARE(hops.count(), 8);
    QCOMPARE(hops.series(8)->count(), 1);
    QCOMPARE(hops.series(7)->count(), 1);
    QCOMPARE(context.probeLog().size(), size_t(7));
}

QVariant role(const TraceHopModel& hops, int row, int r) {
    return hops.data(hops.index(row), r);
}

// A late answer as the engine sends it: the probe's round, TTL, attempt and
// send time, with the real round trip.
engine::TraceProbe lateAnswer(int round, int attempt, double rtt, qint64 sentMs) {
    engine::TraceProbe p =
        probe(round, 2, attempt, Kind::Unreachable, "198.51.100.2", rtt, 2, sentMs);
    p.late = true;
    return p;
}

void TraceContextTest::lateAnswers_data() {
    QTest::addColumn<std::vector<engine::TraceProbe>>("events");
    QTest::addColumn<QStringList>("hop2Csv"); // status,attempt,rtt of each line at hop 2
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("lostRounds");
    QTest::addColumn<QString>("noReply");
    QTest::addColumn<QString>("responders");

    const auto timeout = [](int round, int attempt, qint64 at) {
        return probe(round, 2, attempt, Kind::Timeout, nullptr, 0, 30, at);
    };
    // Attempt 2 is under way when attempt 1's answer comes; it times out
    // and is answered late too.
    QTest::newRow("answer while the retry is under way")
        << std::vector{timeout(1, 1, 1000), lateAnswer(1, 1, 3054.055, 1000), timeout(1, 2, 2000),
                       lateAnswer(1, 2, 3050.5, 2000)}
        << QStringList{"unreachable,1,3054.055", "unreachable,2,3050.500"} << 1 << 0
        << QStringLiteral("0%") << QStringLiteral("198.51.100.2 (2×)");
    // All three timed out and closed the round as lost before the answers.
    QTest::newRow("answers after the round closed")
        << std::vector{timeout(1, 1, 1000), timeout(1, 2, 2000), timeout(1, 3, 3000),
                       lateAnswer(1, 1, 3054.0, 1000), lateAnswer(1, 3, 3040.0, 3000)}
        << QStringList{"unreachable,1,3054.000", "timeout,2,", "unreachable,3,3040.000"} << 1 << 0
        << QStringLiteral("33.3%") << QStringLiteral("198.51.100.2 (2×)");
    // The answer to attempt 1 ends the round; attempt 3, under way then,
    // times out and stays an attempt of that answered round.
    QTest::newRow("last attempt under way")
        << std::vector{timeout(1, 1, 1000), timeout(1, 2, 2000), lateAnswer(1, 1, 3054.0, 1000),
                       timeout(1, 3, 3000)}
        << QStringList{"unreachable,1,3054.000", "timeout,2,", "timeout,3,"} << 1 << 0
        << QStringLiteral("66.7%") << QStringLiteral("198.51.100.2 (1×)");
    // Round 1's answer comes after round 2 has its outcome at the hop.
    QTest::newRow("answer after the next round's outcome")
        << std::vector{timeout(1, 1, 1000), timeout(1, 2, 2000), timeout(1, 3, 3000),
                       probe(2, 2, 1, Kind::Unreachable, "198.51.100.2", 5.0, 2, 4000),
                       lateAnswer(1, 3, 3040.0, 3000)}
        << QStringList{"timeout,1,", "timeout,2,", "unreachable,3,3040.000", "unreachable,1,5.000"}
        << 2 << 0 << QStringLiteral("50.0%") << QStringLiteral("198.51.100.2 (2×)");
}

void TraceContextTest::lateAnswers() {
    QFETCH(std::vector<engine::TraceProbe>, events);
    QFETCH(QStringList, hop2Csv);
    QFETCH(int, rounds);
    QFETCH(int, lostRounds);
    QFETCH(QString, noReply);
    QFETCH(QString, responders);
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.handleEvent(engine::TraceRound{1, 30});
    context.handleEvent(probe(1, 1, 1, Kind::TtlExpired, "198.51.100.1", 1, 30, 0));
    for (const engine::TraceProbe& p : events)
        context.handleEvent(p);

    // One line per probe in the export, in the order the probes were sent.
    QStringList hop2;
    for (const QString& line : context.resultsCsv().split(QStringLiteral("\r\n"))) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() == 9 && fields[1] == QStringLiteral("2"))
            hop2 << fields[3] + QLatin1Char(',') + fields[8] + QLatin1Char(',') + fields[6];
    }
    QCOMPARE(hop2, hop2Csv);

    // One sample per round at the hop, and each attempt counted once.
    const TraceHopModel& hops = *context.hops();
    QCOMPARE(hops.series(2)->count(), rounds);
    QCOMPARE(role(hops, 1, TraceHopModel::RoundsRole).toInt(), rounds);
    QCOMPARE(role(hops, 1, TraceHopModel::LostRoundsRole).toInt(), lostRounds);
    QCOMPARE(role(hops, 1, TraceHopModel::ProbeLossRole).toString(), noReply);
    QCOMPARE(role(hops, 1, TraceHopModel::RespondersRole).toString(), responders);
    QCOMPARE(hops.hop(2)->attempts, int(hop2.size()));
}

void TraceContextTest::selection() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    TraceHopModel& hops = *context.hops();
    context.handleEvent(probe(1, 1, 1, Kind::TtlExpired, "198.51.100.1", 1, 30, 1));
    context.handleEvent(probe(1, 2, 1, Kind::Timeout, nullptr, 0, 30, 2));
    QCOMPARE(context.selectedHop(), 2);
    QCOMPARE(context.selectedHopText(), QStringLiteral("Hop 2"));
    QCOMPARE(context.exportTitle(), QStringLiteral("Traceroute , hop 2"));
    QSignalSpy changed(&context, &TraceContext::selectedHopChanged);
    context.selectHop(1);
    context.selectHop(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(context.selectedResults(), hops.series(1));
    QCOMPARE(context.selectedHopText(), QStringLiteral("Hop 1: 198.51.100.1"));
    // A name for the selected hop tells the plot; one for another hop does not.
    changed.clear();
    context.handleEvent(engine::TraceName{address("198.51.100.1"), "gw.example"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(context.selectedHopText(), QStringLiteral("Hop 1: gw.example [198.51.100.1]"));
    context.handleEvent(engine::TraceName{address("198.51.100.9"), "far.example"});
    QCOMPARE(changed.count(), 1);
    // A stored TTL past the table shows the last row; 0 follows the path again.
    context.selectHop(9);
    QCOMPARE(context.selectedHop(), 2);
    context.handleEvent(probe(1, 3, 1, Kind::Reply, "192.0.2.10", 1, 3, 3));
    QCOMPARE(context.selectedHop(), 3);
    context.selectHop(1);
    context.selectHop(0);
    QCOMPARE(context.selectedHop(), 3);
    QCOMPARE(context.selectedHopText(), QStringLiteral("Hop 3: 192.0.2.10"));
}

void TraceContextTest::unlimitedRounds() {
    fakes.probe->resolves.hold();
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.10"));
    context.start();
    context.handleEvent(engine::TraceStarted{address("192.0.2.10")});
    context.handleEvent(engine::TraceRound{4, 30});
    context.handleEvent(probe(4, 1, 1, Kind::Reply, "192.0.2.10", 1, 1, 1));
    // An address target is not repeated in brackets.
    QCOMPARE(context.statusText(), QStringLiteral("Tracing 192.0.2.10, round 4"));
    QCOMPARE(context.progressText(), context.statusText());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.exportTitle(), QStringLiteral("Traceroute 192.0.2.10, hop 1: 192.0.2.10"));
    context.stop();
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
}

void TraceContextTest::failedResolution_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("resolverText");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such host") << " nowhere " << 0 << 1 << "Name or service not known"
                                  << "nowhere doesn't resolve: there's no such host.";
    QTest::newRow("no IPv6") << "fileserver" << 1 << 2 << ""
                             << "fileserver has no IPv6 address.";
    QTest::newRow("no IPv4") << "v6only" << 0 << 2 << ""
                             << "v6only has no IPv4 address.";
    QTest::newRow("try again") << "fileserver" << 0 << 3 << "Temporary failure in name resolution"
                               << "Couldn't resolve fileserver right now: Temporary failure in "
                                  "name resolution";
    QTest::newRow("other") << "fileserver" << 0 << 4 << "System error"
                           << "Couldn't resolve fileserver: System error";
}

void TraceContextTest::failedResolution() {
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(int, status);
    QFETCH(QString, resolverText);
    QFETCH(QString, error);
    if (status > 2) {
        fakes.probe->resolves.setScript([=](const std::string&, const IpAddress::Family&) {
            ResolveResult result;
            result.status = ResolveResult::Status(status);
            result.message = resolverText.toStdString();
            return result;
        });
    }
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(target);
    context.setFamily(TraceContext::Family(family));
    const QStringList history = corvane::app::TargetHistory::instance()->entries();
    QSignalSpy running(&context, &TraceContext::runningChanged);
    context.start();
    QTRY_VERIFY(!context.running());
    QCOMPARE(running.count(), 2);
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QCOMPARE(context.progressText(), QString());
    QVERIFY(!context.hasResults());
    QVERIFY(context.canStart());
    QCOMPARE(corvane::app::TargetHistory::instance()->entries(), history);
}

void TraceContextTest::optionsReachTheEngine() {
    fakes.probe->addHost("dual", address("192.0.2.20"));
    fakes.probe->addHost("dual", address("2001:db8::20"));
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("dual"));
    context.setFamily(TraceContext::IPv6);
    context.setPayloadSize(300);
    context.setTimeoutMs(700);
    context.setMaxHops(2);
    context.setRoundsLimited(true);
    context.setRoundLimit(1);
    context.setReverseDns(false);
    const size_t echoes = fakes.probe->echoes.count();
    const size_t names = fakes.probe->reverseNames.count();
    context.start();
    QTRY_VERIFY(!context.running());
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.resolvedAddress(), QStringLiteral("2001:db8::20"));
    QCOMPARE(fakes.probe->echoes.count(), echoes + 2);
    const auto resolves = fakes.probe->resolves.calls();
    QCOMPARE(std::get<0>(resolves.back().args), std::string("dual"));
    QCOMPARE(std::get<1>(resolves.back().args), IpAddress::Family::IPv6);
    const corvane::net::ProbeRequest request = fakes.probe->echoes.calls().back().request;
    QCOMPARE(request.target.toString(), std::string("2001:db8::20"));
    QCOMPARE(request.ttl, 2);
    QCOMPARE(request.payloadSize, 300);
    QVERIFY(!request.dontFragment);
    QCOMPARE(context.hops()->count(), 2);
    settleEngine();
    QCOMPARE(fakes.probe->reverseNames.count(), names);
}

void TraceContextTest::everyProbeFailsHere_data() {
    QTest::addColumn<QString>("pattern"); // per TTL: E error, e another error, R a router
    QTest::addColumn<QString>("error");
    QTest::newRow("one error everywhere") << "EEE"
                                          << "No probe could be sent: Operation not permitted";
    QTest::newRow("errors differ") << "EeE"
                                   << "";
    QTest::newRow("a router answers") << "REE"
                                      << "";
}

void TraceContextTest::everyProbeFailsHere() {
    QFETCH(QString, pattern);
    QFETCH(QString, error);
    fakes.probe->echoes.setScript([pattern](const corvane::net::ProbeRequest& request, size_t) {
        ProbeResult result;
        const QChar kind = pattern.at(std::min<int>(request.ttl, int(pattern.size())) - 1);
        result.kind = Kind::Error;
        result.message = kind == QLatin1Char('e') ? "No route to host" : "Operation not permitted";
        if (kind == QLatin1Char('R')) {
            result.kind = Kind::TtlExpired;
            result.responder = address("198.51.100.1");
        }
        return corvane::test::FakeAnswer<ProbeResult>{result};
    });
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.10"));
    context.setMaxHops(3);
    context.setIntervalMs(200);
    context.setReverseDns(false);
    context.start();
    // Round 1 takes three probes 200 ms apart; the next round shows whether it goes on.
    QTRY_VERIFY(context.probeLog().size() >= 4 || !context.running());
    if (error.isEmpty()) {
        QVERIFY(context.running());
        QCOMPARE(context.sessionError(), QString());
        context.stop();
        return;
    }
    QVERIFY(!context.running());
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QCOMPARE(context.probeLog().size(), size_t(3));
    QCOMPARE(context.hops()->cellText(0, 1), QStringLiteral("no reply: Operation not permitted"));
    const size_t sent = fakes.probe->echoes.count();
    QTest::qWait(400);
    settleEngine();
    QCOMPARE(fakes.probe->echoes.count(), sent);
    QVERIFY(context.canStart());
}

void TraceContextTest::namesAfterFinishButNotAfterStop() {
    fakes.probe->reverseNames.hold();
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.10"));
    context.setIntervalMs(200);
    context.setRoundsLimited(true);
    context.setRoundLimit(1);
    context.start();
    QTRY_VERIFY(!context.running());
    QCOMPARE(context.hops()->count(), 3);
    QCOMPARE(context.hops()->host(1), QStringLiteral("198.51.100.1"));
    // The names were still being looked up when the last round ended.
    fakes.probe->reverseNames.release();
    QTRY_COMPARE(context.hops()->host(1), QStringLiteral("host-198.51.100.1.test [198.51.100.1]"));
    QTRY_COMPARE(context.hops()->host(3), QStringLiteral("host-192.0.2.10.test [192.0.2.10]"));

    // Events queued before a stop are dropped with it.
    context.setRoundsLimited(false);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    settleEngine();
    context.stop();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(context.hops()->count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
    QVERIFY(!context.hasResults());
}

void TraceContextTest::restartDropsQueuedEvents() {
    TraceContext context(QStringLiteral("Traceroute"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.10"));
    context.setIntervalMs(200);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    settleEngine();
    context.stop();
    context.setTarget(QStringLiteral("192.0.2.11"));
    context.start();
    QTRY_VERIFY(context.probeLog().size() >= 3);
    QCOMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.11"));
    QCOMPARE(context.probeLog().front().ttl, 1);
    QCOMPARE(context.probeLog().front().round, 1);
    QTRY_COMPARE(context.hops()->host(3), QStringLiteral("host-192.0.2.11.test [192.0.2.11]"));
    context.stop();
}

void TraceContextTest::destroyWhileRunning() {
    auto context = std::make_unique<TraceContext>(QStringLiteral("Traceroute"), nullptr);
    context->setTarget(QStringLiteral("192.0.2.10"));
    context->setIntervalMs(200);
    context->start();
    QTRY_VERIFY(context->hasResults());
    context.reset(); // stops the session; nothing queued may touch it afterwards
    const size_t sent = fakes.probe->echoes.count();
    QTest::qWait(500);
    settleEngine();
    QCOMPARE(fakes.probe->echoes.count(), sent);
}

QTEST_GUILESS_MAIN(TraceContextTest)
#include "trace_context_test.moc"
