#pragma once
// Byte-to-text encoders of DNS presentation texts.

#include <cstdint>
#include <span>
#include <string>

namespace corvane::proto {

// Two upper-case hexadecimal digits per byte, no separators.
std::string toHex(std::span<const uint8_t> bytes);
// RFC 4648 base64, standard alphabet, with '=' padding.
std::string toBase64(std::span<const uint8_t> bytes);
// RFC 4648 base32 with the extended-hex alphabet, without padding.
std::string toBase32Hex(std::span<const uint8_t> bytes);
// The same texts, appended to `out`.
void appendHex(std::string& out, std::span<const uint8_t> bytes);
void appendBase64(std::string& out, std::span<const uint8_t> bytes);
void appendBase32Hex(std::string& out, std::span<const uint8_t> bytes);

// The quoted-string form: the bytes in double quotes, '\' and '"' escaped
// with a backslash, bytes below 0x20 or above 0x7E as \DDD.
std::string toQuotedString(std::span<const uint8_t> bytes);
// Appends the quoted-string form to `out`.
void appendQuotedString(std::string& out, std::span<const uint8_t> bytes);

} // namespace corvane::proto
