#include "proto/dns_name.h"

#include <gtest/gtest.h>

#include "tests/support/dns_builder.h"

namespace corvane::proto {
namespace {

using Labels = std::vector<std::string>;
using test::ExactBuffer;

std::optional<Labels> labelsOf(std::string_view text) {
    auto name = DnsName::fromText(text);
    if (!name) return std::nullopt;
    return name->labels;
}

TEST(DnsNameFromText, ParsesPresentationText) {
    struct Case {
        std::string_view text;
        std::optional<Labels> labels;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {".", Labels{}},
        {"..", std::nullopt},
        {".com", std::nullopt},
        {"a..b", std::nullopt},
        {"com", Labels{"com"}},
        {"com.", Labels{"com"}},
        {"www.Example.COM", Labels{"www", "Example", "COM"}},
        {"\\065b", Labels{"Ab"}},
        {"\\0650", Labels{"A0"}},
        {"a\\.b.c", Labels{"a.b", "c"}},
        {"a\\\\b", Labels{"a\\b"}},
        {"\\000\\255", Labels{std::string("\0\xff", 2)}},
        {"a b", Labels{"a b"}},
        {"\\06", std::nullopt},
        {"\\06.", std::nullopt},
        {"\\6", std::nullopt},
        {"\\256", std::nullopt},
        {"\\999", std::nullopt},
        {"abc\\", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelsOf(c.text), c.labels) << c.text;
}

TEST(DnsNameFromText, EnforcesLabelAndNameLimits) {
    const std::string l63(63, 'a');
    EXPECT_TRUE(DnsName::fromText(l63));
    EXPECT_FALSE(DnsName::fromText(l63 + "a"));
    EXPECT_FALSE(DnsName::fromText(l63 + "a.com"));
    // Escapes count as the one byte they stand for.
    std::string escaped;
    for (int i = 0; i < 63; ++i)
        escaped += "\\097";
    EXPECT_EQ(labelsOf(escaped), Labels{l63});

    // 3 labels of 63 and one of 61: wire size 1 + 3 * 64 + 62 = 255.
    const std::string name255 = l63 + "." + l63 + "." + l63 + "." + std::string(61, 'b');
    ASSERT_TRUE(DnsName::fromText(name255));
    EXPECT_EQ(DnsName::fromText(name255)->wireSize(), 255u);
    EXPECT_FALSE(DnsName::fromText(name255 + "b"));
}

TEST(DnsNameFromLabels, ChecksEachLabelAndTheWireSize) {
    EXPECT_EQ(DnsName::fromLabels({})->labels, Labels{});
    EXPECT_EQ(DnsName::fromLabels({"a.b", "c"})->labels, (Labels{"a.b", "c"}));
    EXPECT_FALSE(DnsName::fromLabels({"a", ""}));
    EXPECT_FALSE(DnsName::fromLabels({""}));
    EXPECT_TRUE(DnsName::fromLabels({std::string(63, 'x')}));
    EXPECT_FALSE(DnsName::fromLabels({std::string(63, 'x') + "x"}));
    const std::string l63(63, 'a');
    EXPECT_TRUE(DnsName::fromLabels({l63, l63, l63, std::string(61, 'b')}));
    EXPECT_FALSE(DnsName::fromLabels({l63, l63, l63, std::string(62, 'b')}));
}

TEST(DnsNameToText, EscapesSpecialAndUnprintableBytes) {
    struct Case {
        Labels labels;
        std::string_view text;
    };
    const Case cases[] = {
        {{}, "."},
        {{"com"}, "com."},
        {{"a b.c"}, "a\\032b\\.c."},
        {{"\xc8"}, "\\200."},
        {{"\xff", std::string(1, '\0')}, "\\255.\\000."},
        {{"user@host"}, "user\\@host."},
        {{"\"$();\\"}, "\\\"\\$\\(\\)\\;\\\\."},
        {{"~!#", "Mixed-Case_1"}, "~!#.Mixed-Case_1."},
        {{"\x7f"}, "\\127."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DnsName{c.labels}.toText(), c.text);
}

TEST(DnsNameToText, RoundTripsEveryByteValue) {
    DnsName name;
    for (int start = 0; start < 256; start += 32) {
        std::string label;
        for (int b = start; b < start + 32; ++b)
            label += char(b);
        name.labels.push_back(label);
        if (name.labels.size() == 7) { // keep under 255 wire bytes
            auto back = DnsName::fromText(name.toText());
            ASSERT_TRUE(back) << name.toText();
            EXPECT_EQ(*back, name);
            name.labels.clear();
        }
    }
    name.labels.push_back("last");
    EXPECT_EQ(DnsName::fromText(name.toText()), name);
}

TEST(DnsNameReverse, BuildsArpaNames) {
    auto v4 = IpAddress::v4({192, 0, 2, 10});
    EXPECT_EQ(DnsName::reverse(v4).toText(), "10.2.0.192.in-addr.arpa.");
    EXPECT_EQ(DnsName::reverse(v4).labels.size(), 6u);

    std::array<uint8_t, 16> bytes{0x20, 0x01, 0x0d, 0xb8};
    bytes[15] = 0x1F;
    const auto v6 = DnsName::reverse(IpAddress::v6(bytes, "eth0"));
    ASSERT_EQ(v6.labels.size(), 34u);
    EXPECT_EQ(v6.labels[0], "f");
    EXPECT_EQ(v6.labels[1], "1");
    EXPECT_EQ(v6.toText(),
              "f.1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa.");

    // The family alone decides: a mapped address gets an ip6.arpa name.
    std::array<uint8_t, 16> mapped{};
    mapped[10] = mapped[11] = 0xFF;
    mapped[12] = 192;
    EXPECT_EQ(DnsName::reverse(IpAddress::v6(mapped)).labels.size(), 34u);
    EXPECT_TRUE(DnsName::fromLabels(v6.labels));
}

TEST(DnsNameWire, AppendsUncompressedLabels) {
    const DnsName name{{"www", "ex"}};
    std::vector<uint8_t> out{0xAA};
    name.appendTo(out);
    EXPECT_EQ(out, (std::vector<uint8_t>{0xAA, 3, 'w', 'w', 'w', 2, 'e', 'x', 0}));
    EXPECT_EQ(name.wireSize(), 8u);
    out.clear();
    DnsName{}.appendTo(out);
    EXPECT_EQ(out, std::vector<uint8_t>{0});
    EXPECT_EQ(DnsName{}.wireSize(), 1u);
}

TEST(DnsNameSameAs, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE((DnsName{{"ABC", "Org"}}).sameAs(DnsName{{"abc", "oRG"}}));
    EXPECT_TRUE(DnsName{}.sameAs(DnsName{}));
    EXPECT_FALSE((DnsName{{"\xc4"}}).sameAs(DnsName{{"\xe4"}}));
    EXPECT_FALSE((DnsName{{"a", "b"}}).sameAs(DnsName{{"a"}}));
    EXPECT_FALSE((DnsName{{"ab"}}).sameAs(DnsName{{"a", "b"}}));
    // '@' (0x40) and '`' (0x60) differ by the case bit but are not letters.
    EXPECT_FALSE((DnsName{{"@"}}).sameAs(DnsName{{"`"}}));
}

// ---- readDnsName on raw bytes (exact-size buffers) ----

std::optional<DnsName> readAt(const ExactBuffer& buffer, size_t& offset, size_t limit = SIZE_MAX) {
    return readDnsName(buffer.span(), offset, limit);
}

TEST(ReadDnsName, ReadsInPlaceLabels) {
    const ExactBuffer m{0xEE, 1, 'a', 2, 'b', 'C', 0, 0xEE};
    size_t offset = 1;
    auto name = readAt(m, offset);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->labels, (Labels{"a", "bC"}));
    EXPECT_EQ(offset, 7u);

    offset = 6;
    EXPECT_EQ(readAt(m, offset), DnsName{});
    EXPECT_EQ(offset, 7u);
}

TEST(ReadDnsName, FollowsBackwardPointersAndResumesAfterTheFirst) {
    // 0: "b" root; 3: "a" -> 0; 7: "x" -> 3; 11: -> 7, then one byte more.
    const ExactBuffer m{1, 'b', 0, 1, 'a', 0xC0, 0, 1, 'x', 0xC0, 3, 0xC0, 7, 0xFF};
    size_t offset = 11;
    auto name = readAt(m, offset);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->labels, (Labels{"x", "a", "b"}));
    EXPECT_EQ(offset, 13u);

    offset = 7;
    EXPECT_EQ(readAt(m, offset)->labels, (Labels{"x", "a", "b"}));
    EXPECT_EQ(offset, 11u);
}

TEST(ReadDnsName, RejectsMalformedNamesAndLeavesOffsetAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t offset;
        size_t limit = SIZE_MAX;
    };
    const Case cases[] = {
        {"pointer to itself", {0, 0, 0xC0, 2}, 2},
        {"pointer forward", {0xC0, 3, 0, 0}, 0},
        // 4: pointer to 0, which points back to 4 (not before its run start 0).
        {"pointer loop", {0xC0, 4, 0, 0, 0xC0, 0}, 4},
        {"second pointer not below first target", {0, 0xC0, 1, 0xC0, 1}, 3},
        {"pointer cut after one byte", {0, 0xC0}, 1},
        {"extended label type 01", {0x41, 0}, 0},
        {"reserved label type 10", {0x80, 0}, 0},
        {"label runs past the end", {3, 'a', 'b'}, 0},
        {"no terminating zero", {1, 'a'}, 0},
        {"offset at end", {0}, 1},
        {"empty message", {}, 0},
        {"labels cross the limit", {1, 'a', 0, 0}, 0, 2},
        {"label longer than the region", {2, 'a', 'b', 0}, 0, 2},
        {"limit at the offset", {0, 0}, 1, 1},
    };
    for (const auto& c : cases) {
        const ExactBuffer m(c.bytes);
        size_t offset = c.offset;
        EXPECT_FALSE(readAt(m, offset, c.limit)) << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
    }
}

TEST(ReadDnsName, PointerFromInsideTheLimitReachesEarlierBytes) {
    // A name at 0 and record data at 5..7 holding a pointer to it; the limit
    // binds only the data's own labels.
    const ExactBuffer m{1, 'a', 0, 0xAA, 0xAA, 0xC0, 0, 0xBB};
    size_t offset = 5;
    EXPECT_EQ(readAt(m, offset, 7)->labels, Labels{"a"});
    EXPECT_EQ(offset, 7u);
    // A label that starts in the data and would run past its end fails.
    const ExactBuffer n{0xAA, 2, 'a', 'b', 0};
    offset = 1;
    EXPECT_FALSE(readAt(n, offset, 4));
    EXPECT_TRUE(readAt(n, offset, 5));
}

TEST(ReadDnsName, StopsAtTheWireSizeLimit) {
    // Labels of 63 bytes: four take the size to 257, so a name of three and
    // one more of 61 fits (255) while 62 does not (256).
    for (const size_t last : {61u, 62u}) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 3; ++i) {
            bytes.push_back(63);
            bytes.insert(bytes.end(), 63, 'a');
        }
        bytes.push_back(uint8_t(last));
        bytes.insert(bytes.end(), last, 'b');
        bytes.push_back(0);
        const ExactBuffer m(bytes);
        size_t offset = 0;
        EXPECT_EQ(readAt(m, offset).has_value(), last == 61) << last;
    }
    // The size counts across pointers: 62 bytes before a pointer to 3 x 63 is 256.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 3; ++i) {
        bytes.push_back(63);
        bytes.insert(bytes.end(), 63, 'a');
    }
    bytes.push_back(0);
    const size_t at = bytes.size();
    bytes.insert(bytes.end(), {62});
    bytes.insert(bytes.end(), 62, 'c');
    bytes.insert(bytes.end(), {0xC0, 0});
    const ExactBuffer m(bytes);
    size_t offset = at;
    EXPECT_FALSE(readAt(m, offset));
}

} // namespace
} // namespace corvane::proto
