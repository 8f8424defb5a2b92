#include "proto/dns_tables.h"

#include <array>
#include <utility>

namespace corvane::proto {
namespace {

struct TypeRow {
    uint16_t type;
    std::string_view name;
};

// Ascending by number, so the name lookup can stop early.
constexpr std::array<TypeRow, 51> kTypes{{
    {1, "A"},           {2, "NS"},          {5, "CNAME"},   {6, "SOA"},     {10, "NULL"},
    {11, "WKS"},        {12, "PTR"},        {13, "HINFO"},  {15, "MX"},     {16, "TXT"},
    {17, "RP"},         {18, "AFSDB"},      {24, "SIG"},    {25, "KEY"},    {28, "AAAA"},
    {29, "LOC"},        {33, "SRV"},        {35, "NAPTR"},  {37, "CERT"},   {39, "DNAME"},
    {41, "OPT"},        {42, "APL"},        {43, "DS"},     {44, "SSHFP"},  {45, "IPSECKEY"},
    {46, "RRSIG"},      {47, "NSEC"},       {48, "DNSKEY"}, {49, "DHCID"},  {50, "NSEC3"},
    {51, "NSEC3PARAM"}, {52, "TLSA"},       {53, "SMIMEA"}, {55, "HIP"},    {59, "CDS"},
    {60, "CDNSKEY"},    {61, "OPENPGPKEY"}, {62, "CSYNC"},  {63, "ZONEMD"}, {64, "SVCB"},
    {65, "HTTPS"},      {99, "SPF"},        {108, "EUI48"}, {109, "EUI64"}, {249, "TKEY"},
    {250, "TSIG"},      {251, "IXFR"},      {252, "AXFR"},  {255, "ANY"},   {256, "URI"},
    {257, "CAA"},
}};

constexpr std::array<std::string_view, 24> kRcodes{
    "NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN",  "NOTIMP",  "REFUSED", "YXDOMAIN", "YXRRSET",
    "NXRRSET", "NOTAUTH", "NOTZONE",  "DSOTYPENI", "",        "",        "",         "",
    "BADVERS", "BADKEY",  "BADTIME",  "BADMODE",   "BADNAME", "BADALG",  "BADTRUNC", "BADCOOKIE",
};

constexpr std::array<std::string_view, 7> kOpcodes{"QUERY",  "IQUERY", "STATUS", "",
                                                   "NOTIFY", "UPDATE", "DSO"};

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// `prefix` (any case) followed by 1 to 5 decimal digits worth at most 65535.
std::optional<uint16_t> prefixedNumber(std::string_view text, std::string_view prefix) {
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 5) return std::nullopt;
    if (!equalsIgnoringCase(text.substr(0, prefix.size()), prefix)) return std::nullopt;
    uint32_t value = 0;
    for (char c : text.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return uint16_t(value);
}

std::string prefixed(std::string_view prefix, unsigned value) {
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}

} // namespace

std::string dnsTypeName(DnsType type) {
    const auto number = static_cast<uint16_t>(type);
    for (const auto& row : kTypes) {
        if (row.type == number) return std::string(row.name);
        if (row.type > number) break;
    }
    return prefixed("TYPE", number);
}

std::optional<DnsType> parseDnsType(std::string_view text) {
    for (const auto& row : kTypes)
        if (equalsIgnoringCase(row.name, text)) return DnsType(row.type);
    if (auto number = prefixedNumber(text, "TYPE")) return DnsType(*number);
    return std::nullopt;
}

std::string dnsClassName(DnsClass dnsClass) {
    switch (dnsClass) {
    case DnsClass::IN:
        return "IN";
    case DnsClass::CH:
        return "CH";
    case DnsClass::HS:
        return "HS";
    case DnsClass::NONE:
        return "NONE";
    case DnsClass::ANY:
        return "ANY";
    }
    return prefixed("CLASS", static_cast<uint16_t>(dnsClass));
}

std::optional<DnsClass> parseDnsClass(std::string_view text) {
    static constexpr std::pair<std::string_view, DnsClass> kNames[] = {
        {"IN", DnsClass::IN},     {"CH", DnsClass::CH},     {"HS", DnsClass::HS},
        {"ANY", DnsClass::ANY},   {"NONE", DnsClass::NONE}, {"CHAOS", DnsClass::CH},
        {"HESIOD", DnsClass::HS},
    };
    for (const auto& [name, value] : kNames)
        if (equalsIgnoringCase(name, text)) return value;
    if (auto number = prefixedNumber(text, "CLASS")) return DnsClass(*number);
    return std::nullopt;
}

std::string dnsRcodeName(uint16_t rcode) {
    if (rcode < kRcodes.size() && !kRcodes[rcode].empty()) return std::string(kRcodes[rcode]);
    return prefixed("RCODE", rcode);
}

std::string dnsOpcodeName(uint8_t opcode) {
    if (opcode < kOpcodes.size() && !kOpcodes[opcode].empty()) return std::string(kOpcodes[opcode]);
    return prefixed("OPCODE", opcode);
}

std::string dnsOptionName(uint16_t code) {
    switch (code) {
    case 3:
        return "NSID";
    case 5:
        return "DAU";
    case 6:
        return "DHU";
    case 7:
        return "N3U";
    case 8:
        return "CLIENT-SUBNET";
    case 9:
        return "EXPIRE";
    case 10:
        return "COOKIE";
    case 11:
        return "TCP-KEEPALIVE";
    case 12:
        return "PADDING";
    case 13:
        return "CHAIN";
    case 14:
        return "KEY-TAG";
    case 15:
        return "EDE";
    case 18:
        return "REPORT-CHANNEL";
    case 19:
        return "ZONEVERSION";
    default:
        return prefixed("OPT=", code);
    }
}

} // namespace corvane::proto
