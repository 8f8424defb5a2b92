#pragma once
// The interfaces tool's reads: the whole IP configuration at once, and the
// events of a route lookup session, which resolves a host and asks the system
// which route it would take there.

#include "engine/event_time.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

// Host name, interfaces and routes, read one after the other.
struct IpConfiguration {
    EventTime time;       // when the read began
    std::string hostName; // up to the first '.'
    std::string domain;   // after it
    std::vector<net::NetworkInterface> interfaces;
    std::vector<net::Route> routes;
};

// The host resolved; the lookup tells the route, or in its message why there
// is none.
struct RouteFound {
    proto::IpAddress address;
    net::RouteLookup lookup;
};

// The host did not resolve.
struct RouteLookupFailed {
    int kind = 0; // the net::ResolveResult status
    std::string message;
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct RouteLookupEvent : std::variant<RouteFound, RouteLookupFailed> {
    using variant::variant;
};

} // namespace corvane::engine
