#include "proto/icmp_echo.h"

#include "proto/byte_reader.h"

#include <algorithm>

namespace corvane::proto {

namespace {

constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kEchoRequestV6 = 128;
constexpr uint8_t kEchoReplyV6 = 129;
constexpr uint8_t kProtocolIcmp = 1;
constexpr uint8_t kNextHeaderIcmpV6 = 58;
constexpr size_t kIcmpHeader = 8;
constexpr size_t kIpv4MinHeader = 20;
constexpr size_t kIpv6Header = 40;

// Moves past a well-formed IPv4 header carrying ICMP; false for anything
// else. ttl, when given, receives the header's TTL.
bool skipIpv4IcmpHeader(ByteReader& reader, int* ttl = nullptr) {
    ByteReader header = reader;
    uint8_t versionAndLength = 0;
    uint8_t timeToLive = 0;
    uint8_t protocol = 0;
    if (!header.u8(versionAndLength) || !header.skip(7) || !header.u8(timeToLive) ||
        !header.u8(protocol) || (versionAndLength >> 4) != 4 || protocol != kProtocolIcmp)
        return false;
    const size_t length = size_t{versionAndLength & 0x0Fu} * 4;
    if (length < kIpv4MinHeader || !reader.skip(length)) return false;
    if (ttl) *ttl = timeToLive;
    return true;
}

// Moves past an IPv6 header (without extension headers) carrying ICMPv6.
bool skipIpv6IcmpHeader(ByteReader& reader) {
    ByteReader header = reader;
    uint8_t version = 0;
    uint8_t nextHeader = 0;
    if (!header.u8(version) || !header.skip(5) || !header.u8(nextHeader) || (version >> 4) != 6 ||
        nextHeader != kNextHeaderIcmpV6)
        return false;
    return reader.skip(kIpv6Header);
}

} // namespace

uint16_t internetChecksum(std::span<const uint8_t> bytes) {
    // 64 bits so that no input of any practical size overflows the sum.
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += uint64_t{bytes[i]} << 8 | bytes[i + 1];
    if (i < bytes.size()) sum += uint64_t{bytes[i]} << 8;
    while (sum > 0xFFFF)
        sum = (sum >> 16) + (sum & 0xFFFF);
    return static_cast<uint16_t>(~sum);
}

std::vector<uint8_t> buildEchoRequest(IpAddress::Family family, uint16_t identifier,
                                      uint16_t sequence, std::span<const uint8_t> payload) {
    std::vector<uint8_t> message(kIcmpHeader + payload.size());
    message[0] = family == IpAddress::Family::IPv4 ? kEchoRequestV4 : kEchoRequestV6;
    message[1] = 0;
    message[4] = static_cast<uint8_t>(identifier >> 8);
    message[5] = static_cast<uint8_t>(identifier);
    message[6] = static_cast<uint8_t>(sequence >> 8);
    message[7] = static_cast<uint8_t>(sequence);
    std::copy(payload.begin(), payload.end(), message.begin() + kIcmpHeader);
    if (family == IpAddress::Family::IPv4) {
        const uint16_t checksum = internetChecksum(message);
        message[2] = static_cast<uint8_t>(checksum >> 8);
        message[3] = static_cast<uint8_t>(checksum);
    }
    return message;
}

std::optional<EchoResponse::Kind> icmpErrorKind(IpAddress::Family family, uint8_t type,
                                                uint8_t code) {
    using Kind = EchoResponse::Kind;
    if (family == IpAddress::Family::IPv4) {
        if (type == 11) return Kind::TimeExceeded;
        if (type != 3) return std::nullopt;
        switch (code) {
        case 0:
        case 6:
        case 11:
            return Kind::NetworkUnreachable;
        case 1:
        case 7:
        case 12:
            return Kind::HostUnreachable;
        case 2:
            return Kind::ProtocolUnreachable;
        case 3:
            return Kind::PortUnreachable;
        case 4:
            return Kind::TooBig;
        case 9:
        case 10:
        case 13:
            return Kind::Prohibited;
        default:
            return Kind::OtherUnreachable;
        }
    }
    if (type == 3) return Kind::TimeExceeded;
    if (type == 2) return Kind::TooBig;
    if (type != 1) return std::nullopt;
    switch (code) {
    case 0:
        return Kind::NetworkUnreachable;
    case 1:
    case 5:
    case 6:
        return Kind::Prohibited;
    case 3:
        return Kind::HostUnreachable;
    case 4:
        return Kind::PortUnreachable;
    default:
        return Kind::OtherUnreachable;
    }
}

std::optional<EchoResponse> parseEchoResponse(IpAddress::Family family,
                                              std::span<const uint8_t> bytes, bool withIpHeader) {
    const bool v4 = family == IpAddress::Family::IPv4;
    EchoResponse response;
    ByteReader reader(bytes);
    if (withIpHeader && !skipIpv4IcmpHeader(reader, &response.ttl)) return std::nullopt;
    // Type, code, checksum, then four bytes whose meaning the type gives.
    ByteReader rest;
    if (!reader.u8(response.type) || !reader.u8(response.code) || !reader.skip(2) ||
        !reader.window(4, rest))
        return std::nullopt;

    if (response.type == (v4 ? kEchoReplyV4 : kEchoReplyV6)) {
        response.kind = EchoResponse::Kind::Reply;
        rest.u16(response.identifier);
        rest.u16(response.sequence);
        return response;
    }

    auto kind = icmpErrorKind(family, response.type, response.code);
    if (!kind) return std::nullopt;
    response.kind = *kind;
    if (*kind == EchoResponse::Kind::TooBig) {
        // IPv4 keeps the next-hop MTU in the low half, ICMPv6 uses all four bytes.
        uint32_t mtu = 0;
        if (v4) {
            uint16_t low = 0;
            rest.skip(2);
            rest.u16(low);
            mtu = low;
        } else {
            rest.u32(mtu);
        }
        response.mtu = static_cast<int>(std::min<uint32_t>(mtu, 65535));
    }

    // The quoted packet: its IP header, then our echo request's first bytes.
    if (!(v4 ? skipIpv4IcmpHeader(reader) : skipIpv6IcmpHeader(reader))) return std::nullopt;
    uint8_t quotedType = 0;
    if (!reader.u8(quotedType) || quotedType != (v4 ? kEchoRequestV4 : kEchoRequestV6) ||
        !reader.skip(3) || !reader.u16(response.identifier) || !reader.u16(response.sequence))
        return std::nullopt;
    return response;
}

} // namespace corvane::proto
