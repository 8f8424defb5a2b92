// The Interfaces context on this test's own namespace: a veth link with
// addresses and routes made here is read into both models, a re-read after
// an MTU change updates the list in place, and a route lookup to an address
// behind the link finds and marks the route made for it.

#include "app/interfaces/interfaces_context.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/testnet.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using corvane::app::InterfaceModel;
using corvane::app::InterfacesContext;
using corvane::app::RouteModel;
using corvane::test::TestNetwork;

namespace {

int headingRow(const InterfaceModel& model, const QString& name) {
    for (int row = 0; row < model.count(); ++row)
        if (model.isHeading(row) && model.valueAt(row) == name) return row;
    return -1;
}

// The first line under the heading at `heading` with that label, or -1.
int lineOf(const InterfaceModel& model, int heading, const QString& label) {
    for (int row = heading + 1; row < model.count() && !model.isHeading(row); ++row)
        if (model.cellText(row, 0) == label) return row;
    return -1;
}

int routeRow(const RouteModel& model, const QString& destination) {
    for (int row = 0; row < model.count(); ++row)
        if (model.cellText(row, 0) == destination) return row;
    return -1;
}

} // namespace

class InterfacesNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        REQUIRE_NAMESPACE();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::string self = TestNetwork::self;
        peer = network->addHost("peer");
        network->link(self, "cvi0", {"198.51.100.1/24", "2001:db8:5::1/64"}, peer, "eth0",
                      {"198.51.100.2/24"}, 1500);
        network->addRoute(self, "203.0.113.0/24", "198.51.100.2");
    }

    void readsTheNamespace();
    void rereadUpdatesInPlace();
    void routeLookupMarksTheRoute();

private:
    std::unique_ptr<TestNetwork> network = std::make_unique<TestNetwork>();
    std::string peer;
};

void InterfacesNetworkTest::readsTheNamespace() {
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    const InterfaceModel& lines = *context.results();
    const int cvi = headingRow(lines, QStringLiteral("cvi0"));
    QVERIFY2(cvi >= 0, qPrintable(lines.toText()));
    QCOMPARE(lines.cellText(cvi, 1), "Up");
    // Interfaces that are up come before loopback.
    QVERIFY(cvi < headingRow(lines, QStringLiteral("lo")));
    const int v4 = lineOf(lines, cvi, QStringLiteral("IPv4 address"));
    QVERIFY(v4 > cvi);
    QCOMPARE(lines.cellText(v4, 1), "198.51.100.1/24");
    QCOMPARE(lines.cellText(v4, 2), "manual, mask 255.255.255.0");
    QCOMPARE(lines.addressText(v4), "198.51.100.1");
    const int v6 = lineOf(lines, cvi, QStringLiteral("IPv6 address"));
    QVERIFY(v6 > v4);
    QCOMPARE(lines.cellText(v6, 1), "2001:db8:5::1/64");
    QCOMPARE(lines.cellText(lineOf(lines, cvi, QStringLiteral("MTU")), 1), "1,500 bytes");
    QVERIFY(lineOf(lines, cvi, QStringLiteral("MAC address")) > cvi);
    QVERIFY(context.summaryText().contains(" up"));
    QVERIFY(context.resultsCsv().contains(QStringLiteral(",198.51.100.1,24,manual,preferred,,,")));

    const RouteModel& routes = *context.routes();
    const int routed = routeRow(routes, QStringLiteral("203.0.113.0/24"));
    QVERIFY2(routed >= 0, qPrintable(routes.toText()));
    QCOMPARE(routes.cellText(routed, 1), "198.51.100.2");
    QCOMPARE(routes.cellText(routed, 2), "cvi0");
    const int onLink = routeRow(routes, QStringLiteral("198.51.100.0/24"));
    QVERIFY(onLink >= 0);
    QCOMPARE(routes.cellText(onLink, 1), "On-link");
    // The kernel's local and broadcast routes are the system's own.
    QVERIFY(routes.systemOwnCount() > 0);
    QCOMPARE(routeRow(routes, QStringLiteral("198.51.100.1/32")), -1);
    context.setAllRoutes(true);
    QVERIFY(routeRow(routes, QStringLiteral("198.51.100.1/32")) >= 0);
}

void InterfacesNetworkTest::rereadUpdatesInPlace() {
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    const InterfaceModel& lines = *context.results();
    QSignalSpy reset(&lines, &InterfaceModel::modelReset);
    QSignalSpy changed(&lines, &InterfaceModel::dataChanged);
    network->setMtu(TestNetwork::self, "cvi0", 1400);
    context.refresh();
    QCOMPARE(reset.count(), 0);
    const int mtu = lineOf(lines, headingRow(lines, QStringLiteral("cvi0")), QStringLiteral("MTU"));
    QCOMPARE(lines.cellText(mtu, 1), "1,400 bytes");
    bool mtuChanged = false;
    for (const QList<QVariant>& signal : changed)
        mtuChanged = mtuChanged || signal[0].toModelIndex().row() == mtu;
    QVERIFY(mtuChanged);
    network->setMtu(TestNetwork::self, "cvi0", 1500);
}

void InterfacesNetworkTest::routeLookupMarksTheRoute() {
    InterfacesContext context(QStringLiteral("Interfaces"), nullptr);
    context.setRouteTarget(QStringLiteral("203.0.113.9"));
    QSignalSpy matched(context.routes(), &RouteModel::matchedRowChanged);
    context.lookUpRoute();
    QTRY_VERIFY_WITH_TIMEOUT(!context.lookingUpRoute(), 5000);
    QCOMPARE(context.routeLookupText(),
             "203.0.113.9 goes via 198.51.100.2 on cvi0, from 198.51.100.1: route 203.0.113.0/24, "
             "metric 0");
    QVERIFY(!context.routeLookupFailed());
    QCOMPARE(matched.count(), 1);
    QCOMPARE(context.routes()->matchedRow(),
             routeRow(*context.routes(), QStringLiteral("203.0.113.0/24")));

    // On the link itself.
    context.setRouteTarget(QStringLiteral("198.51.100.2"));
    context.lookUpRoute();
    QTRY_VERIFY_WITH_TIMEOUT(!context.lookingUpRoute(), 5000);
    QVERIFY2(context.routeLookupText().startsWith(
                 "198.51.100.2 is on cvi0's link, from 198.51.100.1: route 198.51.100.0/24"),
             qPrintable(context.routeLookupText()));

    // No route at all for an address nothing here leads to.
    context.setRouteTarget(QStringLiteral("192.0.2.77"));
    context.lookUpRoute();
    QTRY_VERIFY_WITH_TIMEOUT(!context.lookingUpRoute(), 5000);
    QVERIFY2(context.routeLookupFailed(), qPrintable(context.routeLookupText()));
    QVERIFY(context.routeLookupText().startsWith("No route to 192.0.2.77: "));
    QCOMPARE(context.routes()->matchedRow(), -1);
}

QTEST_MAIN(InterfacesNetworkTest)
#include "interfaces_network_test.moc"
