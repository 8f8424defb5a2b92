// The Interfaces context on an engine made from scripted backends: summaries,
// view switching, target checks, route lookups with their wording and marked
// route, DNS cache flushes, both sessions at once, and stopped sessions.

#include "app/core/shared_engine.h"
#include "app/interfaces/interfaces_context.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using corvane::app::InterfacesContext;
using corvane::net::DnsCacheFlushResult;
using corvane::net::InterfaceAddress;
using corvane::net::NetworkInterface;
using corvane::net::Route;
using corvane::net::RouteLookup;
using corvane::proto::IpAddress;

namespace {

IpAddress ip(const char* text) {
    return *IpAddress::parse(text);
}

Route route(const char* destination, int prefix, const char* gateway, uint32_t index,
            int32_t metric) {
    Route r;
    r.destination = ip(destination);
    r.prefixLength = prefix;
    if (gateway) r.gateway = ip(gateway);
    r.interfaceIndex = index;
    r.metric = metric;
    return r;
}

NetworkInterface iface(const char* name, uint32_t index, bool up) {
    NetworkInterface interface;
    interface.name = name;
    interface.index = index;
    interface.type = NetworkInterface::Type::Ethernet;
    interface.up = up;
    return interface;
}

} // namespace

class InterfacesContextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readsAndSummaries();
    void routesSummary_data();
    void routesSummary();
    void viewSwitch();
    void target_data();
    void target();
    void lookUpRoute_data();
    void lookUpRoute();
    void failedLookups_data();
    void failedLookups();
    void rejectRoutesAndOtherTables_data();
    void rejectRoutesAndOtherTables();
    void flush_data();
    void flush();
    void lookupAndFlushAtOnce();
    void destroyedWhileRunning();

private:
    corvane::test::FakeBackends fakes;
    std::vector<NetworkInterface> interfaces;
    std::vector<Route> routes;
};

void InterfacesContextTest::initTestCase() {
    corvane::test::installFakes(fakes);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fakes.probe->addHost("fileserver", ip("192.0.2.10"));
}

void InterfacesContextTest::init() {
    NetworkInterface en = iface("en0", 2, true);
    InterfaceAddress own;
    own.address = ip("198.51.100.23");
    own.prefixLength = 24;
    en.addresses = {own};
    interfaces = {en, iface("en1", 3, false), iface("en2", 4, true)};
    routes = {route("0.0.0.0", 0, "198.51.100.1", 2, 0), route("198.51.100.0", 24, nullptr, 2, 0),
              route("198.51.100.23", 32, nullptr, 2, 0), route("127.0.0.0", 8, nullptr, 1, 0)};
    fakes.interface->host.returns({"lab", "example.net"});
    fakes.interface->interfaceList.setScript([this] { return interfaces; });
    fakes.interface->routeTable.setScript([this] { return routes; });
    fakes.interface->routeLookups.setScript([](const IpAddress&) {
        RouteLookup lookup;
        lookup.route = route("0.0.0.0", 0, "198.51.100.1", 2, 0);
        lookup.source = ip("198.51.100.23");
        return lookup;
    });
    fakes.interface->flushes.answerAll({DnsCacheFlushResult::Status::Flushed, false, ""});
}

void InterfacesContextTest::readsAndSummaries() {
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QCOMPARE(context.hostName(), "lab.example.net");
    QCOMPARE(context.summaryText(), "3 network interfaces: 2 up, 1 down");
    QVERIFY(context.statusText().startsWith("Read at "));
    QVERIFY(context.hasResults());
    QCOMPARE(context.exportSubject(), "lab.example.net");
    QVERIFY(context.resultsText().startsWith("Host name: lab.example.net\nRead at "));
    QCOMPARE(context.results()->count(), 7);

    QSignalSpy configuration(&context, &InterfacesContext::configurationChanged);
    QSignalSpy hasResults(&context, &InterfacesContext::hasResultsChanged);
    QSignalSpy reset(context.results(), &QAbstractItemModel::modelReset);
    interfaces = {iface("en1", 3, false)};
    fakes.interface->host.returns({"", ""});
    context.refresh();
    QCOMPARE(configuration.count(), 1);
    QCOMPARE(hasResults.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(context.summaryText(), "1 network interface: 1 down");
    QCOMPARE(context.hostName(), QString());

    interfaces.clear();
    context.refresh();
    QCOMPARE(context.summaryText(), "No network interfaces");
    QCOMPARE(hasResults.count(), 1);
    QVERIFY(!context.hasResults());
}

void InterfacesContextTest::routesSummary_data() {
    QTest::addColumn<int>("ownRoutes"); // of the four above, how many of the system's own stay
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("summary");
    QTest::newRow("none own") << 0 << false << "2 routes";
    QTest::newRow("one hidden") << 1 << false << "2 routes; 1 of the system's own hidden";
    QTest::newRow("two hidden") << 2 << false << "2 routes; 2 of the system's own hidden";
    QTest::newRow("one shown") << 1 << true << "3 routes, 1 of them the system's own";
    QTest::newRow("two shown") << 2 << true << "4 routes, 2 of them the system's own";
}

void InterfacesContextTest::routesSummary() {
    QFETCH(int, ownRoutes);
    QFETCH(bool, all);
    routes.resize(size_t(2 + ownRoutes));
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QSignalSpy summary(&context, &InterfacesContext::routesChanged);
    QSignalSpy allRoutes(&context, &InterfacesContext::allRoutesChanged);
    context.setAllRoutes(all);
    QCOMPARE(allRoutes.count(), all ? 1 : 0);
    QCOMPARE(summary.count(), all ? 1 : 0);
    QTEST(context.routesSummary(), "summary");

    routes.clear();
    context.refresh();
    QCOMPARE(context.routesSummary(), "No routes");
}

void InterfacesContextTest::viewSwitch() {
    routes = {route("127.0.0.0", 8, nullptr, 1, 0)}; // only the system's own
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QSignalSpy view(&context, &InterfacesContext::viewChanged);
    QSignalSpy hasResults(&context, &InterfacesContext::hasResultsChanged);
    QVERIFY(context.setProperty("view", QStringLiteral("Routes"))); // as settings maps set it
    QCOMPARE(context.view(), InterfacesContext::Routes);
    QCOMPARE(view.count(), 1);
    QCOMPARE(hasResults.count(), 1);
    QVERIFY(!context.hasResults());
    QCOMPARE(context.resultsText(), "Destination  Gateway  Interface  Metric  Origin\n");
    QCOMPARE(context.exportSubject(), "lab.example.net-routes");
    context.setAllRoutes(true);
    QCOMPARE(hasResults.count(), 2);
    QVERIFY(context.resultsCsv().endsWith("127.0.0.0,8,,Interface 1,1,0,\r\n"));
    context.setView(InterfacesContext::Routes);
    QCOMPARE(view.count(), 1);
    context.setView(InterfacesContext::Interfaces);
    QCOMPARE(hasResults.count(), 2); // true in both views now
    QVERIFY(context.resultsCsv().startsWith("interface,index,"));

    fakes.interface->host.returns({"", ""});
    context.refresh();
    context.setView(InterfacesContext::Routes);
    QCOMPARE(context.exportSubject(), "-routes");
}

void InterfacesContextTest::target_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("canLookUp");
    QTest::addColumn<QString>("error");
    const QString portError =
        QStringLiteral("Routes don't go by ports: enter just the host name or address.");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank") << "   " << false << "";
    QTest::newRow("name") << " example.com " << true << "";
    QTest::newRow("v6") << "2001:db8::1" << true << "";
    QTest::newRow("bracketed v6") << "[2001:db8::1]" << true << "";
    QTest::newRow("bad host") << "exa mple" << false << "Not a valid host name or IP address.";
    QTest::newRow("bad bracket") << "[192.0.2.1]" << false
                                 << "Not a valid host name or IP address.";
    QTest::newRow("port") << "example.com:80" << false << portError;
    QTest::newRow("empty port") << "example.com:" << false << portError;
    QTest::newRow("port out of range") << "example.com:99999" << false << portError;
}

void InterfacesContextTest::target() {
    QFETCH(QString, text);
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    context.setRouteTarget(QStringLiteral("seed.example"));
    QSignalSpy target(&context, &InterfacesContext::routeTargetChanged);
    QSignalSpy lookup(&context, &InterfacesContext::routeLookupChanged);
    context.setRouteTarget(text);
    QCOMPARE(target.count(), 1);
    QTEST(context.canLookUpRoute(), "canLookUp");
    QTEST(context.routeTargetError(), "error");
    QCOMPARE(lookup.count(), context.canLookUpRoute() ? 0 : 1);
    QCOMPARE(context.routeTarget(), text);
    context.setRouteTarget(text);
    QCOMPARE(target.count(), 1);
    if (!context.canLookUpRoute()) {
        context.lookUpRoute();
        QCOMPARE(lookup.count(), 1);
        QVERIFY(!context.lookingUpRoute());
    }
}

void InterfacesContextTest::lookUpRoute_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("gateway"); // empty: on-link
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("name via gateway")
        << " fileserver "
        << "198.51.100.1"
        << "198.51.100.23"
        << "fileserver [192.0.2.10] goes via 198.51.100.1 on en0, from 198.51.100.23: route "
           "0.0.0.0/0, metric 0";
    QTest::newRow("literal via gateway, no source")
        << "192.0.2.10"
        << "198.51.100.1"
        << ""
        << "192.0.2.10 goes via 198.51.100.1 on en0: route 0.0.0.0/0, metric 0";
    QTest::newRow("on-link") << "198.51.100.7"
                             << ""
                             << "198.51.100.23"
                             << "198.51.100.7 is on en0's link, from 198.51.100.23: route "
                                "198.51.100.0/24, metric 0";
    QTest::newRow("on-link, no source") << "198.51.100.7"
                                        << ""
                                        << ""
                                        << "198.51.100.7 is on en0's link: route "
                                           "198.51.100.0/24, metric 0";
}

void InterfacesContextTest::lookUpRoute() {
    QFETCH(QString, gateway);
    QFETCH(QString, source);
    fakes.interface->routeLookups.setScript([=](const IpAddress&) {
        RouteLookup lookup;
        lookup.route = gateway.isEmpty() ? route("198.51.100.0", 24, nullptr, 2, 0)
                                         : route("0.0.0.0", 0, "198.51.100.1", 2, 0);
        if (!source.isEmpty()) lookup.source = ip(source.toLatin1().constData());
        return lookup;
    });
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QFETCH(QString, target);
    context.setRouteTarget(target);
    QSignalSpy lookup(&context, &InterfacesContext::routeLookupChanged);
    QSignalSpy progress(&context, &InterfacesContext::progressChanged);
    QSignalSpy matched(context.routes(), &corvane::app::RouteModel::matchedRowChanged);
    context.lookUpRoute();
    QVERIFY(context.lookingUpRoute());
    QVERIFY(context.isBusy());
    QVERIFY(!context.canLookUpRoute());
    QCOMPARE(context.routeLookupText(),
             QStringLiteral("Looking up the route to %1\u2026").arg(target.trimmed()));
    QCOMPARE(context.progressText(), context.routeLookupText());
    context.lookUpRoute(); // running: nothing
    QCOMPARE(lookup.count(), 1);
    QTRY_VERIFY(!context.lookingUpRoute());
    QCOMPARE(lookup.count(), 2);
    QCOMPARE(progress.count(), 2);
    QTEST(context.routeLookupText(), "text");
    QVERIFY(!context.routeLookupFailed());
    QCOMPARE(matched.count(), 1);
    QCOMPARE(context.routes()->cellText(context.routes()->matchedRow(), 0),
             gateway.isEmpty() ? "198.51.100.0/24" : "0.0.0.0/0");
    QCOMPARE(context.title(), "Interfaces");

    // The next lookup takes the mark away first.
    fakes.interface->routeLookups.hold();
    context.lookUpRoute();
    QCOMPARE(context.routes()->matchedRow(), -1);
    fakes.interface->routeLookups.release();
    QTRY_VERIFY(context.routes()->matchedRow() >= 0);
}

void InterfacesContextTest::failedLookups_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such host") << " nowhere "
                                  << "nowhere doesn't resolve: there's no such host.";
    QTest::newRow("no route") << "fileserver"
                              << "No route to fileserver [192.0.2.10]: There's no route to the "
                                 "address";
}

void InterfacesContextTest::failedLookups() {
    fakes.interface->routeLookups.returns(
        RouteLookup{{}, {}, 0, "There's no route to the address", {}});
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QFETCH(QString, target);
    context.setRouteTarget(target);
    context.lookUpRoute();
    QTRY_VERIFY(!context.lookingUpRoute());
    QTEST(context.routeLookupText(), "text");
    QVERIFY(context.routeLookupFailed());
    QCOMPARE(context.routes()->matchedRow(), -1);
    QVERIFY(context.canLookUpRoute());
}

Route ofTable(Route r, Route::Kind kind, uint32_t table) {
    r.kind = kind;
    r.table = table;
    return r;
}

void InterfacesContextTest::rejectRoutesAndOtherTables_data() {
    QTest::addColumn<RouteLookup>("lookup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("failed");
    const auto refused = [](Route::Kind kind, uint32_t table, const char* message) {
        RouteLookup lookup;
        lookup.rejectedBy = ofTable(route("198.51.100.250", 32, nullptr, 0, 0), kind, table);
        lookup.message = message;
        return lookup;
    };
    QTest::newRow("blackhole")
        << refused(Route::Kind::Blackhole, Route::kMainTable, "A blackhole route drops the traffic")
        << "fileserver [192.0.2.10] is dropped by a blackhole route, 198.51.100.250/32" << true;
    QTest::newRow("unreachable, table 100")
        << refused(Route::Kind::Unreachable, 100, "There's no route to the address")
        << "fileserver [192.0.2.10] is refused by an unreachable route, 198.51.100.250/32, in "
           "table 100"
        << true;
    QTest::newRow("prohibit")
        << refused(Route::Kind::Prohibit, Route::kMainTable, "Permission denied")
        << "fileserver [192.0.2.10] is refused by a prohibit route, 198.51.100.250/32" << true;
    RouteLookup ruled;
    ruled.route = ofTable(route("10.88.0.0", 16, "198.51.100.1", 2, 0), Route::Kind::Delivers, 100);
    QTest::newRow("a rule's table")
        << ruled
        << "fileserver [192.0.2.10] goes via 198.51.100.1 on en0: route 10.88.0.0/16, metric 0, "
           "in table 100"
        << false;
}

void InterfacesContextTest::rejectRoutesAndOtherTables() {
    QFETCH(RouteLookup, lookup);
    const Route shown = lookup.route ? *lookup.route : *lookup.rejectedBy;
    routes.push_back(
        ofTable(route(shown.destination.toString().c_str(), shown.prefixLength, nullptr, 2, 0),
                Route::Kind::Delivers, Route::kMainTable));
    routes.push_back(shown);
    fakes.interface->routeLookups.returns(lookup);
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    context.setRouteTarget(QStringLiteral("fileserver"));
    context.lookUpRoute();
    QTRY_VERIFY(!context.lookingUpRoute());
    QTEST(context.routeLookupText(), "text");
    QTEST(context.routeLookupFailed(), "failed");
    // The route is marked in its row, not in the main table's of the same prefix.
    const int row = context.routes()->matchedRow();
    QVERIFY(row >= 0);
    QCOMPARE(context.routes()->cellText(row, corvane::app::RouteModel::Gateway),
             corvane::app::RouteModel::kindText(shown.kind).isEmpty()
                 ? QStringLiteral("198.51.100.1")
                 : corvane::app::RouteModel::kindText(shown.kind));
}

void InterfacesContextTest::flush_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("elevated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text"); // %1: the time
    QTest::addColumn<bool>("failed");
    QTest::newRow("flushed") << 0 << false << ""
                             << "DNS cache flushed at %1" << false;
    QTest::newRow("elevated") << 0 << true << ""
                              << "DNS cache flushed at %1, with administrator rights" << false;
    QTest::newRow("cancelled") << 1 << false << ""
                               << "DNS cache not flushed: that takes administrator rights, which "
                                  "weren't given"
                               << true;
    QTest::newRow("failed") << 2 << false << "This system keeps no DNS cache to flush"
                            << "Flushing the DNS cache failed: This system keeps no DNS cache to "
                               "flush"
                            << true;
}

void InterfacesContextTest::flush() {
    QFETCH(int, status);
    QFETCH(bool, elevated);
    QFETCH(QString, message);
    fakes.interface->flushes.holdAll();
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    QSignalSpy flushed(&context, &InterfacesContext::flushChanged);
    const size_t held = fakes.interface->flushes.heldCount();
    context.flushDnsCache();
    QVERIFY(context.flushing());
    QVERIFY(context.isBusy());
    QCOMPARE(context.progressText(), "Flushing the DNS cache\u2026");
    QCOMPARE(context.flushText(),
             "Flushing the DNS cache\u2026 The system may ask for administrator rights.");
    context.flushDnsCache(); // running: nothing
    QCOMPARE(flushed.count(), 1);
    QTRY_COMPARE(fakes.interface->flushes.heldCount(), held + 1);
    QVERIFY(fakes.interface->flushes.answerHeld(
        held, {DnsCacheFlushResult::Status(status), elevated, message.toStdString()}));
    QTRY_VERIFY(!context.flushing());
    QCOMPARE(flushed.count(), 2);
    QFETCH(QString, text);
    QString shown = context.flushText();
    shown.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")), QStringLiteral("%1"));
    QCOMPARE(shown, text);
    QTEST(context.flushFailed(), "failed");
    QVERIFY(!context.isBusy());
}

void InterfacesContextTest::lookupAndFlushAtOnce() {
    // The lookup waits in name resolution, on a worker thread, so the loop runs on.
    fakes.interface->flushes.holdAll();
    fakes.probe->resolves.hold();
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    context.setRouteTarget(QStringLiteral("fileserver"));
    const size_t held = fakes.interface->flushes.heldCount();
    context.lookUpRoute();
    context.flushDnsCache();
    QVERIFY(context.lookingUpRoute() && context.flushing());
    QCOMPARE(context.progressText(), "Flushing the DNS cache\u2026");
    QTRY_COMPARE(fakes.interface->flushes.heldCount(), held + 1);
    QVERIFY(fakes.interface->flushes.answerHeld(held,
                                                {DnsCacheFlushResult::Status::Flushed, false, ""}));
    QTRY_VERIFY(!context.flushing());
    // The flush's end dropped nothing of the lookup.
    QVERIFY(context.isBusy());
    QCOMPARE(context.progressText(), "Looking up the route to fileserver\u2026");
    fakes.probe->resolves.release();
    QTRY_VERIFY(!context.lookingUpRoute());
    QVERIFY(!context.isBusy());
    QVERIFY(context.routeLookupText().startsWith("fileserver [192.0.2.10] goes via"));
}

void InterfacesContextTest::destroyedWhileRunning() {
    fakes.interface->flushes.holdAll();
    fakes.probe->resolves.hold();
    const size_t resolves = fakes.probe->resolves.count();
    const size_t lookups = fakes.interface->routeLookups.count();
    const size_t held = fakes.interface->flushes.heldCount();
    {
        InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
        context.setRouteTarget(QStringLiteral("fileserver"));
        context.lookUpRoute();
        context.flushDnsCache();
        QVERIFY(fakes.probe->resolves.waitForCount(resolves + 1));
        QTRY_COMPARE(fakes.interface->flushes.heldCount(), held + 1);
    }
    // The resolution and the flush end after the stops; nothing reaches the route read.
    fakes.probe->resolves.release();
    QVERIFY(fakes.interface->flushes.answerHeld(held,
                                                {DnsCacheFlushResult::Status::Flushed, false, ""}));
    QTest::qWait(100);
    QCOMPARE(fakes.interface->routeLookups.count(), lookups);
}

QTEST_MAIN(InterfacesContextTest)
#include "interfaces_context_test.moc"
