// The neighbour graph with many machines: the cost of one layout (made again
// on every model change) and of one paint, both on the GUI thread.
//
//   bench_app_neighbor_graph [MACHINES...]     (default: 1000 and 10000)
//   bench_app_neighbor_graph --scenes DIR      writes scenes as PNG files to compare paints
//
// Figures per size: layout over 20 relayouts; paints over 20 paints of a
// 1200 x 800 item into the image format the painted item draws into on screen,
// at full view and zoomed 8 times, at a device pixel ratio of 1 and of 2; and
// the exported image. Each line gives the mean and worst wall time and the
// mean CPU time of the whole process (Qt's raster engine may use other threads).

#include "app/discovery/neighbor_graph.h"
#include "app/discovery/neighbor_model.h"
#include "bench/bench_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::app::NeighborGraph;
using corvane::app::NeighborModel;
using corvane::engine::NeighborSighting;

NeighborSighting sighting(int machine) {
    NeighborSighting s;
    s.interfaceIndex = 2;
    for (int i = 0; i < 4; ++i)
        s.mac.bytes[size_t(5 - i)] = uint8_t(machine >> (8 * i));
    s.address.bytes[0] = 10;
    s.address.bytes[1] = uint8_t(machine >> 16);
    s.address.bytes[2] = uint8_t(machine >> 8);
    s.address.bytes[3] = uint8_t(machine);
    s.router = machine % 97 == 0;
    s.method = corvane::engine::DiscoveryMethod::Arp;
    s.time = corvane::engine::eventTimeNow();
    return s;
}

// Nine scenes, each at a device pixel ratio of 1 and 2, saved as DIR/<scene>-<ratio>x.png:
// every kind of mark, changed hands, selection, hover, labels, zoom and crowding.
int writeScenes(const QString& dir) {
    struct Scene {
        const char* name;
        int machines;
        QSizeF size;
        QRectF view;
        NeighborModel::Grouping grouping;
        int selected;
        int hovered;
        bool center;
    };
    const Scene scenes[] = {
        {"few", 12, {700, 500}, {0, 0, 1, 1}, NeighborModel::Grouping::Network, 3, -1, true},
        {"few-hovered", 12, {700, 500}, {0, 0, 1, 1}, NeighborModel::Grouping::Kind, -1, 5, true},
        {"mixed", 1000, {1200, 800}, {0, 0, 1, 1}, NeighborModel::Grouping::Network, 10, -1, true},
        {"mixed-zoomed",
         1000,
         {1200, 800},
         {0.3, 0.3, 0.25, 0.25},
         NeighborModel::Grouping::Network,
         -1,
         -1,
         true},
        {"by-kind", 1000, {1200, 800}, {0, 0, 1, 1}, NeighborModel::Grouping::Kind, -1, -1, false},
        {"crowded", 1000, {300, 200}, {0, 0, 1, 1}, NeighborModel::Grouping::Network, -1, -1, true},
        {"many", 10000, {1264, 290}, {0, 0, 1, 1}, NeighborModel::Grouping::Network, -1, -1, true},
        {"many-zoomed",
         10000,
         {1200, 800},
         {0.4, 0.4, 0.125, 0.125},
         NeighborModel::Grouping::Network,
         -1,
         -1,
         true},
        {"many-by-maker",
         10000,
         {1200, 800},
         {0, 0, 1, 1},
         NeighborModel::Grouping::Maker,
         77,
         -1,
         true},
    };
    for (const Scene& scene : scenes) {
        NeighborModel model;
        std::vector<NeighborSighting> sightings;
        for (int m = 0; m < scene.machines; ++m) {
            NeighborSighting s = sighting(m);
            s.interfaceIndex = 2 + uint32_t(m % 3);
            if (m % 5 == 1) s.mac.bytes[0] = 0x02; // a private MAC
            s.mac.bytes[1] = uint8_t(m % 7);
            sightings.push_back(s);
            if (m % 11 == 4) { // an address that changed hands
                NeighborSighting moved = s;
                moved.mac.bytes[2] = 0xee;
                moved.previousMac = s.mac;
                sightings.push_back(moved);
            }
        }
        model.addSightings(sightings);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize(scene.size);
        graph.setGrouping(scene.grouping);
        graph.setViewRect(scene.view);
        graph.setCenterVisible(scene.center);
        graph.setFillColor(QColor(0x14, 0x1a, 0x2b));
        graph.setTextColor(Qt::white);
        graph.setClusterColor(QColor(0x24, 0x2a, 0x3b));
        if (scene.selected >= 0) graph.setSelectedKey(model.keyAt(scene.selected));
        if (scene.hovered >= 0) graph.setHoveredRow(scene.hovered);
        for (const double ratio : {1.0, 2.0}) {
            QImage image(int(scene.size.width() * ratio), int(scene.size.height() * ratio),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(graph.fillColor());
            {
                QPainter painter(&image);
                graph.paintNow(&painter);
            }
            const QString file =
                QStringLiteral("%1/%2-%3x.png").arg(dir, QLatin1String(scene.name)).arg(ratio);
            if (!image.save(file)) {
                std::fprintf(stderr, "bench_app_neighbor_graph: cannot write %s\n",
                             qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}

template <typename F> void measure(const char* name, int machines, F&& step) {
    std::vector<double> took;
    double cpu = 0;
    for (int i = 0; i < 20; ++i) {
        const double cpuStart = corvane::bench::cpuSeconds();
        const auto start = Clock::now();
        step();
        took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpu += (corvane::bench::cpuSeconds() - cpuStart) * 1000;
    }
    const double mean = std::accumulate(took.begin(), took.end(), 0.0) / double(took.size());
    const double worst = *std::max_element(took.begin(), took.end());
    std::printf("  %6d machines  %-16s mean %8.3f ms  worst %8.3f ms  cpu %8.3f ms  %s\n", machines,
                name, mean, worst, cpu / double(took.size()),
                worst < 16.0 ? "within a frame" : "OVER A FRAME");
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!std::getenv("TZ")) setenv("TZ", "UTC", 1);
    const corvane::bench::PrivateHome home("bench_app_neighbor_graph");
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--scenes")
        return writeScenes(QString::fromLocal8Bit(argv[2]));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000};
    for (int machines : sizes) {
        NeighborModel model;
        std::vector<NeighborSighting> sightings;
        for (int m = 0; m < machines; ++m)
            sightings.push_back(sighting(m));
        model.addSightings(sightings);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({1200, 800});
        graph.setFillColor(Qt::black);
        std::printf("%d machines in %d clusters\n", machines, graph.clusterCount());
        measure("layout", machines, [&] {
            graph.invalidate();
            graph.layout();
        });
        for (const double ratio : {1.0, 2.0}) {
            // The format the painted item draws into on screen, filled as it is.
            QImage image(int(1200 * ratio), int(800 * ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            const auto paint = [&] {
                image.fill(Qt::black);
                QPainter painter(&image);
                graph.paintNow(&painter);
            };
            graph.setViewRect({0, 0, 1, 1});
            measure(ratio == 1 ? "paint" : "paint 2x", machines, paint);
            graph.setViewRect({0.4, 0.4, 0.125, 0.125});
            measure(ratio == 1 ? "paint zoomed" : "paint zoomed 2x", machines, paint);
        }
        graph.setViewRect({0, 0, 1, 1});
        measure("image", machines, [&] { graph.toImage(); });
    }
    return 0;
}
