// ICMP and ICMPv6 messages as a datagram socket hands them over, with and
// without the IPv4 header in front, for both families.

#include "proto/icmp_echo.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;
using Kind = EchoResponse::Kind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const auto family : {IpAddress::Family::IPv4, IpAddress::Family::IPv6}) {
        for (const bool withIpHeader : {false, true}) {
            const auto response = parseEchoResponse(family, bytes, withIpHeader);
            if (!response) continue;
            FUZZ_CHECK(withIpHeader ? response->ttl >= 0 && response->ttl <= 255
                                    : response->ttl == -1);
            FUZZ_CHECK(response->mtu >= 0 && response->mtu <= 65535);
            FUZZ_CHECK(response->kind == Kind::TooBig || response->mtu == 0);
            if (response->kind != Kind::Reply)
                FUZZ_CHECK(icmpErrorKind(family, response->type, response->code) == response->kind);
        }
    }
    return 0;
}
