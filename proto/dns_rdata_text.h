#pragma once
// Presentation text of resource record data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "proto/dns_tables.h"

namespace corvane::proto::detail {

// The text of the `length` bytes of record data at `offset` in `message`.
// Names in the data may point anywhere earlier in the message. Types without a
// renderer, and data that does not fit its type, give the generic form
// "\# LENGTH HEX"; `malformed` is set (always written) when that happened for a
// type that has a renderer.
std::string recordDataText(DnsType type, std::span<const uint8_t> message, size_t offset,
                           size_t length, bool& malformed);

// Whether data of the type may hold names, which may point elsewhere in the
// message; the text of other types needs only the data.
bool mayHoldNames(DnsType type);

} // namespace corvane::proto::detail
