#include "proto/dns_rdata_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "proto/byte_reader.h"
#include "proto/dns_encoding.h"
#include "proto/dns_name.h"
#include "proto/ip_address.h"

namespace corvane::proto::detail {
namespace {

// A byte-length-prefixed character string.
bool characterString(ByteReader& reader, std::span<const uint8_t>& value) {
    uint8_t length = 0;
    return reader.u8(length) && reader.bytes(length, value);
}

// The rest of the data, which must not be empty.
bool nonEmptyRest(ByteReader& reader, std::span<const uint8_t>& value) {
    if (reader.atEnd()) return false;
    value = reader.rest();
    return true;
}

void appendNumber(std::string& out, uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// A number followed by a space.
void appendField(std::string& out, uint64_t value) {
    appendNumber(out, value);
    out += ' ';
}

// Seconds since 1970-01-01 UTC over the full unsigned 32-bit range, as
// YYYYMMDDHHMMSS.
void appendTime(std::string& out, uint32_t seconds) {
    const uint32_t daySeconds = seconds % 86400;
    // Civil date from a day count (proleptic Gregorian calendar).
    int64_t z = int64_t(seconds / 86400) + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const unsigned day = unsigned(doy - (153 * mp + 2) / 5 + 1);
    const unsigned month = unsigned(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    // The year lies in 1970..2106, so always four digits.
    char text[14];
    const auto put2 = [&](int at, unsigned value) {
        text[at] = char('0' + value / 10);
        text[at + 1] = char('0' + value % 10);
    };
    put2(0, unsigned(year) / 100);
    put2(2, unsigned(year) % 100);
    put2(4, month);
    put2(6, day);
    put2(8, daySeconds / 3600);
    put2(10, daySeconds / 60 % 60);
    put2(12, daySeconds % 60);
    out.append(text, sizeof text);
}

// RFC 4034 type bitmap over the rest of the data; a space and a type name
// for each type, nothing for an empty bitmap.
bool appendTypeList(std::string& out, ByteReader& reader) {
    int previousWindow = -1;
    while (!reader.atEnd()) {
        uint8_t window = 0;
        uint8_t length = 0;
        std::span<const uint8_t> bitmap;
        if (!reader.u8(window) || !reader.u8(length)) return false;
        if (int(window) <= previousWindow || length < 1 || length > 32) return false;
        if (!reader.bytes(length, bitmap)) return false;
        previousWindow = window;
        for (size_t i = 0; i < bitmap.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                if (!(bitmap[i] & (0x80 >> bit))) continue;
                out += ' ';
                out += dnsTypeName(DnsType(window * 256 + i * 8 + size_t(bit)));
            }
        }
    }
    return true;
}

// The hex of a u8-length-prefixed salt, or "-" when it is empty.
bool appendSalt(std::string& out, ByteReader& reader) {
    std::span<const uint8_t> salt;
    if (!characterString(reader, salt)) return false;
    if (salt.empty())
        out += '-';
    else
        appendHex(out, salt);
    return true;
}

IpAddress v4Address(std::span<const uint8_t> bytes) {
    IpAddress address;
    address.family = IpAddress::Family::IPv4;
    std::copy_n(bytes.begin(), 4, address.bytes.begin());
    return address;
}

IpAddress v6Address(std::span<const uint8_t> bytes) {
    IpAddress address;
    address.family = IpAddress::Family::IPv6;
    std::copy_n(bytes.begin(), 16, address.bytes.begin());
    return address;
}

constexpr std::array<std::string_view, 9> kServiceKeys{
    "mandatory", "alpn",     "no-default-alpn", "port",  "ipv4hint",
    "ech",       "ipv6hint", "dohpath",         "ohttp",
};

void appendServiceKey(std::string& out, uint16_t key) {
    if (key < kServiceKeys.size()) {
        out += kServiceKeys[key];
    } else {
        out += "key";
        appendNumber(out, key);
    }
}

// The text of one service parameter's value, after its name.
bool appendServiceValue(std::string& out, uint16_t key, std::span<const uint8_t> value) {
    ByteReader reader(value);
    switch (key) {
    case 0: // mandatory
        if (value.empty() || value.size() % 2 != 0) return false;
        out += '=';
        for (uint16_t mandatory = 0; reader.u16(mandatory);) {
            if (reader.offset() > 2) out += ',';
            appendServiceKey(out, mandatory);
        }
        return true;
    case 1: { // alpn
        if (value.empty()) return false;
        std::string joined;
        while (!reader.atEnd()) {
            std::span<const uint8_t> id;
            if (!characterString(reader, id) || id.empty()) return false;
            if (!joined.empty()) joined += ',';
            for (const uint8_t b : id) {
                if (b == ',' || b == '\\') joined += '\\';
                joined += char(b);
            }
        }
        out += '=';
        appendQuotedString(
            out, std::span(reinterpret_cast<const uint8_t*>(joined.data()), joined.size()));
        return true;
    }
    case 2: // no-default-alpn
    case 8: // ohttp
        return value.empty();
    case 3: { // port
        uint16_t port = 0;
        if (value.size() != 2 || !reader.u16(port)) return false;
        out += '=';
        appendNumber(out, port);
        return true;
    }
    case 4:   // ipv4hint
    case 6: { // ipv6hint
        const size_t width = key == 4 ? 4 : 16;
        if (value.empty() || value.size() % width != 0) return false;
        out += '=';
        for (std::span<const uint8_t> bytes; reader.bytes(width, bytes);) {
            if (reader.offset() > width) out += ',';
            out += (key == 4 ? v4Address(bytes) : v6Address(bytes)).toString();
        }
        return true;
    }
    case 5: // ech
        if (value.empty()) return false;
        out += '=';
        appendBase64(out, value);
        return true;
    default:
        if (!value.empty()) {
            out += '=';
            appendQuotedString(out, value);
        }
        return true;
    }
}

// SVCB and HTTPS parameters up to the end of the data, keys strictly rising.
bool appendServiceParameters(std::string& out, ByteReader& reader) {
    int previousKey = -1;
    while (!reader.atEnd()) {
        uint16_t key = 0;
        uint16_t length = 0;
        std::span<const uint8_t> value;
        if (!reader.u16(key) || !reader.u16(length) || int(key) <= previousKey) return false;
        if (!reader.bytes(length, value)) return false;
        previousKey = key;
        out += ' ';
        appendServiceKey(out, key);
        if (!appendServiceValue(out, key, value)) return false;
    }
    return true;
}

bool isAsciiAlnum(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Renders the data of a known type into `out`; false for an unknown type or
// data that does not fit.
bool render(DnsType type, ByteReader& c, std::string& out) {
    uint8_t b1 = 0, b2 = 0, b3 = 0;
    uint16_t s1 = 0, s2 = 0, s3 = 0;
    uint32_t l1 = 0, l2 = 0, l3 = 0;
    std::span<const uint8_t> bytes;

    switch (type) {
    case DnsType::A:
        if (!c.bytes(4, bytes)) return false;
        out += v4Address(bytes).toString();
        return true;
    case DnsType::AAAA:
        if (!c.bytes(16, bytes)) return false;
        out += v6Address(bytes).toString();
        return true;
    case DnsType::NS:
    case DnsType::CNAME:
    case DnsType::PTR:
    case DnsType::DNAME:
        return appendDnsNameText(c, out);
    case DnsType::SOA:
        if (!appendDnsNameText(c, out)) return false;
        out += ' ';
        if (!appendDnsNameText(c, out)) return false;
        for (int i = 0; i < 5; ++i) {
            if (!c.u32(l1)) return false;
            out += ' ';
            appendNumber(out, l1);
        }
        return true;
    case DnsType::HINFO: {
        std::span<const uint8_t> os;
        if (!characterString(c, bytes) || !characterString(c, os)) return false;
        appendQuotedString(out, bytes);
        out += ' ';
        appendQuotedString(out, os);
        return true;
    }
    case DnsType::MX:
        if (!c.u16(s1)) return false;
        appendField(out, s1);
        return appendDnsNameText(c, out);
    case DnsType::TXT:
    case DnsType::SPF:
        if (c.atEnd()) return false;
        for (bool first = true; !c.atEnd(); first = false) {
            if (!characterString(c, bytes)) return false;
            if (!first) out += ' ';
            appendQuotedString(out, bytes);
        }
        return true;
    case DnsType::SRV:
        if (!c.u16(s1) || !c.u16(s2) || !c.u16(s3)) return false;
        appendField(out, s1);
        appendField(out, s2);
        appendField(out, s3);
        return appendDnsNameText(c, out);
    case DnsType::NAPTR: {
        std::span<const uint8_t> services, regexp;
        if (!c.u16(s1) || !c.u16(s2) || !characterString(c, bytes) ||
            !characterString(c, services) || !characterString(c, regexp))
            return false;
        appendField(out, s1);
        appendField(out, s2);
        for (const auto& piece : {bytes, services, regexp}) {
            appendQuotedString(out, piece);
            out += ' ';
        }
        return appendDnsNameText(c, out);
    }
    case DnsType::DS:
    case DnsType::CDS:
        if (!c.u16(s1) || !c.u8(b1) || !c.u8(b2) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, s1);
        appendField(out, b1);
        appendField(out, b2);
        appendHex(out, bytes);
        return true;
    case DnsType::SSHFP:
        if (!c.u8(b1) || !c.u8(b2) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, b1);
        appendField(out, b2);
        appendHex(out, bytes);
        return true;
    case DnsType::RRSIG:
        if (!c.u16(s1) || !c.u8(b1) || !c.u8(b2) || !c.u32(l1) || !c.u32(l2) || !c.u32(l3) ||
            !c.u16(s2))
            return false;
        out += dnsTypeName(DnsType(s1));
        out += ' ';
        appendField(out, b1);
        appendField(out, b2);
        appendField(out, l1);
        appendTime(out, l2);
        out += ' ';
        appendTime(out, l3);
        out += ' ';
        appendField(out, s2);
        if (!appendDnsNameText(c, out) || !nonEmptyRest(c, bytes)) return false;
        out += ' ';
        appendBase64(out, bytes);
        return true;
    case DnsType::NSEC:
        return appendDnsNameText(c, out) && appendTypeList(out, c);
    case DnsType::DNSKEY:
    case DnsType::CDNSKEY:
        if (!c.u16(s1) || !c.u8(b1) || !c.u8(b2) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, s1);
        appendField(out, b1);
        appendField(out, b2);
        appendBase64(out, bytes);
        return true;
    case DnsType::NSEC3: {
        if (!c.u8(b1) || !c.u8(b2) || !c.u16(s1)) return false;
        appendField(out, b1);
        appendField(out, b2);
        appendField(out, s1);
        if (!appendSalt(out, c) || !characterString(c, bytes) || bytes.empty()) return false;
        out += ' ';
        appendBase32Hex(out, bytes);
        return appendTypeList(out, c);
    }
    case DnsType::NSEC3PARAM:
        if (!c.u8(b1) || !c.u8(b2) || !c.u16(s1)) return false;
        appendField(out, b1);
        appendField(out, b2);
        appendField(out, s1);
        return appendSalt(out, c);
    case DnsType::TLSA:
    case DnsType::SMIMEA:
        if (!c.u8(b1) || !c.u8(b2) || !c.u8(b3) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, b1);
        appendField(out, b2);
        appendField(out, b3);
        appendHex(out, bytes);
        return true;
    case DnsType::OPENPGPKEY:
        if (!nonEmptyRest(c, bytes)) return false;
        appendBase64(out, bytes);
        return true;
    case DnsType::CSYNC:
        if (!c.u32(l1) || !c.u16(s1)) return false;
        appendNumber(out, l1);
        out += ' ';
        appendNumber(out, s1);
        return appendTypeList(out, c);
    case DnsType::ZONEMD:
        if (!c.u32(l1) || !c.u8(b1) || !c.u8(b2) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, l1);
        appendField(out, b1);
        appendField(out, b2);
        appendHex(out, bytes);
        return true;
    case DnsType::SVCB:
    case DnsType::HTTPS:
        if (!c.u16(s1)) return false;
        appendField(out, s1);
        return appendDnsNameText(c, out) && appendServiceParameters(out, c);
    case DnsType::URI:
        if (!c.u16(s1) || !c.u16(s2) || !nonEmptyRest(c, bytes)) return false;
        appendField(out, s1);
        appendField(out, s2);
        appendQuotedString(out, bytes);
        return true;
    case DnsType::CAA: {
        std::span<const uint8_t> tag;
        if (!c.u8(b1) || !characterString(c, tag) || tag.empty() || tag.size() > 15 ||
            !std::all_of(tag.begin(), tag.end(), isAsciiAlnum))
            return false;
        appendField(out, b1);
        out.append(reinterpret_cast<const char*>(tag.data()), tag.size());
        out += ' ';
        appendQuotedString(out, c.rest());
        return true;
    }
    default:
        return false;
    }
}

bool hasRenderer(DnsType type) {
    switch (type) {
    case DnsType::A:
    case DnsType::AAAA:
    case DnsType::NS:
    case DnsType::CNAME:
    case DnsType::PTR:
    case DnsType::DNAME:
    case DnsType::SOA:
    case DnsType::HINFO:
    case DnsType::MX:
    case DnsType::TXT:
    case DnsType::SPF:
    case DnsType::SRV:
    case DnsType::NAPTR:
    case DnsType::DS:
    case DnsType::CDS:
    case DnsType::SSHFP:
    case DnsType::RRSIG:
    case DnsType::NSEC:
    case DnsType::DNSKEY:
    case DnsType::CDNSKEY:
    case DnsType::NSEC3:
    case DnsType::NSEC3PARAM:
    case DnsType::TLSA:
    case DnsType::SMIMEA:
    case DnsType::OPENPGPKEY:
    case DnsType::CSYNC:
    case DnsType::ZONEMD:
    case DnsType::SVCB:
    case DnsType::HTTPS:
    case DnsType::URI:
    case DnsType::CAA:
        return true;
    default:
        return false;
    }
}

std::string genericText(std::span<const uint8_t> data) {
    std::string text = "\\# ";
    appendNumber(text, data.size());
    if (!data.empty()) {
        text += ' ';
        appendHex(text, data);
    }
    return text;
}

} // namespace

bool mayHoldNames(DnsType type) {
    switch (type) {
    case DnsType::NS:
    case DnsType::CNAME:
    case DnsType::PTR:
    case DnsType::DNAME:
    case DnsType::SOA:
    case DnsType::MX:
    case DnsType::SRV:
    case DnsType::NAPTR:
    case DnsType::RRSIG:
    case DnsType::NSEC:
    case DnsType::SVCB:
    case DnsType::HTTPS:
        return true;
    default:
        return false;
    }
}

std::string recordDataText(DnsType type, std::span<const uint8_t> message, size_t offset,
                           size_t length, bool& malformed) {
    // A region that does not lie inside the message is cut to what does; it
    // can only be shown in the generic form.
    if (offset > message.size() || length > message.size() - offset) {
        offset = std::min(offset, message.size());
        malformed = true;
        return genericText(message.subspan(offset));
    }
    const auto data = message.subspan(offset, length);
    if (!hasRenderer(type)) {
        malformed = false;
        return genericText(data);
    }
    ByteReader reader(message, offset, offset + length);
    std::string text;
    // Room for most texts (base64 takes 4/3 of the data), so they grow at most once.
    text.reserve(length + length / 2 + 16);
    if (render(type, reader, text) && reader.atEnd()) {
        malformed = false;
        return text;
    }
    malformed = true;
    return genericText(data);
}

} // namespace corvane::proto::detail
