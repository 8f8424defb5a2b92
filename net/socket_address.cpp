#include "net/socket_address.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>

namespace corvane::net {

uint32_t scopeIdFromZone(const std::string& zone) {
    if (zone.empty()) return 0;
    if (uint32_t index = if_nametoindex(zone.c_str()); index != 0) return index;
    // Only a whole decimal number counts: "12x" or a number beyond 32 bits
    // names no interface rather than some other one.
    uint32_t index = 0;
    const char* end = zone.data() + zone.size();
    auto [stop, error] = std::from_chars(zone.data(), end, index);
    return error == std::errc{} && stop == end ? index : 0;
}

std::string zoneFromScopeId(uint32_t scopeId) {
    return scopeId == 0 ? std::string() : std::to_string(scopeId);
}

SocketAddress toSocketAddress(const proto::IpAddress& address, uint16_t port) {
    SocketAddress result;
    if (address.isV6()) {
        sockaddr_in6 in6{};
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        std::memcpy(&in6.sin6_addr, address.bytes.data(), sizeof in6.sin6_addr);
        in6.sin6_scope_id = scopeIdFromZone(address.zone);
        std::memcpy(&result.storage, &in6, sizeof in6);
        result.length = sizeof in6;
    } else {
        sockaddr_in in4{};
        in4.sin_family = AF_INET;
        in4.sin_port = htons(port);
        std::memcpy(&in4.sin_addr, address.bytes.data(), sizeof in4.sin_addr);
        std::memcpy(&result.storage, &in4, sizeof in4);
        result.length = sizeof in4;
    }
    return result;
}

namespace {

// The family of a socket address that is long enough for it: AF_INET, AF_INET6
// or 0. The bytes are only ever copied out, as they need not be aligned.
int ipFamily(const sockaddr* address, socklen_t length) {
    if (address == nullptr || length < static_cast<socklen_t>(sizeof(sa_family_t))) return 0;
    sa_family_t family;
    std::memcpy(&family, address, sizeof family);
    if (family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6)))
        return AF_INET6;
    if (family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) return AF_INET;
    return 0;
}

} // namespace

std::optional<proto::IpAddress> ipAddressOf(const sockaddr* address, socklen_t length) {
    proto::IpAddress result;
    switch (ipFamily(address, length)) {
    case AF_INET6: {
        sockaddr_in6 in6;
        std::memcpy(&in6, address, sizeof in6);
        result.family = proto::IpAddress::Family::IPv6;
        std::memcpy(result.bytes.data(), &in6.sin6_addr, sizeof in6.sin6_addr);
        result.zone = zoneFromScopeId(in6.sin6_scope_id);
        return result;
    }
    case AF_INET: {
        sockaddr_in in4;
        std::memcpy(&in4, address, sizeof in4);
        std::memcpy(result.bytes.data(), &in4.sin_addr, sizeof in4.sin_addr);
        return result;
    }
    default:
        return {};
    }
}

uint16_t portOf(const sockaddr* address, socklen_t length) {
    switch (ipFamily(address, length)) {
    case AF_INET6: {
        sockaddr_in6 in6;
        std::memcpy(&in6, address, sizeof in6);
        return ntohs(in6.sin6_port);
    }
    case AF_INET: {
        sockaddr_in in4;
        std::memcpy(&in4, address, sizeof in4);
        return ntohs(in4.sin_port);
    }
    default:
        return 0;
    }
}

} // namespace corvane::net
