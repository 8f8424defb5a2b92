#pragma once
// Wire-format DNS messages for tests, written from their meaning: header
// flags, questions and records whose data mixes fixed bytes and names, with
// optional name compression. Independent of the codec under test.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

// A name as labels. From text it is split at dots with no escapes; "" and "."
// are the root. Odd labels (dots, NUL bytes) come in through the label list.
struct WireName {
    std::vector<std::string> labels;

    WireName(const char* text) : WireName(std::string_view(text)) {}
    WireName(std::string_view text);
    WireName(std::vector<std::string> list) : labels(std::move(list)) {}
};

// Record data: fixed bytes and names, in order. Names are written into the
// message where the data stands, so a compressing builder may shorten them.
class RData {
public:
    RData& u8(uint8_t value);
    RData& u16(uint16_t value);
    RData& u32(uint32_t value);
    RData& bytes(std::initializer_list<uint8_t> values);
    RData& bytes(std::span<const uint8_t> values);
    // The bytes of the text, as they are.
    RData& raw(std::string_view text);
    // A character-string: one length byte, then the bytes.
    RData& string(std::string_view text);
    RData& name(const WireName& name);
    // A compression pointer to an offset in the message.
    RData& pointer(uint16_t offset);
    // Address bytes from text (inet_pton); a bad text fails the test.
    RData& ipv4(const char* text);
    RData& ipv6(const char* text);

    // The bytes with every name uncompressed.
    std::vector<uint8_t> flat() const;

private:
    friend class DnsBuilder;
    struct Piece {
        std::vector<uint8_t> bytes;
        std::optional<WireName> name;
    };
    Piece& fixed();
    std::vector<Piece> pieces_;
};

// Shorthands for common record data.
RData rdataA(const char* address);
RData rdataAaaa(const char* address);
RData rdataName(const WireName& name); // NS, CNAME, PTR, DNAME
RData rdataMx(uint16_t preference, const WireName& exchange);
RData rdataTxt(std::initializer_list<std::string_view> strings);
RData rdataSoa(const WireName& mname, const WireName& rname, uint32_t serial, uint32_t refresh,
               uint32_t retry, uint32_t expire, uint32_t minimum);

enum class Section { Answer, Authority, Additional };

class DnsBuilder {
public:
    explicit DnsBuilder(uint16_t id = 0) : id_(id) {}

    DnsBuilder& id(uint16_t value);
    DnsBuilder& qr(bool on = true) { return bit(0x8000, on); }
    DnsBuilder& aa(bool on = true) { return bit(0x0400, on); }
    DnsBuilder& tc(bool on = true) { return bit(0x0200, on); }
    DnsBuilder& rd(bool on = true) { return bit(0x0100, on); }
    DnsBuilder& ra(bool on = true) { return bit(0x0080, on); }
    DnsBuilder& z(bool on = true) { return bit(0x0040, on); }
    DnsBuilder& ad(bool on = true) { return bit(0x0020, on); }
    DnsBuilder& cd(bool on = true) { return bit(0x0010, on); }
    DnsBuilder& opcode(uint8_t value);
    DnsBuilder& rcode(uint8_t value); // the header's 4 bits
    // Names (owners and names in record data) point to earlier copies of
    // their suffixes.
    DnsBuilder& compress(bool on = true);

    DnsBuilder& question(const WireName& name, uint16_t type, uint16_t dnsClass = 1);
    DnsBuilder& record(Section section, const WireName& owner, uint16_t type, uint32_t ttl,
                       RData data, uint16_t dnsClass = 1);
    DnsBuilder& answer(const WireName& owner, uint16_t type, uint32_t ttl, RData data,
                       uint16_t dnsClass = 1) {
        return record(Section::Answer, owner, type, ttl, std::move(data), dnsClass);
    }
    DnsBuilder& authority(const WireName& owner, uint16_t type, uint32_t ttl, RData data,
                          uint16_t dnsClass = 1) {
        return record(Section::Authority, owner, type, ttl, std::move(data), dnsClass);
    }
    DnsBuilder& additional(const WireName& owner, uint16_t type, uint32_t ttl, RData data,
                           uint16_t dnsClass = 1) {
        return record(Section::Additional, owner, type, ttl, std::move(data), dnsClass);
    }
    struct Option {
        uint16_t code;
        std::vector<uint8_t> data;
    };
    // A root-owned OPT record in the additional section: the class is the
    // payload size, `ttl` holds extended rcode, version, DO and flags.
    DnsBuilder& opt(uint16_t udpPayloadSize = 1232, uint32_t ttl = 0,
                    std::vector<Option> options = {});

    // Header counts written in place of the real ones.
    DnsBuilder& counts(uint16_t qd, uint16_t an, uint16_t ns, uint16_t ar);
    // Bytes written after the last record.
    DnsBuilder& trailing(std::vector<uint8_t> bytes);

    std::vector<uint8_t> build() const;

private:
    struct Entry {
        WireName owner;
        uint16_t type;
        uint16_t dnsClass;
        uint32_t ttl;
        RData data;
    };
    DnsBuilder& bit(uint16_t mask, bool on);
    void putName(std::vector<uint8_t>& out, const WireName& name,
                 std::map<std::vector<std::string>, uint16_t>& seen) const;

    uint16_t id_;
    uint16_t flags_ = 0;
    bool compress_ = false;
    std::vector<Entry> questions_;
    std::vector<Entry> sections_[3];
    std::optional<std::array<uint16_t, 4>> counts_;
    std::vector<uint8_t> trailing_;
};

// An exact-size heap copy of some bytes, so that a read past the end is caught
// by AddressSanitizer.
class ExactBuffer {
public:
    explicit ExactBuffer(std::span<const uint8_t> bytes);
    ExactBuffer(std::initializer_list<uint8_t> bytes)
        : ExactBuffer(std::span<const uint8_t>(bytes.begin(), bytes.size())) {}
    std::span<const uint8_t> span() const { return {data_.get(), size_}; }
    operator std::span<const uint8_t>() const { return span(); }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_;
};

} // namespace corvane::test
