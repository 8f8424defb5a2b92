#include "proto/dns_name.h"

#include <algorithm>
#include <array>

namespace corvane::proto {
namespace {

constexpr size_t kMaxLabel = 63;
constexpr size_t kMaxWireSize = 255;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr uint8_t foldAscii(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? uint8_t(c - 'A' + 'a') : c;
}

bool validLabels(const std::vector<std::string>& labels) {
    size_t wire = 1;
    for (const auto& label : labels) {
        if (label.empty() || label.size() > kMaxLabel) return false;
        wire += label.size() + 1;
    }
    return wire <= kMaxWireSize;
}

// How many bytes more than one each label byte takes in a name's text: 1 for
// a backslash escape, 3 for \DDD.
constexpr std::array<uint8_t, 256> kTextExtra = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        switch (b) {
        case '"':
        case '$':
        case '(':
        case ')':
        case '.':
        case ';':
        case '@':
        case '\\':
            table[b] = 1;
            break;
        default:
            table[b] = b < 33 || b > 126 ? 3 : 0;
        }
    }
    return table;
}();

// Appends one label's text and its dot.
void appendLabelText(std::string& out, const char* label, size_t size) {
    size_t extra = 0;
    for (size_t i = 0; i < size; ++i)
        extra += kTextExtra[uint8_t(label[i])];
    if (extra == 0) {
        out.append(label, size);
        out += '.';
        return;
    }
    const size_t at = out.size();
    out.resize(at + size + extra + 1);
    char* p = out.data() + at;
    for (size_t i = 0; i < size; ++i) {
        const auto b = uint8_t(label[i]);
        switch (kTextExtra[b]) {
        case 0:
            *p++ = char(b);
            break;
        case 1:
            *p++ = '\\';
            *p++ = char(b);
            break;
        default:
            *p++ = '\\';
            *p++ = char('0' + b / 100);
            *p++ = char('0' + b / 10 % 10);
            *p++ = char('0' + b % 10);
        }
    }
    *p = '.';
}

// Walks the (possibly compressed) name at `offset`, calling onLabel(first,
// size) for each label; the rules are those of readDnsName.
template <typename OnLabel>
bool walkName(std::span<const uint8_t> message, size_t& offset, size_t limit, OnLabel onLabel) {
    size_t end = std::min(message.size(), limit);
    if (offset >= end) return false;
    size_t pos = offset;
    size_t runStart = offset;
    size_t wire = 1;
    std::optional<size_t> resume;
    for (;;) {
        const uint8_t b = message[pos];
        switch (b >> 6) {
        case 3: {
            if (end - pos < 2) return false;
            const size_t target = size_t(b & 0x3F) << 8 | message[pos + 1];
            // Every pointer must go strictly backwards, so chains are finite.
            if (target >= runStart) return false;
            if (!resume) resume = pos + 2;
            end = message.size();
            pos = runStart = target;
            continue;
        }
        case 1:
        case 2:
            return false;
        default:
            break;
        }
        if (b == 0) {
            offset = resume ? *resume : pos + 1;
            return true;
        }
        if (end - pos - 1 < b) return false;
        wire += size_t(b) + 1;
        if (wire > kMaxWireSize) return false;
        onLabel(reinterpret_cast<const char*>(message.data() + pos + 1), size_t(b));
        pos += size_t(b) + 1;
        if (pos >= end) return false;
    }
}

} // namespace

std::optional<DnsName> DnsName::fromLabels(std::vector<std::string> labels) {
    if (!validLabels(labels)) return std::nullopt;
    DnsName name;
    name.labels = std::move(labels);
    return name;
}

std::optional<DnsName> DnsName::fromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    DnsName name;
    if (text == ".") return name;
    std::string label;
    size_t wire = 1;
    // Each label is checked as it ends, so over-long input stops early.
    const auto endLabel = [&] {
        if (label.empty() || label.size() > kMaxLabel) return false;
        wire += label.size() + 1;
        if (wire > kMaxWireSize) return false;
        name.labels.push_back(std::move(label));
        label.clear();
        return true;
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '.') {
            if (!endLabel()) return std::nullopt;
            ++i;
        } else if (c != '\\') {
            label += c;
            ++i;
        } else if (i + 1 >= text.size()) {
            return std::nullopt;
        } else if (const char next = text[i + 1]; !isDigit(next)) {
            label += next;
            i += 2;
        } else {
            if (i + 3 >= text.size() || !isDigit(text[i + 2]) || !isDigit(text[i + 3]))
                return std::nullopt;
            const unsigned value = unsigned(next - '0') * 100 + unsigned(text[i + 2] - '0') * 10 +
                                   unsigned(text[i + 3] - '0');
            if (value > 255) return std::nullopt;
            label += char(value);
            i += 4;
        }
        if (label.size() > kMaxLabel) return std::nullopt;
    }
    if (!label.empty() && !endLabel()) return std::nullopt;
    return name;
}

DnsName DnsName::reverse(const IpAddress& address) {
    static constexpr char kHex[] = "0123456789abcdef";
    DnsName name;
    if (address.family == IpAddress::Family::IPv4) {
        name.labels.reserve(6);
        for (int i = 3; i >= 0; --i)
            name.labels.push_back(std::to_string(address.bytes[size_t(i)]));
        name.labels.emplace_back("in-addr");
    } else {
        name.labels.reserve(34);
        for (int i = 15; i >= 0; --i) {
            const uint8_t b = address.bytes[size_t(i)];
            name.labels.emplace_back(1, kHex[b & 0x0F]);
            name.labels.emplace_back(1, kHex[b >> 4]);
        }
        name.labels.emplace_back("ip6");
    }
    name.labels.emplace_back("arpa");
    return name;
}

std::string DnsName::toText() const {
    std::string text;
    appendText(text);
    return text;
}

void DnsName::appendText(std::string& out) const {
    if (labels.empty()) {
        out += '.';
        return;
    }
    for (const auto& label : labels)
        appendLabelText(out, label.data(), label.size());
}

size_t DnsName::wireSize() const {
    size_t size = 1;
    for (const auto& label : labels)
        size += label.size() + 1;
    return size;
}

void DnsName::appendTo(std::vector<uint8_t>& out) const {
    for (const auto& label : labels) {
        out.push_back(uint8_t(label.size()));
        out.insert(out.end(), label.begin(), label.end());
    }
    out.push_back(0);
}

bool DnsName::sameAs(const DnsName& other) const {
    if (labels.size() != other.labels.size()) return false;
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& a = labels[i];
        const auto& b = other.labels[i];
        if (a.size() != b.size()) return false;
        for (size_t j = 0; j < a.size(); ++j)
            if (foldAscii(uint8_t(a[j])) != foldAscii(uint8_t(b[j]))) return false;
    }
    return true;
}

std::optional<DnsName> readDnsName(std::span<const uint8_t> message, size_t& offset, size_t limit) {
    DnsName name;
    const bool read = walkName(message, offset, limit, [&](const char* first, size_t size) {
        if (name.labels.empty()) name.labels.reserve(8); // one allocation for most names
        name.labels.emplace_back(first, size);
    });
    if (!read) return std::nullopt;
    return name;
}

bool appendDnsNameText(std::span<const uint8_t> message, size_t& offset, size_t limit,
                       std::string& out) {
    const size_t at = out.size();
    const bool read = walkName(message, offset, limit, [&](const char* first, size_t size) {
        appendLabelText(out, first, size);
    });
    if (!read) {
        out.resize(at);
        return false;
    }
    if (out.size() == at) out += '.'; // the root
    return true;
}

std::optional<DnsName> readDnsName(ByteReader& reader) {
    std::optional<DnsName> name;
    reader.field([&](std::span<const uint8_t> message, size_t& offset, size_t limit) {
        name = readDnsName(message, offset, limit);
        return name.has_value();
    });
    return name;
}

bool appendDnsNameText(ByteReader& reader, std::string& out) {
    return reader.field([&](std::span<const uint8_t> message, size_t& offset, size_t limit) {
        return appendDnsNameText(message, offset, limit, out);
    });
}

} // namespace corvane::proto
