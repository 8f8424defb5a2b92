#pragma once
// Numbers in network byte order (big-endian), as every wire format of the
// codecs carries them. The reads take the offset of the first byte and do no
// bounds check: received bytes are read through ByteReader
// (proto/byte_reader.h), which checks first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::proto {

inline uint16_t read16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

inline uint32_t read32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(read16(bytes, at)) << 16 | read16(bytes, at + 2);
}

inline void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

inline void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, uint16_t(value >> 16));
    put16(out, uint16_t(value));
}

} // namespace corvane::proto
