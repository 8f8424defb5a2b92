#pragma once
// Options and events of a path MTU session: echoes that must not be
// fragmented, of whole IP packet sizes (IPv4: 20 header + 8 ICMP bytes
// included; IPv6: 40 + 8), narrowed down between the largest size answered
// and the smallest known not to pass, guided by the next-hop MTU that routers
// report, by bisection otherwise.

#include "engine/event_time.h"
#include "net/backend_records.h"
#include "proto/ip_address.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace corvane::engine {

// startPathMtu clamps its own copy; the ranges are given per field.
struct PathMtuOptions {
    // Asked for when the target is a name; an address literal keeps its own.
    proto::IpAddress::Family family = proto::IpAddress::Family::IPv4;
    std::chrono::milliseconds timeout{2000};  // per probe; 100..60000
    std::chrono::milliseconds interval{1000}; // least time between two sends; at least 200
    int tries = 3; // time-outs at one size before it counts as not passing; 1..5
};

// The target resolved and the search begins between low and high.
struct PathMtuStarted {
    proto::IpAddress address;
    uint32_t interfaceIndex = 0; // of the route to the target; 0 without one
    std::string interfaceName;   // empty when unknown
    int mtu = 0;                 // of that interface; 0 when unknown
    int low = 0;
    int high = 0;
};

// One probe's outcome.
struct PathMtuProbe {
    int sequence = 0; // from 1
    int size = 0;     // IP packet size
    int attempt = 0;  // the probe's number at this size, from 1
    EventTime time;   // when it was sent
    net::ProbeResult result;
    int confirmed = 0; // the largest size answered so far; 0 none
    int high = 0;      // the smallest size known not to pass, after this result
};

// The search ended with a result.
struct PathMtuFound {
    int mtu = 0;                  // the largest size that got a reply
    bool silentlyDropped = false; // the bound came from probes dropped without a too-big answer
    int nextHopMtu = 0;           // what a router reported; 0 none
    std::optional<proto::IpAddress> reporter;
    double elapsed = 0; // milliseconds since the search began
};

// The search ended without a result.
struct PathMtuFailed {
    // 0 the target did not resolve; 1 no size was answered; 2 a probe came
    // back TtlExpired, Unreachable, Error or Refused.
    int kind = 0;
    int resolveStatus = 0; // the net::ResolveResult status for kind 0
    std::string message;   // the resolver's (0) or the probe's (2) text
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct PathMtuEvent : std::variant<PathMtuStarted, PathMtuProbe, PathMtuFound, PathMtuFailed> {
    using variant::variant;
};

} // namespace corvane::engine
