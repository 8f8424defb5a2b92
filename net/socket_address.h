#pragma once
// Socket addresses of the backends: an IpAddress and a port to and from
// sockaddr_in / sockaddr_in6, and the IPv6 zone to and from the scope id.

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/socket.h>

namespace corvane::net {

// The scope id of an IPv6 zone: the index of the interface of that name, else
// the zone read as a decimal index; 0 for an empty zone and for one that is
// neither.
uint32_t scopeIdFromZone(const std::string& zone);

// The zone of a scope id the system reports: the decimal index, empty for 0.
std::string zoneFromScopeId(uint32_t scopeId);

// Room for an address of either family with its length. `length` starts as the
// full room, so an object can be handed straight to recvfrom, accept or
// getsockname, which set it to the length written.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = sizeof(sockaddr_storage);

    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int family() const { return storage.ss_family; }
};

// A sockaddr_in for an IPv4 address or a sockaddr_in6 for an IPv6 one, with
// the port in network order and, for IPv6, the scope id of the zone.
SocketAddress toSocketAddress(const proto::IpAddress& address, uint16_t port);

// The address in an AF_INET or AF_INET6 socket address of at least its
// family's size; IPv6 carries a non-zero scope id as its decimal zone. Empty
// for other families, short lengths and a null pointer.
std::optional<proto::IpAddress> ipAddressOf(const sockaddr* address, socklen_t length);
inline std::optional<proto::IpAddress> ipAddressOf(const SocketAddress& address) {
    return ipAddressOf(address.get(), address.length);
}

// The port in host order; 0 where ipAddressOf gives nothing.
uint16_t portOf(const sockaddr* address, socklen_t length);
inline uint16_t portOf(const SocketAddress& address) {
    return portOf(address.get(), address.length);
}

} // namespace corvane::net
