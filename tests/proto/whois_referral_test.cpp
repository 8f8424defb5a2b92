#include "proto/whois_referral.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvane::proto {
namespace {

struct ReferralCase {
    const char* text;
    const char* host; // nullptr: no referral
    uint16_t port;
};

class WhoisReferralTable : public ::testing::TestWithParam<ReferralCase> {};

TEST_P(WhoisReferralTable, Finds) {
    const ReferralCase& c = GetParam();
    // The answer from a heap buffer of exactly its size, so that reads past
    // the end are caught.
    const std::string text = c.text;
    std::unique_ptr<char[]> copy(new char[text.size()]);
    std::copy(text.begin(), text.end(), copy.get());
    auto server = findWhoisReferral(std::string_view(copy.get(), text.size()));
    if (!c.host) {
        EXPECT_FALSE(server) << c.text << " -> " << server->host;
        return;
    }
    ASSERT_TRUE(server) << c.text;
    EXPECT_EQ(server->host, c.host) << c.text;
    EXPECT_EQ(server->port, c.port) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WhoisReferralTable,
    ::testing::Values(
        ReferralCase{"refer:        192.0.2.43", "192.0.2.43", 43},
        ReferralCase{"REFER: 192.0.2.43", "192.0.2.43", 43},
        ReferralCase{"refer: whois.example.net", "whois.example.net", 43},
        ReferralCase{"refer: whois.example.net:4343", "whois.example.net", 4343},
        ReferralCase{"  whois server :\twhois.example.com  ", "whois.example.com", 43},
        ReferralCase{"ReferralServer: whois://192.0.2.43:4321/", "192.0.2.43", 4321},
        ReferralCase{"ReferralServer: WHOIS://whois.example.org", "whois.example.org", 43},
        ReferralCase{"ReferralServer: rwhois://192.0.2.43:4321\nWhois Server: 192.0.2.44",
                     "192.0.2.44", 43},
        ReferralCase{"ReferralServer: whois://\nrefer: 192.0.2.45", "192.0.2.45", 43},
        ReferralCase{"ReferralServer: whois://192.0.2.43//", nullptr, 0},
        ReferralCase{"% refer: 192.0.2.43", nullptr, 0},
        ReferralCase{"# refer: 192.0.2.43", nullptr, 0},
        ReferralCase{"   % refer: 192.0.2.43", nullptr, 0}, // a comment after trimming
        ReferralCase{": refer: 192.0.2.43", nullptr, 0},
        ReferralCase{"Registrar WHOIS Server: ", nullptr, 0},
        ReferralCase{"Registrar WHOIS Server: \nrefer: 192.0.2.46", "192.0.2.46", 43},
        ReferralCase{"Registrar WHOIS Server: [2001:db8::43]:4343", "2001:db8::43", 4343},
        ReferralCase{"Whois Server: 2001:db8::43", "2001:db8::43", 43},
        ReferralCase{"Whois Server: [2001:db8::43]", "2001:db8::43", 43},
        ReferralCase{"refer: 192.0.2.43\r\n", "192.0.2.43", 43},
        ReferralCase{"domain: EXAMPLE\r\nrefer: 192.0.2.43\r\nstatus: ok\r\n", "192.0.2.43", 43},
        ReferralCase{"refer: see the registry's web site\nrefer: 192.0.2.47", "192.0.2.47", 43},
        ReferralCase{"refer: 192.0.2.43:0", nullptr, 0},
        ReferralCase{"referral: 192.0.2.43", nullptr, 0},
        ReferralCase{"Whois  Server: 192.0.2.43", nullptr, 0}, // keys match exactly
        ReferralCase{"refer 192.0.2.43", nullptr, 0},
        ReferralCase{"domain: example.com\nstatus: active\n", nullptr, 0},
        ReferralCase{"", nullptr, 0}, ReferralCase{"\n\n", nullptr, 0},
        ReferralCase{"refer:", nullptr, 0}));

} // namespace
} // namespace corvane::proto
