#include "proto/dns_edns_text.h"

#include <array>
#include <span>
#include <string_view>

#include "proto/dns_encoding.h"
#include "proto/dns_tables.h"
#include "proto/ip_address.h"

namespace corvane::proto {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// Extended DNS error info codes (RFC 8914).
constexpr std::array<std::string_view, 31> kExtendedErrors{
    "Other Error",
    "Unsupported DNSKEY Algorithm",
    "Unsupported DS Digest Type",
    "Stale Answer",
    "Forged Answer",
    "DNSSEC Indeterminate",
    "DNSSEC Bogus",
    "Signature Expired",
    "Signature Not Yet Valid",
    "DNSKEY Missing",
    "RRSIGs Missing",
    "No Zone Key Bit Set",
    "NSEC Missing",
    "Cached Error",
    "Not Ready",
    "Blocked",
    "Censored",
    "Filtered",
    "Prohibited",
    "Stale NXDomain Answer",
    "Not Authoritative",
    "Not Supported",
    "No Reachable Authority",
    "Network Error",
    "Invalid Data",
    "Signature Expired before Valid",
    "Too Early",
    "Unsupported NSEC3 Iterations Value",
    "Unable to conform to policy",
    "Synthesized",
    "Invalid Query Type",
};

void appendLowerHex(std::string& out, uint8_t b) {
    out += kLowerHex[b >> 4];
    out += kLowerHex[b & 0x0F];
}

// ": " and the bytes as spaced lower-case hex; nothing for no data.
void appendGeneric(std::string& out, const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    out += ':';
    for (const uint8_t b : data) {
        out += ' ';
        appendLowerHex(out, b);
    }
}

bool isPrintable(const std::vector<uint8_t>& data) {
    for (const uint8_t b : data)
        if (b < 0x20 || b > 0x7E) return false;
    return true;
}

// RFC 7871 layout: family, source prefix, scope prefix, address bytes.
bool appendClientSubnet(std::string& out, const std::vector<uint8_t>& data) {
    if (data.size() < 4) return false;
    const unsigned family = unsigned(data[0]) << 8 | data[1];
    const unsigned source = data[2];
    const unsigned scope = data[3];
    const size_t addressBytes = data.size() - 4;
    IpAddress address;
    if (family == 1 && addressBytes <= 4 && source <= 32) {
        address.family = IpAddress::Family::IPv4;
    } else if (family == 2 && addressBytes <= 16 && source <= 128) {
        address.family = IpAddress::Family::IPv6;
    } else {
        return false;
    }
    std::copy(data.begin() + 4, data.end(), address.bytes.begin());
    out += ": ";
    out += address.toString();
    out += '/';
    out += std::to_string(source);
    out += '/';
    out += std::to_string(scope);
    return true;
}

} // namespace

std::string dnsOptionText(const DnsOption& option) {
    std::string text = dnsOptionName(option.code);
    const auto& data = option.data;
    switch (option.code) {
    case 3: // NSID
        appendGeneric(text, data);
        if (!data.empty() && isPrintable(data)) {
            text += " (";
            appendQuotedString(text, data);
            text += ')';
        }
        return text;
    case 8: // CLIENT-SUBNET
        if (!appendClientSubnet(text, data)) appendGeneric(text, data);
        return text;
    case 10: // COOKIE
        if (!data.empty()) {
            text += ": ";
            for (const uint8_t b : data)
                appendLowerHex(text, b);
        }
        return text;
    case 11: // TCP-KEEPALIVE, in units of 100 ms
        if (data.size() == 2) {
            const unsigned t = unsigned(data[0]) << 8 | data[1];
            text += ": ";
            text += std::to_string(t / 10);
            text += '.';
            text += std::to_string(t % 10);
            text += " secs";
        } else {
            appendGeneric(text, data);
        }
        return text;
    case 12: // PADDING
        text += ": (";
        text += std::to_string(data.size());
        text += " bytes)";
        return text;
    case 15: // EDE
        if (data.size() >= 2) {
            const unsigned info = unsigned(data[0]) << 8 | data[1];
            text += ": ";
            text += std::to_string(info);
            if (info < kExtendedErrors.size()) {
                text += " (";
                text += kExtendedErrors[info];
                text += ')';
            }
            if (data.size() > 2) {
                text += ": ";
                appendQuotedString(text, std::span(data).subspan(2));
            }
        } else {
            appendGeneric(text, data);
        }
        return text;
    default:
        appendGeneric(text, data);
        return text;
    }
}

} // namespace corvane::proto
