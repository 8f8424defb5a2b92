// The destination quoted by an ICMP or ICMPv6 error as a raw socket hands it
// over, read beside the echo codec: every error the codec accepts names one,
// and it is the address at its place in the quoted header, whatever follows.

#include "net/icmp_raw.h"
#include "proto/icmp_echo.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <vector>

using namespace corvane;
using Family = proto::IpAddress::Family;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0xA5);
    for (const bool v6 : {false, true}) {
        for (const bool withIpHeader : {false, true}) {
            const auto destination = net::quotedDestination(v6, bytes, withIpHeader);
            const auto response =
                proto::parseEchoResponse(v6 ? Family::IPv6 : Family::IPv4, bytes, withIpHeader);
            if (response && response->kind != proto::EchoResponse::Kind::Reply)
                FUZZ_CHECK(destination.has_value());
            if (!destination) continue;
            FUZZ_CHECK(destination->family == (v6 ? Family::IPv6 : Family::IPv4));
            // The address is the bytes at the destination's place, after the
            // outer IPv4 header, the ICMP header and the quoted header's start.
            const size_t outer = withIpHeader ? size_t{data[0] & 0x0Fu} * 4 : 0;
            const size_t at = outer + 8 + (v6 ? 24 : 16);
            const size_t length = v6 ? 16 : 4;
            if (withIpHeader) FUZZ_CHECK(outer >= 20);
            FUZZ_CHECK(at + length <= size);
            FUZZ_CHECK(std::equal(destination->bytes.begin(), destination->bytes.begin() + length,
                                  data + at));
            // Bytes after the quoted header change nothing.
            const auto again = net::quotedDestination(v6, longer, withIpHeader);
            FUZZ_CHECK(again && proto::compareAddresses(*again, *destination) == 0);
        }
    }
    return 0;
}
