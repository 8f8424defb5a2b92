// Netlink attribute streams as the kernel's messages carry them: the walker
// and the table by type agree, every payload lies inside its stream, and the
// streams nested inside payloads read the same way.

#include "net/netlink.h"
#include "tests/fuzz/fuzz_check.h"

#include <utility>
#include <vector>

using namespace corvane::net;

namespace {

void check(ByteView data, int depth) {
    std::vector<std::pair<uint16_t, ByteView>> seen;
    const bool intact = forEachNetlinkAttribute(data, [&](uint16_t type, ByteView payload) {
        FUZZ_CHECK(payload.data() >= data.data());
        FUZZ_CHECK(payload.data() + payload.size() <= data.data() + data.size());
        FUZZ_CHECK(type <= 0x3fff);
        seen.emplace_back(type, payload);
    });

    const NetlinkAttributes attributes(data);
    FUZZ_CHECK(attributes.intact() == intact);
    for (uint16_t type = 0; type < 64; ++type) {
        const std::pair<uint16_t, ByteView>* last = nullptr;
        for (const auto& attribute : seen)
            if (attribute.first == type) last = &attribute;
        FUZZ_CHECK(attributes.has(type) == (last != nullptr));
        if (last != nullptr) {
            FUZZ_CHECK(attributes.get(type).data() == last->second.data());
            FUZZ_CHECK(attributes.get(type).size() == last->second.size());
            FUZZ_CHECK(attributes.text(type).size() <= last->second.size());
        }
    }
    if (depth < 4)
        for (const auto& attribute : seen)
            check(attribute.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(ByteView(data, size), 0);
    return 0;
}
