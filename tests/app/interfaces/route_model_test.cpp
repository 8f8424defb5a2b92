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
