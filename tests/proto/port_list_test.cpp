#include "proto/port_list.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::proto {
namespace {

struct PortListCase {
    const char* text;
    const char* expected; // portListText of the result, or the error token
    int code;
};

class PortListTable : public ::testing::TestWithParam<PortListCase> {};

TEST_P(PortListTable, Parses) {
    const PortListCase& c = GetParam();
    PortListError error{99, "stale"};
    auto result = parsePortList(c.text, &error);
    EXPECT_EQ(error.code, c.code) << c.text;
    if (c.code == 0) {
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(portListText(*result), c.expected) << c.text;
        EXPECT_EQ(error.token, "");
    } else {
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(error.token, c.expected) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PortListTable,
    ::testing::Values(PortListCase{"", "", 1}, PortListCase{" ", "", 1}, PortListCase{",;", "", 1},
                      PortListCase{"\t\r\n", "", 1}, PortListCase{"0", "0", 2},
                      PortListCase{"00", "00", 2}, PortListCase{"65536", "65536", 2},
                      PortListCase{"http", "http", 2}, PortListCase{"100-50", "100-50", 3},
                      PortListCase{"1-2-3", "1-2-3", 2}, PortListCase{"0-5", "0-5", 2},
                      PortListCase{"5-65536", "5-65536", 2},
                      PortListCase{"22 x 23", "x", 2},          // the first bad item stops
                      PortListCase{"22 90 - 80 y", "90-80", 3}, // token after normalisation
                      PortListCase{"9\xE2\x80\x93"
                                   "1",
                                   "9-1", 3}, // en dash normalised
                      PortListCase{"22, 80-90,85-100 ;443", "22,80-100,443", 0},
                      PortListCase{"80 81", "80-81", 0}, PortListCase{"80,80", "80", 0},
                      PortListCase{"0080", "80", 0}, PortListCase{"65535", "65535", 0},
                      PortListCase{"8000 \xE2\x80\x93 9000", "8000-9000", 0},
                      PortListCase{"8000 -\n9000", "8000-9000", 0},
                      PortListCase{"8000-", "8000-65535", 0}, PortListCase{"-1023", "1-1023", 0},
                      PortListCase{"-", "1-65535", 0}, PortListCase{"443 22 1-21", "1-22,443", 0},
                      PortListCase{"1-10,3-4", "1-10", 0},
                      PortListCase{"65535,1-65534", "1-65535", 0}));

TEST(PortList, CountAndText) {
    auto all = parsePortList("-");
    ASSERT_TRUE(all);
    EXPECT_EQ(portCount(*all), 65535u);
    EXPECT_EQ(portCount({{22, 22}, {80, 100}}), 22u);
    EXPECT_EQ(portCount({}), 0u);
    EXPECT_EQ(portListText({{22, 22}, {80, 100}}), "22,80-100");
    EXPECT_EQ(portListText({{8000, 65535}, {22, 22}}), "8000-65535,22"); // given order
    EXPECT_EQ(portListText({}), "");
}

TEST(TcpServices, Table) {
    EXPECT_EQ(tcpServiceName(443), "https");
    EXPECT_EQ(tcpServiceName(444), "");
    EXPECT_EQ(tcpServiceName(21), "ftp");
    EXPECT_EQ(tcpServiceName(27017), "mongodb");
    EXPECT_EQ(tcpServiceName(0), "");
    EXPECT_EQ(tcpServiceName(65535), "");
    EXPECT_EQ(tcpServicePort("ms-wbt-server"), std::optional<uint16_t>(3389));
    EXPECT_EQ(tcpServicePort("docker-s"), std::optional<uint16_t>(2376));
    EXPECT_FALSE(tcpServicePort("HTTP"));
    EXPECT_FALSE(tcpServicePort("http "));
    EXPECT_FALSE(tcpServicePort(""));

    const auto& ports = commonTcpPorts();
    ASSERT_EQ(ports.size(), 53u);
    EXPECT_EQ(ports.front(), 21);
    EXPECT_EQ(ports.back(), 27017);
    EXPECT_EQ(&ports, &commonTcpPorts());
    for (size_t i = 0; i < ports.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(ports[i - 1], ports[i]);
        }
        std::string_view name = tcpServiceName(ports[i]);
        ASSERT_FALSE(name.empty()) << ports[i];
        EXPECT_EQ(tcpServicePort(name), std::optional<uint16_t>(ports[i])) << name;
    }
}

} // namespace
} // namespace corvane::proto
