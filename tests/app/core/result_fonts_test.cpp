// The result lists at desktop fonts from 9 to 16 pt, set as the application
// font the way a desktop's platform theme sets it: no cell's painted text runs
// into the next cell or out of its row, the cells that hold numbers and times
// show them whole, and no heading is cut where its column has room.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "app/interfaces/route_model.h"
#include "app/pmtu/path_mtu_model.h"
#include "app/probe/ping_result_model.h"
#include "app/trace/trace_hop_model.h"
#include "tests/support/fake_backends.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

using corvane::app::ConnectionsContext;
using corvane::app::PathMtuModel;
using corvane::app::PingResultModel;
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

// A text item's painted span within `row`, as wide as its text but never past
// its own box (elided or clipped text stays inside it).
struct Span {
    qreal left;
    qreal right;
    QQuickItem* item;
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
        spans.append(right ? Span{x + text->width() - painted, x + text->width(), text}
                           : Span{x, x + painted, text});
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
    void checkRow(QQuickItem* row, const QStringList& whole);
    void checkList(const QString& viewName, int rows, const QStringList& whole);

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
        QVERIFY2(text->property("contentHeight").toReal() <= row->height() + 0.5,
                 qPrintable(describe(spans[i]) + " in a row " + QString::number(row->height()) +
                            " high"));
        if (i + 1 < spans.size())
            QVERIFY2(spans[i].right <= spans[i + 1].left + 0.5,
                     qPrintable(describe(spans[i]) + " runs into " + describe(spans[i + 1])));
        if (whole.contains(text->objectName()) || whole.contains(QStringLiteral("*")))
            QVERIFY2(
                !text->property("truncated").toBool() &&
                    text->property("contentWidth").toReal() <= text->width() + 0.5,
                qPrintable(describe(spans[i]) + " is cut to " + QString::number(text->width())));
    }
}

void ResultFontsTest::cellsFitTheFont() {
    QFETCH(qreal, pointSize);
    QFont font = desktopFont;
    font.setPointSizeF(pointSize);
    QGuiApplication::setFont(font);

    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    connections = std::make_unique<ConnectionsContext>(QStringLiteral("Connections"), nullptr);
    connections->setReverseDns(false);
    connections->setListening(true);
    QQmlComponent component(engine.get());
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("pingResults"), QVariant::fromValue(&ping)},
         {QStringLiteral("connectionsContext"), QVariant::fromValue(connections.get())},
         {QStringLiteral("traceHops"), QVariant::fromValue(&trace)},
         {QStringLiteral("pathMtu"), QVariant::fromValue(&pathMtu)},
         {QStringLiteral("routes"), QVariant::fromValue(&routes)}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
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

QTEST_MAIN(ResultFontsTest)

#include "result_fonts_test.moc"
