#pragma once
// DNS messages (RFC 1035) with the EDNS OPT pseudo-record (RFC 6891), and
// their wire codecs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "proto/dns_edns_text.h"
#include "proto/dns_name.h"
#include "proto/dns_tables.h"

namespace corvane::proto {

struct DnsQuestion {
    DnsName name;
    DnsType type = DnsType::A;
    DnsClass dnsClass = DnsClass::IN;

    friend bool operator==(const DnsQuestion&, const DnsQuestion&) = default;
};

struct DnsRecord {
    DnsName name;
    DnsType type = DnsType::A;
    DnsClass dnsClass = DnsClass::IN;
    uint32_t ttl = 0;
    // The record data as received; names in it may still be compression
    // pointers into the message it came from.
    std::vector<uint8_t> data;

    // Parse results only, ignored when building: the presentation text of
    // the data, and whether data of a type with a text form did not fit it.
    // A parsed record renders them when first asked (most records of a long
    // answer are never shown), from its data and, where names in it may
    // point elsewhere, the message it came from. A record's first read is
    // not to race with another thread's; copies are independent.
    const std::string& text() const;
    bool malformed() const;
    // The text and flag as given, for records made in memory.
    void setText(std::string text, bool malformed = false);
    // Parsing: the text is rendered when first read, from data at offset in
    // message (null: from data alone).
    void renderLater(std::shared_ptr<const std::vector<uint8_t>> message, size_t offset);

    friend bool operator==(const DnsRecord& a, const DnsRecord& b);

private:
    void render() const;

    mutable std::string text_;
    mutable bool malformed_ = false;
    mutable bool pending_ = false;
    mutable std::shared_ptr<const std::vector<uint8_t>> message_;
    size_t offset_ = 0;
};

struct DnsEdns {
    uint16_t udpPayloadSize = 0; // the OPT record's class
    uint8_t version = 0;
    bool dnssecOk = false;
    uint16_t flags = 0; // the flag bits other than DO (bit 15 unused)
    std::vector<DnsOption> options;
    // Parse result: the option data ended inside an option; the options
    // before it are kept.
    bool optionsMalformed = false;

    friend bool operator==(const DnsEdns&, const DnsEdns&) = default;
};

struct DnsMessage {
    uint16_t id = 0;
    bool qr = false;
    uint8_t opcode = 0;
    bool aa = false;
    bool tc = false;
    bool rd = false;
    bool ra = false;
    bool z = false;
    bool ad = false;
    bool cd = false;
    // Up to 12 bits: the header's 4 bits, and the OPT record's extended
    // code in bits 4 to 11.
    uint16_t rcode = 0;
    std::vector<DnsQuestion> questions;
    std::vector<DnsRecord> answers;
    std::vector<DnsRecord> authorities;
    std::vector<DnsRecord> additionals; // without the OPT record lifted into `edns`
    std::optional<DnsEdns> edns;
    // Parse results: TC was set and the message ended inside its sections,
    // which hold what could be read; or the bytes after a fully read message.
    bool incomplete = false;
    size_t trailingBytes = 0;

    friend bool operator==(const DnsMessage&, const DnsMessage&) = default;
};

// The wire form, names uncompressed, with an OPT record after the additional
// records when `edns` is present. Counts and lengths are written modulo 2^16.
std::vector<uint8_t> buildDnsMessage(const DnsMessage& message);

// Reads the question at the reader's position (name, type, class) and moves
// past it; false when it does not fit, the reader then where it was or
// further.
bool readDnsQuestion(ByteReader& reader, DnsQuestion& question);

// Decodes a received message and renders every record's data. On failure
// returns no value and, when `error` is not null, assigns an English sentence
// to it.
std::optional<DnsMessage> parseDnsMessage(std::span<const uint8_t> bytes,
                                          std::string* error = nullptr);

} // namespace corvane::proto
