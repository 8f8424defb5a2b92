#pragma once
// The one way the decoders read received bytes: a cursor over a window of a
// message whose every read fails, and moves nowhere, when too few bytes are
// left before the window's end. Numbers are read in network byte order
// unless a read says otherwise.

#include <cstddef>
#include <cstdint>
#include <span>

#include "proto/byte_order.h"

namespace corvane::proto {

class ByteReader {
public:
    ByteReader() = default;
    // All of `bytes`.
    explicit ByteReader(std::span<const uint8_t> bytes) : message_(bytes), end_(bytes.size()) {}
    // The bytes from `offset` up to `end` of a message, both cut to the
    // message. The whole message stays at hand for fields that point back
    // into it (DNS name compression).
    ByteReader(std::span<const uint8_t> message, size_t offset, size_t end)
        : message_(message), end_(end < message.size() ? end : message.size()),
          pos_(offset < end_ ? offset : end_) {}

    // The position within the whole message.
    size_t offset() const { return pos_; }
    size_t end() const { return end_; }
    size_t remaining() const { return end_ - pos_; }
    bool atEnd() const { return pos_ == end_; }
    std::span<const uint8_t> message() const { return message_; }

    bool u8(uint8_t& value) {
        if (remaining() < 1) return false;
        value = message_[pos_++];
        return true;
    }
    bool u16(uint16_t& value) {
        if (remaining() < 2) return false;
        value = read16(message_, pos_);
        pos_ += 2;
        return true;
    }
    // The few little-endian fields (802.11 elements).
    bool u16le(uint16_t& value) {
        if (remaining() < 2) return false;
        value = uint16_t(message_[pos_] | message_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& value) {
        if (remaining() < 4) return false;
        value = read32(message_, pos_);
        pos_ += 4;
        return true;
    }
    bool bytes(size_t count, std::span<const uint8_t>& value) {
        if (remaining() < count) return false;
        value = message_.subspan(pos_, count);
        pos_ += count;
        return true;
    }
    bool skip(size_t count) {
        if (remaining() < count) return false;
        pos_ += count;
        return true;
    }
    // A reader of the next `count` bytes, in the same message, which this one
    // moves past.
    bool window(size_t count, ByteReader& part) {
        if (remaining() < count) return false;
        part = ByteReader(message_, pos_, pos_ + count);
        pos_ += count;
        return true;
    }
    // Everything up to the end, possibly nothing.
    std::span<const uint8_t> rest() {
        const auto value = message_.subspan(pos_, end_ - pos_);
        pos_ = end_;
        return value;
    }
    // A field whose length only its own reader knows: read(message, offset,
    // end) reads it at `offset`, moving that past it, and says whether it
    // could; this reader then moves as far, never past its end.
    template <typename Read> bool field(Read&& read) {
        size_t at = pos_;
        if (!read(message_, at, end_) || at < pos_ || at > end_) return false;
        pos_ = at;
        return true;
    }

private:
    std::span<const uint8_t> message_;
    size_t end_ = 0;
    size_t pos_ = 0;
};

} // namespace corvane::proto
