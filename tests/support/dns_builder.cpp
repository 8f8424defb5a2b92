#include "tests/support/dns_builder.h"

#include "proto/byte_order.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace corvane::test {
namespace {

using proto::put16;
using proto::put32;

void putFlatName(std::vector<uint8_t>& out, const WireName& name) {
    for (const auto& label : name.labels) {
        out.push_back(uint8_t(label.size()));
        out.insert(out.end(), label.begin(), label.end());
    }
    out.push_back(0);
}

} // namespace

WireName::WireName(std::string_view text) {
    if (text == ".") return;
    while (!text.empty()) {
        const size_t dot = text.find('.');
        labels.emplace_back(text.substr(0, dot));
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
}

RData::Piece& RData::fixed() {
    if (pieces_.empty() || pieces_.back().name) pieces_.emplace_back();
    return pieces_.back();
}

RData& RData::u8(uint8_t value) {
    fixed().bytes.push_back(value);
    return *this;
}

RData& RData::u16(uint16_t value) {
    put16(fixed().bytes, value);
    return *this;
}

RData& RData::u32(uint32_t value) {
    put32(fixed().bytes, value);
    return *this;
}

RData& RData::bytes(std::initializer_list<uint8_t> values) {
    return bytes(std::span<const uint8_t>(values.begin(), values.size()));
}

RData& RData::bytes(std::span<const uint8_t> values) {
    auto& piece = fixed();
    piece.bytes.insert(piece.bytes.end(), values.begin(), values.end());
    return *this;
}

RData& RData::raw(std::string_view text) {
    auto& piece = fixed();
    piece.bytes.insert(piece.bytes.end(), text.begin(), text.end());
    return *this;
}

RData& RData::string(std::string_view text) {
    EXPECT_LE(text.size(), 255u) << "character-string too long";
    u8(uint8_t(text.size()));
    return raw(text);
}

RData& RData::name(const WireName& name) {
    pieces_.push_back(Piece{{}, name});
    return *this;
}

RData& RData::pointer(uint16_t offset) {
    return u16(uint16_t(0xC000 | offset));
}

RData& RData::ipv4(const char* text) {
    uint8_t address[4]{};
    EXPECT_EQ(inet_pton(AF_INET, text, address), 1) << text;
    return bytes(std::span<const uint8_t>(address, 4));
}

RData& RData::ipv6(const char* text) {
    uint8_t address[16]{};
    EXPECT_EQ(inet_pton(AF_INET6, text, address), 1) << text;
    return bytes(std::span<const uint8_t>(address, 16));
}

std::vector<uint8_t> RData::flat() const {
    std::vector<uint8_t> out;
    for (const auto& piece : pieces_) {
        if (piece.name)
            putFlatName(out, *piece.name);
        else
            out.insert(out.end(), piece.bytes.begin(), piece.bytes.end());
    }
    return out;
}

RData rdataA(const char* address) {
    return RData().ipv4(address);
}
RData rdataAaaa(const char* address) {
    return RData().ipv6(address);
}
RData rdataName(const WireName& name) {
    return RData().name(name);
}
RData rdataMx(uint16_t preference, const WireName& exchange) {
    return RData().u16(preference).name(exchange);
}
RData rdataTxt(std::initializer_list<std::string_view> strings) {
    RData data;
    for (const auto text : strings)
        data.string(text);
    return data;
}
RData rdataSoa(const WireName& mname, const WireName& rname, uint32_t serial, uint32_t refresh,
               uint32_t retry, uint32_t expire, uint32_t minimum) {
    return RData().name(mname).name(rname).u32(serial).u32(refresh).u32(retry).u32(expire).u32(
        minimum);
}

DnsBuilder& DnsBuilder::id(uint16_t value) {
    id_ = value;
    return *this;
}

DnsBuilder& DnsBuilder::bit(uint16_t mask, bool on) {
    flags_ = on ? uint16_t(flags_ | mask) : uint16_t(flags_ & ~mask);
    return *this;
}

DnsBuilder& DnsBuilder::opcode(uint8_t value) {
    flags_ = uint16_t((flags_ & ~0x7800) | (value & 0x0F) << 11);
    return *this;
}

DnsBuilder& DnsBuilder::rcode(uint8_t value) {
    flags_ = uint16_t((flags_ & ~0x000F) | (value & 0x0F));
    return *this;
}

DnsBuilder& DnsBuilder::compress(bool on) {
    compress_ = on;
    return *this;
}

DnsBuilder& DnsBuilder::question(const WireName& name, uint16_t type, uint16_t dnsClass) {
    questions_.push_back(Entry{name, type, dnsClass, 0, {}});
    return *this;
}

DnsBuilder& DnsBuilder::record(Section section, const WireName& owner, uint16_t type, uint32_t ttl,
                               RData data, uint16_t dnsClass) {
    sections_[int(section)].push_back(Entry{owner, type, dnsClass, ttl, std::move(data)});
    return *this;
}

DnsBuilder& DnsBuilder::opt(uint16_t udpPayloadSize, uint32_t ttl, std::vector<Option> options) {
    RData data;
    for (const auto& option : options)
        data.u16(option.code).u16(uint16_t(option.data.size())).bytes(option.data);
    return additional(".", 41, ttl, std::move(data), udpPayloadSize);
}

DnsBuilder& DnsBuilder::counts(uint16_t qd, uint16_t an, uint16_t ns, uint16_t ar) {
    counts_ = std::array<uint16_t, 4>{qd, an, ns, ar};
    return *this;
}

DnsBuilder& DnsBuilder::trailing(std::vector<uint8_t> bytes) {
    trailing_ = std::move(bytes);
    return *this;
}

void DnsBuilder::putName(std::vector<uint8_t>& out, const WireName& name,
                         std::map<std::vector<std::string>, uint16_t>& seen) const {
    if (!compress_) {
        putFlatName(out, name);
        return;
    }
    const auto& labels = name.labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        std::vector<std::string> suffix(labels.begin() + long(i), labels.end());
        if (auto it = seen.find(suffix); it != seen.end()) {
            put16(out, uint16_t(0xC000 | it->second));
            return;
        }
        if (out.size() < 0x4000) seen.emplace(std::move(suffix), uint16_t(out.size()));
        out.push_back(uint8_t(labels[i].size()));
        out.insert(out.end(), labels[i].begin(), labels[i].end());
    }
    out.push_back(0);
}

std::vector<uint8_t> DnsBuilder::build() const {
    std::vector<uint8_t> out;
    std::map<std::vector<std::string>, uint16_t> seen;
    put16(out, id_);
    put16(out, flags_);
    const std::array<uint16_t, 4> real{uint16_t(questions_.size()), uint16_t(sections_[0].size()),
                                       uint16_t(sections_[1].size()),
                                       uint16_t(sections_[2].size())};
    for (const uint16_t count : counts_.value_or(real))
        put16(out, count);
    for (const auto& q : questions_) {
        putName(out, q.owner, seen);
        put16(out, q.type);
        put16(out, q.dnsClass);
    }
    for (const auto& section : sections_) {
        for (const auto& r : section) {
            putName(out, r.owner, seen);
            put16(out, r.type);
            put16(out, r.dnsClass);
            put32(out, r.ttl);
            const size_t lengthAt = out.size();
            put16(out, 0);
            for (const auto& piece : r.data.pieces_) {
                if (piece.name)
                    putName(out, *piece.name, seen);
                else
                    out.insert(out.end(), piece.bytes.begin(), piece.bytes.end());
            }
            const size_t length = out.size() - lengthAt - 2;
            EXPECT_LE(length, 0xFFFFu) << "record data too long";
            out[lengthAt] = uint8_t(length >> 8);
            out[lengthAt + 1] = uint8_t(length);
        }
    }
    out.insert(out.end(), trailing_.begin(), trailing_.end());
    return out;
}

ExactBuffer::ExactBuffer(std::span<const uint8_t> bytes)
    : data_(new uint8_t[bytes.size()]), size_(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), data_.get());
}

} // namespace corvane::test
