#pragma once
// The Wake-on-LAN magic packet.

#include "proto/mac_address.h"

#include <array>
#include <cstdint>

namespace corvane::proto {

// Six 0xFF bytes, then the MAC address sixteen times: 102 bytes.
std::array<uint8_t, 102> buildMagicPacket(const MacAddress& mac);

} // namespace corvane::proto
