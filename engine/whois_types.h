#pragma once
// Options and events of a whois session: the query goes to a first server and
// then along the referral each answer names, to at most five servers.

#include "engine/event_time.h"
#include "proto/ip_address.h"
#include "proto/whois_referral.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane::engine {

// The registry of the top-level domains: its whois server knows, for every
// top-level domain and address block, which server to ask next.
inline constexpr std::string_view defaultWhoisServerHost = "whois.iana.org";
inline constexpr uint16_t whoisPort = 43;

// startWhois clamps its own copy; the ranges are given per field.
struct WhoisOptions {
    std::chrono::milliseconds timeout{10000}; // per server asked; 100..60000
    // Where every lookup begins. An empty host is taken as the default
    // server, port 0 as 43.
    proto::WhoisServer firstServer{std::string(defaultWhoisServerHost), whoisPort};
};

// The server about to be asked.
struct WhoisAsked {
    proto::WhoisServer server;
};

// One server's answer.
struct WhoisAnswered {
    proto::WhoisServer server;
    proto::IpAddress address; // where it was reached
    EventTime time;           // when the answer was handled
    double elapsed = 0;       // of the exchange, milliseconds
    std::string text;         // as received, bytes unchanged
    bool cut = false;         // reached the 1 MiB cap and was cut there
};

// The chain ends at a server that could not be asked, or at a query that
// cannot be sent at all.
struct WhoisFailed {
    enum Kind : int {
        NotResolved = 0, // the server's name did not resolve
        TimedOut = 1,
        Refused = 2,
        OtherError = 3, // also a query that holds a line break or control character
    };

    proto::WhoisServer server;
    std::optional<proto::IpAddress> address; // the address tried; empty when none was
    int kind = OtherError;
    int resolveStatus = 0;   // kind 0: the net::ResolveResult status; otherwise 0
    std::string message;     // kind 0: the resolver's text; otherwise the backend's
    std::string partialText; // what the server sent before the failure
    double elapsed = 0;      // of the exchange, milliseconds; 0 for kind 0
};

// The chain has ended; the session with it.
struct WhoisFinished {
    double elapsed = 0; // milliseconds since the session began
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct WhoisEvent : std::variant<WhoisAsked, WhoisAnswered, WhoisFailed, WhoisFinished> {
    using variant::variant;
};

} // namespace corvane::engine
