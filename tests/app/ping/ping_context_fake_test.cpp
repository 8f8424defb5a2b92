// The Ping context on an engine made from scripted backends: failed name
// resolution, every probe outcome, the options that reach the backends, and
// events of a stopped session that were already queued.

#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/ping/ping_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using corvane::app::PingContext;
using corvane::app::PingResultModel;
using corvane::net::ConnectResult;
using corvane::net::ProbeResult;
using corvane::net::ResolveResult;
using corvane::proto::IpAddress;

namespace {

IpAddress address(const char* text) {
    return *IpAddress::parse(text);
}

// Lets the loop thread finish what it has queued, including the answers a
// backend call posted while the test thread was already waiting.
void settleEngine() {
    corvane::app::sharedEngine().runAndWait([] {});
    corvane::app::sharedEngine().runAndWait([] {});
}

} // namespace

class PingContextFakeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void failedResolution_data();
    void failedResolution();
    void probeOutcomes();
    void tcpOutcomes();
    void optionsReachTheBackends();
    void progressCountsProbes();
    void stoppedSessionEventsDropped();
    void restartDropsQueuedEvents();
    void stopFromRunningHandler();
    void burstOfProbesIsOneInsertion();

private:
    corvane::test::FakeBackends fakes;
};

void PingContextFakeTest::initTestCase() {
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("fileserver", address("192.0.2.10"));
    fakes.probe->addHost("v6only", address("2001:db8::10"));
}

void PingContextFakeTest::init() {
    fakes.probe->echoes.setScript([](const corvane::net::ProbeRequest& request, size_t) {
        return corvane::test::FakeAnswer<ProbeResult>{
            corvane::test::FakeProbeBackend::replyFrom(request.target)};
    });
    fakes.probe->resolves.setScript(
        [this](const std::string& host, const IpAddress::Family& family) {
            return fakes.probe->tableAnswer(host, family);
        });
}

void PingContextFakeTest::failedResolution_data() {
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

void PingContextFakeTest::failedResolution() {
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(int, status);
    QFETCH(QString, resolverText);
    QFETCH(QString, error);
    if (status != 1 && status != 2) {
        fakes.probe->resolves.setScript([=](const std::string&, const IpAddress::Family&) {
            ResolveResult result;
            result.status = ResolveResult::Status(status);
            result.message = resolverText.toStdString();
            return result;
        });
    }
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(target);
    context.setFamily(PingContext::Family(family));
    const QStringList historyBefore = corvane::app::TargetHistory::instance()->entries();
    QSignalSpy running(&context, &PingContext::runningChanged);
    context.start();
    QTRY_VERIFY(!context.running());
    QCOMPARE(running.count(), 2);
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(context.resolvedAddress(), QString());
    QVERIFY(context.canStart());
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.title(), QStringLiteral("Ping %1").arg(target.trimmed()));
    QCOMPARE(corvane::app::TargetHistory::instance()->entries(), historyBefore);

    // The next start forgets the error.
    init();
    context.setFamily(PingContext::IPv4);
    context.setTarget(QStringLiteral("fileserver"));
    context.start();
    QCOMPARE(context.sessionError(), QString());
    QCOMPARE(context.statusText(), QStringLiteral("Resolving fileserver…"));
    QTRY_COMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.10"));
    context.stop();
}

void PingContextFakeTest::probeOutcomes() {
    fakes.probe->echoes.setScript([](const corvane::net::ProbeRequest& request, size_t index) {
        ProbeResult result;
        switch (index % 5) {
        case 0:
            result = corvane::test::FakeProbeBackend::replyFrom(request.target, 0.25);
            break;
        case 1:
            result.kind = ProbeResult::Kind::Timeout;
            break;
        case 2:
            result.kind = ProbeResult::Kind::Error;
            result.message = "sendto: Network is unreachable";
            break;
        case 3:
            result.kind = ProbeResult::Kind::Unreachable;
            result.unreachable = ProbeResult::Unreachable(9); // a code with no name of ours
            result.responder = *IpAddress::parse("192.0.2.254");
            result.roundTripMs = 3;
            break;
        default:
            result.kind = ProbeResult::Kind::TtlExpired;
            result.responder = *IpAddress::parse("192.0.2.254");
            result.replyTtl = 254;
            break;
        }
        return corvane::test::FakeAnswer<ProbeResult>{result};
    });
    const size_t before = fakes.probe->echoes.count();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("fileserver"));
    context.setIntervalMs(200);
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(context.results()->count() >= 5, 10000);
    context.stop();
    const PingResultModel& rows = *context.results();
    // Rows follow the script from the first echo of this session.
    QStringList responses;
    for (int row = 0; row < 5; ++row)
        responses << rows.cellText(row, 2);
    const QStringList expected{
        QStringLiteral("192.0.2.10"),
        QStringLiteral("Request timed out"),
        QStringLiteral("sendto: Network is unreachable"),
        QStringLiteral("192.0.2.254: Destination unreachable"),
        QStringLiteral("192.0.2.254: TTL expired in transit"),
    };
    const int shift = int(before % 5);
    QStringList rotated;
    for (int i = 0; i < 5; ++i)
        rotated << expected[(i + shift) % 5];
    QCOMPARE(responses, rotated);
    QCOMPARE(rows.sortedRtts().size(), size_t(1));
    QVERIFY(rows.lossText().startsWith(QStringLiteral("Loss: ")));
    for (int row = 0; row < rows.count(); ++row)
        QCOMPARE(rows.samples()[size_t(row)].sequence, row + 1);
}

void PingContextFakeTest::tcpOutcomes() {
    fakes.connect->connects.setScript([](const corvane::net::ConnectRequest&, size_t index) {
        ConnectResult result;
        result.kind = index % 2 ? ConnectResult::Kind::Unreachable : ConnectResult::Kind::Refused;
        result.elapsedMs = 0.5;
        if (index % 2) {
            result.unreachable = ProbeResult::Unreachable::Host;
            result.responder = *IpAddress::parse("192.0.2.254");
        }
        return corvane::test::FakeAnswer<ConnectResult>{result};
    });
    const size_t before = fakes.connect->connects.count();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("fileserver"));
    context.setProtocol(PingContext::Tcp);
    context.setPort(22);
    context.setIntervalMs(200);
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Ping fileserver:22"));
    QTRY_VERIFY(context.results()->count() >= 2);
    QCOMPARE(context.statusText(),
             QStringLiteral("Connecting to fileserver [192.0.2.10] on TCP port 22 (ssh)"));
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping fileserver:22 [192.0.2.10]"));
    QCOMPARE(context.exportSubject(), QStringLiteral("fileserver:22"));
    context.stop();
    const QString refused =
        QStringLiteral("192.0.2.10: Connection refused: nothing listens on the port");
    const QString unreachable = QStringLiteral("192.0.2.254: Destination host unreachable");
    QCOMPARE(context.results()->cellText(0, 2), before % 2 ? unreachable : refused);
    QCOMPARE(context.results()->cellText(1, 2), before % 2 ? refused : unreachable);
    const auto calls = fakes.connect->connects.calls();
    QCOMPARE(calls.back().request.port, uint16_t(22));
    QCOMPARE(calls.back().request.address.toString(), std::string("192.0.2.10"));
    QCOMPARE(calls.back().request.timeoutMs, int64_t(2000));
}

void PingContextFakeTest::optionsReachTheBackends() {
    fakes.probe->addHost("dual", address("192.0.2.20"));
    fakes.probe->addHost("dual", address("2001:db8::20"));
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("dual"));
    context.setFamily(PingContext::IPv6);
    context.setTtl(7);
    context.setPayloadSize(1200);
    context.setDontFragment(true);
    context.setTimeoutMs(750);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QTRY_COMPARE(context.resolvedAddress(), QStringLiteral("2001:db8::20"));
    QCOMPARE(context.statusText(),
             QStringLiteral("Pinging dual [2001:db8::20] with 1200 bytes of data"));
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    context.stop();
    const auto resolves = fakes.probe->resolves.calls();
    QCOMPARE(std::get<0>(resolves.back().args), std::string("dual"));
    QCOMPARE(std::get<1>(resolves.back().args), IpAddress::Family::IPv6);
    const corvane::net::ProbeRequest request = fakes.probe->echoes.calls()[before].request;
    QCOMPARE(request.target.toString(), std::string("2001:db8::20"));
    QCOMPARE(request.ttl, 7);
    QCOMPARE(request.payloadSize, 1200);
    QVERIFY(request.dontFragment);
    QCOMPARE(request.timeoutMs, int64_t(750));
}

void PingContextFakeTest::progressCountsProbes() {
    fakes.probe->echoes.holdAll();
    const size_t held = fakes.probe->echoes.heldCount();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    context.start();
    QTRY_VERIFY(!context.resolvedAddress().isEmpty());
    QCOMPARE(context.progressText(),
             QStringLiteral("Pinging 192.0.2.1 with 56 bytes of data: 0 probes"));
    QVERIFY(fakes.probe->echoes.waitForCount(1));
    QTRY_COMPARE(fakes.probe->echoes.heldCount(), held + 1);
    QVERIFY(fakes.probe->echoes.answerHeld(
        held, corvane::test::FakeProbeBackend::replyFrom(address("192.0.2.1"))));
    QTRY_COMPARE(context.results()->count(), 1);
    QCOMPARE(context.progressText(),
             QStringLiteral("Pinging 192.0.2.1 with 56 bytes of data: 1 probe"));
    context.stop();
}

void PingContextFakeTest::stoppedSessionEventsDropped() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    const size_t before = fakes.probe->echoes.count();
    context.start();
    // The first echo has been answered and its events wait in the GUI queue.
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    settleEngine();
    context.stop();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
    QVERIFY(!context.running());
}

void PingContextFakeTest::restartDropsQueuedEvents() {
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    context.setIntervalMs(200);
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QVERIFY(fakes.probe->echoes.waitForCount(before + 1));
    settleEngine();
    context.stop();
    context.setTarget(QStringLiteral("192.0.2.2"));
    context.start();
    QTRY_VERIFY(context.results()->count() >= 2);
    QCOMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.2"));
    for (const PingResultModel::Sample& sample : context.results()->samples())
        QCOMPARE(sample.responder, QStringLiteral("192.0.2.2"));
    QCOMPARE(context.results()->samples().front().sequence, 1);
    context.stop();
}

void PingContextFakeTest::stopFromRunningHandler() {
    // A page that stops at once must not leave a session behind that no stop reaches.
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    connect(&context, &PingContext::runningChanged, &context, [&context] {
        if (context.running()) context.stop();
    });
    const size_t before = fakes.probe->echoes.count();
    context.start();
    QVERIFY(!context.running());
    QTest::qWait(300);
    settleEngine();
    QCOMPARE(fakes.probe->echoes.count(), before);
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.resolvedAddress(), QString());
}

// Probes that come within one pass of the event loop reach the results as one
// insertion, in order, and a stop keeps those not added yet.
void PingContextFakeTest::burstOfProbesIsOneInsertion() {
    fakes.probe->echoes.holdAll();
    PingContext context(QStringLiteral("Ping"), nullptr);
    context.setTarget(QStringLiteral("192.0.2.1"));
    context.start();
    QTRY_VERIFY(!context.resolvedAddress().isEmpty());
    QSignalSpy inserted(context.results(), &QAbstractItemModel::rowsInserted);
    const auto probe = [](int sequence) {
        corvane::engine::PingProbe event;
        event.sequence = sequence;
        event.result = corvane::test::FakeProbeBackend::replyFrom(address("192.0.2.1"), sequence);
        return corvane::engine::PingEvent(event);
    };
    for (int sequence = 1; sequence <= 50; ++sequence)
        context.handleEvent(probe(sequence));
    QTRY_COMPARE(inserted.count(), 1);
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 49);
    QCOMPARE(context.results()->samples().back().sequence, 50);
    QCOMPARE(context.results()->samples().back().rttMs, 50.0);

    for (int sequence = 51; sequence <= 53; ++sequence)
        context.handleEvent(probe(sequence));
    context.stop();
    QCOMPARE(context.results()->count(), 53);
    QCOMPARE(inserted.count(), 2);
    QTest::qWait(20);
    QCOMPARE(context.results()->count(), 53);
}

QTEST_GUILESS_MAIN(PingContextFakeTest)
#include "ping_context_fake_test.moc"
