#pragma once
// The kernel's neighbour tables (ARP for IPv4, NDP for IPv6) read through
// rtnetlink: a whole family at once, or the one entry of an address on an
// interface.
//
// Only entries with a usable unicast hardware address are given: entries
// still being resolved or that failed (the kernel then sends no hardware
// address), all-zero and group hardware addresses, and entries of multicast
// addresses are left out. IPv6 link-local addresses carry the decimal index of
// their interface as zone. Every entry has state 5; its flag is the kernel's
// router flag (an IPv6 neighbour that said it is a router).

#include "net/netlink.h"
#include "net/system_records.h"
#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::net {

// The state every entry of this backend carries.
inline constexpr int32_t kNeighborState = 5;

// The entry in one RTM_NEWNEIGH message, when it passes the rules above.
std::optional<Neighbor> decodeNeighbor(ByteView message);

// Every entry of one family (AF_INET or AF_INET6) in the kernel's order;
// nothing when the table cannot be read.
std::vector<Neighbor> readNeighborTable(int family);

// One look at the entry of an address on an interface.
struct NeighborLookup {
    std::optional<Neighbor> entry; // the entry, when it has a usable hardware address
    int error = 0;                 // errno of a failed read; 0 also when there is no entry
};

// Asks the kernel for that one entry (the address's zone is not looked at).
// Kernels that cannot answer a single entry are asked for the whole table of
// the family instead; `singleUnsupported` remembers that across calls on one
// socket.
NeighborLookup lookupNeighbor(NetlinkSocket& socket, const proto::IpAddress& address,
                              uint32_t interfaceIndex, bool& singleUnsupported);

} // namespace corvane::net
