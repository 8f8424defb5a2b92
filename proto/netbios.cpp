#include "proto/netbios.h"

#include "proto/byte_order.h"

#include <algorithm>

namespace corvane::proto {

namespace {

constexpr size_t kHeaderSize = 12;
constexpr uint16_t kTypeNbstat = 0x0021;
constexpr uint16_t kClassIn = 0x0001;
constexpr size_t kNameFieldSize = 15;
constexpr size_t kEntrySize = 18;
constexpr size_t kMaxNameSize = 255;

// Moves `at` past the name that starts there; false when the name is
// malformed or leaves the message.
bool skipName(std::span<const uint8_t> message, size_t& at) {
    size_t nameSize = 0;
    while (true) {
        if (at >= message.size()) return false;
        const uint8_t length = message[at];
        if (length == 0) {
            ++at;
            return true;
        }
        if ((length & 0xC0) == 0xC0) { // compression pointer: two bytes, ends the name
            if (message.size() - at < 2) return false;
            at += 2;
            return true;
        }
        if (length >= 64) return false;
        nameSize += size_t{length} + 1;
        // The name, with its final zero byte, stays below 256 bytes.
        if (nameSize + 1 > kMaxNameSize || message.size() - at < size_t{length} + 1) return false;
        at += size_t{length} + 1;
    }
}

std::string nameText(std::span<const uint8_t> field) {
    size_t end = field.size();
    while (end > 0 && (field[end - 1] == 0 || field[end - 1] == ' '))
        --end;
    std::string text;
    text.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        const uint8_t c = field[i];
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else { // Latin-1 to UTF-8
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

} // namespace

std::string NetBiosNodeStatus::computerName() const {
    for (const NetBiosName& entry : names)
        if (entry.suffix == 0x00 && !entry.group) return entry.name;
    return {};
}

std::string NetBiosNodeStatus::workgroup() const {
    for (const NetBiosName& entry : names)
        if (entry.suffix == 0x00 && entry.group) return entry.name;
    return {};
}

std::vector<uint8_t> buildNodeStatusRequest(uint16_t transactionId) {
    std::vector<uint8_t> request(50, 0);
    request[0] = static_cast<uint8_t>(transactionId >> 8);
    request[1] = static_cast<uint8_t>(transactionId);
    request[5] = 1; // one question; flags and the other counts stay zero
    // "*" padded with zeros to 16 bytes, first-level encoded: each byte as
    // 'A' plus its high nibble, then 'A' plus its low nibble.
    request[12] = 0x20;
    for (size_t i = 0; i < 16; ++i) {
        const uint8_t byte = i == 0 ? '*' : 0;
        request[13 + 2 * i] = static_cast<uint8_t>('A' + (byte >> 4));
        request[14 + 2 * i] = static_cast<uint8_t>('A' + (byte & 0x0F));
    }
    // request[45] ends the name.
    request[46] = kTypeNbstat >> 8;
    request[47] = kTypeNbstat & 0xFF;
    request[48] = kClassIn >> 8;
    request[49] = kClassIn & 0xFF;
    return request;
}

std::optional<NetBiosNodeStatus> parseNodeStatusResponse(std::span<const uint8_t> bytes,
                                                         uint16_t expectedId) {
    if (bytes.size() < kHeaderSize || read16(bytes, 0) != expectedId || !(bytes[2] & 0x80) ||
        (bytes[3] & 0x0F) != 0 || read16(bytes, 6) == 0)
        return std::nullopt;

    size_t at = kHeaderSize;
    for (uint16_t questions = read16(bytes, 4); questions > 0; --questions) {
        if (!skipName(bytes, at) || bytes.size() - at < 4) return std::nullopt;
        at += 4;
    }

    // The first answer record: name, type, class, TTL, data length, data.
    if (!skipName(bytes, at) || bytes.size() - at < 10) return std::nullopt;
    if (read16(bytes, at) != kTypeNbstat) return std::nullopt;
    const size_t dataLength = read16(bytes, at + 8);
    at += 10;
    if (dataLength == 0 || bytes.size() - at < dataLength) return std::nullopt;
    const std::span<const uint8_t> data = bytes.subspan(at, dataLength);

    NetBiosNodeStatus status;
    const size_t count = std::min<size_t>(data[0], (dataLength - 1) / kEntrySize);
    status.names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> entry = data.subspan(1 + i * kEntrySize, kEntrySize);
        std::string name = nameText(entry.first(kNameFieldSize));
        if (name.empty()) continue;
        status.names.push_back({std::move(name), entry[kNameFieldSize], (entry[16] & 0x80) != 0});
    }

    const size_t unitAt = 1 + count * kEntrySize;
    if (dataLength - unitAt >= 6) {
        MacAddress unit;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(unitAt), 6, unit.bytes.begin());
        if (!unit.isZero()) status.unitId = unit;
    }
    return status;
}

} // namespace corvane::proto
