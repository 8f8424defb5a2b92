// The tab model: numbers and titles, settings and starts, start pages turned
// into tools, closing, moving and adopting tabs, and busy tabs elsewhere.
// Tool contexts run on the shared engine over fake backends.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/diagnosis/diagnose_context.h"
#include "app/ping/ping_context.h"

#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::app;

namespace {

test::FakeBackends& fakes() {
    static test::FakeBackends backends;
    return backends;
}

QStringList titles(const ToolTabModel& model) {
    QStringList list;
    for (int row = 0; row < model.count(); ++row)
        list.append(model.contextAt(row)->title());
    return list;
}

// The model's signals in the order they come.
struct SignalLog {
    QStringList names;
    explicit SignalLog(ToolTabModel& model) {
        auto add = [this](const char* name) { return [this, name] { names.append(name); }; };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, add("inserted"));
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model, add("removed"));
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model, add("moved"));
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, add("reset"));
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, add("data"));
        QObject::connect(&model, &ToolTabModel::countChanged, &model, add("count"));
        QObject::connect(&model, &ToolTabModel::currentChanged, &model, add("current"));
        QObject::connect(&model, &ToolTabModel::currentIndexChanged, &model, add("index"));
        QObject::connect(&model, &ToolTabModel::busyElsewhereChanged, &model, add("busy"));
    }
};

// A model checked by the item-model tester for its whole life.
struct CheckedModel {
    ToolTabModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool resolvedName(const std::string& name) {
    for (const auto& call : fakes().probe->resolves.calls()) {
        if (std::get<0>(call.args) == name) return true;
    }
    return false;
}

} // namespace

class ToolTabModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rolesAndTitleChanges();
    void numbersAndTitles();
    void adoptedTabsKeepTheirNumbers();
    void openWithSettingsAndStart();
    void connectionsHasNoStart();
    void diagnoseAlwaysStartsAfterItsSettings();
    void toolRequestsOpenOnALaterTurn();
    void startPageTurnsIntoTool();
    void closing();
    void closeOtherTabs();
    void moveTab_data();
    void moveTab();
    void adoptFromAnotherWindow();
    void busyElsewhere();
};

void ToolTabModelTest::initTestCase() {
    fakes().probe->addHost("host.test", *proto::IpAddress::parse("192.0.2.1"));
    corvane::test::installFakes(fakes());
    QCOMPARE(ToolTabModel::tools().size(), 11);
    QCOMPARE(ToolTabModel().toolKinds(), (QList<int>{9, 0, 1, 8, 2, 3, 4, 7, 5, 6, 10}));
}

void ToolTabModelTest::rolesAndTitleChanges() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    QCOMPARE(model.roleNames(),
             (QHash<int, QByteArray>{{257, "context"}, {258, "kind"}, {259, "title"}}));
    SignalLog log(model);
    QCOMPARE(model.openTool(ToolContext::Whois), 0);
    QCOMPARE(log.names, (QStringList{"inserted", "count", "current", "index"}));
    const QModelIndex at = model.index(0);
    QCOMPARE(model.data(at, 257).value<ToolContext*>(), model.contextAt(0));
    QCOMPARE(model.data(at, 258).toInt(), int(ToolContext::Whois));
    QCOMPARE(model.data(at, 259).toString(), QStringLiteral("Whois"));
    QCOMPARE(model.data(at, Qt::DisplayRole).toString(), QStringLiteral("Whois"));
    QVERIFY(!model.data(at, Qt::DecorationRole).isValid());
    QCOMPARE(model.rowCount(at), 0);
    QCOMPARE(model.contextAt(1), nullptr);
    QCOMPARE(model.contextAt(-1), nullptr);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.contextAt(0)->setTitle(QStringLiteral("Whois example.org"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), at);
    QCOMPARE(changed[0][2].value<QList<int>>(), (QList<int>{Qt::DisplayRole, 259}));
    QCOMPARE(model.data(at).toString(), QStringLiteral("Whois example.org"));
}

void ToolTabModelTest::numbersAndTitles() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    for (int i = 0; i < 3; ++i)
        model.openTool(ToolContext::Ping);
    QCOMPARE(titles(model), (QStringList{"Ping", "Ping 2", "Ping 3"}));
    model.openTool(ToolContext::Trace); // numbers are per kind
    QCOMPARE(model.contextAt(3)->title(), QStringLiteral("Traceroute"));

    model.closeTab(0); // number 1 is free again
    model.openTool(ToolContext::Ping);
    QCOMPARE(titles(model), (QStringList{"Ping 2", "Ping 3", "Traceroute", "Ping"}));
    model.closeTab(0); // now number 2
    model.openTool(ToolContext::Ping);
    QCOMPARE(titles(model), (QStringList{"Ping 3", "Traceroute", "Ping", "Ping 2"}));
    model.openTool(ToolContext::Ping);
    QCOMPARE(model.contextAt(4)->title(), QStringLiteral("Ping 4"));

    // Start pages are all "New Tab"; their numbers still count up, so turning
    // the first one into a tool frees its number for the next start page.
    ToolTabModel pages;
    for (int i = 0; i < 3; ++i)
        pages.openTool(ToolContext::NewTab);
    QCOMPARE(titles(pages), (QStringList{"New Tab", "New Tab", "New Tab"}));
    pages.openToolInTab(pages.contextAt(1), ToolContext::Whois);
    pages.openTool(ToolContext::NewTab);
    pages.openTool(ToolContext::NewTab);
    pages.openTool(ToolContext::Whois);
    QCOMPARE(titles(pages),
             (QStringList{"New Tab", "Whois", "New Tab", "New Tab", "New Tab", "Whois 2"}));
}

void ToolTabModelTest::adoptedTabsKeepTheirNumbers() {
    CheckedModel a, b;
    a.model.openTool(ToolContext::Ping);
    a.model.openTool(ToolContext::Ping);
    b.model.openTool(ToolContext::Ping);
    b.model.openTool(ToolContext::Ping);
    b.model.adoptTab(&a.model, 1);
    QCOMPARE(titles(b.model), (QStringList{"Ping", "Ping 2", "Ping 2"}));
    b.model.closeTab(0);
    b.model.openTool(ToolContext::Ping); // the lowest number no Ping tab holds
    QCOMPARE(titles(b.model), (QStringList{"Ping 2", "Ping 2", "Ping"}));
    b.model.openTool(ToolContext::Ping);
    QCOMPARE(b.model.contextAt(3)->title(), QStringLiteral("Ping 3"));
}

void ToolTabModelTest::openWithSettingsAndStart() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    const QVariantMap settings{
        {"target", "host.test"}, {"noSuchProperty", 7}, {"family", "IPv6"}, {"timeoutMs", 5}};
    const int row = model.openToolWith(ToolContext::Ping, settings, true);
    QCOMPARE(row, 0);
    auto* ping = qobject_cast<PingContext*>(model.contextAt(row));
    QVERIFY(ping);
    QCOMPARE(ping->property("target").toString(), QStringLiteral("host.test"));
    QCOMPARE(ping->property("family").toInt(), 1);      // by key name
    QCOMPARE(ping->property("timeoutMs").toInt(), 100); // clamped by the setter
    QVERIFY(ping->isBusy());
    QTRY_VERIFY(resolvedName("host.test"));

    // Without the flag the same settings only prepare the tab.
    const int second = model.openToolWith(ToolContext::Ping, settings, false);
    QCOMPARE(model.contextAt(second)->property("target").toString(), QStringLiteral("host.test"));
    QVERIFY(!model.contextAt(second)->isBusy());
    QCOMPARE(model.currentIndex(), second);
}

void ToolTabModelTest::connectionsHasNoStart() {
    CheckedModel checked;
    const int row = checked.model.openToolWith(ToolContext::Connections,
                                               {{"intervalMs", 5000}, {"listening", true}}, true);
    auto* connections = qobject_cast<ConnectionsContext*>(checked.model.contextAt(row));
    QVERIFY(connections);
    QCOMPARE(connections->intervalMs(), 5000);
    QVERIFY(connections->listening());
}

void ToolTabModelTest::diagnoseAlwaysStartsAfterItsSettings() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    QVERIFY(model.contextAt(model.openToolWith(ToolContext::Diagnose, {}, false))->isBusy());

    // With settings and without the start flag, the checks still run, and
    // they run for the host the settings name.
    const int row =
        model.openToolWith(ToolContext::Diagnose, {{"outsideHost", "without-flag.test"}}, false);
    QCOMPARE(model.contextAt(row)->property("outsideHost").toString(),
             QStringLiteral("without-flag.test"));
    QVERIFY(model.contextAt(row)->isBusy());
    QTRY_VERIFY(resolvedName("without-flag.test"));

    model.openToolWith(ToolContext::Diagnose, {{"outsideHost", "with-flag.test"}}, true);
    QTRY_VERIFY(resolvedName("with-flag.test"));
}

void ToolTabModelTest::toolRequestsOpenOnALaterTurn() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    model.openTool(ToolContext::Whois);
    emit model.contextAt(0)->openToolRequested(ToolContext::Ping, {{"target", "host.test"}}, true);
    QCOMPARE(model.count(), 1);
    QTRY_COMPARE(model.count(), 2);
    QCOMPARE(model.currentIndex(), 1);
    QCOMPARE(model.contextAt(1)->kind(), ToolContext::Ping);
    QVERIFY(model.contextAt(1)->isBusy());
}

void ToolTabModelTest::startPageTurnsIntoTool() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    model.openTool(ToolContext::Whois);
    model.openTool(ToolContext::NewTab);
    model.openTool(ToolContext::Dns);
    QCOMPARE(model.openToolInTab(model.contextAt(0), ToolContext::Trace), -1); // not a start page
    QCOMPARE(model.openToolInTab(nullptr, ToolContext::Trace), -1);
    ToolTabModel other;
    other.openTool(ToolContext::NewTab);
    QCOMPARE(model.openToolInTab(other.contextAt(0), ToolContext::Trace), -1);

    QCOMPARE(model.openToolInTab(model.contextAt(1), ToolContext::NewTab), 1); // only selects
    QCOMPARE(model.currentIndex(), 1);
    QCOMPARE(model.contextAt(1)->kind(), ToolContext::NewTab);

    QPointer<ToolContext> page = model.contextAt(1);
    SignalLog log(model);
    QCOMPARE(model.openToolInTab(page, ToolContext::Trace), 1);
    QCOMPARE(log.names, (QStringList{"data", "current"}));
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.contextAt(1)->kind(), ToolContext::Trace);
    QCOMPARE(model.current(), model.contextAt(1));
    QVERIFY(page);
    flushDeletes();
    QVERIFY(!page);

    // A Quick Diagnostics tool started from a start page runs at once.
    model.openTool(ToolContext::NewTab);
    const int row = model.openToolInTab(model.contextAt(3), ToolContext::Diagnose);
    QVERIFY(model.contextAt(row)->isBusy());
}

void ToolTabModelTest::closing() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    model.openTool(ToolContext::Whois);
    model.openTool(ToolContext::Dns);
    model.openTool(ToolContext::Trace);
    model.setCurrentIndex(1);
    model.closeTab(1); // the current one: the tab after it follows
    QCOMPARE(titles(model), (QStringList{"Whois", "Traceroute"}));
    QCOMPARE(model.current()->title(), QStringLiteral("Traceroute"));
    model.closeTab(1); // the current last one: the tab before it follows
    QCOMPARE(model.current()->title(), QStringLiteral("Whois"));

    model.openTool(ToolContext::Dns);
    model.setCurrentIndex(1);
    SignalLog log(model);
    model.closeTab(0); // not the current one: it stays, its row moves
    QCOMPARE(log.names, (QStringList{"removed", "count", "index"}));
    QCOMPARE(model.currentIndex(), 0);

    model.closeTab(5);
    model.closeTab(-1);
    QCOMPARE(model.count(), 1);
    QPointer<ToolContext> last = model.contextAt(0);
    log.names.clear();
    model.closeTab(0);
    QCOMPARE(log.names, (QStringList{"removed", "count", "current", "index"}));
    QCOMPARE(model.current(), nullptr);
    QCOMPARE(model.currentIndex(), -1);
    QVERIFY(last);
    flushDeletes();
    QVERIFY(!last);
}

void ToolTabModelTest::closeOtherTabs() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    for (auto kind : {ToolContext::Whois, ToolContext::Dns, ToolContext::Trace, ToolContext::Ping})
        model.openTool(kind);
    model.closeOtherTabs(7);
    QCOMPARE(model.count(), 4);
    model.closeOtherTabs(1);
    QCOMPARE(titles(model), QStringList{"DNS Lookup"});
    QCOMPARE(model.currentIndex(), 0);
}

void ToolTabModelTest::moveTab_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("currentRow"); // of the current tab, B, afterwards
    QTest::newRow("0 to 2") << 0 << 2 << QStringList{"B", "C", "A"} << 0;
    QTest::newRow("2 to 0") << 2 << 0 << QStringList{"C", "A", "B"} << 2;
    QTest::newRow("1 to 2") << 1 << 2 << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("same row") << 1 << 1 << QStringList{"A", "B", "C"} << 1;
    QTest::newRow("past the end") << 0 << 3 << QStringList{"A", "B", "C"} << 1;
    QTest::newRow("negative") << -1 << 0 << QStringList{"A", "B", "C"} << 1;
}

void ToolTabModelTest::moveTab() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);
    QFETCH(int, currentRow);
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    for (const char* name : {"A", "B", "C"}) {
        model.openTool(ToolContext::Whois);
        model.current()->setTitle(QString::fromLatin1(name));
    }
    model.setCurrentIndex(1);
    SignalLog log(model);
    model.moveTab(from, to);
    QCOMPARE(titles(model), expected);
    QCOMPARE(model.currentIndex(), currentRow);
    QStringList signalsExpected;
    if (expected != QStringList{"A", "B", "C"}) signalsExpected << "moved";
    if (currentRow != 1) signalsExpected << "index";
    QCOMPARE(log.names, signalsExpected);
}

void ToolTabModelTest::adoptFromAnotherWindow() {
    CheckedModel a, b;
    for (const char* name : {"A", "B", "C"}) {
        a.model.openTool(ToolContext::Whois);
        a.model.current()->setTitle(QString::fromLatin1(name));
    }
    b.model.openTool(ToolContext::Dns);

    // Within one model: a move, here to the end.
    a.model.adoptTab(&a.model, 0);
    QCOMPARE(titles(a.model), (QStringList{"B", "C", "A"}));

    a.model.setCurrentIndex(2);
    QPointer<ToolContext> moved = a.model.contextAt(2); // "A", current in a
    SignalLog logA(a.model), logB(b.model);
    b.model.adoptTab(&a.model, 2, 0);
    QCOMPARE(titles(a.model), (QStringList{"B", "C"}));
    QCOMPARE(titles(b.model), (QStringList{"A", "DNS Lookup"}));
    QCOMPARE(logA.names, (QStringList{"removed", "count", "current", "index"}));
    QCOMPARE(logB.names, (QStringList{"inserted", "count", "current"})); // row 0 before and after
    QCOMPARE(a.model.current()->title(), QStringLiteral("C"));
    QCOMPARE(b.model.current(), moved.data());
    QCOMPARE(moved->parent(), &b.model);
    flushDeletes();
    QVERIFY(moved); // moved, not deleted

    // Its signals now reach the new model only.
    QSignalSpy changedA(&a.model, &QAbstractItemModel::dataChanged);
    QSignalSpy changedB(&b.model, &QAbstractItemModel::dataChanged);
    moved->setTitle(QStringLiteral("A2"));
    QCOMPARE(changedA.count(), 0);
    QCOMPARE(changedB.count(), 1);

    b.model.adoptTab(&a.model, 0, 99); // the destination is limited to the end
    QCOMPARE(titles(b.model), (QStringList{"A2", "DNS Lookup", "B"}));
    b.model.adoptTab(nullptr, 0);
    b.model.adoptTab(&a.model, 3);
    QCOMPARE(b.model.count(), 3);
}

void ToolTabModelTest::busyElsewhere() {
    CheckedModel checked;
    ToolTabModel& model = checked.model;
    model.openToolWith(ToolContext::Ping, {{"target", "host.test"}}, true);
    QVERIFY(model.current()->isBusy());
    QCOMPARE(model.busyElsewhere(), QStringList());

    QSignalSpy spy(&model, &ToolTabModel::busyElsewhereChanged);
    model.openTool(ToolContext::Whois); // the busy ping is no longer current
    QCOMPARE(model.busyElsewhere(), QStringList{model.contextAt(0)->title()});
    QCOMPARE(spy.count(), 1);
    model.contextAt(0)->setTitle(QStringLiteral("Renamed ping")); // titles follow
    QCOMPARE(model.busyElsewhere(), QStringList{"Renamed ping"});
    model.setCurrentIndex(1); // unchanged: nothing published
    QCOMPARE(spy.count(), 2);

    auto* ping = qobject_cast<PingContext*>(model.contextAt(0));
    QVERIFY(QMetaObject::invokeMethod(ping, "stop"));
    QCOMPARE(model.busyElsewhere(), QStringList());
    QCOMPARE(spy.count(), 3);
}

QTEST_MAIN(ToolTabModelTest)
#include "tool_tab_model_test.moc"
