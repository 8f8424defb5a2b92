#include "proto/dns_encoding.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::proto {
namespace {

// Grows `out` by `count` bytes and returns where they start; every encoder
// sizes its text first and then writes it in place.
char* grow(std::string& out, size_t count) {
    const size_t at = out.size();
    out.resize(at + count);
    return out.data() + at;
}

// How many bytes more than one each byte takes in a quoted string: 1 for a
// backslash escape, 3 for \DDD.
constexpr std::array<uint8_t, 256> kQuotedExtra = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = b == '\\' || b == '"' ? 1 : (b < 0x20 || b > 0x7E) ? 3 : 0;
    return table;
}();

// Whether any of the eight bytes in `x` needs an escape in a quoted string:
// below 0x20, above 0x7E, '"' or '\\'.
constexpr bool anyToEscape(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const uint64_t below = (x - kOnes * 0x20) & ~x & kHigh;
    const uint64_t above = ((x + kOnes) | x) & kHigh;
    return (below | above | hasZero(x ^ (kOnes * '"')) | hasZero(x ^ (kOnes * '\\'))) != 0;
}

// How many leading bytes need no escape; sixteen or eight at a time where it
// can.
size_t plainPrefix(const uint8_t* data, size_t size) {
    size_t i = 0;
#if defined(__SSE2__)
    // Signed compares: below 0x20 takes in 0x80..0xFF as well.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; size - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return i + size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    for (; size - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (anyToEscape(word)) break;
    }
    while (i < size && kQuotedExtra[data[i]] == 0)
        ++i;
    return i;
}

} // namespace

void appendHex(std::string& out, std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char* p = grow(out, bytes.size() * 2);
    for (const uint8_t b : bytes) {
        *p++ = kDigits[b >> 4];
        *p++ = kDigits[b & 0x0F];
    }
}

void appendBase64(std::string& out, std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    char* p = grow(out, (bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[v >> 12 & 0x3F];
        *p++ = kAlphabet[v >> 6 & 0x3F];
        *p++ = kAlphabet[v & 0x3F];
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (left == 2) v |= uint32_t(bytes[i + 1]) << 8;
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[v >> 12 & 0x3F];
        *p++ = left == 2 ? kAlphabet[v >> 6 & 0x3F] : '=';
        *p = '=';
    }
}

void appendBase32Hex(std::string& out, std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    char* p = grow(out, (bytes.size() * 8 + 4) / 5);
    uint32_t buffer = 0;
    int bits = 0;
    for (const uint8_t b : bytes) {
        buffer = (buffer << 8 | b) & 0xFFF;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            *p++ = kAlphabet[buffer >> bits & 0x1F];
        }
    }
    if (bits > 0) *p = kAlphabet[buffer << (5 - bits) & 0x1F];
}

std::string toHex(std::span<const uint8_t> bytes) {
    std::string text;
    appendHex(text, bytes);
    return text;
}

std::string toBase64(std::span<const uint8_t> bytes) {
    std::string text;
    appendBase64(text, bytes);
    return text;
}

std::string toBase32Hex(std::span<const uint8_t> bytes) {
    std::string text;
    appendBase32Hex(text, bytes);
    return text;
}

void appendQuotedString(std::string& out, std::span<const uint8_t> bytes) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    // One pass: plain runs are copied whole into room for the bytes and an
    // eighth more for escapes, which grows only when escapes are many.
    const size_t at = out.size();
    out.resize(at + size + size / 8 + 6);
    char* p = out.data() + at;
    *p++ = '"';
    for (size_t i = 0; i < size;) {
        const size_t run = plainPrefix(data + i, size - i);
        if (run > 0) std::memcpy(p, data + i, run);
        p += run;
        i += run;
        if (i == size) break;
        // Room for this escape, the bytes after it and the closing quote.
        if (size_t(out.data() + out.size() - p) < size - i + 4) {
            const size_t used = size_t(p - out.data());
            out.resize(used + size - i + 4 + size / 8);
            p = out.data() + used;
        }
        const uint8_t b = data[i++];
        *p++ = '\\';
        if (kQuotedExtra[b] == 1) {
            *p++ = char(b);
        } else {
            *p++ = char('0' + b / 100);
            *p++ = char('0' + b / 10 % 10);
            *p++ = char('0' + b % 10);
        }
    }
    *p++ = '"';
    out.resize(size_t(p - out.data()));
}

std::string toQuotedString(std::span<const uint8_t> bytes) {
    std::string text;
    appendQuotedString(text, bytes);
    return text;
}

} // namespace corvane::proto
