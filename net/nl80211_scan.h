#pragma once
// Reading the kernel's nl80211 messages: one function per message kind takes
// the bytes of one netlink message (nlmsghdr, genlmsghdr, attributes) and
// returns what the Wi-Fi backend needs of it, or nothing when the message is
// not of that kind or its attributes are damaged. Nothing here touches a
// socket, so recorded messages can be replayed into it.

#include "net/wifi_records.h"
#include "proto/mac_address.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::net {

// One wireless interface of an interface dump (NL80211_CMD_NEW_INTERFACE).
// Only interfaces with a network device (index and name) are reported.
struct Nl80211Interface {
    uint32_t ifindex = 0;
    std::string name;
    std::optional<uint32_t> wiphy;
    std::optional<uint32_t> type; // enum nl80211_iftype
    std::optional<proto::MacAddress> mac;
};

// One entry of a scan dump (NL80211_CMD_NEW_SCAN_RESULTS with a BSS).
struct Nl80211Bss {
    uint32_t ifindex = 0;
    std::optional<proto::MacAddress> bssid;
    uint32_t frequency = 0; // MHz, 0 when not given
    std::optional<int32_t> signalMbm;
    std::optional<uint16_t> capability;
    std::optional<uint32_t> status; // enum nl80211_bss_status
    // NL80211_BSS_INFORMATION_ELEMENTS, or the beacon's elements when those
    // are missing.
    std::vector<uint8_t> informationElements;
};

// One channel of a survey dump (NL80211_CMD_NEW_SURVEY_RESULTS).
struct Nl80211Survey {
    uint32_t ifindex = 0;
    uint32_t frequency = 0;       // MHz
    std::optional<int32_t> noise; // dBm
    bool inUse = false;
};

// A notification of the "scan" multicast group.
struct Nl80211ScanEvent {
    enum class Kind { Triggered, Finished, Aborted };
    Kind kind = Kind::Finished;
    uint32_t ifindex = 0; // 0 for a scan of a device without a network interface
};

std::optional<Nl80211Interface> parseNl80211Interface(std::span<const uint8_t> message);
std::optional<Nl80211Bss> parseNl80211Bss(std::span<const uint8_t> message);
std::optional<Nl80211Survey> parseNl80211Survey(std::span<const uint8_t> message);
std::optional<Nl80211ScanEvent> parseNl80211ScanEvent(std::span<const uint8_t> message);

// The SSID element (id 0) of an element list when it holds 1 to 32 bytes;
// empty otherwise, also when the list breaks off before it.
std::vector<uint8_t> ssidFromElements(std::span<const uint8_t> elements);

// The access point of one scan entry as the given adapter saw it: signal and
// noise kept only in -127..-1 dBm, the channel from the frequency, and width,
// security, PHY and kind read from the information elements.
WifiAccessPoint accessPointFromBss(const Nl80211Bss& bss, const std::string& adapterId,
                                   std::optional<int32_t> noise);

} // namespace corvane::net
