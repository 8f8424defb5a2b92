#pragma once
// Options and events of a port scan session: paced TCP connects to a list of
// ports on one host, many in flight at once, their results reported in batches.

#include "engine/event_time.h"
#include "net/backend_records.h"
#include "proto/ip_address.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

// startPortScan clamps its own copy; the ranges are given per field.
struct PortScanOptions {
    // Asked for when the host is a name; an address literal keeps its own.
    proto::IpAddress::Family family = proto::IpAddress::Family::IPv4;
    std::chrono::milliseconds timeout{2000}; // of each connect; 100..60000
    std::chrono::milliseconds delay{10};     // between two connect starts; 5..60000
    int32_t workers = 200;                   // connects in flight at most; 1..500
};

// One port's result.
struct PortProbe {
    uint16_t port = 0;
    EventTime time; // when the connect was started
    net::ConnectResult result;
};

// The address being scanned; connects follow.
struct PortScanStarted {
    proto::IpAddress address;
};

// The results since the previous batch, in the order they came.
struct PortScanProgress {
    std::vector<PortProbe> probes;
};

// Every port has its result; the session has ended.
struct PortScanFinished {
    double elapsed = 0; // milliseconds from the first connect start to the last result
};

// The host did not resolve; the session has ended.
struct PortScanFailed {
    int32_t kind = 0; // the net::ResolveResult status
    std::string message;
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct PortScanEvent
    : std::variant<PortScanStarted, PortScanProgress, PortScanFinished, PortScanFailed> {
    using variant::variant;
};

} // namespace corvane::engine
