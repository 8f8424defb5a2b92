#include "proto/netbios.h"

#include "proto/byte_reader.h"

#include <algorithm>

namespace corvane::proto {

namespace {

constexpr uint16_t kTypeNbstat = 0x0021;
constexpr uint16_t kClassIn = 0x0001;
constexpr size_t kNameFieldSize = 15;
constexpr size_t kEntrySize = 18;
constexpr size_t kMaxNameSize = 255;

// Moves past the name at the reader's position; false when the name is
// malformed or leaves the message.
bool skipName(ByteReader& reader) {
    size_t nameSize = 0;
    for (;;) {
        uint8_t length = 0;
        if (!reader.u8(length)) return false;
        if (length == 0) return true;
        // A compression pointer: two bytes, and the end of the name.
        if ((length & 0xC0) == 0xC0) return reader.skip(1);
        if (length >= 64) return false;
        nameSize += size_t{length} + 1;
        // The name, with its final zero byte, stays below 256 bytes.
        if (nameSize + 1 > kMaxNameSize || !reader.skip(length)) return false;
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
    ByteReader reader(bytes);
    uint16_t id = 0;
    uint8_t flags = 0;
    uint8_t rcode = 0;
    uint16_t questions = 0;
    uint16_t answers = 0;
    if (!reader.u16(id) || !reader.u8(flags) || !reader.u8(rcode) || !reader.u16(questions) ||
        !reader.u16(answers) || !reader.skip(4))
        return std::nullopt;
    if (id != expectedId || !(flags & 0x80) || (rcode & 0x0F) != 0 || answers == 0)
        return std::nullopt;

    for (; questions > 0; --questions)
        if (!skipName(reader) || !reader.skip(4)) return std::nullopt; // type, class

    // The first answer record: name, type, class, TTL, data length, data.
    uint16_t type = 0;
    uint16_t dataLength = 0;
    ByteReader data;
    if (!skipName(reader) || !reader.u16(type) || !reader.skip(6) || !reader.u16(dataLength) ||
        type != kTypeNbstat || dataLength == 0 || !reader.window(dataLength, data))
        return std::nullopt;

    NetBiosNodeStatus status;
    uint8_t announced = 0;
    data.u8(announced);
    const size_t count = std::min<size_t>(announced, data.remaining() / kEntrySize);
    status.names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::span<const uint8_t> field;
        uint8_t suffix = 0;
        uint8_t nameFlags = 0;
        if (!data.bytes(kNameFieldSize, field) || !data.u8(suffix) || !data.u8(nameFlags) ||
            !data.skip(1))
            return std::nullopt;
        std::string name = nameText(field);
        if (name.empty()) continue;
        status.names.push_back({std::move(name), suffix, (nameFlags & 0x80) != 0});
    }

    std::span<const uint8_t> unitBytes;
    if (data.bytes(6, unitBytes)) {
        MacAddress unit;
        std::copy(unitBytes.begin(), unitBytes.end(), unit.bytes.begin());
        if (!unit.isZero()) status.unitId = unit;
    }
    return status;
}

} // namespace corvane::proto
