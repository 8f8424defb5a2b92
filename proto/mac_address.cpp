#include "proto/mac_address.h"

#include <algorithm>

namespace corvane::proto {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the hex digits of text into six bytes; every position of the text is
// either the separator (where isSeparator says so) or a hex digit.
template <typename IsSeparator>
bool readHex(std::string_view text, char separator, IsSeparator isSeparator, MacAddress& out) {
    int nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isSeparator(i)) {
            if (text[i] != separator) return false;
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0) return false;
        uint8_t& byte = out.bytes[size_t(nibble / 2)];
        byte = nibble % 2 == 0 ? uint8_t(value << 4) : uint8_t(byte | value);
        ++nibble;
    }
    return nibble == 12;
}

char* writeBytes(char* out, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) *out++ = ':';
        *out++ = hexDigits[bytes[i] >> 4];
        *out++ = hexDigits[bytes[i] & 0xF];
    }
    return out;
}

} // namespace

std::optional<MacAddress> MacAddress::parse(std::string_view text) {
    MacAddress mac;
    if (text.size() == 17) {
        const auto pairs = [](size_t i) { return i % 3 == 2; };
        if (readHex(text, ':', pairs, mac) || readHex(text, '-', pairs, mac)) return mac;
    } else if (text.size() == 14) {
        if (readHex(
                text, '.', [](size_t i) { return i == 4 || i == 9; }, mac))
            return mac;
    }
    return std::nullopt;
}

std::string MacAddress::toString() const {
    char buffer[17];
    return std::string(buffer, writeBytes(buffer, bytes.data(), 6));
}

bool MacAddress::isZero() const {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::string MacAddress::ouiText() const {
    char buffer[8];
    return std::string(buffer, writeBytes(buffer, bytes.data(), 3));
}

std::array<uint8_t, 8> MacAddress::eui64InterfaceId() const {
    return {uint8_t(bytes[0] ^ 0x02), bytes[1], bytes[2], 0xFF, 0xFE, bytes[3], bytes[4], bytes[5]};
}

IpAddress MacAddress::eui64Address(const IpAddress& network) const {
    std::array<uint8_t, 16> address{};
    std::copy(network.bytes.begin(), network.bytes.begin() + 8, address.begin());
    const auto id = eui64InterfaceId();
    std::copy(id.begin(), id.end(), address.begin() + 8);
    return IpAddress::v6(address, network.zone);
}

} // namespace corvane::proto
