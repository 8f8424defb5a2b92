#pragma once
// DNS domain names: labels of raw bytes, their presentation text, reverse
// lookup names, the uncompressed wire form and the reader of (possibly
// compressed) names inside received messages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "proto/byte_reader.h"
#include "proto/ip_address.h"

namespace corvane::proto {

struct DnsName {
    // Leftmost (most specific) first, without the empty root label; empty for
    // the root. Labels are raw bytes, letter case kept as it is.
    std::vector<std::string> labels;

    // No value if a label is empty or longer than 63 bytes, or the wire size
    // would exceed 255.
    static std::optional<DnsName> fromLabels(std::vector<std::string> labels);
    // Presentation text with \X and \DDD escapes; the trailing dot is optional
    // and "." is the root.
    static std::optional<DnsName> fromText(std::string_view text);
    // The in-addr.arpa or ip6.arpa name of the address (by its family).
    static DnsName reverse(const IpAddress& address);

    // Presentation text, always ending in a dot ("." for the root).
    std::string toText() const;
    // Appends the presentation text to `out`.
    void appendText(std::string& out) const;
    // Uncompressed wire length, the terminating zero byte included.
    size_t wireSize() const;
    // Appends the uncompressed wire form.
    void appendTo(std::vector<uint8_t>& out) const;
    // Equal ignoring the case of the ASCII letters.
    bool sameAs(const DnsName& other) const;

    // Equal label by label, byte for byte.
    friend bool operator==(const DnsName&, const DnsName&) = default;
};

// Reads the name at `offset` in a whole message. Its own labels must lie
// before `limit` (and the message end); compression pointers may lead to any
// earlier part of the message. On success `offset` moves past the name as it
// stands at `offset`; on failure it is unchanged.
std::optional<DnsName> readDnsName(std::span<const uint8_t> message, size_t& offset, size_t limit);
// Reads the name as readDnsName does, but appends its presentation text to
// `out` instead of building it; on failure `out` and `offset` are unchanged.
bool appendDnsNameText(std::span<const uint8_t> message, size_t& offset, size_t limit,
                       std::string& out);
// The same at a reader's position, its end the limit; on success the reader
// moves past the name.
std::optional<DnsName> readDnsName(ByteReader& reader);
bool appendDnsNameText(ByteReader& reader, std::string& out);

} // namespace corvane::proto
