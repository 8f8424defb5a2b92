// The result lists at desktop fonts from 9 to 16 pt, set as the application
// font the way a desktop's platform theme sets it: no cell's painted text runs
// into the next cell or out of its row, the cells that hold numbers and times
// show them whole, and no heading is cut where its column has room.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "app/discovery/neighbor_model.h"
#include "app/dns/dns_record_model.h"
#include "app/interfaces/interface_model.h"
#include "app/interfaces/route_model.h"
#include "app/pmtu/path_mtu_model.h"
#include "app/portscan/port_scan_model.h"
#include "app/probe/ping_result_model.h"
#include "app/trace/trace_hop_model.h"
#include "app/wifi/wifi_context.h"
#include "app/wifi/wifi_model.h"
#include "tests/support/fake_backends.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

using corvane::app::ConnectionsContext;
using corvane::app::InterfaceModel;
using corvane::app::NeighborModel;
using corvane::app::PathMtuModel;
using corvane::app::PingResultModel;
using corvane::app::PortScanModel;
using corvane::app::RouteModel;
using corvane::app::TraceHopModel;
using corvane::net::SocketEntry;
using corvane::net::SocketTable;
using corvane::proto::IpAddress;

namespace {

const char* kWindow = R"(
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ApplicationWindow {
    required property PingResultModel pingResults
    required property ConnectionsContext connectionsContext
    required property TraceHopModel traceHops
    required property PathMtuModel pathMtu
    required property RouteModel routes
    width: 1500
    height: 1300
    visible: true
    ColumnLayout {
        anchors.fill: parent
        RowLayout {
            Layout.fillHeight: true
            PingResultList {
                objectName: "pingList"
                results: pingResults
                Layout.preferredWidth: 700
                Layout.fillHeight: true
            }
            PathMtuList {
                results: pathMtu
                Layout.preferredWidth: 700
                Layout.fillHeight: true
            }
        }
        ConnectionsPage {
            context: connectionsContext
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        TraceHopList {
            objectName: "wideTrace"
            hops: traceHops
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        RouteList {
            results: routes
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        // Too narrow for all columns: the chart is at its least.
        TraceHopList {
            objectName: "narrowTrace"
            hops: traceHops
            Layout.preferredWidth: 820
            Layout.fillHeight: true
        }
    }
}
)";

// The tools' own lists; the Port Scan list also as wide as in a window of
// the least width (640 less the page's padding).
const char* kToolWindow = R"(
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ApplicationWindow {
    required property PortScanModel ports
    required property NeighborModel machines
    required property InterfaceModel interfaces
    required property WifiContext wifiContext
    width: 1500
    height: 1300
    visible: true
    ColumnLayout {
        anchors.fill: parent
        PortScanList {
            objectName: "widePorts"
            results: ports
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.fillHeight: true
            PortScanList {
                objectName: "narrowPorts"
                results: ports
                Layout.preferredWidth: 624
                Layout.fillHeight: true
            }
            InterfaceList {
                results: interfaces
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        NeighborList {
            results: machines
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        WifiNetworkList {
            context: wifiContext
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
)";

// A text item's painted span within `row`, as wide as its text but never past
// its own box (elided or clipped text stays inside it).
struct Span {
    qreal left;
    qreal right;
    QQuickItem* item;
    // The painted lines' span, for cells that stack lines in one column.
    qreal top = 0;
    qreal bottom = 0;
};

QList<QQuickItem*> textsIn(QQuickItem* item) {
    QList<QQuickItem*> found;
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty())
            found.append(child);
        else
            found += textsIn(child);
    }
    return found;
}

QList<Span> paintedSpans(QQuickItem* row) {
    QList<Span> spans;
    for (QQuickItem* text : textsIn(row)) {
        const qreal painted = std::min(text->property("contentWidth").toReal(), text->width());
        const qreal x = text->mapToItem(row, QPointF(0, 0)).x();
        const bool right = text->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight;
        Span span = right ? Span{x + text->width() - painted, x + text->width(), text}
                          : Span{x, x + painted, text};
        const qreal high = text->property("contentHeight").toReal();
        const int vertical = text->property("verticalAlignment").toInt();
        span.top = text->mapToItem(row, QPointF(0, 0)).y() +
                   (vertical == Qt::AlignVCenter  ? (text->height() - high) / 2
                    : vertical == Qt::AlignBottom ? text->height() - high
                                                  : 0);
        span.bottom = span.top + high;
        spans.append(span);
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

QString describe(const Span& span) {
    return QStringLiteral("\"%1\" (%2 to %3)")
        .arg(span.item->property("text").toString())
        .arg(span.left)
        .arg(span.right);
}

} // namespace

class ResultFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cellsFitTheFont_data();
    void cellsFitTheFont();
    void toolListsFitTheFont_data() { cellsFitTheFont_data(); }
    void toolListsFitTheFont();
    void dnsRecordsFitTheFont_data() { cellsFitTheFont_data(); }
    void dnsRecordsFitTheFont();

private:
    // An item by its object name, or by "outer/inner" where a name repeats.
    QQuickItem* find(const QString& path) const {
        QObject* found = window.get();
        for (const QString& name : path.split(QLatin1Char('/')))
            found = found ? found->findChild<QQuickItem*>(name) : nullptr;
        return qobject_cast<QQuickItem*>(found);
    }
    QQuickItem* rowOf(QQuickItem* view, int index) const {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    }
    bool openWindow(qreal pointSize, const char* source, const QVariantMap& properties);
    void checkRow(QQuickItem* row, const QStringList& whole);
    void checkList(const QString& viewName, int rows, const QStringList& whole);
    void checkInView(QQuickItem* view, QQuickItem* row);

    corvane::test::FakeBackends fakes;
    QFont desktopFont;
    std::unique_ptr<QQmlEngine> engine;
    PingResultModel ping;
    TraceHopModel trace{nullptr};
    PathMtuModel pathMtu{nullptr};
    RouteModel routes;
    std::unique_ptr<ConnectionsContext> connections;
    std::unique_ptr<QQuickWindow> window;
};

void ResultFontsTest::initTestCase() {
    desktopFont = QGuiApplication::font();
    corvane::app::setEngineBackends(fakes.probe, fakes.dns, fakes.connect, fakes.neighbor,
                                    fakes.socketTable, fakes.whois, fakes.interface, fakes.wifi);
    // The widest values of each kind: a five-digit sequence, a TTL of 255, a
    // round trip of four digits, a process with a long id, the top ports.
    const QDateTime time = QDateTime::currentDateTime();
    ping.append({99999, 0, time, PingResultModel::Reply, "198.51.100.200", 255, 0.092, {}});
    ping.append({99998, 0, time, PingResultModel::Reply, "198.51.100.200", 64, 9999.9, {}});
    ping.append({99997, 0, time, PingResultModel::Timeout, {}, -1, 0, {}});
    SocketEntry socket;
    socket.localAddress = *IpAddress::parse("198.51.100.200");
    socket.localPort = 65535;
    socket.remoteAddress = *IpAddress::parse("203.0.113.200");
    socket.remotePort = 65535;
    socket.state = SocketEntry::State::Established;
    socket.pid = 4194304;
    socket.processName = "systemd-resolved";
    SocketEntry listener = socket;
    listener.remoteAddress.reset();
    listener.localPort = 443;
    listener.state = SocketEntry::State::Listen;
    fakes.socketTable->table.returns(SocketTable{{socket, listener}, {}});
    // Hops with shares between the whole ones, two responders, and a late
    // answer that sets the chart's scale to its widest.
    trace.setHopCount(3);
    trace.addOutcome(1, {1, 0, time, PingResultModel::Reply, "198.51.100.200", 255, 0.092, {}}, 1,
                     false);
    trace.addOutcome(1, {2, 0, time, PingResultModel::Timeout, {}, -1, 0, {}}, 1, false);
    trace.addOutcome(1, {3, 0, time, PingResultModel::Reply, "198.51.100.201", 255, 0.07, {}}, 1,
                     false);
    trace.addOutcome(2, {1, 0, time, PingResultModel::Reply, "203.0.113.200", 255, 88888.8, {}}, 1,
                     false, true);
    pathMtu.append(
        {9999, time, 65535, 65507, 1, PingResultModel::Reply, "198.51.100.200", 0, 9999.9, {}});
    pathMtu.append(
        {9998, time, 1500, 1472, 1, PingResultModel::PacketTooBig, "198.51.100.200", 1400, 0, {}});
    pathMtu.conclude(1400, false);
    corvane::net::Route route;
    route.destination = *IpAddress::parse("198.51.100.0");
    route.prefixLength = 24;
    route.gateway = IpAddress::parse("203.0.113.254");
    route.interfaceIndex = 1;
    route.metric = 2147483647;
    corvane::net::NetworkInterface link;
    link.index = 1;
    link.name = link.displayName = "enp0s31f6";
    routes.setRoutes({route}, {link});
    trace.addOutcome(3, {1, 0, time, PingResultModel::Timeout, {}, -1, 0, {}}, 1, false);
}

void ResultFontsTest::cleanup() {
    window.reset();
    connections.reset();
    engine.reset();
    QGuiApplication::setFont(desktopFont);
}

void ResultFontsTest::cellsFitTheFont_data() {
    QTest::addColumn<qreal>("pointSize");
    for (const qreal size : {9.0, 10.0, 12.0, 13.0, 14.0, 16.0})
        QTest::addRow("%g pt", size) << size;
}

// Cells side by side paint apart, and within their row's height; those named
// in `whole` show their text whole.
void ResultFontsTest::checkRow(QQuickItem* row, const QStringList& whole) {
    const QList<Span> spans = paintedSpans(row);
    QVERIFY(spans.size() >= 2);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        QQuickItem* text = spans[i].item;
        QVERIFY2(spans[i].top >= -0.5 && spans[i].bottom <= row->height() + 0.5,
                 qPrintable(describe(spans[i]) + " lies from " + QString::number(spans[i].top) +
                            " to " + QString::number(spans[i].bottom) + " in a row " +
                            QString::number(row->height()) + " high"));
        // Spans sorted by their left edge: those that start before this one
        // ends share its columns, and must then lie on other lines.
        for (qsizetype j = i + 1; j < spans.size() && spans[j].left < spans[i].right - 0.5; ++j)
            QVERIFY2(spans[j].top >= spans[i].bottom - 0.5 || spans[j].bottom <= spans[i].top + 0.5,
                     qPrintable(describe(spans[i]) + " runs into " + describe(spans[j])));
        if (whole.contains(text->objectName()) || whole.contains(QStringLiteral("*")))
            QVERIFY2(
                !text->property("truncated").toBool() &&
                    text->property("contentWidth").toReal() <= text->width() + 0.5,
                qPrintable(describe(spans[i]) + " is cut to " + QString::number(text->width())));
    }
}

// The application font at `pointSize`, as a desktop sets it, and a window of
// `source` shown in it.
bool ResultFontsTest::openWindow(qreal pointSize, const char* source,
                                 const QVariantMap& properties) {
    QFont font = desktopFont;
    font.setPointSizeF(pointSize);
    QGuiApplication::setFont(font);
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(engine.get());
    component.setData(source, QUrl());
    window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
    if (!window) qWarning("%s", qPrintable(component.errorString()));
    return window && QTest::qWaitForWindowExposed(window.get());
}

void ResultFontsTest::cellsFitTheFont() {
    QFETCH(qreal, pointSize);
    connections = std::make_unique<ConnectionsContext>(QStringLiteral("Connections"), nullptr);
    connections->setReverseDns(false);
    connections->setListening(true);
    QVERIFY(
        openWindow(pointSize, kWindow,
                   {{QStringLiteral("pingResults"), QVariant::fromValue(&ping)},
                    {QStringLiteral("connectionsContext"), QVariant::fromValue(connections.get())},
                    {QStringLiteral("traceHops"), QVariant::fromValue(&trace)},
                    {QStringLiteral("pathMtu"), QVariant::fromValue(&pathMtu)},
                    {QStringLiteral("routes"), QVariant::fromValue(&routes)}}));
    QTRY_COMPARE(connections->model().count(), 2);

    // Ping: every cell but the reply's is a number or a time shown whole.
    checkList(QStringLiteral("resultListView"), 3,
              {QStringLiteral("sequenceCell"), QStringLiteral("timeCell"),
               QStringLiteral("ttlCell"), QStringLiteral("rttCell")});
    // Connections: protocol, ports and times whole; the headings too, as the
    // window is wide enough for all of them.
    checkList(QStringLiteral("socketListView"), 2,
              {QStringLiteral("protocolCell"), QStringLiteral("localPortCell"),
               QStringLiteral("remotePortCell"), QStringLiteral("sinceCell")});
    // Path MTU: the probes' numbers and times whole, the conclusion's size too.
    checkList(QStringLiteral("probeListView"), 3,
              {QStringLiteral("sequenceCell"), QStringLiteral("timeCell"),
               QStringLiteral("sizeLabel"), QStringLiteral("rttCell")});
    // Routes: the metric whole.
    checkList(QStringLiteral("routeListView"), 1, {QStringLiteral("routeMetricCell")});
    // Traceroute: every number and time whole; where the list is narrow, the
    // chart's heading has its scale clear of its "0" and of the times' heads.
    checkList(QStringLiteral("wideTrace/hopListView"), 3,
              {QStringLiteral("ttlCell"), QStringLiteral("lossCell"),
               QStringLiteral("probeLossCell"), QStringLiteral("roundsCell"),
               QStringLiteral("lastCell"), QStringLiteral("averageCell"),
               QStringLiteral("bestCell"), QStringLiteral("worstCell")});
    QQuickItem* narrow = find(QStringLiteral("narrowTrace/hopListView"));
    QVERIFY(narrow);
    checkRow(narrow->property("headerItem").value<QQuickItem*>(), {QStringLiteral("chartScale")});
}

namespace {

using corvane::net::ConnectResult;

corvane::engine::PortProbe portProbe(uint16_t port, ConnectResult::Kind kind, double ms = 0) {
    corvane::engine::PortProbe probe;
    probe.port = port;
    probe.time = corvane::engine::eventTimeNow();
    probe.result.kind = kind;
    probe.result.elapsedMs = ms;
    if (kind == ConnectResult::Kind::Error) probe.result.message = "error 99";
    return probe;
}

// A scan large enough for partitions of 1024 ports: the first with every
// outcome and four-digit counts, an open port's connect time near the
// longest time-out, then the widest range untested.
void fillPorts(PortScanModel& ports) {
    ports.setPorts({{1, 1023}, {30000, 65535}});
    std::vector<corvane::engine::PortProbe> probes;
    for (uint16_t port = 1; port <= 1023; ++port)
        probes.push_back(portProbe(port, ConnectResult::Kind::TimedOut));
    probes[442] = portProbe(443, ConnectResult::Kind::Open, 59999.9);
    probes[21] = portProbe(22, ConnectResult::Kind::Unreachable, 9999.9);
    probes[22] = portProbe(23, ConnectResult::Kind::Error);
    probes[24] = portProbe(25, ConnectResult::Kind::Refused, 0.092);
    ports.addOutcomes(probes);
}

// A machine with two addresses, a name with its source and services, a
// private MAC address and every way of being found; and a router whose
// address changed hands.
void fillMachines(NeighborModel& machines) {
    corvane::net::NetworkInterface link;
    link.index = 2;
    link.name = link.displayName = "enp0s31f6";
    machines.setInterfaces({link});
    const auto sighting = [](const char* address, const char* mac,
                             corvane::engine::DiscoveryMethod method) {
        corvane::engine::NeighborSighting seen;
        seen.address = *IpAddress::parse(address);
        seen.mac = *corvane::proto::MacAddress::parse(mac);
        seen.interfaceIndex = 2;
        seen.method = method;
        seen.time = corvane::engine::eventTimeNow();
        return seen;
    };
    using Method = corvane::engine::DiscoveryMethod;
    auto router = sighting("198.51.100.1", "00:00:5e:00:53:01", Method::Cache);
    router.router = true;
    router.previousMac = corvane::proto::MacAddress::parse("00:00:5e:00:53:02");
    machines.addSightings({sighting("198.51.100.20", "06:00:5e:00:53:20", Method::Arp),
                           sighting("2001:db8::20", "06:00:5e:00:53:20", Method::Ndp),
                           sighting("2001:db8::20", "06:00:5e:00:53:20", Method::AllNodes),
                           router});
    machines.setLanName(*IpAddress::parse("198.51.100.20"), corvane::engine::LanNameProtocol::Mdns,
                        QStringLiteral("printer"), {});
    machines.setServices(*IpAddress::parse("198.51.100.20"), {{"_ipp._tcp", "Printer"}});
}

// An interface with a line of each kind: speeds, MTU, addresses with notes,
// gateway, DHCP and its lease, DNS servers.
void fillInterfaces(InterfaceModel& interfaces) {
    corvane::net::NetworkInterface link;
    link.index = 2;
    link.name = "enp0s31f6";
    link.displayName = "Ethernet";
    link.type = corvane::net::NetworkInterface::Type::Ethernet;
    link.up = true;
    link.mac = corvane::proto::MacAddress::parse("00:00:5e:00:53:20");
    link.mtu = 65535;
    link.transmitSpeed = link.receiveSpeed = 10'000'000'000;
    corvane::net::InterfaceAddress v4;
    v4.address = *IpAddress::parse("198.51.100.200");
    v4.prefixLength = 24;
    v4.origin = corvane::net::InterfaceAddress::Origin::Dhcp;
    v4.validUntil = 4'102'444'800'000'000;
    corvane::net::InterfaceAddress v6 = v4;
    v6.address = *IpAddress::parse("2001:db8:ffff:ffff:ffff:ffff:ffff:ff20");
    v6.prefixLength = 64;
    v6.origin = corvane::net::InterfaceAddress::Origin::Temporary;
    v6.preferredUntil = v6.validUntil;
    link.addresses = {v4, v6};
    link.gateways = {*IpAddress::parse("198.51.100.254")};
    link.dnsServers = {*IpAddress::parse("198.51.100.53")};
    link.dhcp = true;
    link.dhcpServer = IpAddress::parse("198.51.100.254");
    corvane::engine::IpConfiguration configuration;
    configuration.interfaces = {link};
    interfaces.setConfiguration(configuration);
}

// The connected network of a long name at the far end of the 5 GHz band,
// with the widest channel and the weakest signal; one of 2.4 GHz beside it.
void fillNetworks(corvane::app::WifiModel& networks) {
    corvane::net::WifiAccessPoint far;
    far.adapterId = "wlan0";
    const std::string name = "Guest network of the third floor";
    far.ssid.assign(name.begin(), name.end());
    far.bssid = corvane::proto::MacAddress::parse("00:00:5e:00:53:30");
    far.rssi = -100;
    far.noise = -100;
    far.frequency = 5825;
    far.channel = 165;
    far.width = 160;
    far.security = "WPA2 Personal / WPA3 Personal";
    far.connected = true;
    corvane::net::WifiAccessPoint near = far;
    near.bssid = corvane::proto::MacAddress::parse("00:00:5e:00:53:31");
    near.frequency = 2462;
    near.channel = 11;
    near.width = 20;
    near.rssi = -45;
    near.connected = false;
    corvane::net::WifiSnapshot snapshot;
    snapshot.status = corvane::net::WifiSnapshot::Status::Ok;
    snapshot.accessPoints = {far, near};
    networks.setSnapshot(snapshot);
}

} // namespace

// Port Scan, Net Discovery's machines, Interfaces and Wi-Fi at the desktop
// font: every cell inside its row and clear of the others, the numbers and
// times whole; where the list has room, every heading whole; where the Port
// Scan list is at its least, every count still whole under its head.
void ResultFontsTest::toolListsFitTheFont() {
    QFETCH(qreal, pointSize);
    PortScanModel ports;
    fillPorts(ports);
    NeighborModel machines;
    fillMachines(machines);
    InterfaceModel interfaces;
    fillInterfaces(interfaces);
    corvane::app::WifiContext wifi(QStringLiteral("Wi-Fi Scan"), nullptr);
    fillNetworks(*wifi.results());
    // The window goes before the models it shows, however the test ends.
    const auto windowFirst = qScopeGuard([this] { window.reset(); });
    QVERIFY(openWindow(pointSize, kToolWindow,
                       {{QStringLiteral("ports"), QVariant::fromValue(&ports)},
                        {QStringLiteral("machines"), QVariant::fromValue(&machines)},
                        {QStringLiteral("interfaces"), QVariant::fromValue(&interfaces)},
                        {QStringLiteral("wifiContext"), QVariant::fromValue(&wifi)}}));

    // Port Scan: ranges, counts and times whole; an open port's service is
    // cut where the bar gives way, as in German at 16 pt.
    const QStringList counts{QStringLiteral("portsCell"),     QStringLiteral("testedCount"),
                             QStringLiteral("openCount"),     QStringLiteral("closedCount"),
                             QStringLiteral("timedOutCount"), QStringLiteral("unreachableCount"),
                             QStringLiteral("failedCount"),   QStringLiteral("rttCell")};
    checkList(QStringLiteral("widePorts/portListView"), 3, counts);
    QQuickItem* narrow = find(QStringLiteral("narrowPorts/portListView"));
    QVERIFY(narrow);
    for (int i = 0; i < 3; ++i) {
        QQuickItem* row = rowOf(narrow, i);
        QVERIFY(row);
        checkRow(row, counts);
        checkInView(narrow, row);
    }
    // A narrow list's heads give way to the counts, but lie apart.
    checkRow(narrow->property("headerItem").value<QQuickItem*>(), {});
    checkList(QStringLiteral("neighborListView"), 2,
              {QStringLiteral("addressCell"), QStringLiteral("macLabel"),
               QStringLiteral("foundLabel"), QStringLiteral("timeLabel")});
    QQuickItem* lines = find(QStringLiteral("interfaceListView"));
    QVERIFY(lines);
    QTRY_VERIFY(rowOf(lines, 7));
    for (int i = 0; i < 8; ++i)
        checkRow(rowOf(lines, i), {QStringLiteral("headingName"), QStringLiteral("headingState"),
                                   QStringLiteral("labelCell")});
    checkList(QStringLiteral("wifiListView"), 2,
              {QStringLiteral("wifiTypeCell"), QStringLiteral("wifiSignalCell"),
               QStringLiteral("wifiBandCell"), QStringLiteral("wifiChannelCell"),
               QStringLiteral("wifiWidthCell")});
}

// Every text of `row` within what `view` shows or scrolls to, from its left
// edge to its right one less the frame's cut corner.
void ResultFontsTest::checkInView(QQuickItem* view, QQuickItem* row) {
    const qreal end = std::max(view->width(), view->property("contentWidth").toReal()) - 8;
    for (const Span& span : paintedSpans(row)) {
        const qreal left = row->mapToItem(view, QPointF(span.left, 0)).x();
        const qreal right = row->mapToItem(view, QPointF(span.right, 0)).x();
        QVERIFY2(left >= -0.5 && right <= end + 0.5,
                 qPrintable(describe(span) + " lies from " + QString::number(left) + " to " +
                            QString::number(right) + " where the view ends at " +
                            QString::number(end)));
    }
}

// The list's rows and its heading, whose texts must all show whole.
void ResultFontsTest::checkList(const QString& viewName, int rows, const QStringList& whole) {
    QQuickItem* view = find(viewName);
    QVERIFY2(view, qPrintable(viewName));
    QTRY_VERIFY(rowOf(view, rows - 1));
    for (int i = 0; i < rows; ++i) {
        QQuickItem* row = rowOf(view, i);
        QVERIFY(row);
        checkRow(row, whole);
    }
    QQuickItem* heading = view->property("headerItem").value<QQuickItem*>();
    QVERIFY(heading);
    checkRow(heading, {QStringLiteral("*")});
}

// The DNS records list: TTL, class and type whole (the largest TTL, a type
// without a mnemonic), the headings too, rows as high as the font needs.
void ResultFontsTest::dnsRecordsFitTheFont() {
    QFETCH(qreal, pointSize);
    using corvane::app::DnsRecordModel;
    using corvane::proto::DnsType;
    auto record = [](DnsType type, const char* typeName, std::uint32_t ttl, const char* value) {
        DnsRecordModel::Record r;
        r.type = type;
        r.name = QStringLiteral("a-rather-long-host-name.example.");
        r.ttl = ttl;
        r.dnsClass = QStringLiteral("IN");
        r.typeName = QString::fromLatin1(typeName);
        r.value = QString::fromLatin1(value);
        return r;
    };
    DnsRecordModel records;
    records.setRecords({record(DnsType::A, "A", 4294967295, "198.51.100.200"),
                        record(DnsType::DNSKEY, "DNSKEY", 86400, "257 3 13 mdsswUyr3DPW132mOi8V"),
                        record(DnsType(65535), "TYPE65535", 0, "\\# 0")});
    const auto windowFirst = qScopeGuard([this] { window.reset(); });
    QVERIFY(openWindow(pointSize, R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    id: shown
    required property DnsRecordModel records
    width: 1016
    height: 400
    visible: true
    DnsRecordList { anchors.fill: parent; records: shown.records }
}
)",
                       {{QStringLiteral("records"), QVariant::fromValue(&records)}}));
    checkList(
        QStringLiteral("recordListView"), 3,
        {QStringLiteral("ttlLabel"), QStringLiteral("classCell"), QStringLiteral("typeCell")});
}

QTEST_MAIN(ResultFontsTest)

#include "result_fonts_test.moc"
