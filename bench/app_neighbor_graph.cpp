// The neighbour graph with many machines: the cost of one layout (made again
// on every model change) and of one paint, both on the GUI thread.
//
//   bench_app_neighbor_graph [MACHINES...]     (default: 1000 and 10000)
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

NeighborSighting sighting(int machine)
{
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

template <typename F> void measure(const char* name, int machines, F&& step)
{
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
    std::printf("  %6d machines  %-16s mean %8.3f ms  worst %8.3f ms  cpu %8.3f ms  %s\n",
                machines, name, mean, worst, cpu / double(took.size()),
                worst < 16.0 ? "within a frame" : "OVER A FRAME");
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!std::getenv("TZ"))
        setenv("TZ", "UTC", 1);
    QGuiApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000};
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
                graph.paint(&painter);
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
