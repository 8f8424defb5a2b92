#include "proto/icmp_echo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane::proto {
namespace {

using Bytes = std::vector<uint8_t>;
using Kind = EchoResponse::Kind;
constexpr auto V4 = IpAddress::Family::IPv4;
constexpr auto V6 = IpAddress::Family::IPv6;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An IPv4 header of the given length (20 + options) with protocol and TTL.
Bytes ipv4Header(uint8_t protocol, uint8_t ttl = 64, size_t length = 20) {
    Bytes header(length, 0);
    header[0] = static_cast<uint8_t>(0x40 | (length / 4));
    header[8] = ttl;
    header[9] = protocol;
    const Bytes source{198, 51, 100, 1}, destination{203, 0, 113, 9};
    std::copy(source.begin(), source.end(), header.begin() + 12);
    std::copy(destination.begin(), destination.end(), header.begin() + 16);
    return header;
}

Bytes ipv6Header(uint8_t nextHeader) {
    Bytes header(40, 0);
    header[0] = 0x60;
    header[6] = nextHeader;
    header[7] = 64;
    header[8] = 0x20; // 2001:db8::1 to 2001:db8::2
    header[9] = 0x01;
    header[10] = 0x0d;
    header[11] = 0xb8;
    header[23] = 1;
    header[24] = 0x20;
    header[25] = 0x01;
    header[26] = 0x0d;
    header[27] = 0xb8;
    header[39] = 2;
    return header;
}

Bytes icmp(uint8_t type, uint8_t code, uint32_t rest = 0) {
    return {type,
            code,
            0,
            0,
            static_cast<uint8_t>(rest >> 24),
            static_cast<uint8_t>(rest >> 16),
            static_cast<uint8_t>(rest >> 8),
            static_cast<uint8_t>(rest)};
}

Bytes echoRequestV4() {
    return buildEchoRequest(V4, 0x1234, 7, Bytes{1, 2, 3, 4});
}
Bytes echoRequestV6() {
    return buildEchoRequest(V6, 0x1234, 7, Bytes{1, 2, 3, 4});
}

// Parses the first n bytes from a heap buffer of exactly n bytes, so that any
// read past the end is caught by AddressSanitizer.
std::optional<EchoResponse> parseExact(IpAddress::Family family, const Bytes& bytes, size_t n,
                                       bool withIpHeader) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[n]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
    return parseEchoResponse(family, std::span<const uint8_t>(copy.get(), n), withIpHeader);
}

std::optional<EchoResponse> parseExact(IpAddress::Family family, const Bytes& bytes,
                                       bool withIpHeader) {
    return parseExact(family, bytes, bytes.size(), withIpHeader);
}

TEST(InternetChecksum, KnownValues) {
    EXPECT_EQ(internetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    EXPECT_EQ(internetChecksum(Bytes{0x01}), 0xFEFF);
    EXPECT_EQ(internetChecksum(Bytes{}), 0xFFFF);
    // Carries that need more than one fold.
    EXPECT_EQ(internetChecksum(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02}), 0xFFFD);
    // Long inputs (beyond what a 32-bit running sum could hold) still verify.
    Bytes big(200000, 0xFF);
    EXPECT_EQ(internetChecksum(big), 0);
}

TEST(EchoRequest, Layout) {
    const Bytes payload{0x61, 0x62, 0x63};
    const Bytes v4 = buildEchoRequest(V4, 0x1234, 1, payload);
    EXPECT_EQ(v4, (Bytes{0x08, 0x00, 0x21, 0x68, 0x12, 0x34, 0x00, 0x01, 0x61, 0x62, 0x63}));
    EXPECT_EQ(internetChecksum(v4), 0);
    EXPECT_EQ(buildEchoRequest(V6, 0x1234, 1, payload),
              (Bytes{0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x01, 0x61, 0x62, 0x63}));
    EXPECT_EQ(buildEchoRequest(V4, 0xFFFF, 0xFFFF, {}).size(), 8u);
    EXPECT_EQ(internetChecksum(buildEchoRequest(V4, 0xABCD, 0x8000, Bytes(56, 0xA5))), 0);
}

TEST(EchoResponse, ReplyWithAndWithoutIpHeader) {
    const Bytes reply = icmp(0, 0, 0x12340007) + Bytes{1, 2, 3};
    auto plain = parseExact(V4, reply, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind, Kind::Reply);
    EXPECT_EQ(plain->identifier, 0x1234);
    EXPECT_EQ(plain->sequence, 7);
    EXPECT_EQ(plain->ttl, -1);
    EXPECT_EQ(plain->mtu, 0);

    // A 24-byte header (with options) is skipped; the TTL comes from it.
    auto withOptions = parseExact(V4, ipv4Header(1, 57, 24) + reply, true);
    ASSERT_TRUE(withOptions);
    EXPECT_EQ(withOptions->kind, Kind::Reply);
    EXPECT_EQ(withOptions->ttl, 57);
    EXPECT_EQ(withOptions->sequence, 7);

    auto v6 = parseExact(V6, icmp(129, 0, 0xBEEF0102), false);
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->kind, Kind::Reply);
    EXPECT_EQ(v6->type, 129);
    EXPECT_EQ(v6->identifier, 0xBEEF);
    EXPECT_EQ(v6->sequence, 0x0102);
}

TEST(EchoResponse, RejectsWhatIsNoUsableMessage) {
    const Bytes reply = icmp(0, 0, 0x12340007);
    EXPECT_FALSE(parseExact(V4, ipv4Header(6) + reply, true));             // TCP
    EXPECT_FALSE(parseExact(V4, reply, 7, false));                         // 7 bytes of ICMP
    EXPECT_FALSE(parseExact(V4, ipv4Header(1) + reply, 27, true));         // ICMP cut short
    EXPECT_FALSE(parseExact(V4, ipv6Header(58) + reply, true));            // not IPv4
    EXPECT_FALSE(parseExact(V4, ipv4Header(1, 64, 24) + reply, 23, true)); // header cut
    Bytes shortIhl = ipv4Header(1) + reply;
    shortIhl[0] = 0x44; // header length 16
    EXPECT_FALSE(parseExact(V4, shortIhl, true));
    Bytes longIhl = ipv4Header(1) + reply;
    longIhl[0] = 0x4F; // 60-byte header, more than the 28 bytes present
    EXPECT_FALSE(parseExact(V4, longIhl, true));
    EXPECT_FALSE(parseExact(V4, icmp(8, 0), false));   // an echo request
    EXPECT_FALSE(parseExact(V4, icmp(129, 0), false)); // ICMPv6 reply on IPv4
    EXPECT_FALSE(parseExact(V6, icmp(0, 0), false));   // IPv4 reply on ICMPv6
    EXPECT_FALSE(parseExact(V4, icmp(5, 1), false));   // redirect
    EXPECT_FALSE(parseExact(V6, icmp(135, 0), false)); // neighbour solicitation
    EXPECT_FALSE(parseExact(V4, Bytes{}, false));
    EXPECT_FALSE(parseExact(V4, Bytes{}, true));
}

TEST(EchoResponse, TimeExceededQuotingOurEcho) {
    const Bytes message = ipv4Header(1, 250) + icmp(11, 0) + ipv4Header(1, 1) + echoRequestV4();
    auto parsed = parseExact(V4, message, true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, Kind::TimeExceeded);
    EXPECT_EQ(parsed->type, 11);
    EXPECT_EQ(parsed->identifier, 0x1234);
    EXPECT_EQ(parsed->sequence, 7);
    EXPECT_EQ(parsed->ttl, 250);
    EXPECT_EQ(parsed->mtu, 0);

    // The quoted echo may be cut right after its 8-byte header; one byte less
    // and at every shorter length nothing is read past the buffer.
    const size_t minimum = 20 + 8 + 20 + 8;
    EXPECT_TRUE(parseExact(V4, message, minimum, true));
    for (size_t n = 0; n < minimum; ++n)
        EXPECT_FALSE(parseExact(V4, message, n, true)) << n;

    // A quoted header with options is skipped too.
    auto options = parseExact(V4, icmp(11, 1) + ipv4Header(1, 1, 32) + echoRequestV4(), false);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->sequence, 7);
}

TEST(EchoResponse, ErrorsAboutOtherTrafficAreDropped) {
    const Bytes udp = Bytes{0x30, 0x39, 0x82, 0x9a, 0x00, 0x10, 0x00, 0x00};
    EXPECT_FALSE(parseExact(V4, icmp(11, 0) + ipv4Header(17) + udp, false));
    // Quoted ICMP that is no echo request (an echo reply, say).
    EXPECT_FALSE(parseExact(V4, icmp(3, 1) + ipv4Header(1) + icmp(0, 0, 0x12340007), false));
    // Quoted header length that does not fit what is left.
    Bytes badQuote = icmp(3, 1) + ipv4Header(1) + echoRequestV4();
    badQuote[8] = 0x4F;
    EXPECT_FALSE(parseExact(V4, badQuote, false));
    // ICMPv6: the quoted packet must be IPv6 with ICMPv6 next; extension
    // headers (hop-by-hop 0) are not followed.
    EXPECT_FALSE(parseExact(V6, icmp(3, 0) + ipv6Header(0) + echoRequestV6(), false));
    EXPECT_FALSE(parseExact(V6, icmp(3, 0) + ipv6Header(17) + udp, false));
    Bytes notV6 = icmp(1, 4) + ipv6Header(58) + echoRequestV6();
    notV6[8] = 0x45;
    EXPECT_FALSE(parseExact(V6, notV6, false));
}

TEST(EchoResponse, TooBigCarriesTheMtu) {
    auto v4 = parseExact(V4, icmp(3, 4, 1400) + ipv4Header(1) + echoRequestV4(), false);
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->kind, Kind::TooBig);
    EXPECT_EQ(v4->mtu, 1400);
    EXPECT_EQ(v4->identifier, 0x1234);
    // IPv4 reads only the low 16 bits (bytes 6-7).
    auto v4High = parseExact(V4, icmp(3, 4, 0xFFFF0576) + ipv4Header(1) + echoRequestV4(), false);
    ASSERT_TRUE(v4High);
    EXPECT_EQ(v4High->mtu, 1398);

    const Bytes v6Message = icmp(2, 0, 70000) + ipv6Header(58) + echoRequestV6();
    auto v6 = parseExact(V6, v6Message, false);
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->kind, Kind::TooBig);
    EXPECT_EQ(v6->mtu, 65535);
    EXPECT_EQ(v6->sequence, 7);
    EXPECT_EQ(v6->ttl, -1);
    for (size_t n = 0; n < 8 + 40 + 8; ++n)
        EXPECT_FALSE(parseExact(V6, v6Message, n, false)) << n;

    auto v6Small = parseExact(V6, icmp(2, 0, 1280) + ipv6Header(58) + echoRequestV6(), false);
    ASSERT_TRUE(v6Small);
    EXPECT_EQ(v6Small->mtu, 1280);
}

TEST(EchoResponse, UnreachableKindsFromTheMessage) {
    struct Case {
        IpAddress::Family family;
        uint8_t type, code;
        Kind kind;
    };
    for (const Case& c :
         {Case{V4, 3, 1, Kind::HostUnreachable}, Case{V4, 3, 13, Kind::Prohibited},
          Case{V6, 1, 4, Kind::PortUnreachable}, Case{V6, 3, 1, Kind::TimeExceeded}}) {
        const Bytes quote =
            c.family == V4 ? ipv4Header(1) + echoRequestV4() : ipv6Header(58) + echoRequestV6();
        auto parsed = parseExact(c.family, icmp(c.type, c.code) + quote, false);
        ASSERT_TRUE(parsed) << int(c.type) << "/" << int(c.code);
        EXPECT_EQ(parsed->kind, c.kind);
        EXPECT_EQ(parsed->code, c.code);
        EXPECT_EQ(parsed->mtu, 0);
    }
}

TEST(IcmpErrorKind, Table) {
    struct Case {
        IpAddress::Family family;
        uint8_t type, code;
        std::optional<Kind> kind;
    };
    const Case cases[] = {
        {V4, 11, 0, Kind::TimeExceeded},
        {V4, 11, 1, Kind::TimeExceeded},
        {V4, 3, 0, Kind::NetworkUnreachable},
        {V4, 3, 6, Kind::NetworkUnreachable},
        {V4, 3, 11, Kind::NetworkUnreachable},
        {V4, 3, 1, Kind::HostUnreachable},
        {V4, 3, 7, Kind::HostUnreachable},
        {V4, 3, 12, Kind::HostUnreachable},
        {V4, 3, 2, Kind::ProtocolUnreachable},
        {V4, 3, 3, Kind::PortUnreachable},
        {V4, 3, 4, Kind::TooBig},
        {V4, 3, 9, Kind::Prohibited},
        {V4, 3, 10, Kind::Prohibited},
        {V4, 3, 13, Kind::Prohibited},
        {V4, 3, 5, Kind::OtherUnreachable},
        {V4, 3, 8, Kind::OtherUnreachable},
        {V4, 3, 14, Kind::OtherUnreachable},
        {V4, 3, 200, Kind::OtherUnreachable},
        {V4, 0, 0, std::nullopt},
        {V4, 8, 0, std::nullopt},
        {V4, 12, 0, std::nullopt},
        {V4, 2, 0, std::nullopt},
        {V6, 3, 0, Kind::TimeExceeded},
        {V6, 3, 1, Kind::TimeExceeded},
        {V6, 2, 0, Kind::TooBig},
        {V6, 1, 0, Kind::NetworkUnreachable},
        {V6, 1, 1, Kind::Prohibited},
        {V6, 1, 5, Kind::Prohibited},
        {V6, 1, 6, Kind::Prohibited},
        {V6, 1, 2, Kind::OtherUnreachable},
        {V6, 1, 7, Kind::OtherUnreachable},
        {V6, 1, 255, Kind::OtherUnreachable},
        {V6, 1, 3, Kind::HostUnreachable},
        {V6, 1, 4, Kind::PortUnreachable},
        {V6, 129, 0, std::nullopt},
        {V6, 128, 0, std::nullopt},
        {V6, 4, 0, std::nullopt},
        {V6, 11, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(icmpErrorKind(c.family, c.type, c.code), c.kind)
            << (c.family == V4 ? "v4 " : "v6 ") << int(c.type) << "/" << int(c.code);
}

// Header lengths and cuts that disagree with the bytes, for each kind of
// message: rejected without a read past the buffer, or read as far as it
// fits when the bytes run on.
TEST(EchoResponse, LengthsThatDisagreeWithTheBytes) {
    const Bytes reply = icmp(0, 0, 0x12340007);
    const Bytes quotedV4 = ipv4Header(1) + echoRequestV4();
    const Bytes quotedV6 = ipv6Header(58) + echoRequestV6();
    const auto withIhl = [](Bytes bytes, size_t at, uint8_t ihl) {
        bytes[at] = uint8_t(0x40 | ihl);
        return bytes;
    };
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* name;
        IpAddress::Family family;
        Bytes bytes;
        bool withIpHeader;
        bool read;
    };
    const Case cases[] = {
        {"reply of its header alone", V4, reply, false, true},
        {"reply one byte short", V4, cut(reply, 7), false, false},
        {"reply with a payload", V4, reply + Bytes(100, 0xAA), false, true},
        {"outer header of 24 bytes, 20 sent", V4, withIhl(ipv4Header(1) + reply, 0, 6), true,
         false},
        {"outer header claiming 60 bytes, 52 sent", V4,
         withIhl(ipv4Header(1) + reply + Bytes(24, 0), 0, 15), true, false},
        {"outer header of 60 bytes", V4, ipv4Header(1, 64, 60) + reply, true, true},
        {"outer header length below 20", V4, withIhl(ipv4Header(1) + reply, 0, 4), true, false},
        {"outer header cut at 19 bytes", V4, cut(ipv4Header(1), 19), true, false},
        {"quoted header claiming more than is left", V4, withIhl(icmp(3, 1) + quotedV4, 8, 12),
         false, false},
        {"quoted echo cut to 7 bytes", V4, cut(icmp(3, 1) + quotedV4, 8 + 20 + 7), false, false},
        {"quoted echo with its payload cut", V4, cut(icmp(3, 1) + quotedV4, 8 + 20 + 8), false,
         true},
        {"quoted IPv6 header cut at 39 bytes", V6, cut(icmp(1, 4) + quotedV6, 8 + 39), false,
         false},
        {"too big with the quoted echo cut", V6, cut(icmp(2, 0, 1280) + quotedV6, 8 + 40 + 7),
         false, false},
        {"too big cut inside its MTU", V6, cut(icmp(2, 0, 1280), 6), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseExact(c.family, c.bytes, c.withIpHeader).has_value(), c.read) << c.name;
}

} // namespace
} // namespace corvane::proto
