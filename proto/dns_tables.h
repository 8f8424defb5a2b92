#pragma once
// The mnemonics of DNS record types, classes, response codes, opcodes and EDNS
// option codes, and the parsers of typed type and class names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::proto {

// A record type. Every 16-bit value is valid; the enumerators name the types
// that have a mnemonic.
enum class DnsType : uint16_t {
    A = 1,
    NS = 2,
    CNAME = 5,
    SOA = 6,
    Null = 10, // NULL is a macro
    WKS = 11,
    PTR = 12,
    HINFO = 13,
    MX = 15,
    TXT = 16,
    RP = 17,
    AFSDB = 18,
    SIG = 24,
    KEY = 25,
    AAAA = 28,
    LOC = 29,
    SRV = 33,
    NAPTR = 35,
    CERT = 37,
    DNAME = 39,
    OPT = 41,
    APL = 42,
    DS = 43,
    SSHFP = 44,
    IPSECKEY = 45,
    RRSIG = 46,
    NSEC = 47,
    DNSKEY = 48,
    DHCID = 49,
    NSEC3 = 50,
    NSEC3PARAM = 51,
    TLSA = 52,
    SMIMEA = 53,
    HIP = 55,
    CDS = 59,
    CDNSKEY = 60,
    OPENPGPKEY = 61,
    CSYNC = 62,
    ZONEMD = 63,
    SVCB = 64,
    HTTPS = 65,
    SPF = 99,
    EUI48 = 108,
    EUI64 = 109,
    TKEY = 249,
    TSIG = 250,
    IXFR = 251,
    AXFR = 252,
    ANY = 255,
    URI = 256,
    CAA = 257,
};

// A record class. Every 16-bit value is valid.
enum class DnsClass : uint16_t {
    IN = 1,
    CH = 3,
    HS = 4,
    NONE = 254,
    ANY = 255,
};

// The type's mnemonic, else "TYPE" and the number.
std::string dnsTypeName(DnsType type);
// A mnemonic in any letter case, or TYPE and 1 to 5 digits (at most 65535).
std::optional<DnsType> parseDnsType(std::string_view text);

// The class's mnemonic, else "CLASS" and the number.
std::string dnsClassName(DnsClass dnsClass);
// IN, CH, HS, ANY, NONE, CHAOS, HESIOD in any letter case, or CLASS and 1 to 5
// digits (at most 65535).
std::optional<DnsClass> parseDnsClass(std::string_view text);

// The name of a response code (up to 12 bits), else "RCODE" and the number.
std::string dnsRcodeName(uint16_t rcode);
// The name of an opcode, else "OPCODE" and the number.
std::string dnsOpcodeName(uint8_t opcode);
// The name of an EDNS option code, else "OPT=" and the number.
std::string dnsOptionName(uint16_t code);

} // namespace corvane::proto
