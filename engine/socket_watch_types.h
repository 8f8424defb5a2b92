#pragma once
// Options and events of a socket watch: the system's socket table read again
// and again at a fixed interval, with the reverse names of the remote
// addresses it shows, each looked up once.

#include "engine/event_time.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

// startSocketWatch clamps its own copy.
struct SocketWatchOptions {
    std::chrono::milliseconds interval{2000}; // between two reads; 200..60000
    bool reverseDns = true;                   // look up the names of remote addresses
};

// One read of the table.
struct SocketSnapshot {
    EventTime time;                        // right after the table was read
    std::vector<net::SocketEntry> sockets; // in the backend's order
    std::string error; // the backend's text of a failed read; empty when it worked
};

// One reverse name found.
struct SocketName {
    proto::IpAddress address; // a remote address of an earlier snapshot
    std::string name;         // never empty
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct SocketWatchEvent : std::variant<SocketSnapshot, SocketName> {
    using variant::variant;
};

} // namespace corvane::engine
