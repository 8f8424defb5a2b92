#pragma once
// Requests and results of the probe, connect, DNS and whois backends. Request
// records carry their defaults; a caller sets only what differs. Elapsed times
// are milliseconds on the steady clock, time-outs whole milliseconds.

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

struct ProbeRequest {
    proto::IpAddress target;   // its family picks ICMP or ICMPv6
    int32_t ttl = 64;          // TTL or hop limit; the backend clamps it to 1..255
    int32_t payloadSize = 56;  // below 1: none; above 65500: 65500
    bool dontFragment = false; // IPv4 only
    int64_t timeoutMs = 2000;
};

struct ProbeResult {
    enum class Kind : int32_t {
        Reply = 0,
        Timeout = 1,
        TtlExpired = 2, // time exceeded in transit
        Unreachable = 3,
        PacketTooBig = 4,
        Error = 5,
        Refused = 6, // a refused TCP probe; set by the engine only
    };
    enum class Unreachable : int32_t {
        Network = 0,
        Host = 1,
        Protocol = 2,
        Port = 3,
        Prohibited = 4, // administratively
        None = 5,
    };

    Kind kind = Kind::Error;
    Unreachable unreachable = Unreachable::None; // None unless kind is Unreachable
    std::optional<proto::IpAddress> responder;   // empty for time-outs and local errors
    double roundTripMs = 0;                      // 0 when nothing answered
    int32_t replyTtl = -1;                       // TTL of an IPv4 echo reply, else -1
    int32_t mtu = 0;                             // next-hop MTU of a too-big answer
    std::string message;                         // only with Error
};

struct ResolveResult {
    enum class Status : int32_t {
        Ok = 0,
        NoSuchName = 1,
        NoAddress = 2, // no address of the asked family
        TryAgain = 3,  // a temporary failure
        Failed = 4,
    };

    std::optional<proto::IpAddress> address; // the first address found; only with Ok
    Status status = Status::Failed;
    std::string message; // the resolver's text when the lookup failed
};

struct ConnectRequest {
    proto::IpAddress address;
    uint16_t port = 0; // host order
    int64_t timeoutMs = 2000;
};

struct ConnectResult {
    enum class Kind : int32_t {
        Open = 0,
        Refused = 1,
        TimedOut = 2,
        Unreachable = 3,
        Error = 4,
    };

    Kind kind = Kind::Error;
    // Network, Host or Prohibited when kind is Unreachable, else None.
    ProbeResult::Unreachable unreachable = ProbeResult::Unreachable::None;
    std::optional<proto::IpAddress> responder; // never set by the system backend
    double elapsedMs = 0;                      // 0 for TimedOut and Error
    std::string message;                       // only with Error
};

struct DnsExchange {
    enum class Transport : int32_t { Udp = 0, Tcp = 1 };

    proto::IpAddress server;
    uint16_t port = 53;
    Transport transport = Transport::Udp;
    // The whole query without a length prefix; its first two bytes are the id.
    std::vector<uint8_t> message;
    int64_t timeoutMs = 5000; // for the whole exchange
};

struct DnsExchangeResult {
    enum class Status : int32_t {
        Answered = 0,
        TimedOut = 1,
        Refused = 2, // connection refused, or port unreachable on the UDP socket
        Error = 3,
    };

    Status status = Status::Error;
    std::vector<uint8_t> reply; // the answer without a length prefix; only with Answered
    double elapsedMs = 0;
    std::string message; // only with Error
    // What came from the server but answered nothing, when the exchange then
    // timed out or the server closed: the first message that carried the
    // query's id, else the first of all. Empty when nothing was passed over.
    std::optional<std::vector<uint8_t>> ignored;
};

struct SystemDnsServer {
    proto::IpAddress address;
    std::string interfaceName; // the interface the server belongs to, when known
};

struct WhoisRequest {
    proto::IpAddress server;
    uint16_t port = 43;
    std::string query;           // sent followed by CR LF
    int64_t timeoutMs = 10000;   // for the whole exchange
    uint64_t maxBytes = 1048576; // the most of the answer that is kept
};

struct WhoisResult {
    enum class Status : int32_t {
        Ok = 0, // the server closed the connection, or maxBytes was exceeded
        TimedOut = 1,
        Refused = 2,
        Error = 3,
    };

    Status status = Status::Error;
    std::string text;       // as received, at most maxBytes; kept after a time-out or error too
    bool truncated = false; // the server sent more than maxBytes
    double elapsedMs = 0;
    std::string message; // only with Error
};

} // namespace corvane::net
