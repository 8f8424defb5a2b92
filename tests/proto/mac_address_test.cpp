#include "proto/mac_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace corvane::proto {
namespace {

// Parses from a heap buffer of exactly the text's size, so AddressSanitizer
// catches a read past the end.
std::optional<MacAddress> parseExact(std::string_view text) {
    auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    return MacAddress::parse(std::string_view(buffer.get(), text.size()));
}

const MacAddress kSample{{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}};

class MacAddressAccepted : public testing::TestWithParam<const char*> {};

TEST_P(MacAddressAccepted, ParsesToSampleAndPrintsLowerColonForm) {
    const auto mac = parseExact(GetParam());
    ASSERT_TRUE(mac) << GetParam();
    EXPECT_EQ(*mac, kSample) << GetParam();
    EXPECT_EQ(mac->toString(), "00:1a:2b:3c:4d:5e");
}

INSTANTIATE_TEST_SUITE_P(Forms, MacAddressAccepted,
                         testing::Values("00:1a:2b:3c:4d:5e", "00:1A:2b:3C:4d:5E",
                                         "00-1A-2B-3C-4D-5E", "00-1a-2b-3c-4d-5e", "001a.2b3c.4d5e",
                                         "001A.2B3C.4D5E"));

class MacAddressRejected : public testing::TestWithParam<const char*> {};

TEST_P(MacAddressRejected, GivesNoValue) {
    EXPECT_FALSE(parseExact(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Forms, MacAddressRejected,
                         testing::Values("", "00:1a:2b-3c:4d:5e", "00-1a-2b-3c-4d:5e",
                                         "00:1a:2b:3c:4d:5e ", " 00:1a:2b:3c:4d:5e", "001a2b3c4d5e",
                                         "00:1a:2b:3c:4d:5g", "0:1a:2b:3c:4d:5e",
                                         "00.1a.2b.3c.4d.5e", "00:1a:2b:3c:4d:5", "001a-2b3c-4d5e",
                                         "001a.2b3c:4d5e", "001a.2b3c.4d5", "00:1a:2b:3c:4d:5e:6f",
                                         "00::1a:2b:3c:4d:5e", "0x1a:2b:3c:4d:5e:6f",
                                         "001a..2b3c4d5e"));

TEST(MacAddressTest, PrintsEveryByteWithTwoDigits) {
    EXPECT_EQ((MacAddress{{0x00, 0x01, 0x0a, 0xa0, 0xf0, 0xff}}).toString(), "00:01:0a:a0:f0:ff");
    EXPECT_EQ(MacAddress{}.toString(), "00:00:00:00:00:00");
    EXPECT_EQ(kSample.ouiText(), "00:1a:2b");
    EXPECT_EQ((MacAddress{{0xAC, 0xDE, 0x48, 0, 0, 1}}).ouiText(), "ac:de:48");
}

TEST(MacAddressTest, IsZeroOnlyForAllZeroBytes) {
    EXPECT_TRUE(MacAddress{}.isZero());
    for (size_t i = 0; i < 6; ++i) {
        MacAddress mac;
        mac.bytes[i] = 1;
        EXPECT_FALSE(mac.isZero()) << i;
    }
}

TEST(MacAddressTest, Eui64InterfaceIdFlipsUniversalLocalBit) {
    EXPECT_EQ(kSample.eui64InterfaceId(),
              (std::array<uint8_t, 8>{0x02, 0x1a, 0x2b, 0xff, 0xfe, 0x3c, 0x4d, 0x5e}));
    EXPECT_EQ((MacAddress{{0x02, 0, 0, 0, 0, 1}}).eui64InterfaceId(),
              (std::array<uint8_t, 8>{0x00, 0, 0, 0xff, 0xfe, 0, 0, 1}));
    // Only bit 1 of the first byte changes; the group bit stays.
    EXPECT_EQ((MacAddress{{0xff, 0, 0, 0, 0, 0}}).eui64InterfaceId()[0], 0xfd);
}

TEST(MacAddressTest, Eui64AddressKeepsPrefixAndZone) {
    const auto linkLocal = IpAddress::parse("fe80::%en0");
    ASSERT_TRUE(linkLocal);
    EXPECT_EQ(kSample.eui64Address(*linkLocal).toString(), "fe80::21a:2bff:fe3c:4d5e%en0");

    // The low 64 bits of the given address are replaced, not merged.
    const auto network = IpAddress::parse("2001:db8:1:2:ffff:ffff:ffff:ffff");
    ASSERT_TRUE(network);
    const IpAddress global = kSample.eui64Address(*network);
    EXPECT_EQ(global.family, IpAddress::Family::IPv6);
    EXPECT_EQ(global.toString(), "2001:db8:1:2:21a:2bff:fe3c:4d5e");
}

} // namespace
} // namespace corvane::proto
