#include "proto/host_port.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::proto {
namespace {

struct HostPortCase {
    const char* text;
    HostPortError error;
    const char* host; // expected host on success
    int family;       // -1 no address, 0 IPv4, 1 IPv6
    int port;         // -1 no port
};

class HostPortTable : public ::testing::TestWithParam<HostPortCase> {};

TEST_P(HostPortTable, Parses) {
    const HostPortCase& c = GetParam();
    HostPortError error = HostPortError::None;
    if (c.error == HostPortError::None)
        error = HostPortError::Empty; // must be overwritten on success
    auto result = parseHostPort(c.text, &error);
    EXPECT_EQ(error, c.error) << c.text;
    if (c.error != HostPortError::None) {
        EXPECT_FALSE(result) << c.text;
        return;
    }
    ASSERT_TRUE(result) << c.text;
    EXPECT_EQ(result->host, c.host);
    if (c.family < 0) {
        EXPECT_FALSE(result->address);
    } else {
        ASSERT_TRUE(result->address);
        EXPECT_EQ(static_cast<int>(result->address->family), c.family);
    }
    if (c.port < 0)
        EXPECT_FALSE(result->port);
    else
        EXPECT_EQ(result->port, std::optional<uint16_t>(static_cast<uint16_t>(c.port)));
}

constexpr auto None = HostPortError::None;
constexpr auto Empty = HostPortError::Empty;
constexpr auto BadHost = HostPortError::BadHost;
constexpr auto BadPort = HostPortError::BadPort;

INSTANTIATE_TEST_SUITE_P(
    Forms, HostPortTable,
    ::testing::Values(
        HostPortCase{"", Empty, "", -1, -1}, HostPortCase{":80", BadHost, "", -1, -1},
        HostPortCase{"host:", BadPort, "", -1, -1}, HostPortCase{"host:0", BadPort, "", -1, -1},
        HostPortCase{"host:65536", BadPort, "", -1, -1},
        HostPortCase{"host:8o", BadPort, "", -1, -1}, HostPortCase{"host:-1", BadPort, "", -1, -1},
        HostPortCase{"host:99999999999999999999", BadPort, "", -1, -1},
        HostPortCase{"host:65535", None, "host", -1, 65535},
        HostPortCase{"host:0080", None, "host", -1, 80},
        HostPortCase{"192.0.2.1:80", None, "192.0.2.1", 0, 80},
        HostPortCase{"a.b", None, "a.b", -1, -1},
        HostPortCase{"Example.COM.", None, "Example.COM.", -1, -1},
        HostPortCase{"[2001:db8::1]:443", None, "2001:db8::1", 1, 443},
        HostPortCase{"[2001:db8::1]", None, "2001:db8::1", 1, -1},
        HostPortCase{"[fe80::1%en0]:22", None, "fe80::1%en0", 1, 22},
        HostPortCase{"[2001:db8::1]:", BadPort, "", -1, -1},
        HostPortCase{"[2001:db8::1]:0", BadPort, "", -1, -1},
        HostPortCase{"[192.0.2.1]:80", BadHost, "", -1, -1},
        HostPortCase{"[example.com]:80", BadHost, "", -1, -1},
        HostPortCase{"[]:80", BadHost, "", -1, -1},
        HostPortCase{"[2001:db8::1", BadHost, "", -1, -1},
        HostPortCase{"[2001:db8::1]x", BadHost, "", -1, -1},
        HostPortCase{"[bad]:x", BadHost, "", -1, -1}, // host is judged before the port
        HostPortCase{"2001:db8::1", None, "2001:db8::1", 1, -1},
        HostPortCase{"fe80::1%en0", None, "fe80::1%en0", 1, -1},
        HostPortCase{"::1", None, "::1", 1, -1}, HostPortCase{"a:b:c", BadHost, "", -1, -1},
        HostPortCase{"192.0.2.1%en0", BadHost, "", -1, -1},
        HostPortCase{"256.1.1.1", BadHost, "", -1, -1},
        HostPortCase{"bad host:80", BadHost, "", -1, -1}));

TEST(HostName, Rules) {
    EXPECT_TRUE(isValidHostName("a.b."));
    EXPECT_TRUE(isValidHostName("_sip._tcp.a"));
    EXPECT_TRUE(isValidHostName("a-b.c1"));
    EXPECT_TRUE(isValidHostName("123.example"));
    EXPECT_TRUE(isValidHostName("a.1b"));
    for (const char* bad : {"", ".", "a..b", ".a", "-a.b", "a-.b", "a.b.123", "12345", "256.1.1.1",
                            "a b", "a.b..", "caf\xC3\xA9.example", "a:b", "a/b"})
        EXPECT_FALSE(isValidHostName(bad)) << bad;
}

TEST(HostName, LengthLimits) {
    EXPECT_TRUE(isValidHostName(std::string(63, 'a')));
    EXPECT_FALSE(isValidHostName(std::string(64, 'a')));

    // 253 characters: labels of 63 + 63 + 63 + 61 with three dots.
    std::string name = std::string(63, 'a') + '.' + std::string(63, 'b') + '.' +
                       std::string(63, 'c') + '.' + std::string(61, 'd');
    ASSERT_EQ(name.size(), 253u);
    EXPECT_TRUE(isValidHostName(name));
    EXPECT_TRUE(isValidHostName(name + '.'));
    EXPECT_FALSE(isValidHostName(name + 'd'));
}

} // namespace
} // namespace corvane::proto
