#pragma once
// The routing side of the interface backend, read through rtnetlink: the
// routing tables, the route the system would take to one address
// (with the source address it would pick and the outgoing interface's MTU),
// and the default gateways of each interface.
//
// Route destinations never carry a zone; gateways and sources in fe80::/10
// carry the decimal index of their interface.

#include "net/system_records.h"
#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

inline constexpr const char* kNoRouteText = "There's no route to the address";
inline constexpr const char* kNoRouteAnswerText = "The system didn't answer the route lookup";
inline constexpr const char* kBlackholeText = "A blackhole route drops the traffic";

// Every routing table, IPv4 then IPv6, each family's main table first, then
// the others in the kernel's order. A route with several next hops gives one
// Route per hop; routes that drop, refuse or pass on the traffic are listed
// with their kind. Empty when the tables cannot be read.
std::vector<Route> readRoutes();

// The route the system would use towards the address: the table entry that
// matches, the source address of the plain lookup, and the MTU of the
// entry's interface; or, when a reject route refuses the address, that
// route. The address's zone, when it names an interface, fixes the outgoing
// interface.
RouteLookup lookupRouteTo(const proto::IpAddress& destination);

// Only the outgoing interface of the plain lookup; 0 when there is no route.
uint32_t outgoingInterface(const proto::IpAddress& destination);

struct InterfaceGateway {
    uint32_t interfaceIndex = 0;
    proto::IpAddress gateway;
};

// The gateways of the main table's default routes (each hop of a multipath
// one), in table order, IPv4 then IPv6; not de-duplicated.
std::vector<InterfaceGateway> readDefaultGateways();

// The MTU of an interface by index (SIOCGIFMTU); 0 when unknown.
int32_t interfaceMtu(uint32_t index);

// An address read from the kernel: bytes of an AF_INET or AF_INET6 attribute,
// with the interface index as zone when it is IPv6 link-local. Nothing when
// the bytes do not fit the family.
std::optional<proto::IpAddress> kernelAddress(int family, const uint8_t* data, size_t length,
                                              uint32_t interfaceIndex);

bool isLinkLocal(const proto::IpAddress& address);

} // namespace corvane::net
