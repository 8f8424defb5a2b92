#pragma once
// IEEE 802.11 information elements of a beacon or probe response, read into
// what the Wi-Fi scan shows: channel width, newest generation, security modes,
// Wi-Fi Direct and mesh; plus channel numbers and bands of centre frequencies.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::proto {

struct WifiInformation {
    // 20, 40, 80 or 160 when the operation elements tell.
    std::optional<int> channelWidthMhz;
    // Security names joined by " / ", or "Protected (unknown)", "Unknown" or "Open".
    std::string security;
    // "802.11n", "802.11ac", "802.11ax", "802.11be", or empty.
    std::string phy;
    // The network is a Wi-Fi Direct (P2P) group owner.
    bool wifiDirect = false;
    // A Mesh ID element was present.
    bool mesh = false;
    // The element list or one of the elements read was damaged.
    bool malformed = false;
};

enum class WifiBssType { AccessPoint = 0, WifiDirect = 1, AdHoc = 2, Mesh = 3 };

// Reads the raw element list; privacy is the system's own "protected" flag.
// Never reads outside the given bytes; damage sets `malformed`.
WifiInformation parseWifiInformation(std::span<const uint8_t> bytes, bool privacy);

// AdHoc when ibss, else Mesh, else WifiDirect, else AccessPoint.
WifiBssType wifiBssType(const WifiInformation& information, bool ibss);

// The channel number of a centre frequency in MHz, 0 when it is on no channel plan.
int wifiChannel(int frequencyMhz);

// "2.4 GHz", "5 GHz", "6 GHz" or "60 GHz"; empty when on no channel plan.
std::string wifiBand(int frequencyMhz);

} // namespace corvane::proto
