#include "proto/ip_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace corvane::proto {
namespace {

// Parses from a heap buffer of exactly the text's size (no terminator), so a
// read past the end is caught by AddressSanitizer.
std::optional<IpAddress> parseExact(std::string_view text) {
    auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    return IpAddress::parse(std::string_view(buffer.get(), text.size()));
}

struct Accepted {
    const char* text;
    const char* printed;
    IpAddress::Family family;
};

class IpAddressAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(IpAddressAccepted, ParsesAndPrintsCanonicalForm) {
    const Accepted& c = GetParam();
    const auto address = parseExact(c.text);
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->family, c.family) << c.text;
    EXPECT_EQ(address->toString(), c.printed) << c.text;

    // The canonical form reads back to the same address and prints unchanged.
    const auto again = parseExact(address->toString());
    ASSERT_TRUE(again) << c.printed;
    EXPECT_EQ(again->family, address->family);
    EXPECT_EQ(again->bytes, address->bytes);
    EXPECT_EQ(again->zone, address->zone);
    EXPECT_EQ(again->toString(), c.printed);
}

constexpr auto V4 = IpAddress::Family::IPv4;
constexpr auto V6 = IpAddress::Family::IPv6;

INSTANTIATE_TEST_SUITE_P(
    Forms, IpAddressAccepted,
    testing::Values(
        Accepted{"0.0.0.0", "0.0.0.0", V4}, Accepted{"255.255.255.255", "255.255.255.255", V4},
        Accepted{"10.0.0.1", "10.0.0.1", V4}, Accepted{"192.0.2.10", "192.0.2.10", V4},
        Accepted{"::", "::", V6}, Accepted{"::1", "::1", V6}, Accepted{"1::", "1::", V6},
        Accepted{"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0", V6},
        Accepted{"::2:3:4:5:6:7:8", "0:2:3:4:5:6:7:8", V6},
        Accepted{"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", V6},
        Accepted{"2001:0db8:0000:0000:0000:0000:0000:0001", "2001:db8::1", V6},
        Accepted{"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1", V6},
        Accepted{"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1", V6},
        Accepted{"1:0:0:1:0:0:0:1", "1:0:0:1::1", V6},
        Accepted{"1:0:0:1:0:0:1:1", "1::1:0:0:1:1", V6}, Accepted{"FE80::ABCD", "fe80::abcd", V6},
        Accepted{"::ffff:1.2.3.4", "::ffff:1.2.3.4", V6},
        Accepted{"::FFFF:192.0.2.1", "::ffff:192.0.2.1", V6},
        Accepted{"0:0:0:0:0:ffff:c000:201", "::ffff:192.0.2.1", V6},
        Accepted{"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304", V6},
        Accepted{"::1.2.3.4", "::102:304", V6},
        Accepted{"64:ff9b::192.0.2.33", "64:ff9b::c000:221", V6},
        Accepted{"fe80::1%en0", "fe80::1%en0", V6}, Accepted{"fe80::1%7", "fe80::1%7", V6},
        Accepted{"fe80::1%a-b.c_d~e", "fe80::1%a-b.c_d~e", V6},
        Accepted{"::ffff:1.2.3.4%en1", "::ffff:1.2.3.4%en1", V6}));

class IpAddressRejected : public testing::TestWithParam<const char*> {};

TEST_P(IpAddressRejected, GivesNoValue) {
    EXPECT_FALSE(parseExact(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IpAddressRejected,
    testing::Values(
        // IPv4: range, part count, leading zeros, empty parts, signs, spaces, other bases.
        "", "256.1.1.1", "1.2.3.256", "1.2.3", "1.2.3.4.5", "01.2.3.4", "1.2.3.04", "00.1.2.3",
        "1.2.3.010", "1..2.3", "1.2.3.", ".1.2.3", "+1.2.3.4", "1.2.3.-4", " 1.2.3.4", "1.2.3.4 ",
        "1.2.3.4\n", "0x1.2.3.4", "1.2.3.1234", "1.2.3.4/24", "192.0.2.1%en0",
        // IPv6 structure.
        ":", ":::", "1:::2", ":1::2", ":1:2:3:4:5:6:7", "1::2::3", "::1::", "1:2:3:4:5:6:7:8:9",
        "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8::", "::1:2:3:4:5:6:7:8", "1:2:3:4::5:6:7:8", "12345::1",
        "g::1", "1::2:", "1:2:", "1:", "::ffff:1.2.3.4:1", "1.2.3.4::", "1::2.3.4.5.6", "::1.2.3",
        "1:2:3:4:5:6:7:1.2.3.4", "::1.2.3.04", "::ffff:256.1.1.1", "1:2:3:4:5:6:1.2.3.4:5", "[::1]",
        " ::1", "::1 ", "::1\t", "::-1",
        // Zones.
        "fe80::1%", "fe80::1%e n", "fe80::1%en0%1", "fe80::1%en/0", "%en0", "::1%\xc3\xa9"));

TEST(IpAddressTest, ParseFillsBytesAndZone) {
    const auto mapped = IpAddress::parse("::ffff:192.0.2.1");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->family, IpAddress::Family::IPv6);
    EXPECT_EQ(mapped->bytes,
              (std::array<uint8_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 0, 2, 1}));
    EXPECT_TRUE(mapped->zone.empty());

    const auto v4 = IpAddress::parse("192.0.2.1");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->bytes, (std::array<uint8_t, 16>{192, 0, 2, 1}));
    EXPECT_TRUE(v4->zone.empty());

    const auto scoped = IpAddress::parse("fe80::a:b%en0");
    ASSERT_TRUE(scoped);
    EXPECT_EQ(scoped->zone, "en0");
    EXPECT_EQ(scoped->bytes, (std::array<uint8_t, 16>{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0x0a, 0, 0x0b}));

    // The "::" in the middle fills exactly the gap between both sides.
    const auto middle = IpAddress::parse("1:2::7:8");
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->bytes,
              (std::array<uint8_t, 16>{0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 8}));
}

TEST(IpAddressTest, PrintsFromBytes) {
    // Bytes 12-15 = 1.2.3.4 without the ffff marker print as hex, not dotted.
    EXPECT_EQ(IpAddress::v6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}).toString(),
              "::102:304");
    // ffff in another position is not a mapped address.
    EXPECT_EQ(IpAddress::v6({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 1, 2, 3, 4}).toString(),
              "::ffff:0:102:304");
    EXPECT_EQ(IpAddress::v6({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                             0xff, 0xff, 0xff, 0xff})
                  .toString(),
              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
    EXPECT_EQ(IpAddress::v6({0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0}).toString(),
              "1:0:2:0:3:0:4:0");
    EXPECT_EQ(IpAddress::v6({0xfe, 0x80}, "12").toString(), "fe80::%12");
    // An IPv4 address never prints a zone, even when one was set by hand.
    IpAddress v4 = IpAddress::v4({198, 51, 100, 7});
    v4.zone = "en0";
    EXPECT_EQ(v4.toString(), "198.51.100.7");
}

TEST(IpAddressTest, AddressKey) {
    const AddressKey v4 = addressKey(IpAddress::v4({192, 0, 2, 1}));
    EXPECT_EQ(v4.high, 0u);
    EXPECT_EQ(v4.low, 0xC0000201u);

    const AddressKey v6 = addressKey(*IpAddress::parse("2001:db8::1:0:0:1%en0"));
    EXPECT_EQ(v6.high, 0x20010db800000000u);
    EXPECT_EQ(v6.low, 0x0001000000000001u);
}

TEST(IpAddressTest, CompareIsTotalOrder) {
    // Strictly ascending; IPv4 before IPv6, then unsigned by key (high bits matter).
    const std::vector<const char*> ascending = {"0.0.0.0",
                                                "0.0.0.255",
                                                "1.0.0.0",
                                                "127.255.255.255",
                                                "128.0.0.0",
                                                "255.255.255.255",
                                                "::",
                                                "::1",
                                                "::ffff:0.0.0.0",
                                                "::1:0:0:0",
                                                "1::",
                                                "7fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                                                "8000::",
                                                "fe80::1",
                                                "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"};
    std::vector<IpAddress> addresses;
    for (const char* text : ascending) {
        auto address = IpAddress::parse(text);
        ASSERT_TRUE(address) << text;
        addresses.push_back(*address);
    }
    for (size_t i = 0; i < addresses.size(); ++i) {
        for (size_t j = 0; j < addresses.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(compareAddresses(addresses[i], addresses[j]), expected)
                << ascending[i] << " vs " << ascending[j];
        }
    }
}

TEST(IpAddressTest, CompareIgnoresZone) {
    const auto a = *IpAddress::parse("fe80::1%en0");
    const auto b = *IpAddress::parse("fe80::1%en1");
    const auto c = *IpAddress::parse("fe80::1");
    EXPECT_EQ(compareAddresses(a, b), 0);
    EXPECT_EQ(compareAddresses(a, c), 0);
    EXPECT_EQ(compareAddresses(*IpAddress::parse("fe80::2%en0"), a), 1);
    // A mapped address is IPv6 and stays after every IPv4 address.
    EXPECT_EQ(compareAddresses(*IpAddress::parse("::ffff:1.2.3.4"), IpAddress::v4({1, 2, 3, 4})),
              1);
}

} // namespace
} // namespace corvane::proto
