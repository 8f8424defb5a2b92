#pragma once
// Query ids that an off-path sender cannot guess: DNS, mDNS, LLMNR and NetBIOS
// queries are matched to their answers by a 16-bit id, so every id is drawn
// afresh from the kernel's random source rather than from a seeded generator.

#include <cstdint>

namespace corvane::net {

// Safe on any thread.
uint16_t randomQueryId();

} // namespace corvane::net
