// The Quick Diagnostics context on an engine made from scripted backends: the
// host and port inputs, the signals of one run, status, progress, summary and
// worst verdict, the target history, stops with events already queued, a tab
// closed mid-run, and links that open the right tools with their settings.

#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/core/tool_tab_model.h"
#include "app/diagnosis/diagnose_context.h"
#include "tests/support/dns_server.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/signal_log.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using corvane::app::DiagnoseContext;
using corvane::app::DiagnosisModel;
using corvane::app::TargetHistory;
using corvane::app::ToolContext;
using corvane::app::ToolTabModel;
using corvane::proto::IpAddress;
using corvane::test::SignalLog;
using Kind = corvane::engine::DiagnosisCheckKind;
using Verdict = DiagnosisModel::Verdict;
namespace net = corvane::net;

namespace {

IpAddress ip(const char* text) {
    return IpAddress::parse(text).value();
}

net::InterfaceAddress inUse(const char* text, int prefix) {
    net::InterfaceAddress a;
    a.address = ip(text);
    a.prefixLength = prefix;
    return a;
}

net::Route defaultVia(const char* gateway) {
    net::Route r;
    r.destination = ip(ip(gateway).isV4() ? "0.0.0.0" : "::");
    r.gateway = ip(gateway);
    r.interfaceIndex = 2;
    return r;
}

// Lets the loop thread finish what it has queued.
void settleEngine() {
    corvane::app::sharedEngine().runAndWait([] {});
    corvane::app::sharedEngine().runAndWait([] {});
}

DiagnosisModel::Row row(Verdict verdict, const QString& title) {
    DiagnosisModel::Row r;
    r.verdict = verdict;
    r.title = title;
    return r;
}

QStringList titles(const DiagnosisModel& model) {
    QStringList list;
    for (const auto& r : model.rows())
        list << r.title;
    return list;
}

} // namespace

class DiagnoseContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults();
    void outsideHost_data();
    void outsideHost();
    void inputSignals();
    void portClamping_data();
    void portClamping();
    void summaryAndWorstVerdict_data();
    void summaryAndWorstVerdict();
    void openActionRange();

    void startsAtConstruction();
    void signalsOfOneRun();
    void statusAndProgressWhileAStepWaits();
    void addressHostRunsNineChecks();
    void nameIsRememberedOnceItResolves();
    void nameThatDoesNotResolveIsNotRemembered();
    void hostWithPortDoesNotStart();
    void stopKeepsRowsAndDropsQueuedEvents();
    void newStartClearsTheRun();
    void destroyWhileRunningStopsTheSession();
    void linksOpenTheirTools();

private:
    corvane::test::FakeBackends fakes;
};

void DiagnoseContextTest::initTestCase() {
    corvane::test::installFakes(fakes);
    fakes.probe->addHost("nas.example", ip("192.0.2.10"));
    fakes.probe->addHost("nas.example", ip("2001:db8:2::10"));
}

void DiagnoseContextTest::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TargetHistory::instance()->clear();
    net::NetworkInterface loopback;
    loopback.index = 1;
    loopback.name = "lo";
    loopback.type = net::NetworkInterface::Type::Loopback;
    loopback.up = true;
    loopback.addresses = {inUse("127.0.0.1", 8)};
    net::NetworkInterface en0;
    en0.index = 2;
    en0.name = "en0";
    en0.type = net::NetworkInterface::Type::Ethernet;
    en0.up = true;
    en0.addresses = {inUse("192.0.2.7", 24), inUse("2001:db8:1::7", 64)};
    fakes.interface->interfaceList.returns({loopback, en0});
    fakes.interface->routeTable.returns({defaultVia("192.0.2.1"), defaultVia("fe80::1%2")});
    fakes.interface->connectivity.returns(std::nullopt);
    fakes.dns->servers.returns({{ip("192.0.2.53"), ""}});
    fakes.dns->exchanges.setScript([](const net::DnsExchange& request, size_t) {
        net::DnsExchangeResult result;
        result.status = net::DnsExchangeResult::Status::Answered;
        result.reply = corvane::test::replyTo(request.message).ra().build();
        result.elapsedMs = 3;
        return corvane::test::FakeAnswer<net::DnsExchangeResult>{result};
    });
    // Echoes fail at once, which ends each series without the second's wait.
    fakes.probe->echoes.setScript([](const net::ProbeRequest&, size_t) {
        net::ProbeResult failed;
        failed.kind = net::ProbeResult::Kind::Error;
        failed.message = "Network is unreachable";
        return corvane::test::FakeAnswer<net::ProbeResult>{failed};
    });
    fakes.neighbor->resolves.answerAll(net::NeighborResult{});
    net::ConnectResult open;
    open.kind = net::ConnectResult::Kind::Open;
    open.elapsedMs = 2;
    fakes.connect->connects.answerAll(open);
    fakes.probe->resolves.setScript([this](const std::string& host, IpAddress::Family family) {
        return fakes.probe->tableAnswer(host, family);
    });
}

void DiagnoseContextTest::cleanup() {
    QLocale::setDefault(QLocale::c());
}

void DiagnoseContextTest::defaults() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics 2"), nullptr, false);
    QCOMPARE(context.kind(), ToolContext::Diagnose);
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics 2"));
    QCOMPARE(context.outsideHost(), QString());
    QCOMPARE(context.outsideHostError(), QString());
    QCOMPARE(context.outsidePort(), 443);
    QVERIFY(context.canStart());
    QVERIFY(!context.running());
    QVERIFY(!context.isBusy());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.summaryText(), QString());
    QCOMPARE(context.worstVerdict(), Verdict::Skipped);
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.progressText(), QString());
    QVERIFY(!context.hasResults());
    QCOMPARE(context.resultsText(), QString());
    QCOMPARE(context.resultsCsv(), QStringLiteral("check,verdict,summary,details\r\n"));
    QCOMPARE(context.exportSubject(), QString());
    QVERIFY(context.results() && context.results()->parent() == &context);
    QCOMPARE(context.property("results").value<DiagnosisModel*>(), context.results());
    QCOMPARE(context.property("worstVerdict").toInt(), 4);
}

void DiagnoseContextTest::outsideHost_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("canStart");
    const QString badHost = QStringLiteral("Not a valid host name or IP address.");
    const QString ownField =
        QStringLiteral("The port goes into its own field: enter just the host name or address.");
    QTest::newRow("empty") << ""
                           << "" << true;
    QTest::newRow("blank") << "   "
                           << "" << true;
    QTest::newRow("address with blanks") << " 192.0.2.10 "
                                         << "" << true;
    QTest::newRow("name") << "nas.example"
                          << "" << true;
    QTest::newRow("IPv6 address") << "2001:db8::10"
                                  << "" << true;
    QTest::newRow("name with a port") << "nas.example:22" << ownField << false;
    QTest::newRow("bracketed IPv6 with a port") << "[2001:db8::10]:443" << ownField << false;
    QTest::newRow("blank inside") << "nas example" << badHost << false;
    QTest::newRow("bad port") << "nas.example:99999" << ownField << false;
}

void DiagnoseContextTest::outsideHost() {
    QFETCH(QString, text);
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(text);
    QCOMPARE(context.outsideHost(), text);
    QTEST(context.outsideHostError(), "error");
    QTEST(context.canStart(), "canStart");
    if (!context.canStart()) {
        context.start();
        QVERIFY(!context.running());
    }
}

void DiagnoseContextTest::inputSignals() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    SignalLog log(&context);
    context.setOutsideHost(QStringLiteral("nas.example"));
    context.setOutsideHost(QStringLiteral("nas.example"));
    QCOMPARE(log.take(), QStringList({"outsideHostChanged"}));
    context.setOutsideHost(QStringLiteral("nas.example:80"));
    QCOMPARE(log.take(), QStringList({"outsideHostChanged", "canStartChanged"}));
    context.setOutsideHost(QStringLiteral("nas example"));
    QCOMPARE(log.take(), QStringList({"outsideHostChanged"}));
    context.setOutsideHost(QString());
    QCOMPARE(log.take(), QStringList({"outsideHostChanged", "canStartChanged"}));
    context.setOutsidePort(443);
    QCOMPARE(log.take(), QStringList());
    context.setOutsidePort(22);
    QCOMPARE(log.take(), QStringList({"outsidePortChanged"}));
}

void DiagnoseContextTest::portClamping_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("stored");
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -5 << 1;
    QTest::newRow("too high") << 70000 << 65535;
    QTest::newRow("highest") << 65535 << 65535;
    QTest::newRow("ssh") << 22 << 22;
}

void DiagnoseContextTest::portClamping() {
    QFETCH(int, port);
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsidePort(port);
    QTEST(context.outsidePort(), "stored");
    QTEST(context.property("outsidePort").toInt(), "stored");
}

// The summary and the worst verdict come from the rows alone.
void DiagnoseContextTest::summaryAndWorstVerdict_data() {
    QTest::addColumn<QList<int>>("verdicts");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("worst");
    QTest::newRow("no rows") << QList<int>{} << "" << int(Verdict::Skipped);
    QTest::newRow("info and skipped")
        << QList<int>{3, 4} << "Everything checked works." << int(Verdict::Skipped);
    QTest::newRow("all pass") << QList<int>{0, 0, 3} << "Everything checked works."
                              << int(Verdict::Pass);
    QTest::newRow("pass, info, warning")
        << QList<int>{0, 3, 1} << "A warning: check 3." << int(Verdict::Warning);
    QTest::newRow("one failure") << QList<int>{0, 2, 4} << "Failed: check 2." << int(Verdict::Fail);
    QTest::newRow("two failures and a warning")
        << QList<int>{2, 1, 0, 2} << "2 failed: check 1, check 4; a warning: check 2."
        << int(Verdict::Fail);
    QTest::newRow("a failure and two warnings")
        << QList<int>{1, 2, 1} << "Failed: check 2; 2 warnings: check 1, check 3."
        << int(Verdict::Fail);
    QTest::newRow("three warnings")
        << QList<int>{1, 1, 1} << "3 warnings: check 1, check 2, check 3." << int(Verdict::Warning);
}

void DiagnoseContextTest::summaryAndWorstVerdict() {
    QFETCH(QList<int>, verdicts);
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    int n = 0;
    for (int v : verdicts)
        context.results()->append(row(Verdict(v), QStringLiteral("check %1").arg(++n)));
    QTEST(context.summaryText(), "summary");
    QTEST(int(context.worstVerdict()), "worst");
}

void DiagnoseContextTest::openActionRange() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    DiagnosisModel::Row one = row(Verdict::Pass, QStringLiteral("DNS servers"));
    one.actions = {{ToolContext::Dns, {{"server", "192.0.2.53"}}, "Query 192.0.2.53", false}};
    context.results()->append(one);
    QSignalSpy requests(&context, &ToolContext::openToolRequested);
    context.openAction(0, 3);
    context.openAction(-1, 0);
    context.openAction(0, -1);
    context.openAction(1, 0);
    QCOMPARE(requests.count(), 0);
    context.openAction(0);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests[0][0].value<ToolContext::Kind>(), ToolContext::Dns);
    QCOMPARE(requests[0][1].toMap(), (QVariantMap{{"server", "192.0.2.53"}}));
    QCOMPARE(requests[0][2].toBool(), false);
}

void DiagnoseContextTest::startsAtConstruction() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics 3"), nullptr, true);
    QVERIFY(context.running());
    QVERIFY(context.isBusy());
    QVERIFY(!context.canStart());
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics 3"));
    QCOMPARE(context.statusText(), QStringLiteral("Diagnosing…"));
    QCOMPARE(context.progressText(), QStringLiteral("Diagnosing…"));
    QCOMPARE(context.progress(), 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);
    QCOMPARE(context.results()->count(), 8);
    QCOMPARE(titles(*context.results()).last(), QStringLiteral("Beyond the local network"));
    QVERIFY(QRegularExpression(QStringLiteral("^Diagnosed at \\d\\d:\\d\\d:\\d\\d$"))
                .match(context.statusText())
                .hasMatch());
    QCOMPARE(context.progress(), -1.0);
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(context.exportSubject(), QString());
    QVERIFY(context.canStart());
}

// One run's signals in order: no model reset, one insertion per check, and
// every session change chained to the base's progress change (which the log
// shows first, as the constructor's connection runs first).
void DiagnoseContextTest::signalsOfOneRun() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    QAbstractItemModelTester tester(context.results(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(context.results(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(context.results(), &QAbstractItemModel::rowsInserted);
    std::vector<double> progress;
    connect(&context, &ToolContext::progressChanged, this,
            [&] { progress.push_back(context.progress()); });
    SignalLog log(&context);
    context.start();
    // A session change shows its chained progress change first.
    const QStringList change = {"progressChanged", "sessionChanged"};
    const QStringList running = QStringList{"runningChanged", "canStartChanged"} + change;
    QCOMPARE(log.take(), running);
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);

    QStringList expected;
    for (int check = 0; check < 8; ++check)
        expected << change << "hasResultsChanged" << change;
    expected << running << change;
    QCOMPARE(log.take(), expected);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 8);
    // 0 at the start, then each row's share of eight, then -1 once it ended.
    QCOMPARE(progress.front(), 0.0);
    QCOMPARE(progress[progress.size() - 3], 1.0);
    QCOMPARE(progress.back(), -1.0);
    QVERIFY(std::is_sorted(progress.begin(), progress.end() - 2));

    // The verdicts here: the gateways fail (echoes fail, no neighbour), the
    // rest passes or is not checked.
    QCOMPARE(context.summaryText(), QStringLiteral("2 failed: IPv4 gateway, IPv6 router."));
    QCOMPARE(context.worstVerdict(), Verdict::Fail);
    QVERIFY(context.resultsText().startsWith(
        QStringLiteral("[OK] Network interfaces: Up: en0\n    en0: 192.0.2.7, 2001:db8:1::7\n"
                       "[OK] IPv4 address and gateway: 192.0.2.7 on en0, with the default "
                       "gateway 192.0.2.1\n")));
    QVERIFY(context.resultsCsv().contains(QStringLiteral(
        "\r\ndns_servers,pass,192.0.2.53 answers,192.0.2.53: answered in 3.00 ms\r\n")));
}

void DiagnoseContextTest::statusAndProgressWhileAStepWaits() {
    fakes.probe->echoes.holdAll();
    const size_t before = fakes.probe->echoes.heldCount();
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.start();
    QTRY_COMPARE(context.results()->count(), 2);
    QTRY_COMPARE(context.statusText(), QStringLiteral("Checking: IPv4 gateway…"));
    QCOMPARE(context.progressText(), QStringLiteral("Diagnosing: IPv4 gateway"));
    QCOMPARE(context.progress(), 0.25);
    QCOMPARE(context.summaryText(), QString());
    QCOMPARE(context.worstVerdict(), Verdict::Pass);
    // A second start while it runs changes nothing.
    context.start();
    QCOMPARE(context.results()->count(), 2);
    QVERIFY(fakes.probe->echoes.heldCount() == before + 1);
    context.stop();
}

void DiagnoseContextTest::addressHostRunsNineChecks() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics 4"), nullptr, false);
    context.setOutsideHost(QStringLiteral("  192.0.2.10 "));
    context.setOutsidePort(22);
    QSignalSpy titles(&context, &ToolContext::titleChanged);
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics 192.0.2.10"));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(context.exportSubject(), QStringLiteral("192.0.2.10"));
    settleEngine();
    QVERIFY(!TargetHistory::instance()->entries().contains(QStringLiteral("192.0.2.10")));
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);
    QCOMPARE(context.results()->count(), 9);
    const auto& rows = context.results()->rows();
    QCOMPARE(rows[7].kind, Kind::Ipv4Outside);
    QCOMPARE(rows[7].title, QStringLiteral("192.0.2.10 over IPv4"));
    QVERIFY(rows[7].summary.contains(QStringLiteral("port 22 (ssh) accepts connections")));
    QCOMPARE(fakes.connect->connects.calls().back().request.port, 22);
    QCOMPARE(rows[8].kind, Kind::Ipv6Outside);
    QCOMPARE(TargetHistory::instance()->entries().value(0), QStringLiteral("192.0.2.10"));
}

void DiagnoseContextTest::nameIsRememberedOnceItResolves() {
    // The outside echoes wait, so the run stands after its resolution check.
    fakes.probe->echoes.setScript([](const net::ProbeRequest& request, size_t) {
        corvane::test::FakeAnswer<net::ProbeResult> answer;
        answer.result.kind = net::ProbeResult::Kind::Error;
        if (request.target.toString() == "192.0.2.10") answer.delay.reset();
        return answer;
    });
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(QStringLiteral("nas.example"));
    context.start();
    QTRY_COMPARE_WITH_TIMEOUT(context.results()->count(), 8, 15000);
    QCOMPARE(context.results()->rows()[7].summary,
             QStringLiteral("nas.example resolves to 192.0.2.10, 2001:db8:2::10"));
    QVERIFY(context.running());
    QCOMPARE(context.progress(), 0.8);
    QCOMPARE(TargetHistory::instance()->entries(), QStringList({"nas.example"}));
    context.stop();
}

void DiagnoseContextTest::nameThatDoesNotResolveIsNotRemembered() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(QStringLiteral("gone.example"));
    context.start();
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics gone.example"));
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);
    QCOMPARE(context.results()->count(), 10);
    QCOMPARE(context.results()->rows()[7].verdict, Verdict::Fail);
    QCOMPARE(context.results()->rows()[8].summary,
             QStringLiteral("Not tried: no IPv4 address of gone.example to try."));
    QCOMPARE(TargetHistory::instance()->entries(), QStringList());
    QCOMPARE(context.summaryText(),
             QStringLiteral("3 failed: IPv4 gateway, IPv6 router, Resolving gone.example."));
}

void DiagnoseContextTest::hostWithPortDoesNotStart() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.setOutsideHost(QStringLiteral("[2001:db8::10]:443"));
    const size_t interfaceReads = fakes.interface->interfaceList.count();
    context.start();
    QVERIFY(!context.running());
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics"));
    settleEngine();
    QCOMPARE(fakes.interface->interfaceList.count(), interfaceReads);
}

void DiagnoseContextTest::stopKeepsRowsAndDropsQueuedEvents() {
    fakes.probe->echoes.holdAll();
    DiagnoseContext context(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context.start();
    QTRY_COMPARE(context.results()->count(), 2);
    QVERIFY(context.running());
    context.stop();
    QVERIFY(!context.running());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.results()->count(), 2);
    QCOMPARE(context.summaryText(), QStringLiteral("Everything checked works."));
    context.stop(); // a second stop does nothing

    // The events of a stopped run that wait in the queue change nothing.
    fakes.probe->echoes.setScript(nullptr);
    DiagnoseContext other(QStringLiteral("Quick Diagnostics"), nullptr, false);
    const size_t reads = fakes.interface->interfaceList.count();
    other.start();
    QVERIFY(fakes.interface->interfaceList.waitForCount(reads + 1));
    settleEngine(); // the first checks are reported and wait in the GUI queue
    other.stop();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(other.results()->count(), 0);
    QCOMPARE(other.statusText(), QString());
    QVERIFY(!other.running());
}

void DiagnoseContextTest::newStartClearsTheRun() {
    DiagnoseContext context(QStringLiteral("Quick Diagnostics 5"), nullptr, false);
    context.setOutsideHost(QStringLiteral("192.0.2.10"));
    context.start();
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);
    QCOMPARE(context.results()->count(), 9);
    QSignalSpy resets(context.results(), &QAbstractItemModel::modelReset);
    context.setOutsideHost(QString());
    context.start();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(context.results()->count(), 0);
    QCOMPARE(context.title(), QStringLiteral("Quick Diagnostics 5"));
    QCOMPARE(context.statusText(), QStringLiteral("Diagnosing…"));
    QCOMPARE(context.exportSubject(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!context.running(), 15000);
    QCOMPARE(context.results()->count(), 8);
}

void DiagnoseContextTest::destroyWhileRunningStopsTheSession() {
    fakes.probe->echoes.holdAll();
    const size_t held = fakes.probe->echoes.heldCount();
    const size_t echoes = fakes.probe->echoes.count();
    auto context =
        std::make_unique<DiagnoseContext>(QStringLiteral("Quick Diagnostics"), nullptr, false);
    context->setOutsideHost(QStringLiteral("192.0.2.10"));
    context->start();
    QVERIFY(fakes.probe->echoes.waitForCount(echoes + 1));
    context.reset();
    // Were the session still there, this answer would lead on to the next echo.
    fakes.probe->echoes.setScript(nullptr);
    net::ProbeResult reply;
    reply.kind = net::ProbeResult::Kind::Reply;
    reply.responder = ip("192.0.2.1");
    fakes.probe->echoes.answerHeld(held, reply);
    settleEngine();
    QTest::qWait(1200); // longer than the gap between two echoes
    settleEngine();
    QCOMPARE(fakes.probe->echoes.count(), echoes + 1);
    QCoreApplication::processEvents();
}

// The links go through the tab model: each opens its tool in a new tab with
// its settings, started or not as the link says.
void DiagnoseContextTest::linksOpenTheirTools() {
    ToolTabModel tabs;
    const int first = tabs.openToolWith(
        ToolContext::Diagnose, {{"outsideHost", "nas.example"}, {"outsidePort", 8443}}, false);
    auto* context = qobject_cast<DiagnoseContext*>(tabs.contextAt(first));
    QVERIFY(context);
    QVERIFY(context->running());
    QCOMPARE(context->title(), QStringLiteral("Quick Diagnostics nas.example"));
    QTRY_VERIFY_WITH_TIMEOUT(!context->running(), 15000);
    QCOMPARE(context->results()->count(), 10);
    QCOMPARE(fakes.connect->connects.calls().back().request.port, 8443);

    struct Link {
        int row;
        ToolContext::Kind kind;
        const char* property;
        QVariant value;
        bool busy;
    };
    const Link links[] = {
        {0, ToolContext::Interfaces, nullptr, {}, false},
        {2, ToolContext::Ping, "target", QStringLiteral("192.0.2.1"), true},
        {5, ToolContext::Dns, "server", QStringLiteral("192.0.2.53"), false},
        {7, ToolContext::Dns, "name", QStringLiteral("nas.example"), true},
        {9, ToolContext::Trace, "family", 1, true},
    };
    // The tools the links start stay at work: their probes and queries wait,
    // so that a fast answer cannot end them before they are looked at.
    fakes.probe->echoes.holdAll();
    fakes.dns->exchanges.holdAll();
    for (const Link& link : links) {
        const int count = tabs.count();
        QSignalSpy requests(context, &ToolContext::openToolRequested);
        context->openAction(link.row);
        QCOMPARE(requests.count(), 1);
        QTRY_COMPARE(tabs.count(), count + 1);
        ToolContext* opened = tabs.contextAt(count);
        QCOMPARE(opened->kind(), link.kind);
        if (link.property && link.value.typeId() == QMetaType::Int) // an enumeration there
            QCOMPARE(opened->property(link.property).toInt(), link.value.toInt());
        else if (link.property)
            QCOMPARE(opened->property(link.property), link.value);
        if (link.kind == ToolContext::Trace)
            QCOMPARE(opened->property("target").toString(), QStringLiteral("nas.example"));
        if (link.kind != ToolContext::Interfaces) QCOMPARE(opened->isBusy(), link.busy);
        QCOMPARE(opened->property("name").toString().isEmpty(),
                 link.kind != ToolContext::Dns || link.row == 5);
    }
}

QTEST_MAIN(DiagnoseContextTest)
#include "diagnose_context_test.moc"
