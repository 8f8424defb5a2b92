#include "proto/ip_address.h"

#include <algorithm>

namespace corvane::proto {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isZoneChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Exactly four decimal parts of one to three digits, no leading zeros, each at
// most 255, separated by single dots and nothing else.
bool parseDottedQuad(std::string_view text, uint8_t* out) {
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        const size_t start = pos;
        unsigned value = 0;
        while (pos < text.size() && isDigit(text[pos]) && pos - start < 3) {
            value = value * 10 + unsigned(text[pos] - '0');
            ++pos;
        }
        const size_t digits = pos - start;
        if (digits == 0 || (digits > 1 && text[start] == '0') || value > 255) return false;
        out[part] = uint8_t(value);
    }
    return pos == text.size();
}

std::optional<IpAddress> parseV6(std::string_view text) {
    std::string_view zone;
    if (const size_t percent = text.find('%'); percent != std::string_view::npos) {
        zone = text.substr(percent + 1);
        text = text.substr(0, percent);
        if (zone.empty() || !std::all_of(zone.begin(), zone.end(), isZoneChar)) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    if (text[0] == ':' && (text.size() < 2 || text[1] != ':')) return std::nullopt;

    uint16_t groups[8] = {};
    int count = 0;
    int doubleColon = -1;
    size_t pos = 0;
    if (text.size() >= 2 && text[0] == ':' && text[1] == ':') {
        doubleColon = 0;
        pos = 2;
    }
    while (pos < text.size()) {
        if (count == 8) return std::nullopt;
        size_t end = text.find(':', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view group = text.substr(pos, end - pos);
        if (end == text.size() && group.find('.') != std::string_view::npos) {
            uint8_t quad[4];
            if (count > 6 || !parseDottedQuad(group, quad)) return std::nullopt;
            groups[count++] = uint16_t(quad[0] << 8 | quad[1]);
            groups[count++] = uint16_t(quad[2] << 8 | quad[3]);
            break;
        }
        if (group.empty() || group.size() > 4) return std::nullopt;
        unsigned value = 0;
        for (char c : group) {
            const int digit = hexValue(c);
            if (digit < 0) return std::nullopt;
            value = value << 4 | unsigned(digit);
        }
        groups[count++] = uint16_t(value);
        if (end == text.size()) break;
        if (end + 1 < text.size() && text[end + 1] == ':') {
            if (doubleColon >= 0) return std::nullopt;
            doubleColon = count;
            pos = end + 2;
        } else {
            if (end + 1 == text.size()) return std::nullopt;
            pos = end + 1;
        }
    }

    if (doubleColon < 0 ? count != 8 : count >= 8) return std::nullopt;

    std::array<uint8_t, 16> bytes{};
    int slot = 0;
    const int before = doubleColon < 0 ? count : doubleColon;
    for (int i = 0; i < before; ++i, ++slot) {
        bytes[2 * slot] = uint8_t(groups[i] >> 8);
        bytes[2 * slot + 1] = uint8_t(groups[i]);
    }
    slot = 8 - (count - before);
    for (int i = before; i < count; ++i, ++slot) {
        bytes[2 * slot] = uint8_t(groups[i] >> 8);
        bytes[2 * slot + 1] = uint8_t(groups[i]);
    }
    return IpAddress::v6(bytes, zone);
}

char* writeDecimal(char* out, uint8_t value) {
    if (value >= 100) *out++ = char('0' + value / 100);
    if (value >= 10) *out++ = char('0' + value / 10 % 10);
    *out++ = char('0' + value % 10);
    return out;
}

char* writeDotted(char* out, const uint8_t* octets) {
    for (int i = 0; i < 4; ++i) {
        if (i > 0) *out++ = '.';
        out = writeDecimal(out, octets[i]);
    }
    return out;
}

char* writeHexGroup(char* out, unsigned group) {
    static constexpr char digits[] = "0123456789abcdef";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const unsigned nibble = group >> shift & 0xF;
        if (nibble != 0 || started || shift == 0) {
            *out++ = digits[nibble];
            started = true;
        }
    }
    return out;
}

uint64_t bigEndian64(const uint8_t* p) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | p[i];
    return value;
}

} // namespace

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    std::array<uint8_t, 4> octets;
    if (parseDottedQuad(text, octets.data())) return v4(octets);
    return parseV6(text);
}

IpAddress IpAddress::v4(const std::array<uint8_t, 4>& octets) {
    IpAddress address;
    address.family = Family::IPv4;
    std::copy(octets.begin(), octets.end(), address.bytes.begin());
    return address;
}

IpAddress IpAddress::v6(const std::array<uint8_t, 16>& bytes, std::string_view zone) {
    IpAddress address;
    address.family = Family::IPv6;
    address.bytes = bytes;
    address.zone.assign(zone);
    return address;
}

std::string IpAddress::toString() const {
    // Longest form: eight groups of four digits and seven colons.
    char buffer[40];
    char* out = buffer;
    if (family == Family::IPv4) return std::string(buffer, writeDotted(out, bytes.data()));

    const bool mapped =
        std::all_of(bytes.begin(), bytes.begin() + 10, [](uint8_t b) { return b == 0; }) &&
        bytes[10] == 0xFF && bytes[11] == 0xFF;
    if (mapped) {
        static constexpr std::string_view prefix = "::ffff:";
        out = std::copy(prefix.begin(), prefix.end(), out);
        out = writeDotted(out, bytes.data() + 12);
    } else {
        unsigned groups[8];
        for (int i = 0; i < 8; ++i)
            groups[i] = unsigned(bytes[2 * i]) << 8 | bytes[2 * i + 1];
        int bestStart = -1;
        int bestLength = 1; // a single zero group is never compressed
        for (int i = 0; i < 8;) {
            if (groups[i] != 0) {
                ++i;
                continue;
            }
            int j = i;
            while (j < 8 && groups[j] == 0)
                ++j;
            if (j - i > bestLength) {
                bestStart = i;
                bestLength = j - i;
            }
            i = j;
        }
        for (int i = 0; i < 8; ++i) {
            if (i == bestStart) {
                *out++ = ':';
                *out++ = ':';
                i += bestLength - 1;
                continue;
            }
            if (out != buffer && out[-1] != ':') *out++ = ':';
            out = writeHexGroup(out, groups[i]);
        }
    }

    std::string result;
    result.reserve(size_t(out - buffer) + (zone.empty() ? 0 : zone.size() + 1));
    result.append(buffer, out);
    if (!zone.empty()) {
        result += '%';
        result += zone;
    }
    return result;
}

AddressKey addressKey(const IpAddress& address) {
    const uint8_t* b = address.bytes.data();
    if (address.family == IpAddress::Family::IPv4)
        return {0, uint64_t(b[0]) << 24 | uint64_t(b[1]) << 16 | uint64_t(b[2]) << 8 | b[3]};
    return {bigEndian64(b), bigEndian64(b + 8)};
}

int compareAddresses(const IpAddress& a, const IpAddress& b) {
    if (a.family != b.family) return a.family == IpAddress::Family::IPv4 ? -1 : 1;
    const auto order = addressKey(a) <=> addressKey(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace corvane::proto
