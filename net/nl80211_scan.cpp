#include "net/nl80211_scan.h"

#include "net/netlink.h"
#include "proto/byte_reader.h"
#include "proto/wifi_elements.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace corvane::net {

namespace {

using Bytes = std::span<const uint8_t>;

// Capability information bits of a beacon or probe response (IEEE 802.11).
constexpr uint16_t kCapabilityIbss = 0x0002;
constexpr uint16_t kCapabilityPrivacy = 0x0010;

constexpr size_t kMaxSsid = 32;
constexpr size_t kMaxElements = 65535;

struct Attribute {
    uint16_t type = 0;
    Bytes data;
};

// Calls fn for each attribute of a stream; false when the stream is damaged
// (see forEachNetlinkAttribute).
template <typename Fn> bool forEachAttribute(Bytes bytes, Fn&& fn) {
    return forEachNetlinkAttribute(bytes, [&](uint16_t type, Bytes data) {
        fn(Attribute{type, data});
    });
}

// The command and attribute bytes of one generic-netlink message, or nothing
// when the headers are missing or claim more bytes than there are.
struct GenlView {
    uint8_t command = 0;
    Bytes attributes;
};

std::optional<GenlView> genlView(Bytes message) {
    constexpr size_t kHeaders = NLMSG_HDRLEN + GENL_HDRLEN;
    if (message.size() < kHeaders) return std::nullopt;
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    if (header.nlmsg_len < kHeaders || header.nlmsg_len > message.size() ||
        header.nlmsg_type < NLMSG_MIN_TYPE)
        return std::nullopt;
    genlmsghdr genl;
    std::memcpy(&genl, message.data() + NLMSG_HDRLEN, sizeof genl);
    return GenlView{genl.cmd, message.subspan(kHeaders, header.nlmsg_len - kHeaders)};
}

template <typename T> std::optional<T> fixed(Bytes data) {
    if (data.size() != sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

std::optional<proto::MacAddress> mac(Bytes data) {
    proto::MacAddress address;
    if (data.size() != address.bytes.size()) return std::nullopt;
    std::memcpy(address.bytes.data(), data.data(), address.bytes.size());
    return address;
}

// A NUL-terminated string attribute; a missing terminator is tolerated.
std::string text(Bytes data) {
    const auto* begin = reinterpret_cast<const char*>(data.data());
    return std::string(begin, strnlen(begin, data.size()));
}

std::optional<int32_t> dbmInRange(long dbm) {
    if (dbm < -127 || dbm > -1) return std::nullopt;
    return int32_t(dbm);
}

} // namespace

std::optional<Nl80211Interface> parseNl80211Interface(Bytes message) {
    auto view = genlView(message);
    if (!view || view->command != NL80211_CMD_NEW_INTERFACE) return std::nullopt;
    Nl80211Interface result;
    std::optional<uint32_t> ifindex;
    bool whole = forEachAttribute(view->attributes, [&](const Attribute& attribute) {
        switch (attribute.type) {
        case NL80211_ATTR_IFINDEX:
            ifindex = fixed<uint32_t>(attribute.data);
            break;
        case NL80211_ATTR_IFNAME:
            result.name = text(attribute.data);
            break;
        case NL80211_ATTR_WIPHY:
            result.wiphy = fixed<uint32_t>(attribute.data);
            break;
        case NL80211_ATTR_IFTYPE:
            result.type = fixed<uint32_t>(attribute.data);
            break;
        case NL80211_ATTR_MAC:
            result.mac = mac(attribute.data);
            break;
        default:
            break;
        }
    });
    if (!whole || !ifindex || *ifindex == 0 || result.name.empty()) return std::nullopt;
    result.ifindex = *ifindex;
    return result;
}

std::optional<Nl80211Bss> parseNl80211Bss(Bytes message) {
    auto view = genlView(message);
    if (!view || view->command != NL80211_CMD_NEW_SCAN_RESULTS) return std::nullopt;
    Nl80211Bss result;
    std::optional<Bytes> nested;
    bool whole = forEachAttribute(view->attributes, [&](const Attribute& attribute) {
        if (attribute.type == NL80211_ATTR_IFINDEX)
            result.ifindex = fixed<uint32_t>(attribute.data).value_or(0);
        else if (attribute.type == NL80211_ATTR_BSS)
            nested = attribute.data;
    });
    if (!whole || !nested) return std::nullopt;

    std::optional<Bytes> elements;
    std::optional<Bytes> beaconElements;
    whole = forEachAttribute(*nested, [&](const Attribute& attribute) {
        switch (attribute.type) {
        case NL80211_BSS_BSSID:
            result.bssid = mac(attribute.data);
            break;
        case NL80211_BSS_FREQUENCY:
            result.frequency = fixed<uint32_t>(attribute.data).value_or(0);
            break;
        case NL80211_BSS_SIGNAL_MBM:
            result.signalMbm = fixed<int32_t>(attribute.data);
            break;
        case NL80211_BSS_CAPABILITY:
            result.capability = fixed<uint16_t>(attribute.data);
            break;
        case NL80211_BSS_STATUS:
            result.status = fixed<uint32_t>(attribute.data);
            break;
        case NL80211_BSS_INFORMATION_ELEMENTS:
            elements = attribute.data;
            break;
        case NL80211_BSS_BEACON_IES:
            beaconElements = attribute.data;
            break;
        default:
            break;
        }
    });
    if (!whole) return std::nullopt;
    if (Bytes chosen = elements ? *elements : beaconElements.value_or(Bytes{}); !chosen.empty())
        result.informationElements.assign(chosen.begin(), chosen.end());
    return result;
}

std::optional<Nl80211Survey> parseNl80211Survey(Bytes message) {
    auto view = genlView(message);
    if (!view || view->command != NL80211_CMD_NEW_SURVEY_RESULTS) return std::nullopt;
    Nl80211Survey result;
    std::optional<Bytes> nested;
    bool whole = forEachAttribute(view->attributes, [&](const Attribute& attribute) {
        if (attribute.type == NL80211_ATTR_IFINDEX)
            result.ifindex = fixed<uint32_t>(attribute.data).value_or(0);
        else if (attribute.type == NL80211_ATTR_SURVEY_INFO)
            nested = attribute.data;
    });
    if (!whole || !nested) return std::nullopt;

    std::optional<uint32_t> frequency;
    whole = forEachAttribute(*nested, [&](const Attribute& attribute) {
        switch (attribute.type) {
        case NL80211_SURVEY_INFO_FREQUENCY:
            frequency = fixed<uint32_t>(attribute.data);
            break;
        case NL80211_SURVEY_INFO_NOISE:
            // A u8 that holds a signed dBm value.
            if (auto raw = fixed<uint8_t>(attribute.data)) result.noise = int8_t(*raw);
            break;
        case NL80211_SURVEY_INFO_IN_USE:
            result.inUse = true;
            break;
        default:
            break;
        }
    });
    if (!whole || !frequency) return std::nullopt;
    result.frequency = *frequency;
    return result;
}

std::optional<Nl80211ScanEvent> parseNl80211ScanEvent(Bytes message) {
    auto view = genlView(message);
    if (!view) return std::nullopt;
    Nl80211ScanEvent result;
    switch (view->command) {
    case NL80211_CMD_TRIGGER_SCAN:
        result.kind = Nl80211ScanEvent::Kind::Triggered;
        break;
    case NL80211_CMD_NEW_SCAN_RESULTS:
        result.kind = Nl80211ScanEvent::Kind::Finished;
        break;
    case NL80211_CMD_SCAN_ABORTED:
        result.kind = Nl80211ScanEvent::Kind::Aborted;
        break;
    default:
        return std::nullopt;
    }
    bool whole = forEachAttribute(view->attributes, [&](const Attribute& attribute) {
        if (attribute.type == NL80211_ATTR_IFINDEX)
            result.ifindex = fixed<uint32_t>(attribute.data).value_or(0);
    });
    if (!whole) return std::nullopt;
    return result;
}

std::vector<uint8_t> ssidFromElements(Bytes elements) {
    proto::ByteReader reader(elements);
    uint8_t id = 0;
    uint8_t length = 0;
    Bytes data;
    while (reader.u8(id) && reader.u8(length) && reader.bytes(length, data)) {
        if (id != 0) continue;
        if (data.empty() || data.size() > kMaxSsid) break;
        return {data.begin(), data.end()};
    }
    return {};
}

WifiAccessPoint accessPointFromBss(const Nl80211Bss& bss, const std::string& adapterId,
                                   std::optional<int32_t> noise) {
    WifiAccessPoint point;
    point.adapterId = adapterId;
    point.ssid = ssidFromElements(bss.informationElements);
    point.bssid = bss.bssid;
    if (bss.signalMbm) point.rssi = dbmInRange(std::lround(*bss.signalMbm / 100.0));
    if (noise) point.noise = dbmInRange(*noise);
    if (bss.frequency <= uint32_t(std::numeric_limits<int32_t>::max())) {
        point.frequency = int32_t(bss.frequency);
        point.channel = proto::wifiChannel(point.frequency);
    }
    point.connected = bss.bssid && bss.status &&
                      (*bss.status == NL80211_BSS_STATUS_ASSOCIATED ||
                       *bss.status == NL80211_BSS_STATUS_IBSS_JOINED);
    if (bss.informationElements.size() <= kMaxElements)
        point.informationElements = bss.informationElements;

    // The kernel reports neither width, security nor PHY mode of a network:
    // all three come from its elements.
    uint16_t capability = bss.capability.value_or(0);
    proto::WifiInformation information;
    if (!point.informationElements.empty()) {
        information = proto::parseWifiInformation(point.informationElements,
                                                  (capability & kCapabilityPrivacy) != 0);
        point.width = information.channelWidthMhz;
        if (!information.malformed) point.security = information.security;
        point.phy = information.phy;
    }
    point.bssType = proto::wifiBssType(information, (capability & kCapabilityIbss) != 0);
    return point;
}

} // namespace corvane::net
