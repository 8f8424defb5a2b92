#pragma once
// Six-byte IEEE 802 MAC addresses: text forms, vendor prefix and the modified
// EUI-64 interface identifier.

#include "proto/ip_address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::proto {

struct MacAddress {
    std::array<uint8_t, 6> bytes{};

    static std::optional<MacAddress> parse(std::string_view text);
    std::string toString() const;
    bool isZero() const;
    std::string ouiText() const;
    std::array<uint8_t, 8> eui64InterfaceId() const;
    IpAddress eui64Address(const IpAddress& network) const;

    friend bool operator==(const MacAddress&, const MacAddress&) = default;
};

} // namespace corvane::proto
