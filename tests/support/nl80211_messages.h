#pragma once
// Builds nl80211 messages as the kernel sends them (nlmsghdr, genlmsghdr and
// attributes with netlink's 4-byte alignment), for tests that replay them
// into the Wi-Fi backend's readers.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace corvane::test {

using Bytes = std::vector<uint8_t>;

class NlAttributes {
public:
    NlAttributes& add(uint16_t type, const Bytes& payload);
    NlAttributes& u16(uint16_t type, uint16_t value) { return pod(type, value); }
    NlAttributes& u32(uint16_t type, uint32_t value) { return pod(type, value); }
    NlAttributes& s32(uint16_t type, int32_t value) { return pod(type, value); }
    NlAttributes& flag(uint16_t type) { return add(type, {}); }
    // With its terminating NUL.
    NlAttributes& string(uint16_t type, const char* text);
    // Marked NLA_F_NESTED, as the kernel does.
    NlAttributes& nested(uint16_t type, const NlAttributes& inner);
    // An attribute whose header claims `length`, whatever the payload.
    NlAttributes& raw(uint16_t length, uint16_t type, const Bytes& payload);

    Bytes bytes;

private:
    template <typename T> NlAttributes& pod(uint16_t type, T value) {
        Bytes payload(sizeof value);
        std::memcpy(payload.data(), &value, sizeof value);
        return add(type, payload);
    }
};

// One generic-netlink message of the nl80211 family.
Bytes nlMessage(uint8_t command, const NlAttributes& attributes);

// Overwrites a message's nlmsg_len.
void setNlLength(Bytes& message, uint32_t length);

// A copy in a heap block of exactly its size, so that a read past the end is
// caught by the address sanitizer.
class ExactBytes {
public:
    explicit ExactBytes(const Bytes& bytes);
    std::span<const uint8_t> span() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_;
};

// 802.11 information elements.
Bytes concat(std::initializer_list<Bytes> parts);
Bytes element(uint8_t id, const Bytes& data);

} // namespace corvane::test
