#include "proto/dns_tables.h"

#include <gtest/gtest.h>

namespace corvane::proto {
namespace {

TEST(DnsTables, NamesTypesAndFallsBackToTheNumber) {
    EXPECT_EQ(dnsTypeName(DnsType::HTTPS), "HTTPS");
    EXPECT_EQ(dnsTypeName(DnsType(255)), "ANY");
    EXPECT_EQ(dnsTypeName(DnsType(10)), "NULL");
    EXPECT_EQ(dnsTypeName(DnsType(257)), "CAA");
    EXPECT_EQ(dnsTypeName(DnsType(3)), "TYPE3");
    EXPECT_EQ(dnsTypeName(DnsType(258)), "TYPE258");
    EXPECT_EQ(dnsTypeName(DnsType(65535)), "TYPE65535");
}

TEST(DnsTables, EveryTypeMnemonicParsesBackToItsNumber) {
    int named = 0;
    for (unsigned n = 0; n <= 65535; ++n) {
        const auto name = dnsTypeName(DnsType(n));
        const auto parsed = parseDnsType(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(unsigned(*parsed), n) << name;
        named += name.rfind("TYPE", 0) != 0;
    }
    EXPECT_EQ(named, 51);
}

TEST(DnsTables, ParsesTypeText) {
    struct Case {
        std::string_view text;
        std::optional<uint16_t> type;
    };
    const Case cases[] = {
        {"aaaa", 28},       {"Https", 65},    {"nSeC3PaRaM", 51},   {"ANY", 255},
        {"type65", 65},     {"TYPE00001", 1}, {"TyPe65535", 65535}, {"TYPE65536", {}},
        {"TYPE123456", {}}, {"TYPE", {}},     {"TYPE-1", {}},       {"TYPE+1", {}},
        {"*", {}},          {"", {}},         {" A", {}},           {"A ", {}},
        {"AAAAA", {}},      {"TYPE1a", {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDnsType(c.text);
        EXPECT_EQ(parsed ? std::optional<uint16_t>(uint16_t(*parsed)) : std::nullopt, c.type)
            << "'" << c.text << "'";
    }
}

TEST(DnsTables, NamesAndParsesClasses) {
    EXPECT_EQ(dnsClassName(DnsClass::IN), "IN");
    EXPECT_EQ(dnsClassName(DnsClass(3)), "CH");
    EXPECT_EQ(dnsClassName(DnsClass(4)), "HS");
    EXPECT_EQ(dnsClassName(DnsClass(254)), "NONE");
    EXPECT_EQ(dnsClassName(DnsClass(255)), "ANY");
    EXPECT_EQ(dnsClassName(DnsClass(2)), "CLASS2");

    struct Case {
        std::string_view text;
        std::optional<uint16_t> dnsClass;
    };
    const Case cases[] = {
        {"in", 1},         {"Chaos", 3},        {"hesiod", 4}, {"HS", 4},
        {"none", 254},     {"any", 255},        {"CLASS3", 3}, {"class65535", 65535},
        {"CLASS00002", 2}, {"CLASS65536", {}},  {"CLASS", {}}, {"I N", {}},
        {"", {}},          {"CLASS123456", {}}, {"INN", {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDnsClass(c.text);
        EXPECT_EQ(parsed ? std::optional<uint16_t>(uint16_t(*parsed)) : std::nullopt, c.dnsClass)
            << "'" << c.text << "'";
    }
}

TEST(DnsTables, NamesRcodesOpcodesAndOptions) {
    EXPECT_EQ(dnsRcodeName(0), "NOERROR");
    EXPECT_EQ(dnsRcodeName(3), "NXDOMAIN");
    EXPECT_EQ(dnsRcodeName(11), "DSOTYPENI");
    EXPECT_EQ(dnsRcodeName(12), "RCODE12");
    EXPECT_EQ(dnsRcodeName(15), "RCODE15");
    EXPECT_EQ(dnsRcodeName(16), "BADVERS");
    EXPECT_EQ(dnsRcodeName(23), "BADCOOKIE");
    EXPECT_EQ(dnsRcodeName(24), "RCODE24");
    EXPECT_EQ(dnsRcodeName(4095), "RCODE4095");

    EXPECT_EQ(dnsOpcodeName(0), "QUERY");
    EXPECT_EQ(dnsOpcodeName(3), "OPCODE3");
    EXPECT_EQ(dnsOpcodeName(6), "DSO");
    EXPECT_EQ(dnsOpcodeName(15), "OPCODE15");
    EXPECT_EQ(dnsOpcodeName(255), "OPCODE255");

    EXPECT_EQ(dnsOptionName(3), "NSID");
    EXPECT_EQ(dnsOptionName(8), "CLIENT-SUBNET");
    EXPECT_EQ(dnsOptionName(19), "ZONEVERSION");
    EXPECT_EQ(dnsOptionName(4), "OPT=4");
    EXPECT_EQ(dnsOptionName(16), "OPT=16");
    EXPECT_EQ(dnsOptionName(65001), "OPT=65001");
}

} // namespace
} // namespace corvane::proto
