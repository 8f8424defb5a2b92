// Merging discovery sightings into the machine model: the cost of one
// progress batch, which the GUI thread must take within a frame (16 ms).
//
//   bench_app_neighbor_model [MACHINES]        (default 10000)
//
// Figures:
//   first batch       MACHINES machines in one batch, as a sweep's first
//                     batch brings the neighbour cache, in random address order
//   new machines      MACHINES machines in batches of 100, in random address
//                     order (each insert lands anywhere in the rows)
//   repeat sightings  batches of 1000 sightings of known machines, one in ten
//                     with a new address of its own that comes first, so that
//                     its row moves
//
// Run it with TZ set: without it the C library looks at /etc/localtime again
// for every local time; this program sets TZ=UTC when it is not set.

#include "app/discovery/neighbor_model.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::app::NeighborModel;
using corvane::engine::NeighborSighting;

corvane::net::NetworkInterface interface(uint32_t index, const char* name) {
    corvane::net::NetworkInterface result;
    result.index = index;
    result.name = name;
    result.up = true;
    return result;
}

NeighborSighting sighting(int machine, uint32_t address, bool router, uint8_t network = 10) {
    NeighborSighting s;
    s.interfaceIndex = machine % 2 == 0 ? 2 : 3;
    for (int i = 0; i < 4; ++i)
        s.mac.bytes[size_t(5 - i)] = uint8_t(machine >> (8 * i));
    s.address.bytes[0] = network;
    s.address.bytes[1] = uint8_t(address >> 16);
    s.address.bytes[2] = uint8_t(address >> 8);
    s.address.bytes[3] = uint8_t(address);
    s.router = router;
    s.method = corvane::engine::DiscoveryMethod::Arp;
    s.time = corvane::engine::eventTimeNow();
    return s;
}

struct Figures {
    double meanMs = 0;
    double worstMs = 0;
};

Figures time(NeighborModel& model, const std::vector<std::vector<NeighborSighting>>& batches) {
    std::vector<double> took;
    for (const auto& batch : batches) {
        const auto start = Clock::now();
        model.addSightings(batch);
        took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Figures figures;
    figures.meanMs = std::accumulate(took.begin(), took.end(), 0.0) / double(took.size());
    figures.worstMs = *std::max_element(took.begin(), took.end());
    return figures;
}

void report(const char* name, int batches, int size, const Figures& figures) {
    std::printf("  %-17s %5d batches of %5d  mean %8.3f ms  worst %8.3f ms  %s\n", name, batches,
                size, figures.meanMs, figures.worstMs,
                figures.worstMs < 16.0 ? "within a frame" : "OVER A FRAME");
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("TZ")) ::setenv("TZ", "UTC", 1);
    QCoreApplication app(argc, argv);
    const int machines = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;

    NeighborModel model;
    model.setInterfaces({interface(2, "eth0"), interface(3, "wlan0")});
    std::mt19937 random(42);
    std::vector<uint32_t> addresses(static_cast<size_t>(machines));
    std::iota(addresses.begin(), addresses.end(), 1u);
    std::shuffle(addresses.begin(), addresses.end(), random);

    std::vector<std::vector<NeighborSighting>> fresh;
    for (int m = 0; m < machines; ++m) {
        if (m % 100 == 0) fresh.emplace_back();
        fresh.back().push_back(sighting(m, addresses[size_t(m)], m % 500 == 0));
    }
    std::printf("bench_app_neighbor_model: %d machines\n", machines);
    {
        NeighborModel first;
        first.setInterfaces({interface(2, "eth0"), interface(3, "wlan0")});
        std::vector<std::vector<NeighborSighting>> one(1);
        for (const auto& batch : fresh)
            one[0].insert(one[0].end(), batch.begin(), batch.end());
        report("first batch", 1, machines, time(first, one));
    }
    report("new machines", int(fresh.size()), 100, time(model, fresh));

    std::uniform_int_distribution<int> pick(0, machines - 1);
    std::vector<std::vector<NeighborSighting>> repeats(20);
    uint32_t next = 1;
    for (auto& batch : repeats) {
        for (int i = 0; i < 1000; ++i) {
            const int m = pick(random);
            if (i % 10 == 0)
                batch.push_back(sighting(m, next++, false, 9));
            else
                batch.push_back(sighting(m, addresses[size_t(m)], false));
        }
    }
    report("repeat sightings", int(repeats.size()), 1000, time(model, repeats));
    return model.count() == machines ? 0 : 1;
}
