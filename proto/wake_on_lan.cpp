#include "proto/wake_on_lan.h"

#include <algorithm>

namespace corvane::proto {

std::array<uint8_t, 102> buildMagicPacket(const MacAddress& mac) {
    std::array<uint8_t, 102> packet;
    std::fill_n(packet.begin(), 6, uint8_t{0xFF});
    for (size_t at = 6; at < packet.size(); at += mac.bytes.size())
        std::copy(mac.bytes.begin(), mac.bytes.end(),
                  packet.begin() + static_cast<std::ptrdiff_t>(at));
    return packet;
}

} // namespace corvane::proto
