// The neighbour graph: layout geometry by numbers, modes, hit tests, zoom, the
// hover kept or ended by relayouts, pixels of the painted marks and the caption.

#include "app/core/image_snapshot.h"
#include "app/discovery/neighbor_graph.h"
#include "app/discovery/neighbor_model.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

using corvane::app::NeighborGraph;
using corvane::app::NeighborModel;
using corvane::engine::DiscoveryMethod;
using corvane::engine::NeighborSighting;
using corvane::proto::IpAddress;
using corvane::proto::MacAddress;

namespace {

constexpr long long kBaseUs = 1772600767089123LL;

// Machine n on interface 1: MAC 00:1a:2b:00:hi:lo, address 192.0.2.n (or 198.51.100.n).
NeighborSighting sighting(int n, bool router = false, bool privateMac = false) {
    NeighborSighting s;
    s.interfaceIndex = 1;
    const std::string macText = QStringLiteral("%1:1a:2b:00:%2:%3")
                                    .arg(privateMac ? "02" : "00")
                                    .arg(n / 256, 2, 16, QLatin1Char('0'))
                                    .arg(n % 256, 2, 16, QLatin1Char('0'))
                                    .toStdString();
    s.mac = *MacAddress::parse(macText);
    const QString address = n < 250 ? QStringLiteral("192.0.2.%1").arg(n + 1)
                                    : QStringLiteral("10.%1.%2.1").arg(n / 256).arg(n % 256);
    s.address = *IpAddress::parse(address.toStdString());
    s.router = router;
    s.method = DiscoveryMethod::Arp;
    s.time = corvane::engine::EventTime(std::chrono::microseconds(kBaseUs + n * 1000000LL));
    return s;
}

void fill(NeighborModel& model, int count) {
    std::vector<NeighborSighting> sightings;
    for (int n = 0; n < count; ++n)
        sightings.push_back(sighting(n));
    model.addSightings(sightings);
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

class NeighborGraphTest : public QObject {
    Q_OBJECT

private slots:
    void emptyGraphCentresThisComputer() {
        NeighborGraph graph;
        graph.setSize({400, 300});
        const auto& layout = graph.layout();
        QVERIFY(layout.clusters.empty());
        QCOMPARE(layout.center, QPointF(200, 150));
        QCOMPARE(graph.rowAt({200, 150}), -1);
        QCOMPARE(graph.positionOf(0), QPointF());
        QCOMPARE(graph.clusterCount(), 0);

        NeighborModel model;
        graph.setModel(&model);
        QCOMPARE(graph.layout().center, QPointF(200, 150));
    }

    void ringsOfOneCluster() {
        NeighborModel model;
        fill(model, 5);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({4000, 3000}); // large: the fit is capped at 1.3
        const auto& layout = graph.layout();
        QCOMPARE(layout.clusters.size(), size_t(1));
        const auto& cluster = layout.clusters[0];
        QCOMPARE(cluster.nodes.size(), size_t(5));
        const double scale = 1.3;
        const QPointF c = cluster.center;
        // Four on the first ring, top, right, bottom, left; the fifth straight below on ring 2.
        const QPointF expected[] = {{0, -66}, {66, 0}, {0, 66}, {-66, 0}, {0, 122}};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cluster.nodes[size_t(i)].row, i);
            QVERIFY2(distance(cluster.nodes[size_t(i)].position, c + expected[i] * scale) < 1e-6,
                     qPrintable(QString::number(i)));
        }
        const double h = QFontMetricsF(graph.font()).height();
        QVERIFY(std::abs(cluster.radius - (122 + h + 17) * scale) < 1e-6);
        // The one cluster sits to the right of this computer.
        const double w = QFontMetricsF(graph.font()).horizontalAdvance(graph.centerLabel());
        const double expectedDistance =
            cluster.radius / scale + 0.5 * std::hypot(w + 20, h + 12) + 28;
        QVERIFY(std::abs(c.y() - layout.center.y()) < 1e-6);
        QVERIFY(std::abs((c.x() - layout.center.x()) / scale - expectedDistance) < 1e-6);
        QVERIFY(layout.labels);
    }

    void modeByMachineCount_data() {
        QTest::addColumn<int>("machines");
        QTest::addColumn<double>("firstRing");
        QTest::newRow("48 labelled") << 48 << 66.0;
        QTest::newRow("49 compact") << 49 << 30.0;
    }

    void modeByMachineCount() {
        QFETCH(int, machines);
        QFETCH(double, firstRing);
        NeighborModel model;
        fill(model, machines);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({800, 600});
        const auto& layout = graph.layout();
        size_t nodes = 0;
        for (const auto& cluster : layout.clusters)
            nodes += cluster.nodes.size();
        QCOMPARE(nodes, size_t(machines));
        // The first node sits straight above its cluster centre on the first ring.
        const auto& cluster = layout.clusters[0];
        const double scale = (cluster.center.y() - cluster.nodes[0].position.y()) / firstRing;
        QVERIFY(std::abs(cluster.nodes[0].position.x() - cluster.center.x()) < 1e-6);
        // The second node is on the same ring: the mode's first ring radius.
        QVERIFY(std::abs(distance(cluster.nodes[1].position, cluster.center) - firstRing * scale) <
                1e-6);
    }

    void hitTestZoomAndSmallItem() {
        NeighborModel model;
        fill(model, 3);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({600, 400});
        const QPointF p = graph.positionOf(1);
        QCOMPARE(graph.rowAt(p + QPointF(11, 0)), 1);
        QCOMPARE(graph.rowAt(p + QPointF(11.01, 0)), -1);
        QCOMPARE(graph.rowAt(p), 1);

        // Zooming twice spreads the machines twice as far from the centre.
        const QPointF c0 = graph.layout().clusters[0].center;
        const double spread = distance(p, c0);
        graph.setViewRect({0.25, 0.25, 0.5, 0.5});
        const auto& zoomed = graph.layout();
        QVERIFY(std::abs(distance(graph.positionOf(1), zoomed.clusters[0].center) - 2 * spread) <
                1e-6);
        graph.setViewRect({0, 0, 0, 0}); // below 1/128 zooms 128 times
        QVERIFY(std::abs(distance(graph.positionOf(1), graph.layout().clusters[0].center) -
                         128 * spread) < 1e-3);

        graph.setViewRect({0, 0, 1, 1});
        graph.setSize({24, 400});
        QVERIFY(graph.layout().clusters.empty());
        QCOMPARE(graph.rowAt({12, 200}), -1);
    }

    void hoverEndsOnlyWhenTheMachineIsGone() {
        NeighborModel model;
        fill(model, 3);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({600, 400});
        QSignalSpy hovered(&graph, &NeighborGraph::hoveredRowChanged);
        QSignalSpy layoutSpy(&graph, &NeighborGraph::layoutChanged);
        const QPointF p = graph.positionOf(2);
        QHoverEvent move(QEvent::HoverMove, p, p, p);
        QCoreApplication::sendEvent(&graph, &move);
        QCOMPARE(graph.hoveredRow(), 2);
        QVERIFY(!graph.hoveredDetails().isEmpty());

        graph.setSelectedKey(model.keyAt(0)); // keeps layout and hover
        QCOMPARE(layoutSpy.count(), 0);
        QCOMPARE(graph.hoveredRow(), 2);

        // A name arriving is a data change: the machine stays under the pointer.
        model.setName(*IpAddress::parse("192.0.2.3"), QStringLiteral("printer.lan"));
        QCOMPARE(graph.hoveredRow(), 2);
        QVERIFY(graph.hoveredDetails().contains(QStringLiteral("printer.lan")));

        // Another grouping moves the machine away from the pointer.
        graph.setGrouping(NeighborModel::Grouping::Maker);
        if (graph.rowAt(p) != 2) QCOMPARE(graph.hoveredRow(), -1);
        graph.setGrouping(NeighborModel::Grouping::Network);
        QHoverEvent leave(QEvent::HoverLeave, {-1, -1}, {-1, -1}, p);
        QCoreApplication::sendEvent(&graph, &leave);
        QCOMPARE(graph.hoveredRow(), -1);
        QVERIFY(graph.hoveredDetails().isEmpty());
    }

    void rowsArrivingOneByOneRelayoutOncePerFrame() {
        // Machines trickle in one sighting at a time: the bindings hear of the
        // layout once for the whole burst, the hover settles on first read.
        NeighborModel model;
        fill(model, 3);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({600, 400});
        const QPointF p = graph.positionOf(2);
        QHoverEvent move(QEvent::HoverMove, p, p, p);
        QCoreApplication::sendEvent(&graph, &move);
        QCOMPARE(graph.hoveredRow(), 2);
        const QString key = model.keyAt(2);
        QSignalSpy layoutSpy(&graph, &NeighborGraph::layoutChanged);
        QSignalSpy hovered(&graph, &NeighborGraph::hoveredRowChanged);
        for (int n = 3; n < 300; ++n)
            model.addSightings({sighting(n)});
        QCOMPARE(layoutSpy.count(), 0);
        QCOMPARE(hovered.count(), 0);
        size_t nodes = 0; // read at once, laid out for every row
        for (const auto& cluster : graph.layout().clusters)
            nodes += cluster.nodes.size();
        QCOMPARE(nodes, size_t(300));
        const int row = graph.hoveredRow();
        QVERIFY(row == -1 || model.keyAt(row) == key);
        QVERIFY(layoutSpy.wait(1000));
        QTest::qWait(50);
        QCOMPARE(layoutSpy.count(), 1);
        QCOMPARE(hovered.count(), 1);
        QCOMPARE(graph.hoveredRow(), graph.rowAt(p) == model.rowOf(key) ? model.rowOf(key) : -1);
    }

    void burstOfViewChangesLaysOutOnce() {
        // A view reset sets the zoom and both pan positions, a resize width and
        // height: a binding on the clusters, as the tooltip's, reads the layout
        // when told. One layout for the burst, the bindings told once.
        NeighborModel model;
        fill(model, 2000);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({600, 400});
        QVERIFY(graph.clusterCount() > 0);
        QTest::qWait(30);
        int seen = -1;
        connect(&graph, &NeighborGraph::layoutChanged, this, [&] { seen = graph.clusterCount(); });
        QSignalSpy layoutSpy(&graph, &NeighborGraph::layoutChanged);
        const quint64 before = graph.layoutsMade();
        graph.setWidth(800);
        graph.setHeight(500);
        graph.setViewRect({0, 0, 0.5, 1});
        graph.setViewRect({0.25, 0, 0.5, 1});
        graph.setViewRect({0.25, 0.25, 0.5, 0.5});
        QCOMPARE(graph.layout().width, 800.0); // read at once, current
        QTest::qWait(30);
        QCOMPARE(layoutSpy.count(), 1);
        QCOMPARE(seen, graph.clusterCount());
        QCOMPARE(graph.layoutsMade() - before, quint64(1));
    }

    void firstFillBeforeThePageIsLaidOutLaysOutOnce() {
        // A sweep's first batch can come while the page is still being laid
        // out: a graph with no height yet places nothing and groups nothing.
        NeighborModel model;
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({658, 0});
        fill(model, 10000);
        QVERIFY(graph.layout().clusters.empty());
        QCOMPARE(graph.rowAt({329, 0}), -1);
        QTest::qWait(30);
        QCOMPARE(graph.layoutsMade(), quint64(0));
        graph.setSize({1264, 290});
        QCOMPARE(graph.clusterCount(), 1);
        QTest::qWait(30);
        QCOMPARE(graph.layoutsMade(), quint64(1));
    }

    void paintsMarksByPixel() {
        NeighborModel model;
        model.addSightings({sighting(0, true), sighting(1, false, true), sighting(2)});
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({700, 500});
        graph.setFillColor(QColor(0x14, 0x1a, 0x2b));
        graph.setHighlightColor(Qt::white);
        graph.setSelectedKey(model.keyAt(2));
        const QImage image = graph.toImage();
        QCOMPARE(image.size(), QSize(700, 500));
        const auto pixel = [&](QPointF p) { return image.pixelColor(p.toPoint()); };
        int router = -1, privateRow = -1, host = -1;
        for (int row = 0; row < 3; ++row) {
            const auto index = model.index(row, 0);
            if (index.data(NeighborModel::RouterRole).toBool())
                router = row;
            else if (index.data(NeighborModel::PrivateMacRole).toBool())
                privateRow = row;
            else
                host = row;
        }
        QVERIFY(router >= 0 && privateRow >= 0 && host >= 0);
        // A router is a square: its corner region is filled, unlike a disc's.
        QCOMPARE(pixel(graph.positionOf(router) + QPointF(5, 5)), graph.routerColor());
        // A private MAC is a ring filled with the background.
        QCOMPARE(pixel(graph.positionOf(privateRow)), graph.fillColor());
        QCOMPARE(pixel(graph.positionOf(privateRow) + QPointF(5.75, 0)), graph.hostColor());
        QCOMPARE(pixel(graph.positionOf(host)), graph.hostColor());
        QCOMPARE(pixel(graph.positionOf(host) + QPointF(5, 5)).rgb() == graph.hostColor().rgb(),
                 false);
        // The selection ring at R + 6 on the selected host.
        QVERIFY(pixel(graph.positionOf(host) + QPointF(0, -13)).red() > 200);
        QCOMPARE(pixel(graph.positionOf(router) + QPointF(13, 0)), graph.clusterColor());
        // The centre box frame in the highlight colour, its inside in the background.
        const auto& layout = graph.layout();
        const QPointF edge = layout.center - QPointF(0, layout.centerSize.height() / 2 - 1);
        QVERIFY(pixel(edge) != graph.fillColor());

        graph.setCenterVisible(false);
        const QImage hidden = graph.toImage();
        QCOMPARE(hidden.pixelColor(edge.toPoint()), graph.fillColor());

        // An address that came from another MAC rings its machine in the
        // warning colour at R + 3; a machine without one has no ring.
        NeighborSighting moved = sighting(3);
        moved.previousMac = sighting(4).mac;
        model.addSightings({moved});
        const int changed = model.rowOf(NeighborModel::keyOf(1, moved.mac));
        QVERIFY(changed >= 0);
        const QImage rung = graph.toImage();
        // The reddest pixel across the ring's pen, right of the mark.
        const auto ringAt = [&](int row) {
            QColor reddest = Qt::white;
            for (double dx : {9.0, 9.5, 10.0, 10.5, 11.0}) {
                const QColor c =
                    rung.pixelColor((graph.positionOf(row) + QPointF(dx, 0)).toPoint());
                if (c.green() < reddest.green()) reddest = c;
            }
            return reddest;
        };
        const QColor ring = ringAt(changed);
        QVERIFY2(ring.red() > 150 && ring.green() < 100, qPrintable(ring.name()));
        const QColor plain = ringAt(router);
        QVERIFY2(plain.green() > 100, qPrintable(plain.name()));
    }

    void spokesAtEachScale_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("1x") << 1.0 << false;
        QTest::newRow("2x") << 2.0 << false;
        QTest::newRow("1x, both ends out of view") << 1.0 << true;
        QTest::newRow("2x, both ends out of view") << 2.0 << true;
        QTest::newRow("3x, both ends out of view") << 3.0 << true;
    }

    void spokesAtEachScale() {
        // A spoke is a line of the pen's width (one unit) at 60 % of the line
        // colour, also where it only crosses the view, at every scale.
        QFETCH(double, ratio);
        QFETCH(bool, zoomed);
        NeighborModel model;
        fill(model, 4);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({700, 500});
        graph.setFillColor(Qt::black);
        graph.setClusterColor(Qt::black);
        graph.setLineColor(Qt::white);
        graph.setCenterVisible(false);
        // The machine straight above the hub: its spoke runs upwards.
        const auto& nodes = graph.layout().clusters[0].nodes;
        const auto up =
            std::min_element(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
                return a.position.y() < b.position.y();
            });
        const int row = up->row;
        const auto middle = [&] {
            const QPointF hub = graph.layout().clusters[0].center;
            return (hub + graph.positionOf(row)) / 2;
        };
        if (zoomed) {
            const QPointF m = middle();
            const double w = 1.0 / 16;
            graph.setViewRect({m.x() / 700 - w / 2, m.y() / 500 - w / 2, w, w});
            const QRectF item(0, 0, 700, 500);
            QVERIFY(!item.contains(graph.layout().clusters[0].center));
            QVERIFY(!item.contains(graph.positionOf(row)));
            QVERIFY(item.contains(middle()));
        }
        QImage image(int(700 * ratio), int(500 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            graph.paintNow(&painter);
        }
        // Across the spoke, over black, each pixel holds 153 times its share of
        // the pen: the shares add up to the pen's width in pixels, and nothing
        // lies beyond it.
        const QPointF m = middle();
        const int y = int(std::floor(m.y() * ratio));
        const int x = int(std::floor(m.x() * ratio));
        double ink = 0;
        for (int dx = -8; dx <= 8; ++dx) {
            const int grey = qRed(image.pixel(x + dx, y));
            if (std::abs(dx) > ratio / 2 + 1)
                QVERIFY2(grey <= 1, qPrintable(QStringLiteral("%1 at %2").arg(grey).arg(dx)));
            ink += grey / 153.0;
        }
        QVERIFY2(std::abs(ink - ratio) < 0.05, qPrintable(QString::number(ink)));
    }

    void spokesAsThePenDrawsThem_data() {
        QTest::addColumn<int>("machines");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRectF>("view");
        const QRectF whole(0, 0, 1, 1);
        QTest::newRow("every direction, 2x") << 60 << 2.0 << whole;
        QTest::newRow("every direction, 1.5x") << 60 << 1.5 << whole;
        QTest::newRow("every direction, 3x") << 60 << 3.0 << whole;
        QTest::newRow("crowded hub, 2x") << 1500 << 2.0 << whole;
        QTest::newRow("crowded hub zoomed, 2x") << 1500 << 2.0 << QRectF(0.4, 0.4, 0.2, 0.2);
    }

    void spokesAsThePenDrawsThem() {
        // From a scale above 1 the spokes are summed per device pixel rather
        // than stroked: in every direction, where thousands of them meet and
        // where they only cross the view, the pixels are those of the pen, up
        // to the rounding of its antialiasing. The reference is the same
        // scene recorded as a picture and played back at the scale, which
        // strokes every spoke with the pen.
        QFETCH(int, machines);
        QFETCH(double, ratio);
        QFETCH(QRectF, view);
        NeighborModel model;
        fill(model, machines);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({700, 500});
        graph.setViewRect(view);
        graph.setFillColor(Qt::black);
        graph.setLineColor(Qt::white);
        const QSize pixels(int(700 * ratio), int(500 * ratio));
        QImage summed(pixels, QImage::Format_ARGB32_Premultiplied);
        summed.setDevicePixelRatio(ratio);
        summed.fill(Qt::black);
        {
            QPainter painter(&summed);
            graph.paintNow(&painter);
        }
        QPicture picture;
        {
            QPainter recorder(&picture);
            graph.paintNow(&recorder);
        }
        QImage stroked(pixels, QImage::Format_ARGB32_Premultiplied);
        stroked.setDevicePixelRatio(ratio);
        stroked.fill(Qt::black);
        {
            QPainter painter(&stroked);
            painter.drawPicture(0, 0, picture);
        }
        int worst = 0;
        qint64 inked = 0; // pixels either paint shows
        qint64 apart = 0; // of those, more than a few levels apart
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(summed.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(stroked.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                                        std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x]))});
                worst = std::max(worst, d);
                inked += qRed(a[x]) + qRed(b[x]) > 8 ? 1 : 0;
                apart += d > 8 ? 1 : 0;
            }
        }
        QVERIFY(inked > 0);
        const double share = double(apart) / double(inked);
        QVERIFY2(worst <= 24, qPrintable(QString::number(worst)));
        qDebug("worst %d, %.4f %%", worst, 100 * share);
        QVERIFY2(share < 0.002, qPrintable(QString::number(share)));
    }

    void captionAndSnapshot() {
        NeighborGraph graph;
        graph.setSize({300, 200});
        auto caption = graph.caption(QStringLiteral("Net Discovery"));
        QCOMPARE(caption.title, QStringLiteral("Net Discovery"));
        QVERIFY(caption.lines.isEmpty());

        NeighborModel model;
        fill(model, 1);
        graph.setModel(&model);
        caption = graph.caption(QStringLiteral("Net Discovery"));
        QCOMPARE(caption.lines.size(), 2);
        QCOMPARE(caption.lines[1],
                 QStringLiteral("1 machine, 1 address \u00b7 Grouped by network"));
        model.addSightings({sighting(1), sighting(2)});
        graph.setGrouping(NeighborModel::Grouping::Maker);
        QCOMPARE(graph.caption({}).lines[1],
                 QStringLiteral("3 machines, 3 addresses \u00b7 Grouped by maker's MAC prefix"));

        std::unique_ptr<corvane::app::ImageSnapshot> snapshot(graph.snapshot(QStringLiteral("T")));
        QVERIFY(snapshot->image().height() > 200); // the caption band sits above the graph
        QCOMPARE(snapshot->parent(), nullptr);

        graph.setSize({0, 200});
        QVERIFY(graph.toImage().isNull());
    }

    void largeGraphIsPaintedAhead() {
        // Thousands of marks are painted by the pool: a paint copies the
        // latest finished image, the same pixels as a paint at once, and
        // shows the old one while a change is being painted.
        NeighborModel model;
        fill(model, 2500);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({400, 300});
        graph.setFillColor(QColor(0x14, 0x1a, 0x2b));
        const auto painted = [&](bool now) {
            QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(graph.fillColor());
            QPainter painter(&image);
            if (now)
                graph.paintNow(&painter);
            else
                graph.paint(&painter);
            return image;
        };
        QImage blank(800, 600, QImage::Format_ARGB32_Premultiplied);
        blank.setDevicePixelRatio(2);
        blank.fill(graph.fillColor());
        QCOMPARE(painted(false), blank);
        const QImage first = painted(true);
        QTRY_VERIFY(painted(false) == first);

        // The mark painted last, so that no other covers its ring.
        graph.setSelectedKey(model.keyAt(graph.layout().clusters.back().nodes.back().row));
        QCOMPARE(painted(false), first);
        const QImage selected = painted(true);
        QVERIFY(selected != first);
        QTRY_VERIFY(painted(false) == selected);
    }

    void largeGraphPaintsInTheFrameAfterItsRows() {
        // Thousands of new rows make a heavy frame of the list's: the graph's
        // paint of them starts in the frame after that one, and does start.
        NeighborModel model;
        fill(model, 2500);
        QQuickWindow window;
        window.resize(400, 300);
        NeighborGraph graph(window.contentItem());
        graph.setModel(&model);
        graph.setSize({400, 300});
        graph.setFillColor(Qt::white);
        window.setColor(Qt::white);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(graph.paintsAhead() >= 1);
        QTest::qWait(100);

        const quint64 before = graph.paintsAhead();
        std::vector<NeighborSighting> more;
        for (int n = 2500; n < 5000; ++n)
            more.push_back(sighting(n));
        model.addSightings(more);
        std::atomic<qint64> atFirstSwap = -1;
        connect(
            &window, &QQuickWindow::frameSwapped, this,
            [&] {
                if (atFirstSwap < 0) atFirstSwap = qint64(graph.paintsAhead() - before);
            },
            Qt::DirectConnection);
        window.update();
        QTRY_VERIFY(atFirstSwap >= 0);
        QCOMPARE(atFirstSwap.load(), 0);
        QTRY_COMPARE(graph.paintsAhead() - before, quint64(1));

        // Once settled, the window shows what a paint at once draws.
        QImage expected(400, 300, QImage::Format_ARGB32_Premultiplied);
        expected.fill(graph.fillColor());
        {
            QPainter painter(&expected);
            graph.paintNow(&painter);
        }
        QTRY_COMPARE(window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     expected);
    }

    void leavingTheWindowWhileTheRepaintWaits() {
        // A large graph's repaint after new rows waits for its window's next
        // frame. Taken out of the window meanwhile, it repaints at once: the
        // new rows are not lost.
        NeighborModel model;
        fill(model, 2500);
        auto window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        auto graph = std::make_unique<NeighborGraph>(window->contentItem());
        graph->setModel(&model);
        graph->setSize({400, 300});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(graph->paintsAhead() >= 1);
        const auto painted = [&](bool now) {
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(graph->fillColor());
            QPainter painter(&image);
            if (now)
                graph->paintNow(&painter);
            else
                graph->paint(&painter);
            return image;
        };
        QTRY_VERIFY(painted(false) == painted(true));
        const QImage before = painted(true);
        const auto addMachines = [&](int from, int to) {
            std::vector<NeighborSighting> more;
            for (int n = from; n < to; ++n)
                more.push_back(sighting(n));
            model.addSightings(more);
        };
        addMachines(2500, 3500);
        graph->setParentItem(nullptr);
        QVERIFY(painted(true) != before);
        QTRY_VERIFY(painted(false) == painted(true));

        // Destroyed in the window while a repaint waits: no slot of the graph
        // may run once its own part is gone (the sanitizer build reports it),
        // and the window draws on and goes cleanly.
        graph->setParentItem(window->contentItem());
        addMachines(3500, 4000);
        const QPointer<QQuickWindow> guard(window.get());
        graph.reset();
        window->update();
        QTest::qWait(50);
        QVERIFY(!window->grabWindow().isNull());
        window.reset();
        QVERIFY(guard.isNull());
    }

    void modelDestroyedReadsAsNone() {
        NeighborGraph graph;
        graph.setSize({400, 300});
        {
            NeighborModel model;
            fill(model, 2);
            graph.setModel(&model);
            QCOMPARE(graph.clusterCount(), 1);
        }
        QCOMPARE(graph.model(), nullptr);
        QCOMPARE(graph.clusterCount(), 0);
        QVERIFY(!graph.toImage().isNull());
    }
};

QTEST_MAIN(NeighborGraphTest)
#include "neighbor_graph_test.moc"
