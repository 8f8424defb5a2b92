#pragma once
// Options and events of a DNS query session: a list of questions asked of one
// server, or of the system's DNS servers in turn, with retries, a fall-back to
// TCP for truncated answers and, on request, a follow-up question at the zone
// an answer names.

#include "engine/event_time.h"
#include "proto/dns_message.h"
#include "proto/dns_name.h"
#include "proto/dns_tables.h"
#include "proto/host_port.h"
#include "proto/ip_address.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

inline constexpr uint16_t dnsPort = 53;

// One question of a session.
struct DnsQuery {
    proto::DnsName name;
    proto::DnsType type = proto::DnsType::A;
    // After a NOERROR answer without a record of this type, also ask the same
    // type at the zone the answer's authority section names.
    bool askZone = false;
    // Worth asking only while some query without this flag may still be
    // answered: once all of those have failed, the dependent queries not yet
    // started are dropped (DnsQueriesDropped) before any could take a slot.
    bool dependent = false;
};

// startDnsQuery clamps its own copy; the ranges are given per field.
struct DnsQueryOptions {
    // None: the system's DNS servers. Else this one server: its address, or
    // its host name resolved (IPv4 first); its port, or 53.
    std::optional<proto::HostPort> server;
    uint16_t dnsClass = static_cast<uint16_t>(proto::DnsClass::IN);
    // 0: UDP, then TCP when an answer comes back truncated; 2: TCP only; any
    // other value: UDP only.
    int transport = 0;
    bool recursionDesired = true;
    bool authenticData = true;
    bool checkingDisabled = false;
    bool edns = true;                        // add an OPT record
    int udpPayloadSize = 1232;               // 512..65535; advertised in the OPT record
    bool dnssecOk = false;                   // with edns only
    bool nsid = false;                       // with edns only: an empty NSID option
    std::chrono::milliseconds timeout{5000}; // of one try; 100..60000
    int tries = 3;                           // per server and transport phase; 1..10
};

// One try is about to be handed to the backend.
struct DnsSent {
    int query = 0; // index in the session's list
    proto::IpAddress server;
    uint16_t port = 0;
    int transport = 0; // 0 UDP, 1 TCP
    int attempt = 0;   // at this server in this transport phase, from 1
    int tries = 0;     // the clamped option
};

// One try gave no usable answer.
// DnsTryFailed::Reason, at namespace scope so that engine/engine.h declares it.
enum class DnsTryReason : int {
    Timeout = 0,     // the same server again while tries remain, else the next
    Refused = 1,     // the next server at once
    SocketError = 2, // the next server at once
    Truncated = 3,   // the same server at once over TCP, tries counted afresh
    Mismatch = 4,    // not an answer to this query; as Timeout
    Malformed = 5,   // does not parse; as Timeout
};

struct DnsTryFailed {
    using Reason = DnsTryReason;

    int query = 0;
    proto::IpAddress server;
    uint16_t port = 0;
    int transport = 0; // of the failed try
    int attempt = 0;   // of the failed try
    Reason reason = Reason::Timeout;
    // SocketError: the backend's text; Malformed: the parser's; Mismatch: how
    // the response differs from the query.
    std::string message;
    double elapsed = 0; // of the exchange, milliseconds
};

// A zone follow-up query was appended to the list.
struct DnsQueryAdded {
    int query = 0;  // its index
    int parent = 0; // the query whose answer caused it
    proto::DnsName name;
    proto::DnsType type = proto::DnsType::A;
    bool askZone = false; // always false
};

// The queries one dropDnsQueries call dropped, in the order given.
struct DnsQueriesDropped {
    std::vector<int> queries;
};

// A query got its answer.
struct DnsAnswered {
    int query = 0;
    proto::IpAddress server;
    uint16_t port = 0;
    int transport = 0;
    EventTime time;     // when the answer was handled
    double elapsed = 0; // of the exchange, milliseconds
    std::vector<uint8_t> request;
    std::vector<uint8_t> response;
    proto::DnsMessage message; // the response parsed
};

struct DnsFailed {
    enum Kind : int {
        NoSystemServer = 0,    // no system DNS server is configured
        ServerNotResolved = 1, // the server's name did not resolve
        NoAnswer = 2,          // no server gave this query an answer
    };

    int query = -1; // -1 when the whole session failed
    int kind = NoAnswer;
    int resolveStatus = 0; // kind 1: the net::ResolveResult status; otherwise 0
    std::string message;   // kind 1: the resolver's text; otherwise empty
};

// The session has ended.
struct DnsFinished {
    double elapsed = 0; // milliseconds from the first try; 0 when nothing was sent
};

// The order of the alternatives is part of the interface.
// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct DnsEvent : std::variant<DnsSent, DnsTryFailed, DnsQueryAdded, DnsQueriesDropped, DnsAnswered,
                               DnsFailed, DnsFinished> {
    using variant::variant;
};

} // namespace corvane::engine
