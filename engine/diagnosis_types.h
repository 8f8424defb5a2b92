#pragma once
// Options and events of a quick diagnosis session: ten fixed checks, run one
// after the other from the computer's own interfaces out to a host beyond the
// local network, each reported with its verdict and what it gathered.

#include "net/backend_records.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

struct DiagnosisOptions {
    // A host name or an address literal (IPv6 may carry a zone), without a
    // port; empty: no outside host, and the outside checks are left out.
    std::string host;
    uint16_t port = 443; // TCP port tried on the outside host; 0 is taken as 1
};

// The value order is the run order.
enum class DiagnosisCheckKind : int32_t {
    Interfaces = 0,         // interfaces that are up
    Ipv4Setup = 1,          // an IPv4 address and default route
    Ipv4Gateway = 2,        // the IPv4 gateway answers
    Ipv6Setup = 3,          // an IPv6 address and default route
    Ipv6Gateway = 4,        // the IPv6 router answers
    DnsServers = 5,         // the system's DNS servers answer
    SystemConnectivity = 6, // the operating system's own verdict
    Resolution = 7,         // the outside host's name resolves
    Ipv4Outside = 8,        // the outside host over IPv4: echoes and a TCP connect
    Ipv6Outside = 9,        // the outside host over IPv6: echoes and a TCP connect
};

enum class DiagnosisVerdict : int32_t { Pass = 0, Warning = 1, Fail = 2, Info = 3, Skipped = 4 };

// One finished check. Fields a check does not use stay empty.
struct DiagnosisCheck {
    // One server asked by the DnsServers check.
    struct DnsServer {
        proto::IpAddress server;
        // 0 a response to the query came back; 1 timed out (also before the
        // answer); 2 refused; 3 error; 4 something came back that is not a
        // response to this query, or could not be parsed.
        int32_t outcome = 1;
        uint16_t rcode = 0;  // with the EDNS extended bits; only with outcome 0
        double elapsed = 0;  // milliseconds, from the exchange
        std::string message; // the exchange's error text
    };

    DiagnosisCheckKind kind = DiagnosisCheckKind::Interfaces;
    DiagnosisVerdict verdict = DiagnosisVerdict::Skipped;
    // Interfaces: those that are up and not loopback, in the system's order.
    std::vector<net::NetworkInterface> interfaces;
    // Setup and gateway: the default route; outside: the route to the target.
    std::optional<net::Route> route;
    std::string interfaceName; // of `route`; empty when not in the interface list
    // Setup: the chosen own address; gateway: the gateway; outside: the target.
    std::optional<proto::IpAddress> address;
    std::vector<net::ProbeResult> pings; // gateway and outside: the echoes, in order
    // Gateway: the neighbour lookup, made only when no echo was answered.
    std::optional<net::NeighborResult> neighbor;
    std::optional<net::ConnectResult> connection; // outside: the TCP connect
    std::vector<DnsServer> dnsServers;            // DnsServers: one per server asked
    std::string host;                             // resolution and outside: the options' host
    std::vector<proto::IpAddress> addresses;      // Resolution: IPv4 ones first, then IPv6
    int32_t resolveStatus = 0;                    // Resolution: a net::ResolveResult::Status value
    std::string resolveMessage; // Resolution: the first failure's text other than NoAddress
    std::optional<net::SystemConnectivity> systemConnectivity; // when the system gives one
};

// A check begins.
struct DiagnosisStepStarted {
    DiagnosisCheckKind kind = DiagnosisCheckKind::Interfaces;
};

// Every check has been reported; the session has ended.
struct DiagnosisFinished {
    double elapsed = 0; // milliseconds from the session's start on the loop thread
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct DiagnosisEvent : std::variant<DiagnosisStepStarted, DiagnosisCheck, DiagnosisFinished> {
    using variant::variant;
};

} // namespace corvane::engine
