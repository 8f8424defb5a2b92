#include "proto/icmp_echo.h"

#include "proto/byte_order.h"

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

// The length of a well-formed IPv4 header carrying ICMP at the start of the
// bytes, or 0.
size_t ipv4IcmpHeaderLength(std::span<const uint8_t> bytes) {
    if (bytes.size() < kIpv4MinHeader || (bytes[0] >> 4) != 4 || bytes[9] != kProtocolIcmp)
        return 0;
    const size_t length = size_t{bytes[0] & 0x0Fu} * 4;
    if (length < kIpv4MinHeader || length > bytes.size()) return 0;
    return length;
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
    if (withIpHeader) {
        const size_t header = ipv4IcmpHeaderLength(bytes);
        if (header == 0) return std::nullopt;
        response.ttl = bytes[8];
        bytes = bytes.subspan(header);
    }
    if (bytes.size() < kIcmpHeader) return std::nullopt;
    response.type = bytes[0];
    response.code = bytes[1];

    if (response.type == (v4 ? kEchoReplyV4 : kEchoReplyV6)) {
        response.kind = EchoResponse::Kind::Reply;
        response.identifier = read16(bytes, 4);
        response.sequence = read16(bytes, 6);
        return response;
    }

    auto kind = icmpErrorKind(family, response.type, response.code);
    if (!kind) return std::nullopt;
    response.kind = *kind;
    if (*kind == EchoResponse::Kind::TooBig) {
        const uint32_t mtu = v4 ? read16(bytes, 6) : read32(bytes, 4);
        response.mtu = static_cast<int>(std::min<uint32_t>(mtu, 65535));
    }

    std::span<const uint8_t> quoted = bytes.subspan(kIcmpHeader);
    if (v4) {
        const size_t header = ipv4IcmpHeaderLength(quoted);
        if (header == 0) return std::nullopt;
        quoted = quoted.subspan(header);
    } else {
        if (quoted.size() < kIpv6Header || (quoted[0] >> 4) != 6 || quoted[6] != kNextHeaderIcmpV6)
            return std::nullopt;
        quoted = quoted.subspan(kIpv6Header);
    }
    if (quoted.size() < kIcmpHeader || quoted[0] != (v4 ? kEchoRequestV4 : kEchoRequestV6))
        return std::nullopt;
    response.identifier = read16(quoted, 4);
    response.sequence = read16(quoted, 6);
    return response;
}

} // namespace corvane::proto
