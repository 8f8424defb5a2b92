// Port lists as typed: the sorted, merged ranges print to a compact text
// that parses back to the same ranges.

#include "proto/port_list.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PortListError error;
    const auto ranges = parsePortList(corvane::fuzz::textOf(data, size), &error);
    if (!ranges) {
        FUZZ_CHECK(error.code >= 1 && error.code <= 3);
        FUZZ_CHECK(error.code == 1 || !error.token.empty());
        return 0;
    }
    FUZZ_CHECK(error.code == 0 && error.token.empty());
    FUZZ_CHECK(!ranges->empty());
    uint64_t count = 0;
    for (size_t i = 0; i < ranges->size(); ++i) {
        const PortRange& range = (*ranges)[i];
        FUZZ_CHECK(range.first >= 1 && range.first <= range.last);
        // Merged: a gap of at least one port between neighbours.
        if (i > 0) FUZZ_CHECK(uint32_t{(*ranges)[i - 1].last} + 1 < range.first);
        count += uint64_t{range.last} - range.first + 1;
    }
    FUZZ_CHECK(portCount(*ranges) == count && count <= 65535);

    const std::string text = portListText(*ranges);
    const auto again = parsePortList(text, &error);
    FUZZ_CHECK(again && *again == *ranges);
    FUZZ_CHECK(portListText(*again) == text);
    return 0;
}
