#include "proto/wake_on_lan.h"

#include <gtest/gtest.h>

namespace corvane::proto {
namespace {

TEST(MagicPacket, SyncThenSixteenCopies) {
    const MacAddress mac{{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
    const auto packet = buildMagicPacket(mac);
    ASSERT_EQ(packet.size(), 102u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(packet[i], 0xFF) << i;
    for (size_t copy = 0; copy < 16; ++copy)
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(packet[6 + copy * 6 + i], mac.bytes[i]) << copy << ":" << i;
    EXPECT_EQ(packet[101], 0x55);
}

} // namespace
} // namespace corvane::proto
