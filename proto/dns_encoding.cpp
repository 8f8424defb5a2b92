#include "proto/dns_encoding.h"

namespace corvane::proto {

std::string toHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string toBase64(std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[v >> 12 & 0x3F];
        text += kAlphabet[v >> 6 & 0x3F];
        text += kAlphabet[v & 0x3F];
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (left == 2) v |= uint32_t(bytes[i + 1]) << 8;
        text += kAlphabet[v >> 18];
        text += kAlphabet[v >> 12 & 0x3F];
        text += left == 2 ? kAlphabet[v >> 6 & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::string toBase32Hex(std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string text;
    uint32_t buffer = 0;
    int bits = 0;
    for (const uint8_t b : bytes) {
        buffer = (buffer << 8 | b) & 0xFFF;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text += kAlphabet[buffer >> bits & 0x1F];
        }
    }
    if (bits > 0) text += kAlphabet[buffer << (5 - bits) & 0x1F];
    return text;
}

void appendQuotedString(std::string& out, std::span<const uint8_t> bytes) {
    out.reserve(out.size() + bytes.size() + 2);
    out += '"';
    for (const uint8_t b : bytes) {
        if (b == '\\' || b == '"') {
            out += '\\';
            out += char(b);
        } else if (b < 0x20 || b > 0x7E) {
            out += '\\';
            out += char('0' + b / 100);
            out += char('0' + b / 10 % 10);
            out += char('0' + b % 10);
        } else {
            out += char(b);
        }
    }
    out += '"';
}

std::string toQuotedString(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() + 2);
    appendQuotedString(text, bytes);
    return text;
}

} // namespace corvane::proto
