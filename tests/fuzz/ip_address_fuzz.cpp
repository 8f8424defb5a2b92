// Address texts: whatever parses prints to a text that parses back to the
// same address and prints the same again.

#include "proto/ip_address.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto address = IpAddress::parse(corvane::fuzz::textOf(data, size));
    if (!address) return 0;
    FUZZ_CHECK(address->isV6() || address->zone.empty());
    const std::string printed = address->toString();
    const auto again = IpAddress::parse(printed);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->family == address->family && again->bytes == address->bytes &&
               again->zone == address->zone);
    FUZZ_CHECK(compareAddresses(*again, *address) == 0);
    FUZZ_CHECK(again->toString() == printed);
    return 0;
}
