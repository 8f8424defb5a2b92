// The route model: the system-own test, sorting by each column with its tie
// order (as moves, not resets), the matched route across readings and
// filters, tooltips, copies and both exports byte for byte.

#include "app/interfaces/route_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

using corvane::app::RouteModel;
using corvane::net::InterfaceAddress;
using corvane::net::NetworkInterface;
using corvane::net::Route;
using corvane::proto::IpAddress;

namespace {

IpAddress ip(const char* text) {
    return *IpAddress::parse(text);
}

Route route(const char* destination, int prefix, const char* gateway, uint32_t index,
            uint32_t metric, Route::Origin origin = Route::Origin::None) {
    Route r;
    r.destination = ip(destination);
    r.prefixLength = prefix;
    if (gateway) r.gateway = ip(gateway);
    r.interfaceIndex = index;
    r.metric = int32_t(metric);
    r.origin = origin;
    return r;
}

std::vector<NetworkInterface> interfacesWith(const char* address, int prefix) {
    NetworkInterface en;
    en.index = 2;
    en.name = "en0";
    InterfaceAddress entry;
    entry.address = ip(address);
    entry.prefixLength = prefix;
    en.addresses = {entry};
    NetworkInterface wg;
    wg.index = 3;
    wg.name = "WG0";
    return {en, wg};
}

QStringList column(const RouteModel& model, int c) {
    return model.columnText(c).split(QLatin1Char('\n'));
}

// A small table: default routes of both families, on-link and routed
// prefixes, one route on an unknown interface.
std::vector<Route> table() {
    using O = Route::Origin;
    return {
        route("0.0.0.0", 0, "192.168.1.1", 2, 100, O::Dhcp),
        route("192.168.1.0", 24, nullptr, 2, 100, O::System),
        route("10.0.0.0", 8, "10.9.0.1", 3, 50, O::Manual),
        route("10.0.0.0", 8, "10.9.0.2", 7, 50),
        route("::", 0, "fe80::1%en0", 2, 1024, O::RouterAdvertisement),
        route("192.168.1.255", 32, nullptr, 2, 0, O::System),
        route("224.0.0.0", 4, nullptr, 2, 0, O::System),
    };
}

} // namespace

class RouteModelTest : public QObject {
    Q_OBJECT

private slots:
    void systemOwn_data();
    void systemOwn();
    void rowsHideTheSystemsOwn();
    void sortByEachColumn_data();
    void sortByEachColumn();
    void sortIsALayoutChange();
    void matchedRoute();
    void textsOfARoute();
    void exports();
    void otherKindsAndTables_data();
    void otherKindsAndTables();
    void matchedRouteOfAnotherTable();
    void empty();
};

void RouteModelTest::systemOwn_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("interfaceAddress");
    QTest::addColumn<int>("interfacePrefix");
    QTest::addColumn<bool>("own");
    const QString any = QStringLiteral("198.51.100.9");
    QTest::newRow("loopback net") << "127.0.0.0" << 8 << any << 24 << true;
    QTest::newRow("loopback host") << "127.0.0.1" << 32 << any << 24 << true;
    QTest::newRow("multicast") << "224.0.0.0" << 4 << any << 24 << true;
    QTest::newRow("ssdp") << "239.255.255.250" << 32 << any << 24 << true;
    QTest::newRow("broadcast") << "255.255.255.255" << 32 << any << 24 << true;
    QTest::newRow("v6 multicast") << "ff00::" << 8 << any << 24 << true;
    QTest::newRow("mdns v6") << "ff02::fb" << 128 << any << 24 << true;
    QTest::newRow("v6 loopback") << "::1" << 128 << any << 24 << true;
    QTest::newRow("class e") << "240.0.0.0" << 4 << any << 24 << false;
    QTest::newRow("private") << "10.0.0.0" << 8 << any << 24 << false;
    QTest::newRow("link-local v6") << "fe80::" << 64 << any << 24 << false;
    QTest::newRow("default v4") << "0.0.0.0" << 0 << any << 24 << false;
    QTest::newRow("default v6") << "::" << 0 << any << 24 << false;
    QTest::newRow("own address") << "192.168.1.10" << 32 << "192.168.1.10" << 24 << true;
    QTest::newRow("own broadcast") << "192.168.1.255" << 32 << "192.168.1.10" << 24 << true;
    QTest::newRow("no broadcast at /31") << "192.168.1.11" << 32 << "192.168.1.10" << 31 << false;
    QTest::newRow("own at /31") << "192.168.1.10" << 32 << "192.168.1.10" << 31 << true;
    QTest::newRow("own v6, zones differ") << "fe80::5%7" << 128 << "fe80::5%en0" << 64 << true;
}

void RouteModelTest::systemOwn() {
    QFETCH(QString, destination);
    QFETCH(int, prefix);
    QFETCH(QString, interfaceAddress);
    QFETCH(int, interfacePrefix);
    const Route r = route(destination.toLatin1().constData(), prefix, nullptr, 2, 0);
    QTEST(RouteModel::isSystemOwn(
              r, interfacesWith(interfaceAddress.toLatin1().constData(), interfacePrefix)),
          "own");
}

void RouteModelTest::rowsHideTheSystemsOwn() {
    RouteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counted(&model, &RouteModel::countChanged);
    model.setRoutes(table(), interfacesWith("192.168.1.10", 24));
    QCOMPARE(model.count(), 5);
    QCOMPARE(model.totalCount(), 7);
    QCOMPARE(model.systemOwnCount(), 2);
    QCOMPARE(counted.count(), 1);
    model.setAllShown(true);
    QCOMPARE(model.count(), 7);
    QCOMPARE(counted.count(), 2);
    QVERIFY(model.data(model.index(4), RouteModel::SystemOwnRole).toBool()); // broadcast
    QVERIFY(model.data(model.index(5), RouteModel::SystemOwnRole).toBool()); // 224.0.0.0/4
    QVERIFY(!model.data(model.index(0), RouteModel::SystemOwnRole).toBool());
    model.setAllShown(true);
    QCOMPARE(counted.count(), 2);
}

void RouteModelTest::sortByEachColumn_data() {
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<QStringList>("gateways");
    // Ties on the column fall back to the ascending tie order (10/8 on WG0 before 10/8 on 7).
    QTest::newRow("destination") << 0 << 0
                                 << QStringList{"0.0.0.0/0", "10.0.0.0/8", "10.0.0.0/8",
                                                "192.168.1.0/24", "::/0"}
                                 << QStringList{"192.168.1.1", "10.9.0.1", "10.9.0.2", "On-link",
                                                "fe80::1%en0"};
    QTest::newRow("destination descending")
        << 0 << 1 << QStringList{"::/0", "192.168.1.0/24", "10.0.0.0/8", "10.0.0.0/8", "0.0.0.0/0"}
        << QStringList{"fe80::1%en0", "On-link", "10.9.0.1", "10.9.0.2", "192.168.1.1"};
    QTest::newRow("gateway, on-link last")
        << 1 << 0 << QStringList{"10.0.0.0/8", "10.0.0.0/8", "0.0.0.0/0", "::/0", "192.168.1.0/24"}
        << QStringList{"10.9.0.1", "10.9.0.2", "192.168.1.1", "fe80::1%en0", "On-link"};
    QTest::newRow("gateway descending, on-link last")
        << 1 << 1 << QStringList{"::/0", "0.0.0.0/0", "10.0.0.0/8", "10.0.0.0/8", "192.168.1.0/24"}
        << QStringList{"fe80::1%en0", "192.168.1.1", "10.9.0.2", "10.9.0.1", "On-link"};
    // "en0" < "Interface 7" < "WG0", case aside.
    QTest::newRow("interface") << 2 << 0
                               << QStringList{"0.0.0.0/0", "192.168.1.0/24", "::/0", "10.0.0.0/8",
                                              "10.0.0.0/8"}
                               << QStringList{"192.168.1.1", "On-link", "fe80::1%en0", "10.9.0.2",
                                              "10.9.0.1"};
    QTest::newRow("metric") << 3 << 0
                            << QStringList{"10.0.0.0/8", "10.0.0.0/8", "0.0.0.0/0",
                                           "192.168.1.0/24", "::/0"}
                            << QStringList{"10.9.0.1", "10.9.0.2", "192.168.1.1", "On-link",
                                           "fe80::1%en0"};
    QTest::newRow("origin, none last")
        << 4 << 0 << QStringList{"0.0.0.0/0", "10.0.0.0/8", "::/0", "192.168.1.0/24", "10.0.0.0/8"}
        << QStringList{"192.168.1.1", "10.9.0.1", "fe80::1%en0", "On-link", "10.9.0.2"};
    QTest::newRow("origin descending, none last")
        << 4 << 1 << QStringList{"192.168.1.0/24", "::/0", "10.0.0.0/8", "0.0.0.0/0", "10.0.0.0/8"}
        << QStringList{"On-link", "fe80::1%en0", "10.9.0.1", "192.168.1.1", "10.9.0.2"};
}

void RouteModelTest::sortByEachColumn() {
    QFETCH(int, sortColumn);
    QFETCH(int, clicks);
    RouteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRoutes(table(), interfacesWith("192.168.1.10", 24));
    if (sortColumn != 0) model.sortBy(sortColumn);
    for (int i = 0; i < clicks; ++i)
        model.sortBy(sortColumn);
    QCOMPARE(int(model.sortColumn()), sortColumn);
    QCOMPARE(model.sortOrder(), clicks % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    QTEST(column(model, 0), "destinations");
    QTEST(column(model, 1), "gateways");
}

void RouteModelTest::sortIsALayoutChange() {
    RouteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<Route> routes = table();
    routes.push_back(route("172.16.0.0", 12, "10.9.0.1", 2, 4294967295u));
    model.setRoutes(routes, interfacesWith("192.168.1.10", 24));
    QPersistentModelIndex defaultRoute(model.index(0));
    QSignalSpy reset(&model, &RouteModel::modelReset);
    QSignalSpy layout(&model, &RouteModel::layoutChanged);
    QSignalSpy sorted(&model, &RouteModel::sortChanged);
    model.sortBy(RouteModel::Metric);
    QCOMPARE(model.cellText(model.count() - 1, 3), "4294967295");
    model.sortBy(RouteModel::Metric);
    QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
    QCOMPARE(model.cellText(0, 3), "4294967295");
    QCOMPARE(defaultRoute.row(), 2); // metric 100, after the highest two metrics
    QCOMPARE(model.cellText(defaultRoute.row(), 0), "0.0.0.0/0");
    model.sortBy(RouteModel::Gateway);
    QCOMPARE(model.sortOrder(), Qt::AscendingOrder);
    QCOMPARE(sorted.count(), 3);
    QCOMPARE(layout.count(), 3);
    QCOMPARE(layout[0][1].value<QAbstractItemModel::LayoutChangeHint>(),
             QAbstractItemModel::VerticalSortHint);
    QCOMPARE(reset.count(), 0);
    model.sortBy(5);
    model.sortBy(-1);
    QCOMPARE(sorted.count(), 3);
    QCOMPARE(int(model.sortColumn()), int(RouteModel::Gateway));
    // The sort stays across readings.
    model.setRoutes(routes, interfacesWith("192.168.1.10", 24));
    QCOMPARE(model.cellText(model.count() - 1, 1), "On-link");
}

void RouteModelTest::matchedRoute() {
    RouteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRoutes(table(), interfacesWith("192.168.1.10", 24));
    QSignalSpy matched(&model, &RouteModel::matchedRowChanged);
    QSignalSpy changed(&model, &RouteModel::dataChanged);
    QCOMPARE(model.matchedRow(), -1);
    const Route onLink = table()[1];
    model.setMatched(onLink);
    QCOMPARE(model.matchedRow(), 3);
    QCOMPARE(matched.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 3);
    QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{RouteModel::MatchedRole});
    QVERIFY(model.data(model.index(3), RouteModel::MatchedRole).toBool());
    model.setMatched(onLink);
    QCOMPARE(matched.count() + changed.count(), 2);

    model.sortBy(RouteModel::Gateway); // on-link goes last
    QCOMPARE(model.matchedRow(), 4);
    QCOMPARE(matched.count(), 2);

    // A hidden system-own route is matched but not shown.
    const Route broadcast = table()[5];
    model.setMatched(broadcast);
    QCOMPARE(model.matchedRow(), -1);
    QCOMPARE(changed.count(), 2); // the old row only
    QCOMPARE(matched.count(), 3);
    model.setAllShown(true);
    QVERIFY(model.matchedRow() >= 0);
    QCOMPARE(matched.count(), 4);
    QCOMPARE(model.cellText(model.matchedRow(), 0), "192.168.1.255/32");
    model.setMatched(std::nullopt);
    QCOMPARE(model.matchedRow(), -1);
    QCOMPARE(matched.count(), 5);
}

void RouteModelTest::textsOfARoute() {
    RouteModel model;
    model.setRoutes(table(), interfacesWith("192.168.1.10", 24));
    QCOMPARE(model.data(model.index(0), RouteModel::DestinationRole).toString(), "0.0.0.0/0");
    QVERIFY(model.data(model.index(0), RouteModel::DefaultRouteRole).toBool());
    QVERIFY(!model.data(model.index(1), RouteModel::DefaultRouteRole).toBool());
    QCOMPARE(model.data(model.index(0), RouteModel::DetailsRole).toString(),
             "0.0.0.0/0: the default route, for every address no other route has\n"
             "Packets go to the router 192.168.1.1, on en0\n"
             "Metric 100: of the routes to the same prefix, the one with the lowest metric wins\n"
             "From a DHCP server");
    // 10.0.0.0/8 on the unknown interface 7, without origin.
    QCOMPARE(model.data(model.index(2), RouteModel::InterfaceNameRole).toString(), "Interface 7");
    QCOMPARE(model.data(model.index(2), RouteModel::DetailsRole).toString(),
             "10.0.0.0/8\nPackets go to the router 10.9.0.2, on Interface 7\n"
             "Metric 50: of the routes to the same prefix, the one with the lowest metric wins");
    QCOMPARE(model.data(model.index(3), RouteModel::DetailsRole).toString().section('\n', 1, 1),
             "On en0's link: packets go to the destination directly");
    QCOMPARE(model.data(model.index(3), RouteModel::GatewayRole).toString(), QString());
    QCOMPARE(model.data(model.index(2), Qt::DisplayRole).toString(),
             "10.0.0.0/8  10.9.0.2  Interface 7  50");
    QCOMPARE(model.rowText(1), "10.0.0.0/8  10.9.0.1  WG0  50  Manual");
    QCOMPARE(model.copyRowText(2), "10.0.0.0/8\t10.9.0.2\tInterface 7\t50\t");
    QCOMPARE(model.copyRowText(5), QString());
    QCOMPARE(model.addressText(0), "192.168.1.1");
    QCOMPARE(model.addressText(3), QString());
    QCOMPARE(model.addressText(-1), QString());
    QCOMPARE(model.cellText(0, 5), QString());
    QCOMPARE(model.columnText(5), QString());
    QCOMPARE(model.columnText(4), "DHCP\nManual\n\nSystem\nRouter advertisement");
    QCOMPARE(model.roleNames().size(), 9);
}

void RouteModelTest::exports() {
    RouteModel model;
    model.setRoutes({table()[3], table()[4]}, interfacesWith("192.168.1.10", 24));
    QCOMPARE(model.toText(),
             QStringLiteral("Destination  Gateway      Interface    Metric  Origin\n"
                            "10.0.0.0/8   10.9.0.2     Interface 7  50\n"
                            "::/0         fe80::1%en0  en0          1024    Router "
                            "advertisement\n"));
    QCOMPARE(model.toCsv(),
             QStringLiteral("destination,prefix_length,gateway,interface,interface_index,metric,"
                            "origin\r\n"
                            "10.0.0.0,8,10.9.0.2,Interface 7,7,50,\r\n"
                            "::,0,fe80::1%en0,en0,2,1024,router_advertisement\r\n"));
}

Route of(Route r, Route::Kind kind, uint32_t table) {
    r.kind = kind;
    r.table = table;
    return r;
}

void RouteModelTest::otherKindsAndTables_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("row");     // the five cells, tab-separated
    QTest::addColumn<QString>("csv");     // its CSV line, without CR LF
    QTest::addColumn<QString>("what");    // the tooltip's second line
    QTest::addColumn<QString>("tableOf"); // its last line when the table is not main
    using K = Route::Kind;
    const QString none;
    // IPv4 reject routes name no interface; IPv6 ones name lo.
    QTest::newRow("blackhole") << of(route("198.51.100.250", 32, nullptr, 0, 0), K::Blackhole,
                                     Route::kMainTable)
                               << "198.51.100.250/32\tBlackhole\t\t0\t"
                               << "198.51.100.250,32,blackhole,,0,0,"
                               << "Packets to it are dropped without an answer" << none;
    QTest::newRow("unreachable")
        << of(route("198.51.100.251", 32, nullptr, 0, 0), K::Unreachable, Route::kMainTable)
        << "198.51.100.251/32\tUnreachable\t\t0\t"
        << "198.51.100.251,32,unreachable,,0,0,"
        << "Packets to it are refused: the sender hears the host is unreachable" << none;
    QTest::newRow("prohibit IPv6")
        << of(route("2001:db8:67::", 48, nullptr, 1, 1024), K::Prohibit, Route::kMainTable)
        << "2001:db8:67::/48\tProhibited\tlo\t1024\t"
        << "2001:db8:67::,48,prohibit,lo,1,1024,"
        << "Packets to it are refused: the sender hears it is administratively prohibited" << none;
    QTest::newRow("routed, table 100")
        << of(route("10.88.0.0", 16, "192.0.2.11", 2, 0), K::Delivers, 100)
        << "10.88.0.0/16\t192.0.2.11\ten0\t0\tTable 100"
        << "10.88.0.0,16,192.0.2.11,en0,2,0,table_100"
        << "Packets go to the router 192.0.2.11, on en0"
        << "In routing table 100, not the main one: routing rules choose when it is asked";
    QTest::newRow("throw, table 100")
        << of(route("10.88.128.0", 17, nullptr, 0, 0), K::Throw, 100)
        << "10.88.128.0/17\tThrow\t\t0\tTable 100"
        << "10.88.128.0,17,throw,,0,0,table_100"
        << "The lookup leaves this table and goes on with the next routing rule"
        << "In routing table 100, not the main one: routing rules choose when it is asked";
    QTest::newRow("the system's, local table")
        << of(route("192.168.1.10", 32, nullptr, 2, 0, Route::Origin::System), K::Delivers,
              Route::kLocalTable)
        << "192.168.1.10/32\tOn-link\ten0\t0\tSystem, table local"
        << "192.168.1.10,32,,en0,2,0,system table_local"
        << "On en0's link: packets go to the destination directly"
        << "In routing table local, not the main one: routing rules choose when it is asked";
}

void RouteModelTest::otherKindsAndTables() {
    QFETCH(Route, route);
    QFETCH(QString, row);
    QFETCH(QString, csv);
    QFETCH(QString, what);
    QFETCH(QString, tableOf);
    std::vector<NetworkInterface> interfaces = interfacesWith("192.168.1.10", 24);
    NetworkInterface lo;
    lo.index = 1;
    lo.name = "lo";
    interfaces.push_back(lo);
    RouteModel model;
    model.setAllShown(true);
    model.setRoutes({route}, interfaces);
    QCOMPARE(model.copyRowText(0), row);
    const QStringList cells = row.split(QLatin1Char('\t'));
    // The list's roles say the same as the cells.
    QCOMPARE(model.data(model.index(0), RouteModel::GatewayRole).toString(),
             cells[1] == QStringLiteral("On-link") ? QString() : cells[1]);
    QCOMPARE(model.data(model.index(0), RouteModel::InterfaceNameRole).toString(), cells[2]);
    QCOMPARE(model.data(model.index(0), RouteModel::OriginRole).toString(), cells[4]);
    QCOMPARE(model.toCsv().split(QStringLiteral("\r\n")).value(1), csv);
    QCOMPARE(model.toText().split(QLatin1Char('\n')).value(1).simplified(),
             cells.join(QLatin1Char(' ')).simplified());
    const QStringList details =
        model.data(model.index(0), RouteModel::DetailsRole).toString().split(QLatin1Char('\n'));
    QCOMPARE(details.value(1), what);
    QCOMPARE(details.last() == tableOf, !tableOf.isEmpty());
    // Only a route that delivers has an address to offer.
    QCOMPARE(model.addressText(0), route.kind == Route::Kind::Delivers && route.gateway
                                       ? QString::fromStdString(route.gateway->toString())
                                       : QString());
}

void RouteModelTest::matchedRouteOfAnotherTable() {
    // The same prefix, gateway and interface in two tables, and a reject
    // route beside them: each is its own row.
    const Route main = route("10.88.0.0", 16, "192.0.2.11", 2, 0);
    const Route other = of(main, Route::Kind::Delivers, 100);
    const Route dropped = of(route("10.88.0.0", 16, nullptr, 2, 0), Route::Kind::Blackhole, 100);
    RouteModel model;
    model.setRoutes({main, other, dropped}, interfacesWith("192.168.1.10", 24));
    for (const Route& r : {main, other, dropped}) {
        model.setMatched(r);
        QVERIFY(model.matchedRow() >= 0);
        QCOMPARE(model.cellText(model.matchedRow(), RouteModel::Origin),
                 r.table == 100 ? QStringLiteral("Table 100") : QString());
        QCOMPARE(model.cellText(model.matchedRow(), RouteModel::Gateway),
                 r.kind == Route::Kind::Blackhole ? QStringLiteral("Blackhole")
                                                  : QStringLiteral("192.0.2.11"));
    }
}

void RouteModelTest::empty() {
    RouteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRoutes({}, {});
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.toText(), "Destination  Gateway  Interface  Metric  Origin\n");
    QCOMPARE(model.toCsv(),
             "destination,prefix_length,gateway,interface,interface_index,metric,origin\r\n");
    QCOMPARE(model.columnText(0), QString());
}

QTEST_GUILESS_MAIN(RouteModelTest)
#include "route_model_test.moc"
