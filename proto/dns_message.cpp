#include "proto/dns_message.h"

#include <algorithm>

#include "proto/byte_order.h"
#include "proto/byte_reader.h"
#include "proto/dns_rdata_text.h"

namespace corvane::proto {
namespace {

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
    ByteReader data;
};

bool readRawRecord(ByteReader& reader, RawRecord& record) {
    auto name = readDnsName(reader);
    uint16_t length = 0;
    if (!name || !reader.u16(record.type) || !reader.u16(record.dnsClass) ||
        !reader.u32(record.ttl) || !reader.u16(length) || !reader.window(length, record.data))
        return false;
    record.name = std::move(*name);
    return true;
}

// `message` is the copy of bytes that records whose names may point into
// the message keep for their text; made by the first such record.
DnsRecord toRecord(std::span<const uint8_t> bytes, RawRecord&& raw,
                   std::shared_ptr<const std::vector<uint8_t>>& message) {
    DnsRecord record;
    record.name = std::move(raw.name);
    record.type = DnsType(raw.type);
    record.dnsClass = DnsClass(raw.dnsClass);
    record.ttl = raw.ttl;
    const size_t offset = raw.data.offset();
    const auto data = raw.data.rest();
    record.data.assign(data.begin(), data.end());
    if (!detail::mayHoldNames(record.type)) {
        record.renderLater(nullptr, 0);
        return record;
    }
    if (!message)
        message = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    record.renderLater(message, offset);
    return record;
}

// The OPT record's fields; returns the extended response code.
uint8_t takeOpt(RawRecord& raw, DnsEdns& edns) {
    edns.udpPayloadSize = raw.dnsClass;
    edns.version = uint8_t(raw.ttl >> 16);
    edns.dnssecOk = (raw.ttl >> 15) & 1;
    edns.flags = uint16_t(raw.ttl & 0x7FFF);
    while (!raw.data.atEnd()) {
        DnsOption option;
        uint16_t length = 0;
        std::span<const uint8_t> data;
        if (!raw.data.u16(option.code) || !raw.data.u16(length) || !raw.data.bytes(length, data)) {
            edns.optionsMalformed = true;
            break;
        }
        option.data.assign(data.begin(), data.end());
        edns.options.push_back(std::move(option));
    }
    return uint8_t(raw.ttl >> 24);
}

} // namespace

const std::string& DnsRecord::text() const {
    render();
    return text_;
}

bool DnsRecord::malformed() const {
    render();
    return malformed_;
}

void DnsRecord::setText(std::string text, bool malformed) {
    text_ = std::move(text);
    malformed_ = malformed;
    pending_ = false;
    message_.reset();
}

void DnsRecord::renderLater(std::shared_ptr<const std::vector<uint8_t>> message, size_t offset) {
    message_ = std::move(message);
    offset_ = offset;
    pending_ = true;
}

void DnsRecord::render() const {
    if (!pending_) return;
    text_ = message_ ? detail::recordDataText(type, *message_, offset_, data.size(), malformed_)
                     : detail::recordDataText(type, data, 0, data.size(), malformed_);
    pending_ = false;
    message_.reset();
}

bool operator==(const DnsRecord& a, const DnsRecord& b) {
    return a.name == b.name && a.type == b.type && a.dnsClass == b.dnsClass && a.ttl == b.ttl &&
           a.data == b.data && a.text() == b.text() && a.malformed() == b.malformed();
}

bool readDnsQuestion(ByteReader& reader, DnsQuestion& question) {
    auto name = readDnsName(reader);
    uint16_t type = 0;
    uint16_t dnsClass = 0;
    if (!name || !reader.u16(type) || !reader.u16(dnsClass)) return false;
    question.name = std::move(*name);
    question.type = DnsType(type);
    question.dnsClass = DnsClass(dnsClass);
    return true;
}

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
    DnsMessage message;
    ByteReader reader(bytes);
    uint8_t flags1 = 0;
    uint8_t flags2 = 0;
    uint16_t qdCount = 0;
    uint16_t counts[3] = {};
    if (!reader.u16(message.id) || !reader.u8(flags1) || !reader.u8(flags2) ||
        !reader.u16(qdCount) || !reader.u16(counts[0]) || !reader.u16(counts[1]) ||
        !reader.u16(counts[2])) {
        if (error) *error = "The message is shorter than a DNS header.";
        return std::nullopt;
    }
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

    std::optional<uint8_t> extendedRcode;
    std::shared_ptr<const std::vector<uint8_t>> kept;
    // Reads every section; false at the first question or record that cannot
    // be read.
    const auto readSections = [&]() {
        message.questions.reserve(std::min<size_t>(qdCount, reader.remaining() / kMinQuestionSize));
        for (unsigned i = 0; i < qdCount; ++i) {
            DnsQuestion question;
            if (!readDnsQuestion(reader, question)) return false;
            message.questions.push_back(std::move(question));
        }
        std::vector<DnsRecord>* sections[3] = {&message.answers, &message.authorities,
                                               &message.additionals};
        for (int s = 0; s < 3; ++s) {
            auto& records = *sections[s];
            records.reserve(std::min<size_t>(counts[s], reader.remaining() / kMinRecordSize));
            for (unsigned i = 0; i < counts[s]; ++i) {
                RawRecord raw;
                if (!readRawRecord(reader, raw)) return false;
                if (s == 2 && raw.type == uint16_t(DnsType::OPT) && raw.name.labels.empty() &&
                    !message.edns) {
                    extendedRcode = takeOpt(raw, message.edns.emplace());
                    continue;
                }
                records.push_back(toRecord(bytes, std::move(raw), kept));
            }
        }
        return true;
    };

    if (readSections()) {
        message.trailingBytes = reader.remaining();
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
