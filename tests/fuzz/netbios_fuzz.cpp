// NetBIOS node status answers as they arrive on UDP port 137. The expected
// transaction id is the input's own, so that the parser reads on past it.

#include "proto/netbios.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint16_t id = size >= 2 ? uint16_t(data[0] << 8 | data[1]) : 0;
    const auto status = parseNodeStatusResponse({data, size}, id);
    if (!status) return 0;
    FUZZ_CHECK(!parseNodeStatusResponse({data, size}, uint16_t(id + 1)));
    for (const auto& entry : status->names) {
        // Fifteen bytes, each at most two in UTF-8.
        FUZZ_CHECK(!entry.name.empty() && entry.name.size() <= 30);
        for (const char c : entry.name)
            FUZZ_CHECK(uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F);
    }
    if (status->unitId) FUZZ_CHECK(!status->unitId->isZero());
    (void)status->computerName();
    (void)status->workgroup();
    return 0;
}
