#pragma once
// Options and events of a traceroute session: echoes with rising TTL, one at a
// time, repeated in rounds over the path length found so far, with the
// reverse names of the routers that answer.

#include "engine/event_time.h"
#include "net/backend_records.h"
#include "proto/ip_address.h"

#include <chrono>
#include <string>
#include <variant>

namespace corvane::engine {

// startTrace clamps its own copy; the ranges are given per field.
struct TraceOptions {
    // Asked for when the target is a name; an address literal keeps its own.
    proto::IpAddress::Family family = proto::IpAddress::Family::IPv4;
    int maxHops = 30;                         // the highest TTL probed; 1..64
    int payloadSize = 56;                     // echo payload bytes; 0..65500
    std::chrono::milliseconds timeout{1000};  // per probe; 100..60000
    std::chrono::milliseconds interval{1000}; // least time between two sends; at least 200
    int rounds = 0;                           // 0: until stopped; n: stop after round n
    bool reverseDns = true;                   // look up the names of the responders
};

// The target resolved; the first round follows.
struct TraceStarted {
    proto::IpAddress address;
};

// A round begins.
struct TraceRound {
    int round = 0; // from 1
    int hops = 0;  // the path length known as the round begins
};

// One probe's outcome.
//
// An answer that comes after its probe was reported as timed out (a router
// that answers Host Unreachable only once its neighbour resolution failed,
// seconds later, for every probe it held) follows as a second TraceProbe of
// the same round, ttl, attempt and send time with `late` set; it stands in
// place of that time-out, once per probe, also at a ttl past the path's end.
// An answer that ends the path ends it at its hop: a probe under way keeps its
// own outcome, and the round ends after it.
struct TraceProbe {
    int round = 0;
    int ttl = 0;
    EventTime time; // when the probe was sent
    net::ProbeResult result;
    int hops = 0;    // the path length known after this result
    int attempt = 0; // 1 to 3; a silent hop is tried three times per round
    bool late = false;
};

// The reverse name of a responder; empty when it has none.
struct TraceName {
    proto::IpAddress address;
    std::string name;
};

// The last round asked for is complete and no late answer can come any more;
// names still being looked up follow.
struct TraceFinished {};

// The target did not resolve; the session has ended.
struct TraceFailed {
    int kind = 0; // the net::ResolveResult status
    std::string message;
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct TraceEvent
    : std::variant<TraceStarted, TraceRound, TraceProbe, TraceName, TraceFinished, TraceFailed> {
    using variant::variant;
};

} // namespace corvane::engine
