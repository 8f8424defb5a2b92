#include "net/nl80211_scan.h"
#include "tests/support/nl80211_messages.h"

#include <gtest/gtest.h>

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace corvane::net {
namespace {

using test::Bytes;
using test::concat;
using test::element;
using Attributes = test::NlAttributes;
using Exact = test::ExactBytes;

Bytes message(uint8_t command, const Attributes& attributes) {
    return test::nlMessage(command, attributes);
}

const Bytes kBssid{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const Bytes kSsidElement = element(0, {'c', 'a', 'f', 'e'});
const Bytes kRsnPersonal =
    element(48, {0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F,
                 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x02, 0x00, 0x00});

Attributes bssAttributes(const Bytes& elements) {
    Attributes bss;
    bss.add(NL80211_BSS_BSSID, kBssid)
        .u32(NL80211_BSS_FREQUENCY, 5180)
        .u16(NL80211_BSS_CAPABILITY, 0x0011)
        .s32(NL80211_BSS_SIGNAL_MBM, -5400)
        .u32(NL80211_BSS_STATUS, NL80211_BSS_STATUS_ASSOCIATED)
        .add(NL80211_BSS_INFORMATION_ELEMENTS, elements);
    return bss;
}

Bytes bssMessage(const Attributes& bss, uint32_t ifindex = 3) {
    Attributes top;
    top.u32(NL80211_ATTR_GENERATION, 7)
        .u32(NL80211_ATTR_IFINDEX, ifindex)
        .nested(NL80211_ATTR_BSS, bss);
    return message(NL80211_CMD_NEW_SCAN_RESULTS, top);
}

TEST(Nl80211Interface, ReadsANetworkDevice) {
    Attributes attributes;
    attributes.u32(NL80211_ATTR_IFINDEX, 4)
        .string(NL80211_ATTR_IFNAME, "wlan0")
        .u32(NL80211_ATTR_WIPHY, 1)
        .u32(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_STATION)
        .add(NL80211_ATTR_MAC, kBssid)
        .u32(NL80211_ATTR_GENERATION, 5);
    auto interface =
        parseNl80211Interface(Exact(message(NL80211_CMD_NEW_INTERFACE, attributes)).span());
    ASSERT_TRUE(interface);
    EXPECT_EQ(interface->ifindex, 4u);
    EXPECT_EQ(interface->name, "wlan0");
    EXPECT_EQ(interface->wiphy, 1u);
    EXPECT_EQ(interface->type, uint32_t(NL80211_IFTYPE_STATION));
    ASSERT_TRUE(interface->mac);
    EXPECT_EQ(interface->mac->toString(), "02:11:22:33:44:55");
}

TEST(Nl80211Interface, RejectsDevicesWithoutNetworkInterfaceAndOtherCommands) {
    // A P2P device has a wdev but neither index nor name.
    Attributes p2p;
    p2p.u32(NL80211_ATTR_WIPHY, 0).u32(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_P2P_DEVICE);
    EXPECT_FALSE(parseNl80211Interface(Exact(message(NL80211_CMD_NEW_INTERFACE, p2p)).span()));

    Attributes named;
    named.u32(NL80211_ATTR_IFINDEX, 4).string(NL80211_ATTR_IFNAME, "wlan0");
    EXPECT_FALSE(parseNl80211Interface(Exact(message(NL80211_CMD_NEW_SCAN_RESULTS, named)).span()));
    // A name of one NUL byte, and an index of the wrong size.
    Attributes emptyName;
    emptyName.u32(NL80211_ATTR_IFINDEX, 4).add(NL80211_ATTR_IFNAME, {0});
    EXPECT_FALSE(
        parseNl80211Interface(Exact(message(NL80211_CMD_NEW_INTERFACE, emptyName)).span()));
    Attributes shortIndex;
    shortIndex.u16(NL80211_ATTR_IFINDEX, 4).string(NL80211_ATTR_IFNAME, "wlan0");
    EXPECT_FALSE(
        parseNl80211Interface(Exact(message(NL80211_CMD_NEW_INTERFACE, shortIndex)).span()));
}

TEST(Nl80211Bss, ReadsAScanEntry) {
    const Bytes elements = concat({kSsidElement, kRsnPersonal});
    auto bss = parseNl80211Bss(Exact(bssMessage(bssAttributes(elements))).span());
    ASSERT_TRUE(bss);
    EXPECT_EQ(bss->ifindex, 3u);
    ASSERT_TRUE(bss->bssid);
    EXPECT_EQ(bss->bssid->toString(), "02:11:22:33:44:55");
    EXPECT_EQ(bss->frequency, 5180u);
    EXPECT_EQ(bss->capability, 0x0011);
    EXPECT_EQ(bss->signalMbm, -5400);
    EXPECT_EQ(bss->status, uint32_t(NL80211_BSS_STATUS_ASSOCIATED));
    EXPECT_EQ(bss->informationElements, elements);
}

TEST(Nl80211Bss, PrefersTheProbeResponseElementsOverTheBeacon) {
    const Bytes beacon = element(0, {'b'});
    const Bytes response = element(0, {'r'});
    Attributes both;
    both.add(NL80211_BSS_BEACON_IES, beacon).add(NL80211_BSS_INFORMATION_ELEMENTS, response);
    EXPECT_EQ(parseNl80211Bss(Exact(bssMessage(both)).span())->informationElements, response);

    Attributes beaconOnly;
    beaconOnly.add(NL80211_BSS_BEACON_IES, beacon);
    EXPECT_EQ(parseNl80211Bss(Exact(bssMessage(beaconOnly)).span())->informationElements, beacon);
}

TEST(Nl80211Bss, DropsFieldsOfTheWrongSizeButKeepsTheEntry) {
    Attributes bss;
    bss.add(NL80211_BSS_BSSID, {1, 2, 3, 4, 5})
        .u16(NL80211_BSS_FREQUENCY, 2412)
        .u16(NL80211_BSS_SIGNAL_MBM, 0xEC78)
        .u32(NL80211_BSS_CAPABILITY, 0x11)
        .add(NL80211_BSS_STATUS, {1});
    auto parsed = parseNl80211Bss(Exact(bssMessage(bss)).span());
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->bssid);
    EXPECT_EQ(parsed->frequency, 0u);
    EXPECT_FALSE(parsed->signalMbm);
    EXPECT_FALSE(parsed->capability);
    EXPECT_FALSE(parsed->status);
}

TEST(Nl80211Bss, AcceptsALastAttributeWithoutItsPadding) {
    Attributes bss;
    bss.u32(NL80211_BSS_FREQUENCY, 2437).add(NL80211_BSS_BSSID, kBssid);
    Bytes bytes = bssMessage(bss);
    // Both the nested and the outer attribute end on the BSSID's sixth byte:
    // drop its padding and shorten the outer attribute (after the generation
    // and the index) and the message to match.
    bytes.resize(bytes.size() - 2);
    test::setNlLength(bytes, uint32_t(bytes.size()));
    const size_t outerAt = NLMSG_HDRLEN + GENL_HDRLEN + 2 * (NLA_HDRLEN + 4);
    uint16_t outer = 0;
    std::memcpy(&outer, bytes.data() + outerAt, sizeof outer);
    ASSERT_EQ(outer, NLA_HDRLEN + 8 + 12);
    outer -= 2;
    std::memcpy(bytes.data() + outerAt, &outer, sizeof outer);
    auto parsed = parseNl80211Bss(Exact(bytes).span());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->frequency, 2437u);
    ASSERT_TRUE(parsed->bssid);
    EXPECT_EQ(parsed->bssid->toString(), "02:11:22:33:44:55");
}

TEST(Nl80211Bss, RejectsEveryTruncationAndDamagedAttribute) {
    const Bytes whole = bssMessage(bssAttributes(concat({kSsidElement, kRsnPersonal})));
    ASSERT_TRUE(parseNl80211Bss(Exact(whole).span()));
    // Cut anywhere, with the header's length telling the truth or claiming the whole.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        Bytes truthful(whole.begin(), whole.begin() + cut);
        if (cut >= sizeof(uint32_t)) test::setNlLength(truthful, uint32_t(cut));
        EXPECT_FALSE(parseNl80211Bss(Exact(truthful).span())) << "cut at " << cut;
        Bytes claiming(whole.begin(), whole.begin() + cut);
        EXPECT_FALSE(parseNl80211Bss(Exact(claiming).span())) << "cut at " << cut;
    }

    struct Case {
        const char* what;
        Attributes bss;
    };
    Attributes tooLong, tooShort, zeroLength;
    tooLong.raw(NLA_HDRLEN + 200, NL80211_BSS_INFORMATION_ELEMENTS, {0, 1, 'x', 0});
    tooShort.raw(NLA_HDRLEN - 1, NL80211_BSS_BSSID, {});
    zeroLength.raw(0, NL80211_BSS_BSSID, {});
    for (const Case& c :
         {Case{"payload past the end", tooLong}, Case{"length below the header", tooShort},
          Case{"length zero", zeroLength}})
        EXPECT_FALSE(parseNl80211Bss(Exact(bssMessage(c.bss)).span())) << c.what;

    // Without a BSS, or with stray bytes after the last attribute.
    Attributes noBss;
    noBss.u32(NL80211_ATTR_IFINDEX, 3);
    EXPECT_FALSE(parseNl80211Bss(Exact(message(NL80211_CMD_NEW_SCAN_RESULTS, noBss)).span()));
    Bytes stray = bssMessage(bssAttributes({}));
    stray.insert(stray.end(), {1, 2});
    test::setNlLength(stray, uint32_t(stray.size()));
    EXPECT_FALSE(parseNl80211Bss(Exact(stray).span()));

    // A control message (NLMSG_DONE) is no nl80211 message at all.
    Bytes done = bssMessage(bssAttributes({}));
    done[4] = NLMSG_DONE;
    done[5] = 0;
    EXPECT_FALSE(parseNl80211Bss(Exact(done).span()));
}

TEST(Nl80211Survey, ReadsTheNoiseOfAChannel) {
    Attributes info;
    info.u32(NL80211_SURVEY_INFO_FREQUENCY, 2412)
        .add(NL80211_SURVEY_INFO_NOISE, {0xA1})
        .flag(NL80211_SURVEY_INFO_IN_USE);
    Attributes top;
    top.u32(NL80211_ATTR_IFINDEX, 3).nested(NL80211_ATTR_SURVEY_INFO, info);
    auto survey = parseNl80211Survey(Exact(message(NL80211_CMD_NEW_SURVEY_RESULTS, top)).span());
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->ifindex, 3u);
    EXPECT_EQ(survey->frequency, 2412u);
    EXPECT_EQ(survey->noise, -95);
    EXPECT_TRUE(survey->inUse);

    Attributes noFrequency;
    noFrequency.add(NL80211_SURVEY_INFO_NOISE, {0xA1});
    Attributes without;
    without.u32(NL80211_ATTR_IFINDEX, 3).nested(NL80211_ATTR_SURVEY_INFO, noFrequency);
    EXPECT_FALSE(
        parseNl80211Survey(Exact(message(NL80211_CMD_NEW_SURVEY_RESULTS, without)).span()));
}

TEST(Nl80211ScanEvent, TellsTheEndOfAScanAndItsInterface) {
    struct Case {
        uint8_t command;
        std::optional<Nl80211ScanEvent::Kind> kind;
    };
    for (const Case& c : {Case{NL80211_CMD_TRIGGER_SCAN, Nl80211ScanEvent::Kind::Triggered},
                          Case{NL80211_CMD_NEW_SCAN_RESULTS, Nl80211ScanEvent::Kind::Finished},
                          Case{NL80211_CMD_SCAN_ABORTED, Nl80211ScanEvent::Kind::Aborted},
                          Case{NL80211_CMD_NEW_SURVEY_RESULTS, std::nullopt}}) {
        Attributes attributes;
        attributes.u32(NL80211_ATTR_WIPHY, 0).u32(NL80211_ATTR_IFINDEX, 9);
        auto event = parseNl80211ScanEvent(Exact(message(c.command, attributes)).span());
        ASSERT_EQ(event.has_value(), c.kind.has_value()) << int(c.command);
        if (!event) continue;
        EXPECT_EQ(event->kind, *c.kind);
        EXPECT_EQ(event->ifindex, 9u);
    }
}

TEST(SsidFromElements, TakesOneToThirtyTwoBytesOfTheSsidElement) {
    const Bytes longest(32, 'a');
    struct Case {
        const char* what;
        Bytes elements;
        Bytes ssid;
    };
    for (const Case& c : {
             Case{"plain", kSsidElement, {'c', 'a', 'f', 'e'}},
             Case{"after another element",
                  concat({kRsnPersonal, kSsidElement}),
                  {'c', 'a', 'f', 'e'}},
             Case{"32 bytes", element(0, longest), longest},
             Case{"33 bytes", element(0, Bytes(33, 'a')), {}},
             Case{"hidden", element(0, {}), {}},
             Case{"no list", {}, {}},
             Case{"broken before it", concat({{48, 40, 1, 0}, kSsidElement}), {}},
             Case{"itself cut", Bytes{0, 4, 'c', 'a'}, {}},
         }) {
        Exact exact(c.elements);
        EXPECT_EQ(ssidFromElements(exact.span()), c.ssid) << c.what;
    }
}

Nl80211Bss entry(Bytes elements = {}) {
    Nl80211Bss bss;
    bss.bssid = proto::MacAddress::parse("02:11:22:33:44:55");
    bss.frequency = 2437;
    bss.informationElements = std::move(elements);
    return bss;
}

TEST(AccessPointFromBss, KeepsSignalAndNoiseOnlyInTheirRange) {
    struct Case {
        std::optional<int32_t> mbm;
        std::optional<int32_t> noise;
        std::optional<int32_t> rssi;
        std::optional<int32_t> keptNoise;
    };
    for (const Case& c : {
             Case{-5400, -95, -54, -95},
             Case{-100, -1, -1, -1},
             Case{-12700, -127, -127, -127},
             Case{-12800, -128, std::nullopt, std::nullopt},
             Case{0, 0, std::nullopt, std::nullopt},
             Case{2000, 5, std::nullopt, std::nullopt},
             Case{std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         }) {
        Nl80211Bss bss = entry();
        bss.signalMbm = c.mbm;
        WifiAccessPoint point = accessPointFromBss(bss, "wlan0", c.noise);
        EXPECT_EQ(point.rssi, c.rssi) << c.mbm.value_or(1);
        EXPECT_EQ(point.noise, c.keptNoise) << c.noise.value_or(1);
    }
}

TEST(AccessPointFromBss, TakesTheChannelFromTheFrequency) {
    struct Case {
        uint32_t frequency;
        int32_t channel;
    };
    for (const Case& c : {Case{2484, 14}, Case{2412, 1}, Case{5180, 36}, Case{4920, 184},
                          Case{5935, 2}, Case{5955, 1}, Case{2000, 0}, Case{0, 0}}) {
        Nl80211Bss bss = entry();
        bss.frequency = c.frequency;
        WifiAccessPoint point = accessPointFromBss(bss, "wlan0", std::nullopt);
        EXPECT_EQ(point.frequency, int32_t(c.frequency));
        EXPECT_EQ(point.channel, c.channel) << c.frequency;
    }
    Nl80211Bss huge = entry();
    huge.frequency = 0x80000000u;
    EXPECT_EQ(accessPointFromBss(huge, "wlan0", std::nullopt).frequency, 0);
}

TEST(AccessPointFromBss, IsConnectedOnlyWhenAssociatedWithAKnownBssid) {
    struct Case {
        std::optional<uint32_t> status;
        bool withBssid;
        bool connected;
    };
    for (const Case& c :
         {Case{NL80211_BSS_STATUS_ASSOCIATED, true, true},
          Case{NL80211_BSS_STATUS_IBSS_JOINED, true, true},
          Case{NL80211_BSS_STATUS_AUTHENTICATED, true, false}, Case{std::nullopt, true, false},
          Case{NL80211_BSS_STATUS_ASSOCIATED, false, false}}) {
        Nl80211Bss bss = entry();
        bss.status = c.status;
        if (!c.withBssid) bss.bssid.reset();
        EXPECT_EQ(accessPointFromBss(bss, "wlan0", std::nullopt).connected, c.connected)
            << c.status.value_or(99) << " " << c.withBssid;
    }
}

TEST(AccessPointFromBss, ReadsWidthSecurityPhyAndKindFromTheElements) {
    const Bytes htOperation = element(61, concat({{36, 0x05}, Bytes(20, 0)}));
    const Bytes vhtOperation = element(192, {0x01, 42, 0x00, 0x00, 0x00});
    Nl80211Bss bss = entry(concat({kSsidElement, kRsnPersonal, htOperation, vhtOperation}));
    bss.capability = 0x0011;
    WifiAccessPoint point = accessPointFromBss(bss, "wlan1", std::nullopt);
    EXPECT_EQ(point.adapterId, "wlan1");
    EXPECT_EQ(point.ssid, (Bytes{'c', 'a', 'f', 'e'}));
    EXPECT_EQ(point.width, 80);
    EXPECT_EQ(point.security, "WPA2-Personal");
    EXPECT_EQ(point.phy, "802.11ac");
    EXPECT_EQ(point.bssType, proto::WifiBssType::AccessPoint);
    EXPECT_EQ(point.informationElements, bss.informationElements);

    // The privacy bit without a security element.
    Nl80211Bss wep = entry(kSsidElement);
    wep.capability = 0x0011;
    EXPECT_EQ(accessPointFromBss(wep, "wlan0", std::nullopt).security, "Protected (unknown)");

    // A damaged list gives no security text, but what was read before the damage counts.
    Nl80211Bss damaged = entry(concat({htOperation, {48, 30, 1}}));
    WifiAccessPoint broken = accessPointFromBss(damaged, "wlan0", std::nullopt);
    EXPECT_EQ(broken.security, "");
    EXPECT_EQ(broken.phy, "802.11n");
    EXPECT_EQ(broken.width, 40);

    Nl80211Bss adHoc = entry(kSsidElement);
    adHoc.capability = 0x0002;
    EXPECT_EQ(accessPointFromBss(adHoc, "wlan0", std::nullopt).bssType, proto::WifiBssType::AdHoc);
    Nl80211Bss mesh = entry(concat({kSsidElement, element(114, {'m'})}));
    EXPECT_EQ(accessPointFromBss(mesh, "wlan0", std::nullopt).bssType, proto::WifiBssType::Mesh);
}

TEST(AccessPointFromBss, WithoutElementsLeavesWhatOnlyTheyTell) {
    Nl80211Bss bss = entry();
    bss.capability = 0x0011;
    WifiAccessPoint point = accessPointFromBss(bss, "wlan0", std::nullopt);
    EXPECT_TRUE(point.ssid.empty());
    EXPECT_FALSE(point.width);
    EXPECT_EQ(point.security, "");
    EXPECT_EQ(point.phy, "");
    EXPECT_EQ(point.bssType, proto::WifiBssType::AccessPoint);

    // More than 65535 bytes are not kept, and not read either.
    Nl80211Bss huge = entry(concat({kSsidElement, kRsnPersonal, Bytes(70000, 0xDD)}));
    WifiAccessPoint big = accessPointFromBss(huge, "wlan0", std::nullopt);
    EXPECT_TRUE(big.informationElements.empty());
    EXPECT_EQ(big.security, "");
    EXPECT_EQ(big.ssid, (Bytes{'c', 'a', 'f', 'e'}));
}

} // namespace
} // namespace corvane::net
