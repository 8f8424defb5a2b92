#include "proto/address_range.h"

#include "proto/typed_list.h"

#include <algorithm>
#include <array>
#include <bit>

namespace corvane::proto {

namespace {

using U128 = unsigned __int128;

constexpr size_t kMaxPatternRanges = 4096;

U128 toWide(const AddressKey& key) {
    return (U128{key.high} << 64) | key.low;
}

AddressKey toKey(U128 value) {
    return {static_cast<uint64_t>(value >> 64), static_cast<uint64_t>(value)};
}

U128 wideKey(const IpAddress& address) {
    return toWide(addressKey(address));
}

int familyBits(IpAddress::Family family) {
    return family == IpAddress::Family::IPv4 ? 32 : 128;
}

U128 familyMax(IpAddress::Family family) {
    return family == IpAddress::Family::IPv4 ? U128{0xFFFFFFFFu} : ~U128{0};
}

// The lowest n bits set, n from 0 to 128.
U128 lowBits(int n) {
    return n >= 128 ? ~U128{0} : (U128{1} << n) - 1;
}

int popcount(U128 value) {
    return std::popcount(static_cast<uint64_t>(value >> 64)) +
           std::popcount(static_cast<uint64_t>(value));
}

IpAddress fromWide(IpAddress::Family family, U128 value, std::string_view zone) {
    return addressFromKey(family, toKey(value), zone);
}

// One to three decimal digits without a leading zero (unless "0"), at most max.
std::optional<int> parseSmallNumber(std::string_view text, int max) {
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

std::optional<uint16_t> parseHexGroup(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    uint16_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = static_cast<uint16_t>(value << 4 | digit);
    }
    return value;
}

// "a/len" or "a/netmask". 0 on success, else the error code.
int parsePrefix(std::string_view token, size_t slash, std::vector<AddressRange>& out) {
    auto address = IpAddress::parse(token.substr(0, slash));
    if (!address) return 2;
    std::string_view rest = token.substr(slash + 1);
    if (auto length = parseSmallNumber(rest, familyBits(address->family))) {
        out.push_back(AddressRange::fromPrefix(*address, *length));
        return 0;
    }
    if (address->isV4()) {
        if (auto mask = IpAddress::parse(rest); mask && mask->isV4()) {
            const uint32_t bits = static_cast<uint32_t>(addressKey(*mask).low);
            const uint32_t hostBits = ~bits;
            if ((hostBits & (hostBits + 1)) == 0) {
                out.push_back(AddressRange::fromPrefix(*address, std::popcount(bits)));
                return 0;
            }
        }
    }
    return 3;
}

enum class Outcome { Built, Failed, NotThisForm };

// "first-last", tried at each '-' from the left.
Outcome parseFullRange(std::string_view token, std::vector<AddressRange>& out, int& code) {
    for (size_t dash = token.find('-'); dash != std::string_view::npos;
         dash = token.find('-', dash + 1)) {
        auto first = IpAddress::parse(token.substr(0, dash));
        if (!first) continue;
        auto last = IpAddress::parse(token.substr(dash + 1));
        if (!last) continue;
        if (first->family != last->family) {
            code = 5;
            return Outcome::Failed;
        }
        if (!last->zone.empty() && last->zone != first->zone) return Outcome::NotThisForm;
        if (compareAddresses(*last, *first) < 0) {
            code = 4;
            return Outcome::Failed;
        }
        last->zone = first->zone;
        out.push_back({std::move(*first), std::move(*last)});
        return Outcome::Built;
    }
    return Outcome::NotThisForm;
}

// "2001:db8::10-1f": the end replaces the last 16-bit group of the start.
Outcome parseShortIpv6Range(std::string_view token, std::vector<AddressRange>& out, int& code) {
    size_t dash = token.rfind('-');
    if (dash == std::string_view::npos) return Outcome::NotThisForm;
    auto group = parseHexGroup(token.substr(dash + 1));
    if (!group) return Outcome::NotThisForm;
    auto first = IpAddress::parse(token.substr(0, dash));
    if (!first || !first->isV6()) return Outcome::NotThisForm;
    IpAddress last = *first;
    last.bytes[14] = static_cast<uint8_t>(*group >> 8);
    last.bytes[15] = static_cast<uint8_t>(*group);
    if (compareAddresses(last, *first) < 0) {
        code = 4;
        return Outcome::Failed;
    }
    out.push_back({std::move(*first), std::move(last)});
    return Outcome::Built;
}

// "10.0.1-3.*": four octet parts, each "*", a number or n-m. 0 on success.
int parseOctetPattern(std::string_view token, std::vector<AddressRange>& out) {
    std::array<int, 4> lo{}, hi{};
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t dot = token.find('.', start);
        if ((part < 3) == (dot == std::string_view::npos)) return 2;
        std::string_view text =
            token.substr(start, part < 3 ? dot - start : std::string_view::npos);
        start = dot + 1;
        if (text == "*") {
            lo[part] = 0;
            hi[part] = 255;
            continue;
        }
        size_t dash = text.find('-');
        auto low = parseSmallNumber(text.substr(0, dash), 255);
        if (!low) return 2;
        auto high = low;
        if (dash != std::string_view::npos) {
            high = parseSmallNumber(text.substr(dash + 1), 255);
            if (!high) return 2;
            if (*high < *low) return 4;
        }
        lo[part] = *low;
        hi[part] = *high;
    }

    // The fourth part, and the third and second while the parts right of them
    // cover 0 to 255, fold into each range; the parts left of the tail are
    // enumerated, one range per combination.
    int tail = 3;
    while (tail > 0 && lo[tail] == 0 && hi[tail] == 255)
        --tail;
    size_t count = 1;
    for (int part = 0; part < tail; ++part) {
        count *= static_cast<size_t>(hi[part] - lo[part] + 1);
        if (count > kMaxPatternRanges) return 6;
    }

    std::array<int, 4> octet = lo;
    while (true) {
        std::array<uint8_t, 4> first{}, last{};
        for (int part = 0; part < 4; ++part) {
            first[part] = static_cast<uint8_t>(part < tail ? octet[part] : lo[part]);
            last[part] = static_cast<uint8_t>(part < tail ? octet[part] : hi[part]);
        }
        out.push_back({IpAddress::v4(first), IpAddress::v4(last)});
        int part = tail - 1;
        while (part >= 0 && octet[part] == hi[part]) {
            octet[part] = lo[part];
            --part;
        }
        if (part < 0) break;
        ++octet[part];
    }
    return 0;
}

// One token in the first form that applies. 0 on success, else the code.
int parseToken(std::string_view token, std::vector<AddressRange>& out) {
    if (size_t slash = token.find('/'); slash != std::string_view::npos)
        return parsePrefix(token, slash, out);
    if (auto address = IpAddress::parse(token)) {
        out.push_back({*address, *address});
        return 0;
    }
    int code = 2;
    if (token.find('-') != std::string_view::npos) {
        for (auto parseRange : {parseFullRange, parseShortIpv6Range}) {
            switch (parseRange(token, out, code)) {
            case Outcome::Built:
                return 0;
            case Outcome::Failed:
                return code;
            case Outcome::NotThisForm:
                break;
            }
        }
    }
    return parseOctetPattern(token, out);
}

std::optional<std::vector<AddressRange>> fail(AddressRangeError* error, int code,
                                              std::string_view token) {
    if (error) {
        error->code = code;
        error->token = token;
    }
    return std::nullopt;
}

} // namespace

IpAddress addressFromKey(IpAddress::Family family, const AddressKey& key, std::string_view zone) {
    if (family == IpAddress::Family::IPv4) {
        const auto v = static_cast<uint32_t>(key.low);
        return IpAddress::v4({static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(key.high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<uint8_t>(key.low >> (56 - 8 * i));
    }
    return IpAddress::v6(bytes, zone);
}

uint64_t AddressRange::size() const {
    if (first.family != last.family || compareAddresses(last, first) < 0) return 0;
    const U128 span = wideKey(last) - wideKey(first);
    if (span >= U128{UINT64_MAX}) return UINT64_MAX;
    return static_cast<uint64_t>(span) + 1;
}

bool AddressRange::contains(const IpAddress& address) const {
    if (address.family != first.family || last.family != first.family) return false;
    const AddressKey key = addressKey(address);
    return addressKey(first) <= key && key <= addressKey(last);
}

std::optional<int> AddressRange::prefixLength() const {
    if (first.family != last.family || compareAddresses(last, first) < 0) return std::nullopt;
    const U128 start = wideKey(first);
    const U128 span = wideKey(last) - start;
    if ((span & (span + 1)) != 0 || (start & span) != 0) return std::nullopt;
    return familyBits(first.family) - popcount(span);
}

AddressRange AddressRange::fromPrefix(const IpAddress& address, int length) {
    const int bits = familyBits(address.family);
    length = std::clamp(length, 0, bits);
    const U128 mask = lowBits(bits - length);
    const U128 key = wideKey(address);
    return {fromWide(address.family, key & ~mask, address.zone),
            fromWide(address.family, key | mask, address.zone)};
}

std::string AddressRange::toString() const {
    if (addressKey(first) == addressKey(last)) return first.toString();
    if (auto length = prefixLength()) return first.toString() + '/' + std::to_string(*length);
    std::string text = first.toString();
    text.push_back('-');
    if (last.zone.empty()) {
        text += last.toString();
    } else {
        IpAddress plain = last;
        plain.zone.clear();
        text += plain.toString();
    }
    return text;
}

std::optional<std::vector<AddressRange>> parseAddressRanges(std::string_view text,
                                                            AddressRangeError* error) {
    const std::string normalized = normalizeTypedList(text);
    const std::vector<std::string_view> tokens = splitTypedList(normalized);
    if (tokens.empty()) return fail(error, 1, {});

    std::vector<AddressRange> ranges;
    for (std::string_view token : tokens) {
        if (int code = parseToken(token, ranges); code != 0) return fail(error, code, token);
    }

    std::sort(ranges.begin(), ranges.end(), [](const AddressRange& a, const AddressRange& b) {
        if (a.first.family != b.first.family) return a.first.family < b.first.family;
        if (int order = a.first.zone.compare(b.first.zone); order != 0) return order < 0;
        return addressKey(a.first) < addressKey(b.first);
    });

    std::vector<AddressRange> merged;
    merged.reserve(ranges.size());
    for (AddressRange& range : ranges) {
        if (!merged.empty()) {
            AddressRange& back = merged.back();
            if (back.first.family == range.first.family && back.first.zone == range.first.zone) {
                const U128 end = wideKey(back.last);
                if (end == familyMax(back.last.family) || end + 1 >= wideKey(range.first)) {
                    if (wideKey(range.last) > end) back.last = std::move(range.last);
                    continue;
                }
            }
        }
        merged.push_back(std::move(range));
    }

    if (error) {
        error->code = 0;
        error->token.clear();
    }
    return merged;
}

uint64_t addressCount(const std::vector<AddressRange>& ranges) {
    uint64_t total = 0;
    for (const AddressRange& range : ranges) {
        const uint64_t size = range.size();
        if (size > UINT64_MAX - total) return UINT64_MAX;
        total += size;
    }
    return total;
}

IpAddress nextAddress(const IpAddress& address) {
    const U128 key = wideKey(address);
    const U128 next = key == familyMax(address.family) ? 0 : key + 1;
    return fromWide(address.family, next, address.zone);
}

IpAddress previousAddress(const IpAddress& address) {
    const U128 key = wideKey(address);
    const U128 previous = key == 0 ? familyMax(address.family) : key - 1;
    return fromWide(address.family, previous, address.zone);
}

std::optional<AddressRange> intersection(const AddressRange& a, const AddressRange& b) {
    if (a.first.family != b.first.family) return std::nullopt;
    const IpAddress& start = compareAddresses(b.first, a.first) > 0 ? b.first : a.first;
    const IpAddress& end = compareAddresses(b.last, a.last) < 0 ? b.last : a.last;
    if (compareAddresses(start, end) > 0) return std::nullopt;
    AddressRange result{start, end};
    if (result.first.isV6()) {
        result.first.zone = a.first.zone;
        result.last.zone = a.first.zone;
    }
    return result;
}

std::vector<AddressRange> without(const AddressRange& range,
                                  const std::vector<AddressRange>& removed) {
    std::vector<AddressRange> pieces{range};
    std::vector<AddressRange> next;
    for (const AddressRange& cut : removed) {
        next.clear();
        for (AddressRange& piece : pieces) {
            auto overlap = intersection(piece, cut);
            if (!overlap) {
                next.push_back(std::move(piece));
                continue;
            }
            if (compareAddresses(piece.first, overlap->first) < 0)
                next.push_back({piece.first, previousAddress(overlap->first)});
            if (compareAddresses(overlap->last, piece.last) < 0)
                next.push_back({nextAddress(overlap->last), piece.last});
        }
        pieces.swap(next);
    }
    return pieces;
}

} // namespace corvane::proto
