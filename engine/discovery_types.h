#pragma once
// Options, plan and events of a discovery session: the neighbours of the
// computer on its local networks, found in the neighbour cache, by the IPv6
// all-nodes ping, by guessing EUI-64 addresses and by resolving every address
// of the swept ranges, and named by reverse DNS and by the names they give
// themselves.

#include "engine/event_time.h"
#include "net/system_records.h"
#include "proto/address_range.h"
#include "proto/ip_address.h"
#include "proto/mac_address.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

// startDiscovery clamps its own copy; planning reads only ranges, ipv4, ipv6.
struct DiscoveryOptions {
    // As parsed from the user's text (sorted and merged); empty: the local
    // networks.
    std::vector<proto::AddressRange> ranges;
    bool ipv4 = true;
    // Accept IPv6 neighbours, ping the all-nodes group and sweep explicit IPv6
    // ranges (automatic plans sweep none).
    bool ipv6 = true;
    bool guessFromMac = true; // with ipv6: probe each new MAC's EUI-64 addresses
    bool reverseDns = true;
    bool lanNames = true;                // mDNS, LLMNR and NetBIOS names
    bool watch = true;                   // keep reading the neighbour cache after the sweep
    std::chrono::milliseconds delay{10}; // between two resolution starts; 5..60000
    int workers = 64;                    // resolutions in flight at most; 1..128
};

struct DiscoveryPlan {
    struct Sweep {
        uint32_t interfaceIndex = 0;
        proto::AddressRange range;   // the addresses to probe, scoped to the interface
        proto::AddressRange network; // the interface network it lies in, likewise
        // The range is the /24 around the computer's own address because the
        // network is larger than a /22.
        bool narrowed = false;
    };
    // A part of an explicit range on a local network, too big to sweep.
    struct TooBig {
        uint32_t interfaceIndex = 0;
        proto::AddressRange range;
    };

    bool automatic = false;                        // made from the local networks, not from ranges
    std::vector<net::NetworkInterface> interfaces; // those taking part, in input order
    std::vector<Sweep> sweeps;
    std::vector<TooBig> tooBig;
    std::vector<proto::AddressRange> offLink; // parts on no local network
    uint64_t addressCount = 0;                // addresses the sweeps probe; saturating
};

// An interface on which neighbours can be found: up, with a MAC, and neither
// loopback nor a tunnel.
bool isDiscoverable(const net::NetworkInterface& interface);

// The plan for these interfaces and options; pure, any thread.
DiscoveryPlan planDiscovery(const std::vector<net::NetworkInterface>& interfaces,
                            const DiscoveryOptions& options);

enum class DiscoveryMethod : int {
    Cache = 0,    // read from the neighbour cache
    Arp = 1,      // resolved by ARP
    Ndp = 2,      // resolved by NDP
    AllNodes = 3, // answered the all-nodes ping
    Eui64 = 4,    // an EUI-64 guess from a MAC, confirmed
};

enum class LanNameProtocol : int { Mdns = 0, Llmnr = 1, NetBios = 2 };

struct DnsSdService {
    std::string type;     // e.g. _ipp._tcp
    std::string instance; // first label of an instance name; empty when none answered
};

struct NeighborSighting {
    // IPv6 link-local addresses carry the interface index as zone, others none.
    proto::IpAddress address;
    proto::MacAddress mac;
    uint32_t interfaceIndex = 0;
    bool router = false; // flagged by the system, or a gateway of an interface
    DiscoveryMethod method = DiscoveryMethod::Cache;
    EventTime time;
    // The MAC the address had before on this interface, when it changed hands.
    std::optional<proto::MacAddress> previousMac;
};

// One address to resolve.
struct DiscoveryTarget {
    proto::IpAddress address;
    uint32_t interfaceIndex = 0;
    DiscoveryMethod method = DiscoveryMethod::Arp; // Arp, Ndp, AllNodes or Eui64
    std::optional<proto::MacAddress> mac;          // the MAC an Eui64 guess came from
};

// The session begins; a copy of its plan.
struct DiscoveryStarted {
    DiscoveryPlan plan;
};

struct DiscoveryProgress {
    std::vector<NeighborSighting> sightings; // since the previous progress, in order
    uint64_t done = 0;                       // targets answered or skipped
    uint64_t total = 0;                      // targets listed so far
    uint64_t failed = 0;                     // resolutions and all-nodes pings in error
    std::string lastError;                   // of the latest one; empty while none
};

// A reverse DNS name.
struct DiscoveryName {
    proto::IpAddress address; // without zone
    std::string name;
};

// A name a neighbour gave itself.
struct DiscoveryLanName {
    proto::IpAddress address; // as sighted
    LanNameProtocol protocol = LanNameProtocol::Mdns;
    std::string name;
    std::string group; // the NetBIOS workgroup; else empty
};

struct DiscoveryServices {
    proto::IpAddress address; // as sighted
    std::vector<DnsSdService> services;
};

// The sweep is over; with watch the session goes on.
struct DiscoveryFinished {
    double elapsed = 0; // milliseconds from the begin step
};

// No interface takes part; the session has ended.
struct DiscoveryFailed {
    int reason = 0; // 0: automatic plan, 1: explicit ranges
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct DiscoveryEvent
    : std::variant<DiscoveryStarted, DiscoveryProgress, DiscoveryName, DiscoveryLanName,
                   DiscoveryServices, DiscoveryFinished, DiscoveryFailed> {
    using variant::variant;
};

} // namespace corvane::engine
