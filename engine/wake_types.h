#pragma once
// The one event of a wake session: a Wake-on-LAN magic packet sent out of one
// interface to the directed broadcast of each of its IPv4 networks and to the
// IPv6 all-nodes group on its link.

#include "engine/event_time.h"
#include "proto/ip_address.h"
#include "proto/mac_address.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::engine {

inline constexpr const char* kWakeNoInterfaceText = "There's no such network interface";
inline constexpr const char* kWakeInterfaceDownText = "The network interface is down";
inline constexpr const char* kWakeNoAddressText =
    "The interface has no addresses to send the packet from";

struct WakeSent {
    uint32_t interfaceIndex = 0; // the interface asked for
    proto::MacAddress mac;       // the machine to wake
    EventTime time;              // when the outcome was known
    // The destinations that took the packet; empty when nothing was sent.
    std::vector<proto::IpAddress> destinations;
    // One of the texts above, or the neighbour backend's; empty when every
    // destination took the packet.
    std::string error;
};

} // namespace corvane::engine
