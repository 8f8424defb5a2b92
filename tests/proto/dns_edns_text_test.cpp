#include "proto/dns_edns_text.h"

#include <gtest/gtest.h>

#include "proto/dns_encoding.h"

namespace corvane::proto {
namespace {

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DnsOptionText, RendersEachKnownOption) {
    struct Case {
        uint16_t code;
        std::vector<uint8_t> data;
        std::string_view text;
    };
    const Case cases[] = {
        {3, {0x6E, 0x73, 0x31}, "NSID: 6e 73 31 (\"ns1\")"},
        {3, {0x00, 0x01}, "NSID: 00 01"},
        {3, {}, "NSID"},
        {3, bytesOf("a\"b"), "NSID: 61 22 62 (\"a\\\"b\")"},
        {8, {0x00, 0x01, 0x18, 0x00, 0xC0, 0x00, 0x02}, "CLIENT-SUBNET: 192.0.2.0/24/0"},
        {8, {0x00, 0x01, 0x00, 0x00}, "CLIENT-SUBNET: 0.0.0.0/0/0"},
        {8, {0x00, 0x01, 0x21, 0x00, 0xC0}, "CLIENT-SUBNET: 00 01 21 00 c0"},
        {8, {0x00, 0x01, 0x20, 0x00, 1, 2, 3, 4, 5}, "CLIENT-SUBNET: 00 01 20 00 01 02 03 04 05"},
        {8,
         {0x00, 0x02, 0x38, 0x10, 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1},
         "CLIENT-SUBNET: 2001:db8:0:1::/56/16"},
        {8, {0x00, 0x02, 0x81, 0x00}, "CLIENT-SUBNET: 00 02 81 00"},
        {8, {0x00, 0x03, 0x00, 0x00}, "CLIENT-SUBNET: 00 03 00 00"},
        {8, {0x00, 0x01, 0x18}, "CLIENT-SUBNET: 00 01 18"},
        {10, {1, 2, 3, 4, 5, 6, 0xAB, 0xCD}, "COOKIE: 010203040506abcd"},
        {10, {}, "COOKIE"},
        {11, {0x00, 0x96}, "TCP-KEEPALIVE: 15.0 secs"},
        {11, {0x00, 0x05}, "TCP-KEEPALIVE: 0.5 secs"},
        {11, {0xFF, 0xFF}, "TCP-KEEPALIVE: 6553.5 secs"},
        {11, {}, "TCP-KEEPALIVE"},
        {11, {0x01}, "TCP-KEEPALIVE: 01"},
        {11, {0x00, 0x96, 0x00}, "TCP-KEEPALIVE: 00 96 00"},
        {12, {}, "PADDING: (0 bytes)"},
        {12, std::vector<uint8_t>(12, 0), "PADDING: (12 bytes)"},
        {15, {0x00, 0x12}, "EDE: 18 (Prohibited)"},
        {15, {0x00, 0x00}, "EDE: 0 (Other Error)"},
        {15, {0x00, 0x19}, "EDE: 25 (Signature Expired before Valid)"},
        {15, {0x00, 0x1E}, "EDE: 30 (Invalid Query Type)"},
        {15, {0x00, 0x1F}, "EDE: 31"},
        {15, concat({0x00, 0x12}, bytesOf("no\n")), "EDE: 18 (Prohibited): \"no\\010\""},
        {15, concat({0x01, 0x00}, bytesOf("x")), "EDE: 256: \"x\""},
        {15, {0x00}, "EDE: 00"},
        {15, {}, "EDE"},
        {5, {8, 13}, "DAU: 08 0d"},
        {19, {}, "ZONEVERSION"},
        {65001, {0x01, 0x02}, "OPT=65001: 01 02"},
        {4, {}, "OPT=4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dnsOptionText({c.code, c.data}), c.text) << c.code;
}

TEST(DnsEncoding, Hex) {
    EXPECT_EQ(toHex(std::vector<uint8_t>{0x00, 0xAB}), "00AB");
    EXPECT_EQ(toHex(std::vector<uint8_t>{0x0F, 0xF0, 0x7E}), "0FF07E");
    EXPECT_EQ(toHex({}), "");
}

TEST(DnsEncoding, Base64) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toBase64(bytesOf(in)), out) << in;
}

TEST(DnsEncoding, Base32HexWithoutPadding) {
    // RFC 4648 test vectors, padding removed.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "CO"},
        {"fo", "CPNG"},
        {"foo", "CPNMU"},
        {"foob", "CPNMUOG"},
        {"fooba", "CPNMUOJ1"},
        {"foobar", "CPNMUOJ1E8"},
        {"\xff", "VS"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toBase32Hex(bytesOf(in)), out) << in;
}

TEST(DnsEncoding, QuotedString) {
    EXPECT_EQ(toQuotedString(bytesOf("")), "\"\"");
    EXPECT_EQ(toQuotedString(bytesOf("a b~")), "\"a b~\"");
    EXPECT_EQ(toQuotedString(bytesOf("q\"\\")), "\"q\\\"\\\\\"");
    EXPECT_EQ(toQuotedString(std::vector<uint8_t>{0x00, 0x09, 0x1F, 0x7F, 0xFF}),
              "\"\\000\\009\\031\\127\\255\"");
}

// Long strings are scanned in blocks: every byte value at every place of a
// block, and strings that are all escapes (longer than the room first set
// aside), against the plain byte-by-byte form.
TEST(DnsEncoding, QuotedStringLongRuns) {
    const auto expected = [](const std::vector<uint8_t>& bytes) {
        std::string text = "\"";
        for (const uint8_t b : bytes) {
            if (b == '\\' || b == '"') {
                text += '\\';
                text += char(b);
            } else if (b < 0x20 || b > 0x7E) {
                text += '\\';
                text += char('0' + b / 100);
                text += char('0' + b / 10 % 10);
                text += char('0' + b % 10);
            } else {
                text += char(b);
            }
        }
        return text + '"';
    };
    for (unsigned value = 0; value < 256; ++value) {
        for (size_t at = 0; at < 40; ++at) {
            std::vector<uint8_t> bytes(40, 'x');
            bytes[at] = uint8_t(value);
            ASSERT_EQ(toQuotedString(bytes), expected(bytes)) << value << " at " << at;
        }
    }
    for (const size_t size : {1u, 17u, 300u}) {
        const std::vector<uint8_t> escapes(size, 0x07);
        std::string out = "prefix ";
        appendQuotedString(out, escapes);
        EXPECT_EQ(out, "prefix " + expected(escapes)) << size;
    }
}

} // namespace
} // namespace corvane::proto
