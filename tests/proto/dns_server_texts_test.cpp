// Record texts of answers that a real DNS server (BIND's named, run inside a
// test host) builds from a zone written here: its wire form, compression
// included, must come back as the texts the zone file gives.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "proto/dns_message.h"
#include "tests/support/dns_server.h"
#include "tests/support/testnet.h"

namespace corvane::proto {
namespace {

constexpr const char* kServer = "198.51.100.53";

constexpr const char* kZone = R"($TTL 300
@        SOA   ns1 hostmaster 2024010101 7200 900 1209600 300
@        NS    ns1
ns1      A     198.51.100.53
www      A     203.0.113.10
www      AAAA  2001:db8::10
@        MX    10 mail
mail     A     203.0.113.25
alias    CNAME www
txt      TXT   "hello world" "with \"quote\"" "tab\009x" ""
_sip._udp SRV  0 5 5060 sip
@        CAA   0 issue "ca.example.net"
@        HINFO "PC" "Linux"
host     SSHFP 4 2 4F7F1E0F5C8F3FAE2E1B3A59D70A0B11A2B5F9C6B5C1D9E8F7A6B5C4D3E2F1A0
_443._tcp TLSA 3 1 1 2BB183AF5F22588179A53B0A98631FAD1A292118
naptr    NAPTR 100 10 "S" "SIP+D2U" "" _sip._udp
svc      HTTPS 1 . alpn="h2,h3" port=443 ipv4hint=203.0.113.1,203.0.113.2
uri      URI   10 1 "ftp://ftp1.example.com/public"
@        DNSKEY 257 3 13 mdsswUyr3DPW132mOi8V9xESWE8jTo0dxCjjnopKl+GqJxpVXckHAeF+KkxLbxILfDLUT0rAK9iUzy1L53eKGQ==
child    DS    60485 5 1 2BB183AF5F22588179A53B0A98631FAD1A292118
ptr      PTR   www
Spaced\032Label TXT "x"
)";

std::vector<uint8_t> exchange(const std::vector<uint8_t>& query) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(53);
    ::inet_pton(AF_INET, kServer, &to.sin_addr);
    std::vector<uint8_t> answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, query.data(), query.size(), 0) == ssize_t(query.size())) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) == 1) {
            answer.resize(65535);
            const ssize_t n = ::recv(fd, answer.data(), answer.size(), 0);
            answer.resize(n > 0 ? size_t(n) : 0);
        }
    }
    ::close(fd);
    return answer;
}

DnsMessage query(std::string_view name, DnsType type, bool nsid = false) {
    DnsMessage q;
    q.id = 0x4242;
    q.questions.push_back({*DnsName::fromText(name), type, DnsClass::IN});
    DnsEdns edns;
    edns.udpPayloadSize = 1232;
    if (nsid) edns.options.push_back({3, {}});
    q.edns = edns;
    return q;
}

std::optional<DnsMessage> ask(const DnsMessage& q) {
    auto bytes = exchange(buildDnsMessage(q));
    std::string error;
    auto answer = parseDnsMessage(bytes, &error);
    EXPECT_TRUE(answer) << error;
    return answer;
}

class DnsServerTexts : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        if (auto why = test::NamedServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
        named_ = test::namedOnOwnHost(net_,
                                      test::NamedConfig{kServer, {{"example", kZone}}, "ns1-test"});
    }

    test::TestNetwork net_;
    std::unique_ptr<test::NamedServer> named_;
};

TEST_F(DnsServerTexts, AnswersComeBackAsTheZoneTexts) {
    struct Case {
        const char* name;
        DnsType type;
        const char* text;
    };
    const Case cases[] = {
        {"example", DnsType::SOA,
         "ns1.example. hostmaster.example. 2024010101 7200 900 1209600 300"},
        {"example", DnsType::NS, "ns1.example."},
        {"www.example", DnsType::A, "203.0.113.10"},
        {"www.example", DnsType::AAAA, "2001:db8::10"},
        {"example", DnsType::MX, "10 mail.example."},
        {"txt.example", DnsType::TXT, "\"hello world\" \"with \\\"quote\\\"\" \"tab\\009x\" \"\""},
        {"_sip._udp.example", DnsType::SRV, "0 5 5060 sip.example."},
        {"example", DnsType::CAA, "0 issue \"ca.example.net\""},
        {"example", DnsType::HINFO, "\"PC\" \"Linux\""},
        {"host.example", DnsType::SSHFP,
         "4 2 4F7F1E0F5C8F3FAE2E1B3A59D70A0B11A2B5F9C6B5C1D9E8F7A6B5C4D3E2F1A0"},
        {"_443._tcp.example", DnsType::TLSA, "3 1 1 2BB183AF5F22588179A53B0A98631FAD1A292118"},
        {"naptr.example", DnsType::NAPTR, "100 10 \"S\" \"SIP+D2U\" \"\" _sip._udp.example."},
        {"svc.example", DnsType::HTTPS,
         "1 . alpn=\"h2,h3\" port=443 ipv4hint=203.0.113.1,203.0.113.2"},
        {"uri.example", DnsType::URI, "10 1 \"ftp://ftp1.example.com/public\""},
        {"example", DnsType::DNSKEY,
         "257 3 13 mdsswUyr3DPW132mOi8V9xESWE8jTo0dxCjjnopKl+GqJxpVXckHAeF+"
         "KkxLbxILfDLUT0rAK9iUzy1L53eKGQ=="},
        {"child.example", DnsType::DS, "60485 5 1 2BB183AF5F22588179A53B0A98631FAD1A292118"},
        {"ptr.example", DnsType::PTR, "www.example."},
        {"Spaced\\032Label.example", DnsType::TXT, "\"x\""},
    };
    for (const auto& c : cases) {
        auto answer = ask(query(c.name, c.type));
        ASSERT_TRUE(answer) << c.name;
        EXPECT_TRUE(answer->qr && answer->aa) << c.name;
        EXPECT_EQ(answer->rcode, 0) << c.name;
        ASSERT_EQ(answer->answers.size(), 1u) << c.name << " " << dnsTypeName(c.type);
        const auto& record = answer->answers[0];
        EXPECT_EQ(record.text(), c.text) << c.name;
        EXPECT_FALSE(record.malformed()) << c.name;
        EXPECT_TRUE(record.name.sameAs(*DnsName::fromText(c.name))) << record.name.toText();
    }
}

TEST_F(DnsServerTexts, CnameChainNsidAndNxdomain) {
    auto answer = ask(query("alias.example", DnsType::A, true));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->answers.size(), 2u);
    EXPECT_EQ(answer->answers[0].text(), "www.example.");
    EXPECT_EQ(answer->answers[1].text(), "203.0.113.10");
    EXPECT_EQ(answer->answers[1].name.toText(), "www.example.");
    ASSERT_TRUE(answer->edns);
    ASSERT_EQ(answer->edns->options.size(), 1u);
    EXPECT_EQ(dnsOptionText(answer->edns->options[0]),
              "NSID: 6e 73 31 2d 74 65 73 74 (\"ns1-test\")");

    answer = ask(query("missing.example", DnsType::A));
    ASSERT_TRUE(answer);
    EXPECT_EQ(dnsRcodeName(answer->rcode), "NXDOMAIN");
    ASSERT_EQ(answer->authorities.size(), 1u);
    EXPECT_EQ(answer->authorities[0].type, DnsType::SOA);

    // An EDNS version the server does not know gives BADVERS, an extended code.
    auto q = query("www.example", DnsType::A);
    q.edns->version = 1;
    answer = ask(q);
    ASSERT_TRUE(answer);
    EXPECT_EQ(dnsRcodeName(answer->rcode), "BADVERS");
}

} // namespace
} // namespace corvane::proto
