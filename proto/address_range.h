#pragma once
// Inclusive ranges of IP addresses of one family: their arithmetic on the
// 128-bit address key, their text form, and the parser of the range lists the
// user types (addresses, first-last ranges, prefixes, netmasks and IPv4 octet
// patterns such as "10.0.1-3.*").

#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::proto {

struct AddressRange {
    IpAddress first; // lowest address, inclusive
    IpAddress last;  // highest address, inclusive

    // last - first + 1; 0 when last orders before first or the families
    // differ; UINT64_MAX when the count does not fit in 64 bits.
    uint64_t size() const;
    // The address has the family of the range and lies within it (the zone
    // is ignored).
    bool contains(const IpAddress& address) const;
    // The length when the range is exactly one aligned CIDR block.
    std::optional<int> prefixLength() const;
    // The block of that length (clamped to the family) that holds the address.
    static AddressRange fromPrefix(const IpAddress& address, int length);
    // "10.0.0.1", "10.0.0.0/24", "fe80::%en0/64" or "10.0.0.5-10.0.0.9".
    std::string toString() const;
};

struct AddressRangeError {
    // 0 no error, 1 no token, 2 not an address, range or prefix, 3 bad prefix
    // length or netmask, 4 a range ends before it starts, 5 a range's ends are
    // of different families, 6 an octet pattern stands for more than 4096
    // ranges.
    int code = 0;
    std::string token; // the offending token after normalisation
};

// Sorted (IPv4 first, then by zone, then by address) and merged ranges; the
// error, when given, is always written.
std::optional<std::vector<AddressRange>> parseAddressRanges(std::string_view text,
                                                            AddressRangeError* error = nullptr);

// The sum of the ranges' sizes, saturating at UINT64_MAX.
uint64_t addressCount(const std::vector<AddressRange>& ranges);

// One above / one below, wrapping within the family; IPv6 keeps the zone.
IpAddress nextAddress(const IpAddress& address);
IpAddress previousAddress(const IpAddress& address);

// The overlap of two ranges of one family; the ends take a's zone.
std::optional<AddressRange> intersection(const AddressRange& a, const AddressRange& b);

// What is left of the range once every removed range is taken out, ascending.
std::vector<AddressRange> without(const AddressRange& range,
                                  const std::vector<AddressRange>& removed);

// The address of a family with the given key (IPv4 takes the low 32 bits and
// no zone; IPv6 takes the zone).
IpAddress addressFromKey(IpAddress::Family family, const AddressKey& key,
                         std::string_view zone = {});

} // namespace corvane::proto
