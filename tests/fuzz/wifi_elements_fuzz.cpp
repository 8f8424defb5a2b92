// 802.11 information elements of a beacon or probe response, with and
// without the system's privacy flag.

#include "proto/wifi_elements.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::proto;

namespace {

bool knownPhy(const std::string& phy) {
    return phy.empty() || phy == "802.11n" || phy == "802.11ac" || phy == "802.11ax" ||
           phy == "802.11be";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool privacy : {false, true}) {
        const WifiInformation info = parseWifiInformation({data, size}, privacy);
        FUZZ_CHECK(!info.security.empty());
        FUZZ_CHECK(!privacy || info.security != "Open");
        FUZZ_CHECK(knownPhy(info.phy));
        if (info.channelWidthMhz) {
            const int width = *info.channelWidthMhz;
            FUZZ_CHECK(width == 20 || width == 40 || width == 80 || width == 160);
        }
    }
    return 0;
}
