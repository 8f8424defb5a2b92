// Writes the seed inputs of every fuzz target, built from the same kinds of
// messages and texts the unit tests use:
//
//   cmake --build build --target fuzz_make_seeds
//   build/tests/fuzz/fuzz_make_seeds tests/fuzz/corpus
//
// Each seed lands in <directory>/<target>/seed-<what>; existing files are
// overwritten, others are left alone.

#include "tests/support/dns_builder.h"
#include "tests/support/nl80211_messages.h"

#include <linux/nl80211.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using corvane::test::DnsBuilder;
using corvane::test::RData;

fs::path root;
size_t written = 0;

void seed(std::string_view target, std::string_view what, const Bytes& bytes) {
    const fs::path directory = root / target;
    fs::create_directories(directory);
    std::ofstream out(directory / ("seed-" + std::string(what)),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ++written;
}

void seedText(std::string_view target, std::string_view what, std::string_view text) {
    seed(target, what, Bytes(text.begin(), text.end()));
}

// Several texts of one target, named by their position.
void seedTexts(std::string_view target, std::initializer_list<std::string_view> texts) {
    int n = 0;
    for (const auto text : texts)
        seedText(target, std::to_string(n++), text);
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes be16(uint16_t value) {
    return {uint8_t(value >> 8), uint8_t(value)};
}

// --- DNS ---------------------------------------------------------------------

struct Rdata {
    const char* what;
    uint16_t type;
    RData data;
};

std::vector<Rdata> recordData() {
    const Bytes digest{0x2B, 0xB1, 0x83, 0xAF};
    const Bytes key{'a', 'b', 'c', 'd'};
    RData svcb = RData().u16(16).name("svc.example");
    const auto param = [&](uint16_t k, const Bytes& value) {
        svcb.u16(k).u16(uint16_t(value.size())).bytes(value);
    };
    param(0, {0, 1, 0, 4});
    param(1, {2, 'h', '2', 2, 'h', '3'});
    param(2, {});
    param(3, {0x01, 0xBB});
    param(4, {192, 0, 2, 1});
    param(5, {'a', 'b', 'c'});
    param(6, RData().ipv6("2001:db8::1").flat());
    param(7, {'/', 'q'});
    param(9, {'x'});
    return {
        {"a", 1, RData().ipv4("192.0.2.1")},
        {"aaaa", 28, RData().ipv6("2001:db8::1")},
        {"ns", 2, RData().name("ns1.example.com")},
        {"cname", 5, RData().name("Target.Example")},
        {"ptr", 12, RData().name("1.2.0.192.in-addr.arpa")},
        {"dname", 39, RData().name("a.x")},
        {"soa", 6,
         corvane::test::rdataSoa("ns.example", "host.example", 2024010101, 7200, 3600, 1209600,
                                 300)},
        {"hinfo", 13, RData().string("PC").string("Linux 6")},
        {"mx", 15, corvane::test::rdataMx(10, "mail.example")},
        {"txt", 16, corvane::test::rdataTxt({"ab", "c\"d", "a\tb", ""})},
        {"spf", 99, corvane::test::rdataTxt({"v=spf1 -all"})},
        {"srv", 33, RData().u16(0).u16(5).u16(5060).name("sip.example")},
        {"naptr", 35,
         RData().u16(100).u16(10).string("S").string("SIP+D2U").string("").name(
             "_sip._udp.example")},
        {"ds", 43, RData().u16(60485).u8(5).u8(1).bytes(digest)},
        {"cds", 59, RData().u16(0).u8(0).u8(0).u8(0)},
        {"sshfp", 44, RData().u8(4).u8(2).bytes(digest)},
        {"rrsig", 46,
         RData()
             .u16(1)
             .u8(13)
             .u8(2)
             .u32(3600)
             .u32(4294967295u)
             .u32(0)
             .u16(12345)
             .name("example")
             .bytes(key)},
        {"nsec", 47, RData().name("b.example").bytes({0, 6, 0x62, 0, 0, 0, 0, 0x03, 1, 1, 0x80})},
        {"dnskey", 48, RData().u16(257).u8(3).u8(13).bytes(key)},
        {"cdnskey", 60, RData().u16(0).u8(3).u8(0).u8(0)},
        {"nsec3", 50,
         RData()
             .u8(1)
             .u8(0)
             .u16(10)
             .u8(2)
             .bytes({0xAA, 0xBB})
             .u8(5)
             .bytes({0xFF, 0, 0, 0, 1})
             .bytes({0, 1, 0x20})},
        {"nsec3param", 51, RData().u8(1).u8(0).u16(65535).u8(1).u8(0x0F)},
        {"tlsa", 52, RData().u8(3).u8(1).u8(1).bytes(digest)},
        {"smimea", 53, RData().u8(0).u8(0).u8(0).u8(1)},
        {"openpgpkey", 61, RData().bytes(key)},
        {"csync", 62, RData().u32(66).u16(3).bytes({0, 1, 0x22})},
        {"zonemd", 63, RData().u32(2018031500).u8(1).u8(1).bytes(digest)},
        {"svcb", 64, svcb},
        {"https", 65, RData().u16(1).name(".").u16(1).u16(3).string("h2").u16(3).u16(2).u16(443)},
        {"uri", 256, RData().u16(10).u16(1).raw("ftp://ftp1.example.com/public")},
        {"caa", 257, RData().u8(0).string("issue").raw("ca.example.net")},
        {"unknown", 65280, RData().bytes({0x01, 0xAB, 0xFF})},
        {"mx-cut", 15, RData().u16(1).pointer(200)},
        {"nsec-falling", 47, RData().name("b").bytes({1, 1, 0x80, 0, 1, 0x40})},
    };
}

struct Option {
    const char* what;
    uint16_t code;
    Bytes data;
};

std::vector<Option> ednsOptions() {
    return {
        {"nsid", 3, {'n', 's', '1'}},
        {"subnet4", 8, {0x00, 0x01, 0x18, 0x00, 0xC0, 0x00, 0x02}},
        {"subnet6", 8, {0x00, 0x02, 0x38, 0x10, 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1}},
        {"cookie", 10, {1, 2, 3, 4, 5, 6, 7, 8, 0xAB, 0xCD, 0xEF, 0x01, 2, 3, 4, 5}},
        {"keepalive", 11, {0x00, 0x96}},
        {"padding", 12, Bytes(12, 0)},
        {"ede", 15, {0x00, 0x12, 'n', 'o'}},
        {"dau", 5, {8, 13}},
        {"expire", 9, {0, 0, 0x0E, 0x10}},
        {"chain", 13, {7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0}},
        {"keytag", 14, {0x4F, 0x66}},
        {"report", 18, {0}},
        {"zoneversion", 19, {2, 0, 0, 0, 0, 1}},
        {"unknown", 65001, {0xFF}},
    };
}

void dnsSeeds() {
    seed("dns_message", "header", DnsBuilder(0xBEEF).build());
    seed("dns_message", "trailing", DnsBuilder(1).trailing({1, 2, 3}).build());
    seed("dns_message", "chain",
         DnsBuilder(7)
             .qr()
             .rd()
             .ra()
             .compress()
             .question("www.Example.org", 1)
             .answer("www.Example.org", 5, 300, corvane::test::rdataName("edge.cdn.Example.org"))
             .answer("edge.cdn.Example.org", 5, 60, corvane::test::rdataName("a1.cdn.Example.org"))
             .answer("a1.cdn.Example.org", 1, 20, corvane::test::rdataA("203.0.113.7"))
             .authority("Example.org", 6, 3600,
                        corvane::test::rdataSoa("ns1.Example.org", "hostmaster.Example.org",
                                                2024010101, 7200, 900, 1209600, 300))
             .additional("ns1.Example.org", 28, 3600, corvane::test::rdataAaaa("2001:db8::53"))
             .build());
    auto truncated = DnsBuilder(1)
                         .qr()
                         .tc()
                         .question("example", 16)
                         .answer("example", 16, 5, corvane::test::rdataTxt({"first"}))
                         .answer("example", 16, 5, corvane::test::rdataTxt({"second"}))
                         .build();
    truncated.resize(truncated.size() - 3);
    seed("dns_message", "truncated", truncated);
    seed("dns_message", "two-opts",
         DnsBuilder()
             .answer(".", 41, 0, RData())
             .additional("x", 41, 0, RData().u16(3).u16(0), 512)
             .opt(4096, 0, {{3, {'n', 's'}}})
             .opt(512, 0)
             .build());
    seed("dns_message", "opt-cut",
         DnsBuilder(2).rcode(3).opt(1232, 0xAB027FFF).build() + Bytes{0, 3, 0, 9, 1});

    std::vector<DnsBuilder::Option> options;
    for (const auto& option : ednsOptions()) {
        options.push_back({option.code, option.data});
        seed("dns_rdata", std::string("option-") + option.what, be16(option.code) + option.data);
    }
    seed(
        "dns_message", "edns",
        DnsBuilder(3).qr().ad().cd().question("example", 1).opt(1232, 0x01008000, options).build());

    for (const auto& [what, type, data] : recordData()) {
        seed("dns_rdata", what, be16(type) + data.flat());
        for (const bool compress : {false, true}) {
            DnsBuilder message(0x4242);
            message.qr().aa().compress(compress).question("host.example", type);
            message.answer("host.example", type, 3600, data);
            if (compress) message.opt(1232);
            seed("dns_message", std::string(what) + (compress ? "-compressed" : ""),
                 message.build());
        }
    }

    seedTexts("dns_text", {".",
                           "com.",
                           "www.Example.COM",
                           "\\065b",
                           "a\\.b.c",
                           "a\\\\b",
                           "\\000\\255",
                           "a b",
                           "\\256",
                           "abc\\",
                           "_sip._udp.example.",
                           "A",
                           "aaaa",
                           "TYPE65535",
                           "type0",
                           "NSEC3PARAM",
                           "IN",
                           "chaos",
                           "HESIOD",
                           "CLASS255",
                           "class65536"});
}

// --- ICMP --------------------------------------------------------------------

Bytes ipv4Header(uint8_t protocol, uint8_t ttl, size_t length = 20) {
    Bytes header(length, 0);
    header[0] = uint8_t(0x40 | (length / 4));
    header[8] = ttl;
    header[9] = protocol;
    return header;
}

Bytes ipv6Header(uint8_t nextHeader) {
    Bytes header(40, 0);
    header[0] = 0x60;
    header[6] = nextHeader;
    header[7] = 64;
    return header;
}

Bytes icmp(uint8_t type, uint8_t code, uint32_t rest = 0) {
    return {type,         code, 0, 0, uint8_t(rest >> 24), uint8_t(rest >> 16), uint8_t(rest >> 8),
            uint8_t(rest)};
}

void icmpSeeds() {
    const Bytes payload{1, 2, 3, 4};
    const Bytes requestV4 = icmp(8, 0, 0x12340007) + payload;
    const Bytes requestV6 = icmp(128, 0, 0x12340007) + payload;
    const Bytes quotedV4 = ipv4Header(1, 1) + requestV4;
    const Bytes quotedV6 = ipv6Header(58) + requestV6;
    seed("icmp_echo", "reply4", icmp(0, 0, 0x12340007) + payload);
    seed("icmp_echo", "reply4-header", ipv4Header(1, 57, 24) + icmp(0, 0, 0x12340007) + payload);
    seed("icmp_echo", "reply6", icmp(129, 0, 0x12340007) + payload);
    // The errors, also for the reader of the destination they quote.
    for (const char* target : {"icmp_echo", "icmp_quoted"}) {
        seed(target, "time-exceeded4", ipv4Header(1, 250) + icmp(11, 0) + quotedV4);
        seed(target, "unreachable4", icmp(3, 13) + quotedV4);
        seed(target, "too-big4", ipv4Header(1, 64) + icmp(3, 4, 1400) + quotedV4);
        seed(target, "time-exceeded6", icmp(3, 0) + quotedV6);
        seed(target, "too-big6", icmp(2, 0, 1280) + quotedV6);
        seed(target, "unreachable6", icmp(1, 4) + quotedV6);
    }
}

// --- NetBIOS -----------------------------------------------------------------

Bytes starName() {
    Bytes name{0x20, 'C', 'K'};
    name.insert(name.end(), 30, 'A');
    name.push_back(0);
    return name;
}

Bytes nodeStatus(uint16_t questions, const Bytes& data) {
    Bytes out = be16(0x1234) + be16(0x8400) + be16(questions) + be16(1) + be16(0) + be16(0);
    for (uint16_t q = 0; q < questions; ++q)
        out = out + starName() + be16(0x21) + be16(1);
    out = out + starName() + be16(0x21) + be16(1) + Bytes{0, 0, 0, 0};
    return out + be16(uint16_t(data.size())) + data;
}

void netbiosSeeds() {
    struct Entry {
        std::string name;
        uint8_t suffix;
        bool group;
    };
    const std::vector<Entry> entries{{"DESKTOP-1", 0x00, false},
                                     {"WORKGROUP", 0x00, true},
                                     {"DESKTOP-1", 0x20, false},
                                     {"\xC4ZTEST", 0x03, false},
                                     {"..__MSBROWSE__.", 0x01, true}};
    Bytes data{uint8_t(entries.size())};
    for (const auto& entry : entries) {
        std::string field = entry.name;
        field.resize(15, ' ');
        data.insert(data.end(), field.begin(), field.end());
        data.push_back(entry.suffix);
        data.push_back(entry.group ? 0x84 : 0x04);
        data.push_back(0);
    }
    const Bytes unit{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    seed("netbios", "answer", nodeStatus(0, data + unit + Bytes(40, 0)));
    seed("netbios", "with-question", nodeStatus(1, data + unit));
    seed("netbios", "no-unit", nodeStatus(0, data));
    seed("netbios", "empty", nodeStatus(0, {0}));
}

// --- Whois -------------------------------------------------------------------

void whoisSeeds() {
    seedTexts("whois_referral",
              {"refer:        192.0.2.43\n", "refer: whois.example.net:4343\n",
               "  whois server :\twhois.example.com  \n",
               "ReferralServer: whois://192.0.2.43:4321/\n",
               "ReferralServer: rwhois://192.0.2.43:4321\nWhois Server: 192.0.2.44\n",
               "Registrar WHOIS Server: [2001:db8::43]:4343\r\n", "Whois Server: 2001:db8::43\n",
               "% comment\n# comment\ndomain: EXAMPLE\r\nrefer: 192.0.2.43\r\nstatus: ok\r\n",
               "refer: see the registry's web site\nrefer: 192.0.2.47"});
}

// --- Wi-Fi -------------------------------------------------------------------

Bytes element(uint8_t id, const Bytes& data) {
    return Bytes{id, uint8_t(data.size())} + data;
}

Bytes suites(const std::vector<Bytes>& akms) {
    Bytes out{1, 0, 0x00, 0x0f, 0xac, 0x04, 1, 0, 0x00, 0x0f, 0xac, 0x04};
    out.push_back(uint8_t(akms.size()));
    out.push_back(0);
    for (const auto& akm : akms)
        out = out + akm;
    return out;
}

Bytes wifiElements(int variant) {
    const Bytes ssid = element(0, {'c', 'a', 'f', 'e'});
    const Bytes rsn = element(48, suites({{0x00, 0x0f, 0xac, 0x02}, {0x00, 0x0f, 0xac, 0x08}}) +
                                      Bytes{0x0c, 0x00});
    const Bytes wpa =
        element(221, Bytes{0x00, 0x50, 0xf2, 0x01} +
                         suites({{0x00, 0x50, 0xf2, 0x02}, {0x00, 0x50, 0xf2, 0x01}}));
    Bytes htOperation(22, 0);
    htOperation[0] = 36;
    htOperation[1] = 0x05;
    Bytes he(22, 0);
    he[0] = 35;
    Bytes eht(14, 0);
    eht[0] = 108;
    const Bytes p2p = element(221, {0x50, 0x6F, 0x9A, 0x09, 0x02, 0x02, 0x00, 0x21, 0x01});
    switch (variant) {
    case 0:
        return ssid + rsn + element(45, Bytes(26, 0)) + element(61, htOperation);
    case 1:
        return ssid + wpa + element(191, Bytes(12, 0)) + element(192, {1, 42, 50, 0xfc, 0xff});
    case 2:
        return ssid + rsn + element(255, he) + element(255, eht);
    case 3:
        return ssid + p2p + element(114, {'m', 'e', 's', 'h'});
    default:
        return ssid + element(48, {1, 0});
    }
}

void wifiSeeds() {
    for (int variant = 0; variant < 5; ++variant)
        seed("wifi_elements", std::to_string(variant), wifiElements(variant));

    using Attributes = corvane::test::NlAttributes;
    Attributes interface;
    interface.u32(NL80211_ATTR_IFINDEX, 4)
        .string(NL80211_ATTR_IFNAME, "wlan0")
        .u32(NL80211_ATTR_WIPHY, 1)
        .u32(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_STATION)
        .add(NL80211_ATTR_MAC, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55});
    seed("nl80211_scan", "interface",
         corvane::test::nlMessage(NL80211_CMD_NEW_INTERFACE, interface));

    Attributes bss;
    bss.add(NL80211_BSS_BSSID, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55})
        .u32(NL80211_BSS_FREQUENCY, 5180)
        .u16(NL80211_BSS_CAPABILITY, 0x0011)
        .s32(NL80211_BSS_SIGNAL_MBM, -5400)
        .u32(NL80211_BSS_STATUS, NL80211_BSS_STATUS_ASSOCIATED)
        .add(NL80211_BSS_INFORMATION_ELEMENTS, wifiElements(0))
        .add(NL80211_BSS_BEACON_IES, wifiElements(1));
    Attributes scan;
    scan.u32(NL80211_ATTR_GENERATION, 7).u32(NL80211_ATTR_IFINDEX, 3).nested(NL80211_ATTR_BSS, bss);
    seed("nl80211_scan", "bss", corvane::test::nlMessage(NL80211_CMD_NEW_SCAN_RESULTS, scan));

    Attributes info;
    info.u32(NL80211_SURVEY_INFO_FREQUENCY, 2437)
        .add(NL80211_SURVEY_INFO_NOISE, {0xA0})
        .flag(NL80211_SURVEY_INFO_IN_USE);
    Attributes survey;
    survey.u32(NL80211_ATTR_IFINDEX, 3).nested(NL80211_ATTR_SURVEY_INFO, info);
    seed("nl80211_scan", "survey",
         corvane::test::nlMessage(NL80211_CMD_NEW_SURVEY_RESULTS, survey));

    Attributes event;
    event.u32(NL80211_ATTR_WIPHY, 0).u32(NL80211_ATTR_IFINDEX, 3);
    seed("nl80211_scan", "triggered", corvane::test::nlMessage(NL80211_CMD_TRIGGER_SCAN, event));
    seed("nl80211_scan", "aborted", corvane::test::nlMessage(NL80211_CMD_SCAN_ABORTED, event));

    // The same attribute streams without their message, and one that breaks off.
    seed("netlink_attributes", "flat", interface.bytes);
    seed("netlink_attributes", "nested", scan.bytes);
    Attributes damaged;
    damaged.u32(NL80211_ATTR_IFINDEX, 3).raw(40, NL80211_ATTR_BSS, {1, 2, 3, 4});
    seed("netlink_attributes", "damaged", damaged.bytes);
}

// --- Typed texts -------------------------------------------------------------

void textSeeds() {
    seedTexts("ip_address",
              {"192.0.2.1", "0.0.0.0", "255.255.255.255", "::", "::1", "2001:db8::1",
               "2001:DB8:0:0:1:0:0:1", "fe80::1%en0", "fe80::1%25", "::ffff:192.0.2.1",
               "64:ff9b::192.0.2.33", "1:2:3:4:5:6:7:8", "1::", "01.2.3.4", "1:2:3:4:5:6:7::"});
    seedTexts("mac_address", {"00:1a:2B:3c:4D:5e", "00-1A-2B-3C-4D-5E", "001a.2b3c.4d5e",
                              "ff:ff:ff:ff:ff:ff", "00:1a:2b:3c:4d", "00:1a-2b:3c:4d:5e"});
    seedTexts("host_port", {"example.com", "example.com:8080", "192.0.2.1", "192.0.2.1:22",
                            "2001:db8::1", "[2001:db8::1]:443", "[fe80::1%en0]:22", "[::1]",
                            "host.", "a_b-c.example:65535", "123", "[192.0.2.1]:80", "host:0"});
    seedTexts("port_list", {"22", "22, 80-90, 8000-", "-1024", "1-65535", "443;80 \t 8080\n",
                            "90-80", "22 \xE2\x80\x93 25", "0", "65536"});
    seedTexts("address_range",
              {"192.0.2.1", "10.0.0.0/24", "10.0.0.0/255.255.255.0", "10.0.0.5-10.0.0.9",
               "10.0.1-3.*", "10.*.*.*", "2001:db8::10-1f", "fe80::%en0/64", "fe80::1%en0-fe80::9",
               "2001:db8::/32, 192.0.2.0/28; 198.51.100.7", "10.0.0.9-10.0.0.1",
               "10.0.0.1-2001:db8::1", "*.*.*.*", "10.0.0.0 \xE2\x80\x93 10.0.0.3", "10.0.0.0/33"});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-DIRECTORY\n", argv[0]);
        return 2;
    }
    root = argv[1];
    dnsSeeds();
    icmpSeeds();
    netbiosSeeds();
    whoisSeeds();
    wifiSeeds();
    textSeeds();
    std::printf("%zu seeds written to %s\n", written, root.c_str());
    return 0;
}
