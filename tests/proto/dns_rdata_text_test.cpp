#include "proto/dns_rdata_text.h"

#include <gtest/gtest.h>

#include "proto/dns_encoding.h"
#include "tests/support/dns_builder.h"

namespace corvane::proto {
namespace {

using test::ExactBuffer;
using test::RData;

struct Rendered {
    std::string text;
    bool malformed;
};

// The data alone in an exact-size buffer.
Rendered render(uint16_t type, const RData& data) {
    const ExactBuffer buffer(data.flat());
    Rendered out{"", true};
    out.text =
        detail::recordDataText(DnsType(type), buffer, 0, buffer.span().size(), out.malformed);
    return out;
}

std::string generic(const RData& data) {
    const auto bytes = data.flat();
    return "\\# " + std::to_string(bytes.size()) + (bytes.empty() ? "" : " " + toHex(bytes));
}

struct TextCase {
    const char* what;
    uint16_t type;
    RData data;
    std::string_view text;
};

TEST(RecordDataText, RendersEveryKnownType) {
    const std::vector<uint8_t> digest{0x2B, 0xB1, 0x83, 0xAF};
    const std::vector<uint8_t> key{'a', 'b', 'c', 'd'};
    const TextCase cases[] = {
        {"A", 1, RData().ipv4("192.0.2.1"), "192.0.2.1"},
        {"AAAA", 28, RData().ipv6("2001:db8::1"), "2001:db8::1"},
        {"AAAA mapped", 28, RData().ipv6("::ffff:192.0.2.1"), "::ffff:192.0.2.1"},
        {"NS", 2, RData().name("ns1.example.com"), "ns1.example.com."},
        {"CNAME", 5, RData().name("Target.Example"), "Target.Example."},
        {"PTR", 12, RData().name("."), "."},
        {"DNAME", 39, RData().name("a\\b.x"), "a\\\\b.x."},
        {"SOA", 6,
         test::rdataSoa("ns.example", "host.example", 4294967295u, 7200, 3600, 1209600, 300),
         "ns.example. host.example. 4294967295 7200 3600 1209600 300"},
        {"HINFO", 13, RData().string("PC").string("Linux 6"), "\"PC\" \"Linux 6\""},
        {"MX", 15, test::rdataMx(10, "mail.example"), "10 mail.example."},
        {"TXT", 16, test::rdataTxt({"ab", "c\"d"}), "\"ab\" \"c\\\"d\""},
        {"TXT tab", 16, test::rdataTxt({"a\tb"}), "\"a\\009b\""},
        {"TXT empty string", 16, test::rdataTxt({""}), "\"\""},
        {"SPF", 99, test::rdataTxt({"v=spf1 -all"}), "\"v=spf1 -all\""},
        {"SRV", 33, RData().u16(0).u16(5).u16(5060).name("sip.example"), "0 5 5060 sip.example."},
        {"NAPTR", 35,
         RData().u16(100).u16(10).string("S").string("SIP+D2U").string("").name(
             "_sip._udp.example"),
         "100 10 \"S\" \"SIP+D2U\" \"\" _sip._udp.example."},
        {"DS", 43, RData().u16(60485).u8(5).u8(1).bytes(digest), "60485 5 1 2BB183AF"},
        {"CDS", 59, RData().u16(0).u8(0).u8(0).u8(0), "0 0 0 00"},
        {"SSHFP", 44, RData().u8(4).u8(2).bytes(digest), "4 2 2BB183AF"},
        {"RRSIG", 46,
         RData()
             .u16(1)
             .u8(13)
             .u8(2)
             .u32(3600)
             .u32(4294967295u)
             .u32(0)
             .u16(12345)
             .name("example")
             .bytes(key),
         "A 13 2 3600 21060207062815 19700101000000 12345 example. YWJjZA=="},
        {"RRSIG unnamed covered type", 46,
         RData().u16(3).u8(8).u8(0).u32(0).u32(951782400).u32(1709251199).u16(1).name(".").u8(0),
         "TYPE3 8 0 0 20000229000000 20240229235959 1 . AA=="},
        {"NSEC", 47, RData().name("b.example").bytes({0, 1, 0x62}), "b.example. A NS SOA"},
        {"NSEC unnamed bit", 47, RData().name("b").bytes({0, 1, 0x10}), "b. TYPE3"},
        {"NSEC windows", 47, RData().name("b").bytes({0, 6, 0, 0, 0, 0, 0, 0x03, 1, 1, 0x80}),
         "b. RRSIG NSEC URI"},
        {"NSEC high window", 47,
         RData().name("b").bytes({255, 32}).bytes(std::vector<uint8_t>(31, 0)).u8(1),
         "b. TYPE65535"},
        {"NSEC no bitmap", 47, RData().name("b"), "b."},
        {"NSEC empty window", 47, RData().name("b").bytes({0, 1, 0}), "b."},
        {"DNSKEY", 48, RData().u16(257).u8(3).u8(13).bytes(key), "257 3 13 YWJjZA=="},
        {"CDNSKEY", 60, RData().u16(0).u8(3).u8(0).u8(0), "0 3 0 AA=="},
        {"NSEC3", 50,
         RData()
             .u8(1)
             .u8(0)
             .u16(10)
             .u8(2)
             .bytes({0xAA, 0xBB})
             .u8(5)
             .bytes({0xFF, 0, 0, 0, 1})
             .bytes({0, 1, 0x20}),
         "1 0 10 AABB VS000001 NS"},
        {"NSEC3 empty salt, no types", 50, RData().u8(1).u8(1).u16(0).u8(0).u8(1).u8(0xFF),
         "1 1 0 - VS"},
        {"NSEC3PARAM", 51, RData().u8(1).u8(0).u16(0).u8(0), "1 0 0 -"},
        {"NSEC3PARAM salt", 51, RData().u8(1).u8(0).u16(65535).u8(1).u8(0x0F), "1 0 65535 0F"},
        {"TLSA", 52, RData().u8(3).u8(1).u8(1).bytes(digest), "3 1 1 2BB183AF"},
        {"SMIMEA", 53, RData().u8(0).u8(0).u8(0).u8(1), "0 0 0 01"},
        {"OPENPGPKEY", 61, RData().bytes(key), "YWJjZA=="},
        {"CSYNC", 62, RData().u32(66).u16(3).bytes({0, 1, 0x22}), "66 3 NS SOA"},
        {"CSYNC no types", 62, RData().u32(1).u16(0), "1 0"},
        {"ZONEMD", 63, RData().u32(2018031500).u8(1).u8(1).bytes(digest),
         "2018031500 1 1 2BB183AF"},
        {"URI", 256, RData().u16(10).u16(1).raw("ftp://ftp1.example.com/public"),
         "10 1 \"ftp://ftp1.example.com/public\""},
        {"CAA", 257, RData().u8(0).string("issue").raw("ca.example.net"),
         "0 issue \"ca.example.net\""},
        {"CAA critical, empty value", 257, RData().u8(128).string("tbs"), "128 tbs \"\""},
    };
    for (const auto& c : cases) {
        const auto out = render(c.type, c.data);
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_FALSE(out.malformed) << c.what;
    }
}

TEST(RecordDataText, RendersServiceBindingParameters) {
    const auto alpn = [](std::initializer_list<std::string_view> ids) {
        RData value;
        for (auto id : ids)
            value.string(id);
        return value.flat();
    };
    const auto param = [](RData& data, uint16_t key, const std::vector<uint8_t>& value) -> RData& {
        return data.u16(key).u16(uint16_t(value.size())).bytes(value);
    };
    RData https = RData().u16(1).name(".");
    param(https, 1, alpn({"h2", "h3"}));
    param(https, 3, {0x01, 0xBB});

    RData all = RData().u16(16).name("svc.example");
    param(all, 0, {0, 1, 0, 4, 0x01, 0x00});
    param(all, 1, alpn({"a,b", "c\\d"}));
    param(all, 2, {});
    param(all, 3, {0, 53});
    param(all, 4, {192, 0, 2, 1, 198, 51, 100, 2});
    param(all, 5, {'a', 'b', 'c'});
    param(all, 6, RData().ipv6("2001:db8::1").ipv6("2001:db8::2").flat());
    param(all, 7, {'/', 'q', '{', '?', '}'});
    param(all, 8, {});
    param(all, 9, {'a', 'b'});
    param(all, 65535, {});

    RData alias = RData().u16(0).name("pool.example");

    const TextCase cases[] = {
        {"HTTPS", 65, https, "1 . alpn=\"h2,h3\" port=443"},
        {"SVCB every key", 64, all,
         "16 svc.example. mandatory=alpn,ipv4hint,key256 alpn=\"a\\\\,b,c\\\\\\\\d\" "
         "no-default-alpn port=53 ipv4hint=192.0.2.1,198.51.100.2 ech=YWJj "
         "ipv6hint=2001:db8::1,2001:db8::2 dohpath=\"/q{?}\" ohttp key9=\"ab\" key65535"},
        {"SVCB alias mode", 64, alias, "0 pool.example."},
    };
    for (const auto& c : cases) {
        const auto out = render(c.type, c.data);
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_FALSE(out.malformed) << c.what;
    }
}

struct BadCase {
    const char* what;
    uint16_t type;
    RData data;
};

TEST(RecordDataText, FallsBackToTheGenericFormForDataThatDoesNotFit) {
    const auto svc = [](std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> params) {
        RData data = RData().u16(1).name(".");
        for (const auto& [key, value] : params)
            data.u16(key).u16(uint16_t(value.size())).bytes(value);
        return data;
    };
    const BadCase cases[] = {
        {"A with 3 bytes", 1, RData().bytes({1, 2, 3})},
        {"A with 5 bytes", 1, RData().bytes({1, 2, 3, 4, 5})},
        {"AAAA with 15 bytes", 28, RData().bytes(std::vector<uint8_t>(15, 0))},
        {"CNAME with a stray byte", 5, RData().name("a").u8(0)},
        {"NS without terminator", 2, RData().bytes({1, 'a'})},
        {"NS empty", 2, RData()},
        {"SOA short", 6, RData().name("a").name("b").u32(1).u32(2).u32(3).u32(4)},
        {"HINFO one string", 13, RData().string("x")},
        {"HINFO string past the end", 13, RData().string("x").u8(4).raw("ab")},
        {"MX without exchange", 15, RData().u16(10)},
        {"TXT empty data", 16, RData()},
        {"TXT string past the end", 16, RData().u8(3).raw("ab")},
        {"SRV short", 33, RData().u16(0).u16(0).u16(0)},
        {"NAPTR missing replacement", 35, RData().u16(1).u16(1).string("").string("").string("")},
        {"DS without digest", 43, RData().u16(1).u8(1).u8(1)},
        {"SSHFP without fingerprint", 44, RData().u8(1).u8(1)},
        {"RRSIG without signature", 46,
         RData().u16(1).u8(1).u8(1).u32(0).u32(0).u32(0).u16(0).name(".")},
        {"NSEC windows falling", 47, RData().name("b").bytes({1, 1, 0x80, 0, 1, 0x40})},
        {"NSEC windows repeated", 47, RData().name("b").bytes({0, 1, 0x80, 0, 1, 0x40})},
        {"NSEC window length 0", 47, RData().name("b").bytes({0, 0})},
        {"NSEC window length 33", 47,
         RData().name("b").bytes({0, 33}).bytes(std::vector<uint8_t>(33, 0))},
        {"NSEC trailing single byte", 47, RData().name("b").bytes({0, 1, 0x40, 1})},
        {"NSEC bitmap past the end", 47, RData().name("b").bytes({0, 2, 0x40})},
        {"DNSKEY without key", 48, RData().u16(256).u8(3).u8(8)},
        {"NSEC3 hash length 0", 50, RData().u8(1).u8(0).u16(0).u8(0).u8(0)},
        {"NSEC3 salt past the end", 50, RData().u8(1).u8(0).u16(0).u8(9).u8(0)},
        {"NSEC3 bad bitmap", 50, RData().u8(1).u8(0).u16(0).u8(0).u8(1).u8(0).u8(0)},
        {"NSEC3PARAM stray byte", 51, RData().u8(1).u8(0).u16(0).u8(0).u8(0)},
        {"TLSA without data", 52, RData().u8(3).u8(1).u8(1)},
        {"OPENPGPKEY empty", 61, RData()},
        {"CSYNC short", 62, RData().u32(1).u8(0)},
        {"ZONEMD without digest", 63, RData().u32(1).u8(1).u8(1)},
        {"URI without target", 256, RData().u16(1).u16(1)},
        {"CAA tag length 0", 257, RData().u8(0).u8(0).raw("x")},
        {"CAA tag of 16 bytes", 257, RData().u8(0).string("abcdefghijklmnop").raw("x")},
        {"CAA tag with a hyphen", 257, RData().u8(0).string("is-sue").raw("x")},
        {"CAA tag past the end", 257, RData().u8(0).u8(5).raw("iss")},
        {"HTTPS port before alpn", 65, svc({{3, {1, 187}}, {1, {2, 'h', '2'}}})},
        {"HTTPS repeated key", 65, svc({{9, {}}, {9, {}}})},
        {"HTTPS port of 3 bytes", 65, svc({{3, {0, 1, 187}}})},
        {"HTTPS ipv4hint of 6 bytes", 65, svc({{4, {1, 2, 3, 4, 5, 6}}})},
        {"HTTPS empty ipv4hint", 65, svc({{4, {}}})},
        {"HTTPS ipv6hint of 4 bytes", 65, svc({{6, {1, 2, 3, 4}}})},
        {"HTTPS mandatory odd", 65, svc({{0, {0, 1, 0}}})},
        {"HTTPS mandatory empty", 65, svc({{0, {}}})},
        {"HTTPS alpn empty", 65, svc({{1, {}}})},
        {"HTTPS alpn empty id", 65, svc({{1, {0}}})},
        {"HTTPS alpn id past value", 65, svc({{1, {3, 'h', '2'}}})},
        {"HTTPS no-default-alpn with value", 65, svc({{2, {0}}})},
        {"HTTPS ohttp with value", 65, svc({{8, {0}}})},
        {"HTTPS ech empty", 65, svc({{5, {}}})},
        {"HTTPS value past the end", 65, RData().u16(1).name(".").u16(9).u16(4).raw("ab")},
        {"HTTPS key without length", 65, RData().u16(1).name(".").u16(9)},
        {"HTTPS single byte left", 65, RData().u16(1).name(".").u8(0)},
        {"SVCB without target", 64, RData().u16(1)},
    };
    for (const auto& c : cases) {
        const auto out = render(c.type, c.data);
        EXPECT_TRUE(out.malformed) << c.what;
        EXPECT_EQ(out.text, generic(c.data)) << c.what;
    }
    EXPECT_EQ(render(1, RData().bytes({1, 2, 3, 4, 5})).text, "\\# 5 0102030405");
}

TEST(RecordDataText, UnknownTypesUseTheGenericFormWithoutMalformed) {
    for (const uint16_t type :
         {10, 11, 17, 18, 24, 25, 29, 37, 41, 42, 45, 49, 55, 108, 109, 249, 250, 255, 3, 65535}) {
        auto out = render(type, RData().bytes({0x01, 0xAB, 0xFF}));
        EXPECT_EQ(out.text, "\\# 3 01ABFF") << type;
        EXPECT_FALSE(out.malformed) << type;
        out = render(type, RData());
        EXPECT_EQ(out.text, "\\# 0") << type;
        EXPECT_FALSE(out.malformed) << type;
    }
}

TEST(RecordDataText, ResolvesNamesThroughEarlierPartsOfTheMessage) {
    // Bytes 0..16 hold www.example.com; the data of an MX follows at 17.
    std::vector<uint8_t> message = RData().name("www.example.com").flat();
    const size_t at = message.size();
    const auto mx = RData().u16(5).pointer(0).flat();
    message.insert(message.end(), mx.begin(), mx.end());
    message.push_back(0xEE); // not part of the data
    const ExactBuffer m(message);
    bool malformed = true;
    EXPECT_EQ(detail::recordDataText(DnsType::MX, m, at, 4, malformed), "5 www.example.com.");
    EXPECT_FALSE(malformed);

    // Labels in the data with a pointer to the owner's suffix.
    std::vector<uint8_t> second = RData().name("www.example.com").flat();
    const auto cname = RData().u8(4).raw("mail").pointer(4).flat();
    second.insert(second.end(), cname.begin(), cname.end());
    const ExactBuffer n(second);
    EXPECT_EQ(detail::recordDataText(DnsType::CNAME, n, at, cname.size(), malformed),
              "mail.example.com.");
    EXPECT_FALSE(malformed);

    // A pointer to the data itself or beyond is malformed.
    std::vector<uint8_t> forward = message;
    forward[at + 3] = uint8_t(at + 2);
    EXPECT_EQ(detail::recordDataText(DnsType::MX, ExactBuffer(forward), at, 4, malformed),
              "\\# 4 0005C013");
    EXPECT_TRUE(malformed);

    // A name whose labels run past the data end is malformed even though the
    // message goes on.
    const ExactBuffer cut{3, 'a', 'b', 'c', 0, 0xEE};
    EXPECT_EQ(detail::recordDataText(DnsType::NS, cut, 0, 4, malformed), "\\# 4 03616263");
    EXPECT_TRUE(malformed);
}

TEST(RecordDataText, RegionOutsideTheMessageIsCutToWhatExists) {
    const ExactBuffer m{1, 2, 3};
    bool malformed = false;
    EXPECT_EQ(detail::recordDataText(DnsType::A, m, 1, 10, malformed), "\\# 2 0203");
    EXPECT_TRUE(malformed);
    malformed = false;
    EXPECT_EQ(detail::recordDataText(DnsType::A, m, 9, 1, malformed), "\\# 0");
    EXPECT_TRUE(malformed);
}

} // namespace
} // namespace corvane::proto
