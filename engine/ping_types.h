#pragma once
// Options and events of a ping session: one probe to a target at fixed moments
// (ICMP echo, or a TCP connect when a port is asked for) until it is stopped.

#include "engine/event_time.h"
#include "net/backend_records.h"
#include "proto/ip_address.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace corvane::engine {

// startPing clamps its own copy; the ranges are given per field.
struct PingOptions {
    // Asked for when the target is a name; an address literal keeps its own.
    proto::IpAddress::Family family = proto::IpAddress::Family::IPv4;
    int protocol = 0;                         // 1: TCP connect to port; any other value: ICMP echo
    uint16_t port = 443;                      // TCP only; 0 is taken as 1
    int ttl = 64;                             // ICMP only; 1..255
    int payloadSize = 56;                     // ICMP only; 0..65500 bytes of echo payload
    bool dontFragment = false;                // ICMP only
    std::chrono::milliseconds timeout{2000};  // per probe; 100..60000
    std::chrono::milliseconds interval{1000}; // between probe starts; at least 200
};

// The target resolved; probes follow.
struct PingStarted {
    proto::IpAddress address;
};

// One probe's outcome.
struct PingProbe {
    int sequence = 0; // from 1
    EventTime time;   // when the probe was handed to the backend
    net::ProbeResult result;
};

// The target did not resolve; the session has ended.
struct PingFailed {
    int kind = 0; // the net::ResolveResult status
    std::string message;
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct PingEvent : std::variant<PingStarted, PingProbe, PingFailed> {
    using variant::variant;
};

} // namespace corvane::engine
