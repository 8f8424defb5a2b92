// The Connections context on a scripted socket table: options and their
// ranges, sorting, the session texts with their mends, pause and resume.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using corvane::app::ConnectionsContext;
using corvane::app::SocketModel;
using corvane::net::SocketEntry;
using corvane::net::SocketTable;
using corvane::proto::IpAddress;
using State = SocketEntry::State;

namespace {

SocketEntry tcp(const char* local, quint16 lport, const char* remote, quint16 rport, State state) {
    SocketEntry e;
    e.localAddress = *IpAddress::parse(local);
    e.localPort = lport;
    if (remote) e.remoteAddress = *IpAddress::parse(remote);
    e.remotePort = rport;
    e.state = state;
    return e;
}

} // namespace

class ConnectionsContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void optionsAndSort();
    void textsOfARead();
    void summaryPartsAddUp();
    void summaryFollowsEachRead();
    void resumeDoesNotShowOldReadAsNew();
    void failedReadAndFilterHint();
    void exportKeepsProcessNames();

private:
    void script(std::vector<SocketEntry> sockets, std::string error = {}) {
        fakes.socketTable->table.returns(SocketTable{std::move(sockets), std::move(error)});
    }
    corvane::test::FakeBackends fakes;
};

void ConnectionsContextTest::initTestCase() {
    corvane::test::installFakes(fakes);
}

void ConnectionsContextTest::init() {
    script({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established),
            tcp("10.0.0.1", 5001, "10.0.0.3", 80, State::TimeWait),
            tcp("0.0.0.0", 22, nullptr, 0, State::Listen)});
}

void ConnectionsContextTest::optionsAndSort() {
    ConnectionsContext context("Connections", nullptr);
    context.setReverseDns(false);
    QVERIFY(context.isBusy());
    QSignalSpy interval(&context, &ConnectionsContext::intervalMsChanged);
    context.setIntervalMs(2000);
    QCOMPARE(interval.count(), 0);
    context.setIntervalMs(100);
    QCOMPARE(context.intervalMs(), 200);
    context.setIntervalMs(70000);
    QCOMPARE(context.intervalMs(), 60000);
    QCOMPARE(ConnectionsContext::intervalNames(),
             QStringList({"1 s", "2 s", "5 s", "10 s", "30 s", "1 min"}));
    QCOMPARE(ConnectionsContext::intervalText(1500), QLocale().toString(1500) + " ms");
    QCOMPARE(ConnectionsContext::intervalText(90000), QStringLiteral("90 s"));
    QCOMPARE(ConnectionsContext::intervalText(120000), QStringLiteral("2 min"));

    QSignalSpy sort(&context, &ConnectionsContext::sortChanged);
    context.sortBy(SocketModel::Column::Since);
    QCOMPARE(context.sortOrder(), Qt::DescendingOrder);
    context.sortBy(SocketModel::Column::Since);
    QCOMPARE(context.sortOrder(), Qt::AscendingOrder);
    context.sortBy(SocketModel::Column::Name);
    QCOMPARE(sort.count(), 3);
    context.setReverseDns(true);
    QSignalSpy order(&context, &ConnectionsContext::reverseDnsChanged);
    QObject::connect(&context, &ConnectionsContext::sortChanged, [&] {
        QCOMPARE(order.count(), 0); // the sort comes first
    });
    context.setReverseDns(false);
    QCOMPARE(context.sortColumn(), SocketModel::Column::RemoteAddress);
    QCOMPARE(context.sortOrder(), Qt::AscendingOrder);
    QCOMPARE(sort.count(), 4);
    QCOMPARE(order.count(), 1);
}

void ConnectionsContextTest::textsOfARead() {
    ConnectionsContext context("Sockets", nullptr);
    context.setReverseDns(false);
    QCOMPARE(context.summaryText(), QString());
    QTRY_VERIFY(context.readTime().isValid());
    const QString time = context.readTime().toString("HH:mm:ss");
    QCOMPARE(context.statusText(), QStringLiteral("Updated at %1").arg(time));
    QCOMPARE(context.summaryText(), QStringLiteral("2 connections: 1 established, 1 time wait"));
    QCOMPARE(context.progressText(), QStringLiteral("Updating every 2 s: 2 connections"));
    QSignalSpy results(&context, &ConnectionsContext::hasResultsChanged);
    context.setListening(true);
    QCOMPARE(context.summaryText(),
             QStringLiteral("2 connections: 1 established, 1 time wait; 1 listening socket"));
    context.setFilter("10.0.0.3");
    QCOMPARE(context.summaryText(),
             QStringLiteral("1 of 2 connections: 1 time wait; 0 of 1 listening socket"));
    context.setFilter("nothing-here");
    QCOMPARE(results.count(), 1);
    QVERIFY(!context.hasResults());
    QCOMPARE(context.emptyText(), QStringLiteral("No sockets match"));
    QCOMPARE(context.resultsText(), QString());
    QCOMPARE(context.resultsCsv().count("\r\n"), 1);
    context.setFilter("");
    const QStringList text = context.resultsText().split('\n');
    QCOMPARE(text[0], QStringLiteral("Sockets"));
    QVERIFY(text[1].startsWith("Protocol  Process  Local address  Port"));
    context.setPaused(true);
    QVERIFY(!context.isBusy());
    QCOMPARE(context.statusText(), QStringLiteral("Paused: as of %1").arg(time));
    QCOMPARE(context.progressText(), QString());
    QCOMPARE(context.sessionId(), 0u);
}

void ConnectionsContextTest::summaryPartsAddUp() {
    // A connection in the Listen state counts in the total, so it is named too.
    script({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established),
            tcp("10.0.0.1", 5002, "10.0.0.4", 7, State::Listen)});
    ConnectionsContext context("Connections", nullptr);
    context.setReverseDns(false);
    QTRY_VERIFY(context.readTime().isValid());
    QCOMPARE(context.summaryText(), QStringLiteral("2 connections: 1 established, 1 listening"));
}

void ConnectionsContextTest::summaryFollowsEachRead() {
    // The counts are kept between reads: a state changed in place, a socket
    // gone and one come must each show in the next summary.
    ConnectionsContext context("Connections", nullptr);
    context.setReverseDns(false);
    context.setIntervalMs(ConnectionsContext::kIntervalMsMin);
    QTRY_COMPARE(context.summaryText(),
                 QStringLiteral("2 connections: 1 established, 1 time wait"));
    script({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::CloseWait),
            tcp("10.0.0.1", 5001, "10.0.0.3", 80, State::TimeWait)});
    QTRY_COMPARE(context.summaryText(), QStringLiteral("2 connections: 1 close wait, 1 time wait"));
    script({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::CloseWait),
            tcp("10.0.0.1", 5003, "10.0.0.5", 80, State::Established),
            tcp("10.0.0.1", 5004, "10.0.0.6", 80, State::Established)});
    QTRY_COMPARE(context.summaryText(),
                 QStringLiteral("3 connections: 2 established, 1 close wait"));
    QCOMPARE(context.progressText(), QStringLiteral("Updating every 200 ms: 3 connections"));
    // A socket that the filter hides changes no row shown, yet counts in the total.
    context.setFilter(QStringLiteral("10.0.0.2"));
    QCOMPARE(context.summaryText(), QStringLiteral("1 of 3 connections: 1 close wait"));
    script({tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::CloseWait),
            tcp("10.0.0.1", 5003, "10.0.0.5", 80, State::Established),
            tcp("10.0.0.1", 5004, "10.0.0.6", 80, State::Established),
            tcp("10.0.0.1", 5005, "10.0.0.7", 80, State::Established)});
    QTRY_COMPARE(context.summaryText(), QStringLiteral("1 of 4 connections: 1 close wait"));
}

void ConnectionsContextTest::resumeDoesNotShowOldReadAsNew() {
    ConnectionsContext context("Connections", nullptr);
    context.setReverseDns(false);
    QTRY_VERIFY(context.readTime().isValid());
    context.setPaused(true);
    const QDateTime before = context.readTime();
    fakes.socketTable->table.hold();
    context.setPaused(false);
    QCOMPARE(context.statusText(), QStringLiteral("Reading the socket tables…"));
    QCOMPARE(context.summaryText(), QStringLiteral("2 connections: 1 established, 1 time wait"));
    QTest::qWait(1100);
    fakes.socketTable->table.release();
    QTRY_VERIFY(context.readTime() > before);
    QCOMPARE(context.statusText(),
             QStringLiteral("Updated at %1").arg(context.readTime().toString("HH:mm:ss")));
}

void ConnectionsContextTest::failedReadAndFilterHint() {
    script({tcp("0.0.0.0", 22, nullptr, 0, State::Listen)}, "Permission denied");
    ConnectionsContext context("Connections", nullptr);
    context.setReverseDns(false);
    QTRY_VERIFY(context.readTime().isValid());
    QVERIFY(context.errorText().startsWith("Reading the socket tables failed: "));
    QCOMPARE(context.emptyText(), QStringLiteral("No connections"));
    QCOMPARE(context.summaryText(), QStringLiteral("No connections"));
    QCOMPARE(context.progressText(), QStringLiteral("Updating every 2 s: No connections"));
    context.setFilter(":ssh");
    QCOMPARE(context.emptyText(), QStringLiteral("Enable Listening sockets to see matches."));
}

// The text export keeps a process name as it came; the window's copy of the
// row writes its direction override out.
void ConnectionsContextTest::exportKeepsProcessNames() {
    const QString name = QStringLiteral("abc\u202Egpj.exe");
    auto e = tcp("10.0.0.1", 5000, "10.0.0.2", 443, State::Established);
    e.pid = 41;
    e.processName = name.toStdString();
    script({e});
    ConnectionsContext context("Sockets", nullptr);
    context.setReverseDns(false);
    QTRY_VERIFY(context.hasResults());
    QVERIFY2(context.resultsText().split('\n')[2].contains(name + QStringLiteral(" 41")),
             qPrintable(context.resultsText()));
    context.copySocket(context.results()->keyAt(0), true);
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(
        QStringLiteral("abc\\226\\128\\174gpj.exe (41)")));
}

QTEST_MAIN(ConnectionsContextTest)
#include "connections_context_test.moc"
