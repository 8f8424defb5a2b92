#pragma once
// Host names and "host:port" text as typed in the target fields: a host name
// or an IP literal with an optional port, IPv6 in brackets when a port follows.

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::proto {

struct HostPort {
    std::string host;                 // as typed, without brackets and port
    std::optional<IpAddress> address; // set when host is an IP literal
    std::optional<uint16_t> port;     // set when a port was given
};

enum class HostPortError : int32_t {
    None = 0,
    Empty = 1,
    BadHost = 2,
    BadPort = 3,
};

// Letters, digits, '-' and '_' in dot-separated labels of 1 to 63 characters,
// at most 253 characters in all (one trailing dot allowed); the last label is
// not all digits.
bool isValidHostName(std::string_view text);

// The error, when given, is always written.
std::optional<HostPort> parseHostPort(std::string_view text, HostPortError* error = nullptr);

} // namespace corvane::proto
