// Address texts: whatever parses prints to a text that parses back to the
// same address and prints the same again. Without a zone, the accepted forms
// are those of the C library's inet_pton, which serves as a second opinion.

#include "proto/ip_address.h"
#include "tests/fuzz/fuzz_check.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

using namespace corvane::proto;

namespace {

// What inet_pton makes of the text, tried as IPv4 and then as IPv6.
std::optional<IpAddress> systemParse(const std::string& text) {
    uint8_t bytes[16] = {};
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1)
        return IpAddress::v4({bytes[0], bytes[1], bytes[2], bytes[3]});
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
        std::array<uint8_t, 16> all;
        std::copy(bytes, bytes + 16, all.begin());
        return IpAddress::v6(all);
    }
    return std::nullopt;
}

bool same(const IpAddress& a, const IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes && a.zone == b.zone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = corvane::fuzz::textOf(data, size);
    const auto address = IpAddress::parse(text);

    if (text.find('%') == std::string_view::npos && text.find('\0') == std::string_view::npos) {
        const auto system = systemParse(std::string(text));
        FUZZ_CHECK(address.has_value() == system.has_value());
        if (address) FUZZ_CHECK(same(*address, *system));
    }

    if (!address) return 0;
    FUZZ_CHECK(address->isV6() || address->zone.empty());
    const std::string printed = address->toString();
    const auto again = IpAddress::parse(printed);
    FUZZ_CHECK(again && same(*again, *address));
    FUZZ_CHECK(compareAddresses(*again, *address) == 0);
    FUZZ_CHECK(again->toString() == printed);
    return 0;
}
