// MAC address texts in their three accepted forms round-trip through the
// one printed form.

#include "proto/mac_address.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto mac = MacAddress::parse(corvane::fuzz::textOf(data, size));
    if (!mac) return 0;
    const std::string printed = mac->toString();
    FUZZ_CHECK(printed.size() == 17);
    const auto again = MacAddress::parse(printed);
    FUZZ_CHECK(again && *again == *mac);
    FUZZ_CHECK(again->toString() == printed);
    FUZZ_CHECK(printed.compare(0, 8, mac->ouiText()) == 0);
    return 0;
}
