#include "proto/dns_message.h"

#include <algorithm>

#include "proto/byte_order.h"
#include "proto/dns_rdata_text.h"

namespace corvane::proto {
namespace {

constexpr size_t kHeaderSize = 12;
// The smallest question (root name, type, class) and record (root name,
// type, class, TTL, RDLENGTH); used to bound reservations by the data.
constexpr size_t kMinQuestionSize = 5;
constexpr size_t kMinRecordSize = 11;

void putRecord(std::vector<uint8_t>& out, const DnsRecord& record) {
    record.name.appendTo(out);
    put16(out, uint16_t(record.type));
    put16(out, uint16_t(record.dnsClass));
    put32(out, record.ttl);
    put16(out, uint16_t(record.data.size()));
    out.insert(out.end(), record.data.begin(), record.data.end());
}

void putOpt(std::vector<uint8_t>& out, const DnsEdns& edns, uint16_t rcode) {
    out.push_back(0);
    put16(out, uint16_t(DnsType::OPT));
    put16(out, edns.udpPayloadSize);
    put32(out, uint32_t((rcode >> 4) & 0xFF) << 24 | uint32_t(edns.version) << 16 |
                   uint32_t(edns.dnssecOk) << 15 | (edns.flags & 0x7FFFu));
    size_t length = 0;
    for (const auto& option : edns.options)
        length += 4 + option.data.size();
    put16(out, uint16_t(length));
    for (const auto& option : edns.options) {
        put16(out, option.code);
        put16(out, uint16_t(option.data.size()));
        out.insert(out.end(), option.data.begin(), option.data.end());
    }
}

// A record as it stands in the message, before its data is copied.
struct RawRecord {
    DnsName name;
    uint16_t type = 0;
    uint16_t dnsClass = 0;
    uint32_t ttl = 0;
    size_t dataOffset = 0;
    size_t dataLength = 0;
};

bool readQuestion(std::span<const uint8_t> bytes, size_t& pos, DnsQuestion& question) {
    size_t at = pos;
    auto name = readDnsName(bytes, at, bytes.size());
    if (!name || bytes.size() - at < 4) return false;
    question.name = std::move(*name);
    question.type = DnsType(read16(bytes, at));
    question.dnsClass = DnsClass(read16(bytes, at + 2));
    pos = at + 4;
    return true;
}

bool readRawRecord(std::span<const uint8_t> bytes, size_t& pos, RawRecord& record) {
    size_t at = pos;
    auto name = readDnsName(bytes, at, bytes.size());
    if (!name || bytes.size() - at < 10) return false;
    const size_t length = read16(bytes, at + 8);
    if (bytes.size() - at - 10 < length) return false;
    record.name = std::move(*name);
    record.type = read16(bytes, at);
    record.dnsClass = read16(bytes, at + 2);
    record.ttl = read32(bytes, at + 4);
    record.dataOffset = at + 10;
    record.dataLength = length;
    pos = at + 10 + length;
    return true;
}

DnsRecord toRecord(std::span<const uint8_t> bytes, RawRecord&& raw) {
    DnsRecord record;
    record.name = std::move(raw.name);
    record.type = DnsType(raw.type);
    record.dnsClass = DnsClass(raw.dnsClass);
    record.ttl = raw.ttl;
    const auto data = bytes.subspan(raw.dataOffset, raw.dataLength);
    record.data.assign(data.begin(), data.end());
    record.text = detail::recordDataText(record.type, bytes, raw.dataOffset, raw.dataLength,
                                         record.malformed);
    return record;
}

// The OPT record's fields; returns the extended response code.
uint8_t takeOpt(std::span<const uint8_t> bytes, const RawRecord& raw, DnsEdns& edns) {
    edns.udpPayloadSize = raw.dnsClass;
    edns.version = uint8_t(raw.ttl >> 16);
    edns.dnssecOk = (raw.ttl >> 15) & 1;
    edns.flags = uint16_t(raw.ttl & 0x7FFF);
    size_t pos = raw.dataOffset;
    const size_t end = raw.dataOffset + raw.dataLength;
    while (pos < end) {
        if (end - pos < 4 || end - pos - 4 < read16(bytes, pos + 2)) {
            edns.optionsMalformed = true;
            break;
        }
        DnsOption option;
        option.code = read16(bytes, pos);
        const size_t length = read16(bytes, pos + 2);
        option.data.assign(bytes.begin() + long(pos + 4), bytes.begin() + long(pos + 4 + length));
        edns.options.push_back(std::move(option));
        pos += 4 + length;
    }
    return uint8_t(raw.ttl >> 24);
}

} // namespace

std::vector<uint8_t> buildDnsMessage(const DnsMessage& message) {
    std::vector<uint8_t> out;
    out.reserve(512);
    put16(out, message.id);
    out.push_back(uint8_t(message.qr << 7 | ((message.opcode << 3) & 0x78) | message.aa << 2 |
                          message.tc << 1 | uint8_t(message.rd)));
    out.push_back(uint8_t(message.ra << 7 | message.z << 6 | message.ad << 5 | message.cd << 4 |
                          (message.rcode & 0x0F)));
    put16(out, uint16_t(message.questions.size()));
    put16(out, uint16_t(message.answers.size()));
    put16(out, uint16_t(message.authorities.size()));
    put16(out, uint16_t(message.additionals.size() + (message.edns ? 1 : 0)));
    for (const auto& question : message.questions) {
        question.name.appendTo(out);
        put16(out, uint16_t(question.type));
        put16(out, uint16_t(question.dnsClass));
    }
    for (const auto* section : {&message.answers, &message.authorities, &message.additionals})
        for (const auto& record : *section)
            putRecord(out, record);
    if (message.edns) putOpt(out, *message.edns, message.rcode);
    return out;
}

std::optional<DnsMessage> parseDnsMessage(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < kHeaderSize) {
        if (error) *error = "The message is shorter than a DNS header.";
        return std::nullopt;
    }
    DnsMessage message;
    message.id = read16(bytes, 0);
    const uint8_t flags1 = bytes[2];
    const uint8_t flags2 = bytes[3];
    message.qr = flags1 & 0x80;
    message.opcode = (flags1 >> 3) & 0x0F;
    message.aa = flags1 & 0x04;
    message.tc = flags1 & 0x02;
    message.rd = flags1 & 0x01;
    message.ra = flags2 & 0x80;
    message.z = flags2 & 0x40;
    message.ad = flags2 & 0x20;
    message.cd = flags2 & 0x10;
    message.rcode = flags2 & 0x0F;
    const uint16_t qdCount = read16(bytes, 4);
    const uint16_t counts[3] = {read16(bytes, 6), read16(bytes, 8), read16(bytes, 10)};

    size_t pos = kHeaderSize;
    std::optional<uint8_t> extendedRcode;
    // Reads every section; false at the first question or record that cannot
    // be read.
    const auto readSections = [&]() {
        message.questions.reserve(
            std::min<size_t>(qdCount, (bytes.size() - pos) / kMinQuestionSize));
        for (unsigned i = 0; i < qdCount; ++i) {
            DnsQuestion question;
            if (!readQuestion(bytes, pos, question)) return false;
            message.questions.push_back(std::move(question));
        }
        std::vector<DnsRecord>* sections[3] = {&message.answers, &message.authorities,
                                               &message.additionals};
        for (int s = 0; s < 3; ++s) {
            auto& records = *sections[s];
            records.reserve(std::min<size_t>(counts[s], (bytes.size() - pos) / kMinRecordSize));
            for (unsigned i = 0; i < counts[s]; ++i) {
                RawRecord raw;
                if (!readRawRecord(bytes, pos, raw)) return false;
                if (s == 2 && raw.type == uint16_t(DnsType::OPT) && raw.name.labels.empty() &&
                    !message.edns) {
                    extendedRcode = takeOpt(bytes, raw, message.edns.emplace());
                    continue;
                }
                records.push_back(toRecord(bytes, std::move(raw)));
            }
        }
        return true;
    };

    if (readSections()) {
        message.trailingBytes = bytes.size() - pos;
    } else if (message.tc) {
        message.incomplete = true;
    } else {
        if (error) *error = "The message ends within its records, or one of them is malformed.";
        return std::nullopt;
    }
    if (extendedRcode) message.rcode = uint16_t(*extendedRcode << 4 | (message.rcode & 0x0F));
    return message;
}

} // namespace corvane::proto
