#pragma once
// The scripted local network the window benchmarks run against: lo and eth0
// (02:00:00:00:00:01 at 10.1.0.1/prefix), and `count` machines at 10.1.0.10
// onwards in eth0's neighbour cache, each answering its resolution. Machine i
// has MAC 02:10:00:00:hi:lo of its host number; one ending in 01 is a router.

#include "tests/support/fake_backends.h"
#include "tests/support/test_lan.h"

#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

inline void scriptLan(test::FakeBackends& f, int prefixLength, int count) {
    auto lo = test::ethernet({test::entry("127.0.0.1", 8)});
    lo.index = 1;
    lo.name = "lo";
    lo.type = net::NetworkInterface::Type::Loopback;
    auto eth = test::ethernet({test::entry("10.1.0.1", prefixLength)});
    eth.index = 2;
    eth.name = "eth0";
    eth.mac = test::macOf("02:00:00:00:00:01");
    f.interface->interfaceList.returns({lo, eth});

    // Kept for the resolutions' script, which outlives this call.
    static std::map<std::string, proto::MacAddress> machines;
    machines.clear();
    for (int i = 0; i < count; ++i) {
        const int host = 10 + i;
        proto::MacAddress mac;
        mac.bytes = {0x02, 0x10, 0, 0, uint8_t(host >> 8), uint8_t(host)};
        machines["10.1." + std::to_string(host >> 8) + "." + std::to_string(host & 255)] = mac;
    }
    std::vector<net::Neighbor> cache;
    for (const auto& [address, mac] : machines) {
        net::Neighbor n;
        n.address = *proto::IpAddress::parse(address);
        n.mac = mac;
        n.interfaceIndex = 2;
        n.state = 0;
        n.flag = mac.bytes[5] == 1;
        cache.push_back(n);
    }
    f.neighbor->neighborTable.returns(cache);
    f.neighbor->allNodes.answerAll({});
    f.neighbor->resolves.setScript([](const net::NeighborRequest& request, size_t) {
        net::NeighborResult result;
        result.status = net::NeighborResult::Status::NotFound;
        const auto machine = machines.find(request.address.toString());
        if (machine != machines.end()) {
            result.status = net::NeighborResult::Status::Found;
            result.mac = machine->second;
            result.flag = machine->second.bytes[5] == 1;
            result.elapsedMs = 1;
        }
        return test::FakeAnswer<net::NeighborResult>{result};
    });
}

} // namespace corvane::bench
