#pragma once
// The one address type of the program: IPv4 or IPv6 bytes with an optional
// IPv6 zone, its accepted text forms, its one printed form and its total order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::proto {

struct IpAddress {
    enum class Family : int32_t { IPv4 = 0, IPv6 = 1 };

    Family family = Family::IPv4;
    std::array<uint8_t, 16> bytes{};
    std::string zone;

    static std::optional<IpAddress> parse(std::string_view text);
    static IpAddress v4(const std::array<uint8_t, 4>& octets);
    static IpAddress v6(const std::array<uint8_t, 16>& bytes, std::string_view zone = {});

    std::string toString() const;

    bool isV4() const { return family == Family::IPv4; }
    bool isV6() const { return family == Family::IPv6; }
};

// The address read as an unsigned 128-bit number; the zone takes no part.
struct AddressKey {
    uint64_t high = 0;
    uint64_t low = 0;
    friend auto operator<=>(const AddressKey&, const AddressKey&) = default;
};
AddressKey addressKey(const IpAddress& address);

// -1, 0 or 1: IPv4 before IPv6, then by the address key; the zone is ignored.
int compareAddresses(const IpAddress& a, const IpAddress& b);

} // namespace corvane::proto
