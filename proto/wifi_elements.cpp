#include "proto/wifi_elements.h"

#include "proto/byte_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace corvane::proto {

namespace {

enum ElementId : uint8_t {
    kHtCapabilities = 45,
    kRsn = 48,
    kHtOperation = 61,
    kMeshId = 114,
    kVhtCapabilities = 191,
    kVhtOperation = 192,
    kVendorSpecific = 221,
    kExtension = 255,
};

constexpr uint8_t kExtHeCapabilities = 35;
constexpr uint8_t kExtEhtCapabilities = 108;
constexpr uint8_t kP2pCapabilityAttribute = 2;

enum Generation { kNone = 0, kHt = 1, kVht = 2, kHe = 3, kEht = 4 };

constexpr uint8_t kOuiIeee[3] = {0x00, 0x0F, 0xAC};
constexpr uint8_t kOuiMicrosoft[3] = {0x00, 0x50, 0xF2};
constexpr uint8_t kOuiWifiAlliance[3] = {0x50, 0x6F, 0x9A};

using Bytes = std::span<const uint8_t>;
using Names = std::vector<std::string_view>;

bool hasOui(Bytes data, const uint8_t (&oui)[3]) {
    return data.size() >= 3 && data[0] == oui[0] && data[1] == oui[1] && data[2] == oui[2];
}

void addName(Names& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::string_view rsnAkmName(Bytes suite) {
    if (!hasOui(suite, kOuiIeee)) return "RSN (unknown)";
    switch (suite[3]) {
    case 1:
    case 3:
    case 5:
        return "WPA2-Enterprise";
    case 2:
    case 4:
    case 6:
        return "WPA2-Personal";
    case 8:
    case 9:
    case 24:
        return "WPA3-Personal";
    case 11:
        return "RSN Suite-B";
    case 12:
    case 13:
        return "WPA3-Enterprise 192-bit";
    case 18:
        return "OWE";
    default:
        return "RSN (unknown)";
    }
}

std::string_view wpaAkmName(Bytes suite) {
    if (hasOui(suite, kOuiMicrosoft)) {
        if (suite[3] == 1) return "WPA-Enterprise";
        if (suite[3] == 2) return "WPA-Personal";
    }
    return "WPA (unknown)";
}

// Version, group suite, pairwise suites, AKM suites; adds the AKM names to
// `names`. Returns false, taking no names, when the suites are damaged.
bool readSuites(Bytes data, bool rsn, Names& names) {
    ByteReader reader(data);
    uint16_t version = 0;
    uint16_t pairwise = 0;
    uint16_t akms = 0;
    // The group suite is four bytes, each pairwise suite too.
    if (!reader.u16le(version) || version != 1 || !reader.skip(4) || !reader.u16le(pairwise) ||
        pairwise == 0 || !reader.skip(4 * size_t(pairwise)) || !reader.u16le(akms) || akms == 0)
        return false;
    Names found;
    for (unsigned i = 0; i < akms; ++i) {
        Bytes suite;
        if (!reader.bytes(4, suite)) return false;
        addName(found, rsn ? rsnAkmName(suite) : wpaAkmName(suite));
    }
    for (std::string_view name : found)
        addName(names, name);
    return true;
}

// Walks P2P attributes (id, 16-bit little-endian length, data); sets
// wifiDirect for a group owner's capability attribute.
void readP2pAttributes(Bytes data, WifiInformation& info) {
    ByteReader reader(data);
    while (!reader.atEnd()) {
        uint8_t id = 0;
        uint16_t length = 0;
        Bytes value;
        if (!reader.u8(id) || !reader.u16le(length) || !reader.bytes(length, value)) {
            info.malformed = true;
            return;
        }
        if (id == kP2pCapabilityAttribute && length >= 2 && (value[1] & 0x01))
            info.wifiDirect = true;
    }
}

struct ChannelPlace {
    int channel;
    std::string_view band;
};

ChannelPlace channelPlan(int f) {
    if (f == 2484) return {14, "2.4 GHz"};
    if (f >= 2412 && f <= 2472 && (f - 2407) % 5 == 0) return {(f - 2407) / 5, "2.4 GHz"};
    if (f >= 4910 && f <= 4980 && f % 5 == 0) return {(f - 4000) / 5, "5 GHz"};
    if (f >= 5005 && f <= 5895 && f % 5 == 0) return {(f - 5000) / 5, "5 GHz"};
    if (f == 5935) return {2, "6 GHz"};
    if (f >= 5955 && f <= 7115 && f % 5 == 0) return {(f - 5950) / 5, "6 GHz"};
    if (f >= 58320 && f <= 69120 && (f - 58320) % 2160 == 0) return {(f - 56160) / 2160, "60 GHz"};
    return {0, {}};
}

} // namespace

WifiInformation parseWifiInformation(std::span<const uint8_t> bytes, bool privacy) {
    WifiInformation info;
    int generation = kNone;
    std::optional<int> htWidth;
    std::optional<int> vhtWidth;
    bool vhtUsed = false;
    bool securityElementSeen = false;
    Names names;
    std::vector<uint8_t> p2p;

    ByteReader reader(bytes);
    while (!reader.atEnd()) {
        uint8_t id = 0;
        uint8_t length = 0;
        Bytes data;
        if (!reader.u8(id) || !reader.u8(length) || !reader.bytes(length, data)) {
            info.malformed = true;
            break;
        }

        switch (id) {
        case kHtCapabilities:
            if (length == 26)
                generation = std::max(generation, int(kHt));
            else
                info.malformed = true;
            break;
        case kHtOperation:
            if (length != 22) {
                info.malformed = true;
                break;
            }
            generation = std::max(generation, int(kHt));
            if ((data[1] & 0x03) == 0)
                htWidth = 20;
            else if ((data[1] & 0x01) && (data[1] & 0x04))
                htWidth = 40;
            break;
        case kVhtCapabilities:
            if (length == 12)
                generation = std::max(generation, int(kVht));
            else
                info.malformed = true;
            break;
        case kVhtOperation: {
            if (length != 5) {
                info.malformed = true;
                break;
            }
            generation = std::max(generation, int(kVht));
            const int width = data[0];
            const int segment0 = data[1];
            const int segment1 = data[2];
            if (width == 0) {
                vhtUsed = false;
                break;
            }
            vhtUsed = true;
            if (width == 1 && segment1 == 0)
                vhtWidth = 80;
            else if (width == 1 && std::abs(segment1 - segment0) == 8)
                vhtWidth = 160;
            else if (width == 2)
                vhtWidth = 160;
            break;
        }
        case kExtension:
            if (length == 0) break;
            if (data[0] == kExtHeCapabilities && length >= 22)
                generation = std::max(generation, int(kHe));
            else if (data[0] == kExtEhtCapabilities && length >= 14)
                generation = kEht;
            break;
        case kRsn:
            securityElementSeen = true;
            if (!readSuites(data, true, names)) info.malformed = true;
            break;
        case kVendorSpecific:
            if (length < 4) break;
            if (hasOui(data, kOuiMicrosoft) && data[3] == 1) {
                securityElementSeen = true;
                if (!readSuites(data.subspan(4), false, names)) info.malformed = true;
            } else if (hasOui(data, kOuiWifiAlliance) && data[3] == 9) {
                p2p.insert(p2p.end(), data.begin() + 4, data.end());
            }
            break;
        case kMeshId:
            info.mesh = true;
            break;
        default:
            break;
        }
    }

    info.channelWidthMhz = vhtUsed ? vhtWidth : htWidth;
    if (!p2p.empty()) readP2pAttributes(p2p, info);

    switch (generation) {
    case kHt:
        info.phy = "802.11n";
        break;
    case kVht:
        info.phy = "802.11ac";
        break;
    case kHe:
        info.phy = "802.11ax";
        break;
    case kEht:
        info.phy = "802.11be";
        break;
    default:
        break;
    }

    if (!names.empty()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) info.security += " / ";
            info.security += names[i];
        }
    } else if (privacy || securityElementSeen) {
        info.security = "Protected (unknown)";
    } else if (info.malformed) {
        info.security = "Unknown";
    } else {
        info.security = "Open";
    }
    return info;
}

WifiBssType wifiBssType(const WifiInformation& information, bool ibss) {
    if (ibss) return WifiBssType::AdHoc;
    if (information.mesh) return WifiBssType::Mesh;
    if (information.wifiDirect) return WifiBssType::WifiDirect;
    return WifiBssType::AccessPoint;
}

int wifiChannel(int frequencyMhz) {
    return channelPlan(frequencyMhz).channel;
}

std::string wifiBand(int frequencyMhz) {
    return std::string(channelPlan(frequencyMhz).band);
}

} // namespace corvane::proto
