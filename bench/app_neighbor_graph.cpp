// The neighbour graph with many machines: the cost of one layout (made again
// on every model change) and of one paint into an image, both on the GUI thread.
//
//   bench_app_neighbor_graph              (1000 and 10000 machines)
//
// Figures per size: layout mean and worst over 20 relayouts, paint mean and
// worst over 20 paints of a 1200 x 800 item, at full view and zoomed 8 times.

#include "app/discovery/neighbor_graph.h"
#include "app/discovery/neighbor_model.h"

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
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        step();
        took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double mean = std::accumulate(took.begin(), took.end(), 0.0) / double(took.size());
    const double worst = *std::max_element(took.begin(), took.end());
    std::printf("  %6d machines  %-14s mean %8.3f ms  worst %8.3f ms  %s\n", machines, name, mean,
                worst, worst < 16.0 ? "within a frame" : "OVER A FRAME");
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!std::getenv("TZ"))
        setenv("TZ", "UTC", 1);
    QGuiApplication app(argc, argv);
    for (int machines : {1000, 10000}) {
        NeighborModel model;
        std::vector<NeighborSighting> sightings;
        for (int m = 0; m < machines; ++m)
            sightings.push_back(sighting(m));
        model.addSightings(sightings);
        NeighborGraph graph;
        graph.setModel(&model);
        graph.setSize({1200, 800});
        graph.setFillColor(Qt::black);
        measure("layout", machines, [&] {
            graph.invalidate();
            graph.layout();
        });
        // The format the painted item draws into on screen.
        QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
        measure("paint", machines, [&] {
            QPainter painter(&image);
            graph.paint(&painter);
        });
        graph.setViewRect({0.4, 0.4, 0.125, 0.125});
        measure("paint zoomed", machines, [&] {
            QPainter painter(&image);
            graph.paint(&painter);
        });
    }
    return 0;
}
