// The Port Scan tab's view model: target and port checks as typed, presets,
// clamps, and scripted sessions on fake backends with their status, summary,
// failure and export texts, and dropped events of a stopped session.

#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/core/tool_tab_model.h"
#include "app/portscan/port_scan_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <map>
#include <mutex>

using corvane::app::PortScanContext;
using corvane::app::PortScanModel;
using corvane::net::ConnectRequest;
using corvane::net::ConnectResult;
using corvane::net::ResolveResult;
using corvane::proto::IpAddress;
using Kind = corvane::net::ConnectResult::Kind;

namespace {

IpAddress address(const char* text) {
    return *IpAddress::parse(text);
}

ConnectResult result(Kind kind, double elapsedMs) {
    ConnectResult r;
    r.kind = kind;
    r.elapsedMs = elapsedMs;
    return r;
}

} // namespace

class PortScanContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void defaults();
    void targets_data();
    void targets();
    void ports_data();
    void ports();
    void optionsClamped();
    void presets();
    void settingsMap();
    void scriptedScan();
    void summaries_data();
    void summaries();
    void failures_data();
    void failures();
    void stopDuringResolution();

private:
    corvane::test::FakeBackends fakes;
    std::mutex mutex;
    std::map<uint16_t, ConnectResult> answers; // others are refused after 0.5 ms
};

void PortScanContextTest::initTestCase() {
    qputenv("TZ", "CET-1");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("server1", address("192.0.2.7"));
    fakes.probe->addHost("v6only", address("2001:db8::7"));
    fakes.connect->connects.setScript([this](const ConnectRequest& request, size_t) {
        std::lock_guard lock(mutex);
        const auto it = answers.find(request.port);
        return corvane::test::FakeAnswer<ConnectResult>{
            it != answers.end() ? it->second : result(Kind::Refused, 0.5)};
    });
}

void PortScanContextTest::init() {
    fakes.probe->resolves.release();
    fakes.probe->resolves.setScript([this](const std::string& host, const IpAddress::Family& f) {
        return fakes.probe->tableAnswer(host, f);
    });
    std::lock_guard lock(mutex);
    answers.clear();
}

void PortScanContextTest::defaults() {
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    QCOMPARE(context.target(), QString());
    QCOMPARE(context.targetError(), QString());
    QCOMPARE(context.ports(), QStringLiteral("1-1023"));
    QCOMPARE(context.portCount(), 1023);
    QCOMPARE(context.portsError(), QString());
    QVERIFY(!context.canStart());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.summaryText(), QString());
    QCOMPARE(context.progress(), -1.0);
    QVERIFY(!context.hasResults());
    QCOMPARE(context.timeoutMs(), 2000);
    QCOMPARE(context.delayMs(), 10);
    QCOMPARE(context.workers(), 200);
    QCOMPARE(context.kind(), corvane::app::ToolContext::PortScan);
    // Nothing starts, and start() without a target does nothing.
    context.start();
    QVERIFY(!context.running());
    QCOMPARE(context.results()->count(), 0);
}

void PortScanContextTest::targets_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<int>("effective");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("canStart");
    const QString portsHere =
        "The ports go in the Ports field: enter just the host name or address here.";
    QTest::newRow("name") << "server1" << 1 << false << 1 << "" << true;
    QTest::newRow("spaces around") << "  server1 " << 0 << false << 0 << "" << true;
    QTest::newRow("v4 literal, v6 chosen") << "192.0.2.7" << 1 << true << 0 << "" << true;
    QTest::newRow("v6 literal") << "::1" << 0 << true << 1 << "" << true;
    QTest::newRow("v6 in brackets") << "[::1]" << 0 << true << 1 << "" << true;
    QTest::newRow("with port") << "server1:443" << 0 << false << 0 << portsHere << false;
    QTest::newRow("port out of range") << "server1:70000" << 0 << false << 0 << portsHere << false;
    QTest::newRow("bad host") << "not a host!" << 0 << false << 0
                              << "Not a valid host name or IP address." << false;
    QTest::newRow("empty") << "   " << 0 << false << 0 << "" << false;
}

void PortScanContextTest::targets() {
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(bool, isAddress);
    QFETCH(int, effective);
    QFETCH(QString, error);
    QFETCH(bool, canStart);
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setFamily(PortScanContext::Family(family));
    QSignalSpy changed(&context, &PortScanContext::targetChanged);
    QSignalSpy canStartSpy(&context, &PortScanContext::canStartChanged);
    context.setTarget(target);
    context.setTarget(target);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(canStartSpy.size(), canStart ? 1 : 0);
    QCOMPARE(context.target(), target);
    QCOMPARE(context.targetIsAddress(), isAddress);
    QCOMPARE(int(context.effectiveFamily()), effective);
    QCOMPARE(context.targetError(), error);
    QCOMPARE(context.canStart(), canStart);
    // The family follows only while the target is a name.
    QSignalSpy effectiveSpy(&context, &PortScanContext::effectiveFamilyChanged);
    context.setFamily(PortScanContext::Family(1 - family));
    QCOMPARE(effectiveSpy.size(), isAddress ? 0 : 1);
}

void PortScanContextTest::ports_data() {
    QTest::addColumn<QString>("ports");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("mixed separators") << "80,443 8000-8100" << 103 << "";
    QTest::newRow("overlapping") << "20-30;25-40" << 21 << "";
    QTest::newRow("backwards") << "80-20" << 0 << "The range 80-20 ends before it starts.";
    QTest::newRow("word") << "22, web" << 0
                          << "Not a port: web. Ports go from 1 to 65535, and ranges of them look "
                             "like 8000-8100.";
    QTest::newRow("too high") << "65536" << 0
                              << "Not a port: 65536. Ports go from 1 to 65535, and ranges of "
                                 "them look like 8000-8100.";
    QTest::newRow("empty") << "" << 0 << "";
}

void PortScanContextTest::ports() {
    QFETCH(QString, ports);
    QFETCH(int, count);
    QFETCH(QString, error);
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(QStringLiteral("server1"));
    QSignalSpy changed(&context, &PortScanContext::portsChanged);
    QSignalSpy canStart(&context, &PortScanContext::canStartChanged);
    context.setPorts(ports);
    context.setPorts(ports);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(context.ports(), ports);
    QCOMPARE(context.portCount(), count);
    QCOMPARE(context.portsError(), error);
    QCOMPARE(context.canStart(), count > 0);
    QCOMPARE(canStart.size(), count > 0 ? 0 : 1);
}

void PortScanContextTest::optionsClamped() {
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    QSignalSpy timeout(&context, &PortScanContext::timeoutMsChanged);
    QSignalSpy delay(&context, &PortScanContext::delayMsChanged);
    QSignalSpy workers(&context, &PortScanContext::workersChanged);
    context.setDelayMs(1);
    QCOMPARE(context.delayMs(), 5);
    context.setTimeoutMs(50);
    QCOMPARE(context.timeoutMs(), 100);
    context.setTimeoutMs(90000);
    QCOMPARE(context.timeoutMs(), 60000);
    context.setWorkers(0);
    QCOMPARE(context.workers(), 1);
    context.setWorkers(9999);
    QCOMPARE(context.workers(), 500);
    context.setWorkers(500); // the stored value again
    QCOMPARE(timeout.size(), 2);
    QCOMPARE(delay.size(), 1);
    QCOMPARE(workers.size(), 2);
    context.setTarget(QStringLiteral("server1"));
    context.setPorts(QStringLiteral("22"));
    context.setFamily(PortScanContext::IPv6);
    context.resetOptions();
    QCOMPARE(context.timeoutMs(), 2000);
    QCOMPARE(context.delayMs(), 10);
    QCOMPARE(context.workers(), 200);
    QCOMPARE(timeout.size(), 3);
    QCOMPARE(context.target(), QStringLiteral("server1"));
    QCOMPARE(context.ports(), QStringLiteral("22"));
    QCOMPARE(context.family(), PortScanContext::IPv6);
    context.resetOptions();
    QCOMPARE(timeout.size(), 3);
}

void PortScanContextTest::presets() {
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    const QStringList presets = context.portPresets();
    QCOMPARE(presets.size(), 3);
    QCOMPARE(presets[0], QStringLiteral("1-1023"));
    QCOMPARE(presets[2], QStringLiteral("1-65535"));
    QVERIFY(presets[1].startsWith(QStringLiteral("21,22,23,25,53,80,")));
    QCOMPARE(presets[1].split(QLatin1Char(',')).size(), 53);
    QCOMPARE(context.portPresetNames(), (QStringList{QStringLiteral("Well-known ports (1–1023)"),
                                                     QStringLiteral("Common services (53 ports)"),
                                                     QStringLiteral("All ports (1–65535)")}));
    for (const QString& preset : presets) {
        context.setPorts(preset);
        QCOMPARE(context.portsError(), QString());
    }
    QCOMPARE(context.portCount(), 65535);
    context.setPorts(presets[1]);
    QCOMPARE(context.portCount(), 53);
}

void PortScanContextTest::settingsMap() {
    // The command line's keys, written through the properties; nothing starts.
    corvane::app::ToolTabModel tabs;
    const int index = tabs.openToolWith(corvane::app::ToolContext::PortScan,
                                        {{"target", "server1"},
                                         {"family", 1},
                                         {"ports", "22,80"},
                                         {"timeoutMs", 50},
                                         {"delayMs", 20},
                                         {"workers", 9999}},
                                        false);
    auto* context = qobject_cast<PortScanContext*>(tabs.contextAt(index));
    QVERIFY(context);
    QCOMPARE(context->target(), QStringLiteral("server1"));
    QCOMPARE(context->family(), PortScanContext::IPv6);
    QCOMPARE(context->portCount(), 2);
    QCOMPARE(context->timeoutMs(), 100);
    QCOMPARE(context->delayMs(), 20);
    QCOMPARE(context->workers(), 500);
    QVERIFY(!context->running());
    // A tool link passes the target alone and starts with what the tab holds.
    const int linked =
        tabs.openToolWith(corvane::app::ToolContext::PortScan, {{"target", "192.0.2.7"}}, true);
    auto* started = qobject_cast<PortScanContext*>(tabs.contextAt(linked));
    QVERIFY(started->running());
    QCOMPARE(started->results()->total(), 1023);
    started->stop();
}

void PortScanContextTest::scriptedScan() {
    {
        std::lock_guard lock(mutex);
        answers[22] = result(Kind::Open, 1.5);
        answers[23] = result(Kind::TimedOut, 0);
        answers[443] = result(Kind::Open, 12.25);
    }
    corvane::app::TargetHistory::instance()->clear();
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(QStringLiteral(" server1 "));
    context.setPorts(QStringLiteral("20-25,443"));
    context.setDelayMs(5);
    QSignalSpy running(&context, &PortScanContext::runningChanged);
    QSignalSpy hasResults(&context, &PortScanContext::hasResultsChanged);
    context.start();
    QVERIFY(context.running());
    QVERIFY(!context.canStart());
    QCOMPARE(context.title(), QStringLiteral("Port Scan server1"));
    QCOMPARE(context.results()->total(), 7);
    QCOMPARE(context.statusText(), QStringLiteral("Resolving server1…"));
    QCOMPARE(context.progressText(), QStringLiteral("Resolving server1…"));
    QCOMPARE(context.progress(), -1.0);
    QTRY_VERIFY(!context.running());
    QCOMPARE(running.size(), 2);
    QCOMPARE(hasResults.size(), 1);
    QVERIFY(context.hasResults());
    QCOMPARE(context.resolvedAddress(), QStringLiteral("192.0.2.7"));
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(corvane::app::TargetHistory::instance()->entries(),
             QStringList{QStringLiteral("server1")});
    QCOMPARE(context.exportTitle(), QStringLiteral("Port Scan server1 [192.0.2.7]"));
    QCOMPARE(context.exportSubject(), QStringLiteral("server1"));
    QVERIFY2(QRegularExpression(QStringLiteral("^7 ports in \\d+\\.\\d s: 2 open, 4 closed, 1 "
                                               "timed out$"))
                 .match(context.summaryText())
                 .hasMatch(),
             qPrintable(context.summaryText()));
    QCOMPARE(context.results()->openPorts(), (std::vector<uint16_t>{22, 443}));

    QCOMPARE(context.resultsText(),
             QStringLiteral("Port Scan server1 [192.0.2.7]\n"
                            "Ports  Tested / service    Open  Closed  Timed out  Unreachable  "
                            "Failed\n"
                            "20–25  6 of 6              1     4       1          0            0\n"
                            "22     open ssh 1.50 ms\n"
                            "443    1 of 1              1     0       0          0            0\n"
                            "443    open https 12.3 ms\n"));
    const QString csv = context.resultsCsv();
    QVERIFY(csv.startsWith(QStringLiteral("port,status,service,time,rtt_ms,responder,message\r\n"
                                          "20,closed,,")));
    QCOMPARE(csv.count(QStringLiteral("\r\n")), 8);
    QVERIFY(csv.contains(QStringLiteral(",0.500,,\r\n")));
    QVERIFY(csv.contains(QRegularExpression(QStringLiteral("\r\n23,timeout,telnet,[^,]+,,,\r\n"))));

    // A new start clears what the last one left.
    context.setTarget(QStringLiteral("192.0.2.7"));
    context.setPorts(QStringLiteral("22"));
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Port Scan 192.0.2.7"));
    QCOMPARE(context.resolvedAddress(), QString());
    QVERIFY(!context.hasResults());
    QCOMPARE(hasResults.size(), 2);
    QTRY_VERIFY(!context.running());
    QCOMPARE(context.exportTitle(), QStringLiteral("Port Scan 192.0.2.7"));
    QVERIFY(context.summaryText().startsWith(QStringLiteral("1 port in ")));
}

void PortScanContextTest::summaries_data() {
    QTest::addColumn<QString>("ports");
    QTest::addColumn<std::vector<int>>("kinds"); // one per port from the first
    QTest::addColumn<double>("elapsed");         // -1: stopped instead
    QTest::addColumn<QString>("summary");
    QTest::newRow("one refused") << "80" << std::vector<int>{1} << 2400.0
                                 << "1 port in 2.4 s: none open, 1 closed";
    QTest::newRow("minutes") << "1-1024" << std::vector<int>{0, 0, 0, 2, 2, 2} << 61500.0
                             << "1,024 ports in 1 min 2 s: 3 open, 3 timed out";
    QTest::newRow("every kind") << "1-5" << std::vector<int>{0, 1, 2, 3, 4} << 999.0
                                << "5 ports in 1.0 s: 1 open, 1 closed, 1 timed out, 1 "
                                   "unreachable, 1 failed";
    QTest::newRow("stopped") << "1-10" << std::vector<int>{1, 1} << -1.0
                             << "2 of 10 ports: none open, 2 closed";
    QTest::newRow("nothing tested") << "1-10" << std::vector<int>{} << -1.0 << "";
}

void PortScanContextTest::summaries() {
    QFETCH(QString, ports);
    QFETCH(std::vector<int>, kinds);
    QFETCH(double, elapsed);
    QFETCH(QString, summary);
    // The session never gets past resolving; the test plays its events.
    fakes.probe->resolves.hold();
    const size_t connectsBefore = fakes.connect->connects.count();
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(QStringLiteral("server1"));
    context.setPorts(ports);
    context.start();
    context.handleEvent(corvane::engine::PortScanStarted{address("192.0.2.7")});
    QCOMPARE(context.statusText(), QStringLiteral("Scanning server1 [192.0.2.7]…"));
    corvane::engine::PortScanProgress progress;
    for (size_t i = 0; i < kinds.size(); ++i) {
        corvane::engine::PortProbe probe;
        probe.port = uint16_t(i + 1 + (ports == "80" ? 79 : 0));
        probe.result.kind = Kind(kinds[i]);
        progress.probes.push_back(probe);
    }
    context.handleEvent(progress);
    if (!kinds.empty()) {
        QCOMPARE(context.progressText(),
                 QStringLiteral("Scanning server1 [192.0.2.7]: %1 of %2 ports")
                     .arg(kinds.size())
                     .arg(QLocale().toString(context.results()->total())));
        QCOMPARE(context.progress(), double(kinds.size()) / context.results()->total());
    }
    if (elapsed >= 0)
        context.handleEvent(corvane::engine::PortScanFinished{elapsed});
    else
        context.stop();
    QCOMPARE(context.summaryText(), summary);
    QVERIFY(!context.running());
    // The engine's own session, still resolving when the test played its end,
    // never scans behind the test.
    QVERIFY(fakes.probe->endHeldResolutions());
    QTest::qWait(50);
    QCOMPARE(fakes.connect->connects.count(), connectsBefore);
}

void PortScanContextTest::failures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no such host") << "nowhere" << 0 << 1
                                  << "nowhere doesn't resolve: there's no such host.";
    QTest::newRow("no IPv6") << "server1" << 1 << 2 << "server1 has no IPv6 address.";
    QTest::newRow("no IPv4") << "v6only" << 0 << 2 << "v6only has no IPv4 address.";
    QTest::newRow("try again") << "server1" << 0 << 3
                               << "Couldn't resolve server1 right now: resolver busy";
    QTest::newRow("other") << "server1" << 0 << 4 << "Couldn't resolve server1: resolver busy";
}

void PortScanContextTest::failures() {
    QFETCH(QString, target);
    QFETCH(int, family);
    QFETCH(int, status);
    QFETCH(QString, error);
    if (status > 2) {
        fakes.probe->resolves.setScript([=](const std::string&, const IpAddress::Family&) {
            ResolveResult r;
            r.status = ResolveResult::Status(status);
            r.message = "resolver busy";
            return r;
        });
    }
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(target);
    context.setFamily(PortScanContext::Family(family));
    context.setPorts(QStringLiteral("20-30"));
    context.start();
    QTRY_VERIFY(!context.running());
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QCOMPARE(context.results()->count(), 1); // the untested partition stays
    QCOMPARE(context.summaryText(), QString());
    QVERIFY(context.canStart());
    init();
    context.start();
    QCOMPARE(context.sessionError(), QString());
    QTRY_VERIFY(!context.running());
}

void PortScanContextTest::stopDuringResolution() {
    corvane::app::TargetHistory::instance()->clear();
    fakes.probe->resolves.hold();
    const size_t before = fakes.probe->resolves.count();
    PortScanContext context(QStringLiteral("Port Scan"), nullptr);
    context.setTarget(QStringLiteral("server1"));
    context.setPorts(QStringLiteral("22"));
    context.start();
    QVERIFY(fakes.probe->resolves.waitForCount(before + 1));
    context.stop();
    QVERIFY(!context.running());
    fakes.probe->resolves.release();
    QTest::qWait(200);
    QCOMPARE(context.resolvedAddress(), QString());
    QCOMPARE(context.summaryText(), QString());
    QVERIFY(corvane::app::TargetHistory::instance()->entries().isEmpty());
    QCOMPARE(context.results()->tested(), 0);
}

QTEST_MAIN(PortScanContextTest)
#include "port_scan_context_test.moc"
