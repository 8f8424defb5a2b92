#pragma once
// EDNS options (RFC 6891) and their one-line display text.

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::proto {

struct DnsOption {
    uint16_t code = 0;
    std::vector<uint8_t> data; // without code and length

    friend bool operator==(const DnsOption&, const DnsOption&) = default;
};

// The option's name, then its data in the form its code calls for (an
// address for CLIENT-SUBNET, seconds for TCP-KEEPALIVE, the info code and
// text for EDE, ...), else the data as spaced lower-case hex.
std::string dnsOptionText(const DnsOption& option);

} // namespace corvane::proto
