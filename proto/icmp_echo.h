#pragma once
// ICMP and ICMPv6 echo messages: the request a prober sends, and the reading
// of what comes back (an echo reply, or an error that quotes one of our echo
// requests). Stateless; the responder's address comes from the socket.

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane::proto {

struct EchoResponse {
    enum class Kind : int32_t {
        Reply = 0,
        TimeExceeded = 1,
        NetworkUnreachable = 2,
        HostUnreachable = 3,
        ProtocolUnreachable = 4,
        PortUnreachable = 5,
        Prohibited = 6,
        OtherUnreachable = 7,
        TooBig = 8,
    };

    Kind kind = Kind::Reply;
    uint8_t type = 0;        // ICMP type of the received message
    uint8_t code = 0;        // ICMP code of the received message
    uint16_t identifier = 0; // of the reply, or of the echo request an error quotes
    uint16_t sequence = 0;
    int ttl = -1; // of the outer IPv4 header when the bytes began with one
    int mtu = 0;  // next-hop MTU of a too-big message, capped at 65535
};

// The RFC 1071 ones' complement sum; 0xFFFF for no bytes.
uint16_t internetChecksum(std::span<const uint8_t> bytes);

// Type 8 (IPv4) or 128 (ICMPv6), code 0, identifier, sequence, payload. The
// IPv4 checksum is filled in; the ICMPv6 one is left zero for the system.
std::vector<uint8_t> buildEchoRequest(IpAddress::Family family, uint16_t identifier,
                                      uint16_t sequence, std::span<const uint8_t> payload);

// No value for anything that is not an echo reply or an error about one of
// our echo requests. withIpHeader: the bytes begin with an IPv4 header.
std::optional<EchoResponse> parseEchoResponse(IpAddress::Family family,
                                              std::span<const uint8_t> bytes, bool withIpHeader);

// The classification of an error type and code; no value for other types.
std::optional<EchoResponse::Kind> icmpErrorKind(IpAddress::Family family, uint8_t type,
                                                uint8_t code);

} // namespace corvane::proto
