#include "proto/address_range.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::proto {
namespace {

IpAddress ip(std::string_view text) {
    auto address = IpAddress::parse(text);
    EXPECT_TRUE(address) << text;
    return address.value_or(IpAddress{});
}

AddressRange range(std::string_view first, std::string_view last) {
    return {ip(first), ip(last)};
}

// Each range as "first..last" (both ends in full, zones included), joined by
// blanks, so the tests see exactly what was built.
std::string ends(const std::vector<AddressRange>& ranges) {
    std::string text;
    for (const AddressRange& r : ranges) {
        if (!text.empty()) text.push_back(' ');
        text += r.first.toString() + ".." + r.last.toString();
    }
    return text;
}

struct RangeCase {
    const char* text;
    int code;
    const char* expected; // ends() of the result, or the error token
};

class AddressRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AddressRangeTable, Parses) {
    const RangeCase& c = GetParam();
    AddressRangeError error{99, "stale"};
    auto result = parseAddressRanges(c.text, &error);
    EXPECT_EQ(error.code, c.code) << c.text;
    if (c.code == 0) {
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(ends(*result), c.expected) << c.text;
        EXPECT_EQ(error.token, "");
    } else {
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(error.token, c.expected) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AddressRangeTable,
    ::testing::Values(
        RangeCase{"", 1, ""}, RangeCase{" ,; ", 1, ""},
        // Single addresses, merging of duplicates and neighbours.
        RangeCase{"10.0.0.1, 10.0.0.1", 0, "10.0.0.1..10.0.0.1"},
        RangeCase{"10.0.0.1 10.0.0.2", 0, "10.0.0.1..10.0.0.2"},
        RangeCase{"10.0.0.3;10.0.0.1", 0, "10.0.0.1..10.0.0.1 10.0.0.3..10.0.0.3"},
        RangeCase{"255.255.255.255 0.0.0.0-255.255.255.254", 0, "0.0.0.0..255.255.255.255"},
        RangeCase{"0.0.0.0/0 10.0.0.1", 0, "0.0.0.0..255.255.255.255"},
        // Prefixes and netmasks.
        RangeCase{"10.0.0.0/24", 0, "10.0.0.0..10.0.0.255"},
        RangeCase{"10.0.0.7/24", 0, "10.0.0.0..10.0.0.255"},
        RangeCase{"10.0.0.0/255.255.255.0", 0, "10.0.0.0..10.0.0.255"},
        RangeCase{"10.1.2.3/0.0.0.0", 0, "0.0.0.0..255.255.255.255"},
        RangeCase{"10.1.2.3/255.255.255.255", 0, "10.1.2.3..10.1.2.3"},
        RangeCase{"10.0.0.0/0", 0, "0.0.0.0..255.255.255.255"},
        RangeCase{"fe80::1%en0/64", 0, "fe80::%en0..fe80::ffff:ffff:ffff:ffff%en0"},
        RangeCase{"2001:db8::/128", 0, "2001:db8::..2001:db8::"},
        RangeCase{"10.0.0.0/33", 3, "10.0.0.0/33"}, RangeCase{"10.0.0.0/08", 3, "10.0.0.0/08"},
        RangeCase{"10.0.0.0/255.0.255.0", 3, "10.0.0.0/255.0.255.0"},
        RangeCase{"::/255.0.0.0", 3, "::/255.0.0.0"}, RangeCase{"::/129", 3, "::/129"},
        RangeCase{"10.0.0.0/", 3, "10.0.0.0/"}, RangeCase{"10.0.0.0/24/1", 3, "10.0.0.0/24/1"},
        RangeCase{"/24", 2, "/24"}, RangeCase{"10.0.0/24", 2, "10.0.0/24"},
        // First-last ranges, blanks and en dashes around the dash.
        RangeCase{"10.0.0.1 - 10.0.0.9", 0, "10.0.0.1..10.0.0.9"},
        RangeCase{"10.0.0.1\xE2\x80\x93"
                  "10.0.0.9",
                  0, "10.0.0.1..10.0.0.9"},
        RangeCase{"10.0.0.1 \xE2\x80\x93\t10.0.0.9", 0, "10.0.0.1..10.0.0.9"},
        RangeCase{"10.0.0.9-10.0.0.1", 4, "10.0.0.9-10.0.0.1"},
        RangeCase{"10.0.0.9 \xE2\x80\x93 10.0.0.1", 4, "10.0.0.9-10.0.0.1"},
        RangeCase{"10.0.0.1-::1", 5, "10.0.0.1-::1"},
        RangeCase{"10.0.0.1 10.0.0.2-x", 2, "10.0.0.2-x"}, // the first bad token stops
        RangeCase{"fe80::1%en0-fe80::9", 0, "fe80::1%en0..fe80::9%en0"},
        RangeCase{"fe80::1%en0-fe80::9%en0", 0, "fe80::1%en0..fe80::9%en0"},
        RangeCase{"fe80::1%br-lan-fe80::9", 0, "fe80::1%br-lan..fe80::9%br-lan"},
        RangeCase{"fe80::1-fe80::9%en0", 2, "fe80::1-fe80::9%en0"},
        RangeCase{"fe80::1%en1-fe80::9%en0", 2, "fe80::1%en1-fe80::9%en0"},
        // IPv6 shortened ends.
        RangeCase{"2001:db8::10-1f", 0, "2001:db8::10..2001:db8::1f"},
        RangeCase{"2001:db8::a:10-1F", 0, "2001:db8::a:10..2001:db8::a:1f"},
        // A zone may hold '-', so this is one address with zone "en0-1f".
        RangeCase{"fe80::10%en0-1f", 0, "fe80::10%en0-1f..fe80::10%en0-1f"},
        RangeCase{"2001:db8::10-f", 4, "2001:db8::10-f"},
        RangeCase{"2001:db8::10-12345", 2, "2001:db8::10-12345"},
        // IPv4 octet patterns.
        RangeCase{"10.0.0.1-9", 0, "10.0.0.1..10.0.0.9"}, RangeCase{"10.0.0.9-1", 4, "10.0.0.9-1"},
        RangeCase{"10.0.0.*", 0, "10.0.0.0..10.0.0.255"},
        RangeCase{"10.0.1-3.*", 0, "10.0.1.0..10.0.3.255"}, // three ranges, merged as neighbours
        RangeCase{"10.1-2.*.*", 0, "10.1.0.0..10.2.255.255"},
        RangeCase{"10.*.*.*", 0, "10.0.0.0..10.255.255.255"},
        RangeCase{"*.*.*.*", 0, "0.0.0.0..255.255.255.255"},
        RangeCase{"10.0-1.0-1.5-6", 0,
                  "10.0.0.5..10.0.0.6 10.0.1.5..10.0.1.6 10.1.0.5..10.1.0.6 10.1.1.5..10.1.1.6"},
        RangeCase{"10.*.*.1", 6, "10.*.*.1"}, RangeCase{"*.*.*.1", 6, "*.*.*.1"},
        RangeCase{"10.0.0.01", 2, "10.0.0.01"}, RangeCase{"10.0.0.256", 2, "10.0.0.256"},
        RangeCase{"10.0.0-.1", 2, "10.0.0-.1"}, RangeCase{"10.0.0.1-2-3", 2, "10.0.0.1-2-3"},
        RangeCase{"10.0.0.**", 2, "10.0.0.**"}, RangeCase{"10.0.0", 2, "10.0.0"},
        RangeCase{"10.0.0.1.*", 2, "10.0.0.1.*"}, RangeCase{"10.0.0.", 2, "10.0.0."},
        RangeCase{"host.example", 2, "host.example"},
        // Order: IPv4 first, then IPv6 grouped by zone, then by address.
        RangeCase{"fe80::2%en1 2001:db8::1 fe80::1%en0 10.0.0.1 fe80::1", 0,
                  "10.0.0.1..10.0.0.1 2001:db8::1..2001:db8::1 fe80::1..fe80::1 "
                  "fe80::1%en0..fe80::1%en0 fe80::2%en1..fe80::2%en1"},
        RangeCase{"fe80::1%en0 fe80::2%en1", 0,
                  "fe80::1%en0..fe80::1%en0 fe80::2%en1..fe80::2%en1"}, // zones never merge
        RangeCase{"::/1 8000::/1", 0, "::..ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}));

TEST(AddressRangeParse, PatternLimitIs4096Ranges) {
    // 16 x 256 = 4096 separate ranges is the most a pattern may stand for.
    auto at = parseAddressRanges("10.0-15.*.1");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->size(), 4096u);
    EXPECT_EQ(addressCount(*at), 4096u);

    AddressRangeError error;
    EXPECT_FALSE(parseAddressRanges("10.0-16.*.1", &error));
    EXPECT_EQ(error.code, 6);
    EXPECT_EQ(error.token, "10.0-16.*.1");

    auto dotted = parseAddressRanges("10.0.*.1");
    ASSERT_TRUE(dotted);
    EXPECT_EQ(dotted->size(), 256u);
    EXPECT_EQ(dotted->front().toString(), "10.0.0.1");
    EXPECT_EQ(dotted->back().toString(), "10.0.255.1");

    // A /16 is 65,536 addresses in one range.
    auto block = parseAddressRanges("10.1.*.*");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 1u);
    EXPECT_EQ(block->front().size(), 65536u);
    EXPECT_EQ(block->front().toString(), "10.1.0.0/16");
}

TEST(AddressRangeArithmetic, SizeAndCount) {
    EXPECT_EQ(AddressRange::fromPrefix(ip("0.0.0.0"), 0).size(), 4294967296u);
    EXPECT_EQ(AddressRange::fromPrefix(ip("::"), 64).size(), UINT64_MAX);
    EXPECT_EQ(AddressRange::fromPrefix(ip("::"), 65).size(), uint64_t{1} << 63);
    EXPECT_EQ(AddressRange::fromPrefix(ip("::"), 0).size(), UINT64_MAX);
    EXPECT_EQ(range("10.0.0.5", "10.0.0.5").size(), 1u);
    EXPECT_EQ(range("10.0.0.5", "10.0.0.4").size(), 0u);
    EXPECT_EQ(range("10.0.0.5", "::1").size(), 0u); // mixed families

    std::vector<AddressRange> halves{AddressRange::fromPrefix(ip("::"), 1),
                                     AddressRange::fromPrefix(ip("8000::"), 1)};
    EXPECT_EQ(addressCount(halves), UINT64_MAX);
    // 2^63 + 2^63 - 1 still fits; one more saturates.
    std::vector<AddressRange> nearly{AddressRange::fromPrefix(ip("::"), 65),
                                     range("1::", "1::7fff:ffff:ffff:fffe")};
    EXPECT_EQ(addressCount(nearly), UINT64_MAX);
    nearly.back() = range("1::", "1::7fff:ffff:ffff:fffd");
    EXPECT_EQ(addressCount(nearly), UINT64_MAX - 1);
    EXPECT_EQ(addressCount({}), 0u);
}

TEST(AddressRangeArithmetic, PrefixLengthAndText) {
    EXPECT_EQ(range("10.0.0.0", "10.0.0.255").prefixLength(), 24);
    EXPECT_EQ(range("10.0.0.1", "10.0.0.2").prefixLength(), std::nullopt);
    EXPECT_EQ(range("10.0.0.2", "10.0.0.3").prefixLength(), 31);
    EXPECT_EQ(range("10.0.0.1", "10.0.0.4").prefixLength(), std::nullopt); // unaligned
    EXPECT_EQ(range("10.0.0.0", "10.0.0.0").prefixLength(), 32);
    EXPECT_EQ(range("0.0.0.0", "255.255.255.255").prefixLength(), 0);
    EXPECT_EQ(range("::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff").prefixLength(), 0);
    EXPECT_EQ(range("::1", "::1").prefixLength(), 128);
    EXPECT_EQ(range("10.0.0.9", "10.0.0.0").prefixLength(), std::nullopt);

    EXPECT_EQ(range("10.0.0.1", "10.0.0.1").toString(), "10.0.0.1");
    EXPECT_EQ(range("10.0.0.0", "10.0.0.255").toString(), "10.0.0.0/24");
    EXPECT_EQ(range("10.0.0.5", "10.0.0.9").toString(), "10.0.0.5-10.0.0.9");
    EXPECT_EQ(range("0.0.0.0", "255.255.255.255").toString(), "0.0.0.0/0");
    EXPECT_EQ(AddressRange::fromPrefix(ip("fe80::1%en0"), 64).toString(), "fe80::%en0/64");
    EXPECT_EQ(range("fe80::1%en0", "fe80::9%en0").toString(), "fe80::1%en0-fe80::9");
    EXPECT_EQ(range("::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff").toString(), "::/0");
}

TEST(AddressRangeArithmetic, FromPrefixClampsAndClearsHostBits) {
    EXPECT_EQ(ends({AddressRange::fromPrefix(ip("10.1.2.3"), 24)}), "10.1.2.0..10.1.2.255");
    EXPECT_EQ(ends({AddressRange::fromPrefix(ip("10.1.2.3"), 99)}), "10.1.2.3..10.1.2.3");
    EXPECT_EQ(ends({AddressRange::fromPrefix(ip("10.1.2.3"), -5)}), "0.0.0.0..255.255.255.255");
    EXPECT_EQ(ends({AddressRange::fromPrefix(ip("2001:db8::1"), 200)}), "2001:db8::1..2001:db8::1");
    EXPECT_EQ(ends({AddressRange::fromPrefix(ip("2001:db8:1:2::5"), 48)}),
              "2001:db8:1::..2001:db8:1:ffff:ffff:ffff:ffff:ffff");
}

TEST(AddressRangeArithmetic, Contains) {
    AddressRange r = range("fe80::1%en0", "fe80::9%en0");
    EXPECT_TRUE(r.contains(ip("fe80::1")));
    EXPECT_TRUE(r.contains(ip("fe80::9%en1"))); // the zone is ignored
    EXPECT_FALSE(r.contains(ip("fe80::a")));
    EXPECT_FALSE(range("0.0.0.0", "0.0.0.9").contains(ip("::5"))); // other family, same key
    EXPECT_TRUE(range("0.0.0.0", "0.0.0.9").contains(ip("0.0.0.9")));
}

TEST(AddressRangeArithmetic, NextAndPreviousWrap) {
    EXPECT_EQ(nextAddress(ip("255.255.255.255")).toString(), "0.0.0.0");
    EXPECT_EQ(nextAddress(ip("10.0.0.255")).toString(), "10.0.1.0");
    EXPECT_EQ(previousAddress(ip("0.0.0.0")).toString(), "255.255.255.255");
    EXPECT_EQ(previousAddress(ip("::")).toString(), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
    EXPECT_EQ(nextAddress(ip("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")).toString(), "::");
    EXPECT_EQ(nextAddress(ip("fe80::ffff:ffff:ffff:ffff%en0")).toString(), "fe80:0:0:1::%en0");
    EXPECT_EQ(previousAddress(ip("fe80:0:0:1::%en0")).toString(), "fe80::ffff:ffff:ffff:ffff%en0");
    EXPECT_TRUE(nextAddress(ip("10.0.0.1")).isV4());
}

TEST(AddressRangeArithmetic, Intersection) {
    auto overlap = intersection(range("10.0.0.0", "10.0.0.100"), range("10.0.0.50", "10.0.1.0"));
    ASSERT_TRUE(overlap);
    EXPECT_EQ(ends({*overlap}), "10.0.0.50..10.0.0.100");
    EXPECT_FALSE(intersection(range("10.0.0.0", "10.0.0.9"), range("10.0.0.10", "10.0.0.20")));
    EXPECT_FALSE(intersection(range("0.0.0.0", "0.0.0.9"), range("::", "::9")));
    auto zoned =
        intersection(range("fe80::1%en0", "fe80::9%en0"), range("fe80::5%en1", "fe80::f%en1"));
    ASSERT_TRUE(zoned);
    EXPECT_EQ(ends({*zoned}), "fe80::5%en0..fe80::9%en0");
}

TEST(AddressRangeArithmetic, Without) {
    AddressRange net = AddressRange::fromPrefix(ip("10.0.0.0"), 24);
    EXPECT_EQ(ends(without(net, {range("10.0.0.10", "10.0.0.20")})),
              "10.0.0.0..10.0.0.9 10.0.0.21..10.0.0.255");
    EXPECT_TRUE(without(net, {net}).empty());
    EXPECT_EQ(ends(without(net, {})), "10.0.0.0..10.0.0.255");
    EXPECT_EQ(ends(without(net, {range("::", "::ffff")})), "10.0.0.0..10.0.0.255");
    EXPECT_EQ(ends(without(net, {range("10.0.0.0", "10.0.0.0"), range("10.0.0.255", "10.0.0.255"),
                                 range("10.0.0.100", "10.0.0.199"), range("9.0.0.0", "9.9.9.9")})),
              "10.0.0.1..10.0.0.99 10.0.0.200..10.0.0.254");
    // Both ends of the family: nothing wraps.
    AddressRange all = range("0.0.0.0", "255.255.255.255");
    EXPECT_EQ(ends(without(
                  all, {range("0.0.0.0", "0.0.0.0"), range("255.255.255.255", "255.255.255.255")})),
              "0.0.0.1..255.255.255.254");
    AddressRange all6 = AddressRange::fromPrefix(ip("::"), 0);
    EXPECT_EQ(
        ends(without(all6, {range("::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe")})),
        "::..:: ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff..ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
}

} // namespace
} // namespace corvane::proto
