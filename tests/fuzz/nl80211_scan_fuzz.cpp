// Netlink messages as the kernel's nl80211 family sends them: every reader
// takes the same bytes, and a scan entry that reads is turned into the access
// point the Wi-Fi backend reports.

#include "net/nl80211_scan.h"
#include "tests/fuzz/fuzz_check.h"

using namespace corvane::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> message(data, size);

    if (const auto interface = parseNl80211Interface(message))
        FUZZ_CHECK(interface->ifindex != 0 && !interface->name.empty());
    (void)parseNl80211ScanEvent(message);

    std::optional<int32_t> noise;
    if (const auto survey = parseNl80211Survey(message)) noise = survey->noise;

    if (const auto bss = parseNl80211Bss(message)) {
        const WifiAccessPoint point = accessPointFromBss(*bss, "wlan0", noise);
        FUZZ_CHECK(point.ssid.size() <= 32);
        FUZZ_CHECK(!point.rssi || (*point.rssi >= -127 && *point.rssi <= -1));
        FUZZ_CHECK(!point.noise || (*point.noise >= -127 && *point.noise <= -1));
        FUZZ_CHECK(point.informationElements.size() <= bss->informationElements.size());
    }

    // The bytes as an element list of their own.
    FUZZ_CHECK(ssidFromElements(message).size() <= 32);
    return 0;
}
