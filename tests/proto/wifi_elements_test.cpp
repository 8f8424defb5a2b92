#include "proto/wifi_elements.h"

#include "tests/support/nl80211_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace corvane::proto {
namespace {

using test::Bytes;
using test::concat;
using test::element;

Bytes filled(size_t size, uint8_t value = 0) {
    return Bytes(size, value);
}

Bytes withoutLast(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

Bytes ssid(const char* name) {
    return element(0, Bytes(name, name + std::strlen(name)));
}

Bytes htCapabilities(size_t length = 26) {
    return element(45, filled(length));
}

// HT Operation: primary channel, then the first HT operation information byte.
Bytes htOperation(uint8_t information, size_t length = 22) {
    Bytes data = filled(length);
    data[0] = 36;
    data[1] = information;
    return element(61, data);
}

Bytes vhtCapabilities(size_t length = 12) {
    return element(191, filled(length));
}

Bytes vhtOperation(uint8_t width, uint8_t segment0, uint8_t segment1) {
    return element(192, {width, segment0, segment1, 0xfc, 0xff});
}

Bytes extension(uint8_t extensionId, size_t length) {
    Bytes data = filled(length);
    data[0] = extensionId;
    return element(255, data);
}

Bytes heCapabilities(size_t length = 22) {
    return extension(35, length);
}
Bytes ehtCapabilities(size_t length = 14) {
    return extension(108, length);
}

// Version 1, CCMP group, `pairwise` CCMP pairwise suites, then the AKM suites.
Bytes suites(const std::vector<Bytes>& akms, uint16_t version = 1, uint16_t pairwise = 1) {
    Bytes out{uint8_t(version), uint8_t(version >> 8), 0x00, 0x0f, 0xac, 0x04};
    out.push_back(uint8_t(pairwise));
    out.push_back(uint8_t(pairwise >> 8));
    for (uint16_t i = 0; i < pairwise; ++i)
        out.insert(out.end(), {0x00, 0x0f, 0xac, 0x04});
    out.push_back(uint8_t(akms.size()));
    out.push_back(0);
    for (const Bytes& akm : akms)
        out.insert(out.end(), akm.begin(), akm.end());
    return out;
}

Bytes rsnAkm(uint8_t type) {
    return {0x00, 0x0f, 0xac, type};
}
Bytes wpaAkm(uint8_t type) {
    return {0x00, 0x50, 0xf2, type};
}

Bytes rsn(const std::vector<uint8_t>& types) {
    std::vector<Bytes> akms;
    for (uint8_t type : types)
        akms.push_back(rsnAkm(type));
    return element(48, suites(akms));
}

Bytes vendor(const Bytes& ouiAndType, const Bytes& body) {
    return element(221, concat({ouiAndType, body}));
}

Bytes wpa(const std::vector<uint8_t>& types) {
    std::vector<Bytes> akms;
    for (uint8_t type : types)
        akms.push_back(wpaAkm(type));
    return vendor({0x00, 0x50, 0xf2, 0x01}, suites(akms));
}

Bytes p2p(const Bytes& attributes) {
    return vendor({0x50, 0x6f, 0x9a, 0x09}, attributes);
}

// P2P Capability attribute: device capability, then the group capability bitmap.
Bytes p2pCapability(uint8_t group) {
    return {0x02, 0x02, 0x00, 0x25, group};
}

Bytes meshId(const char* name) {
    return element(114, Bytes(name, name + std::strlen(name)));
}

// Decodes from a heap buffer of exactly the fixture's size, so AddressSanitizer
// catches any read past the end of the elements.
WifiInformation parse(const Bytes& bytes, bool privacy = false) {
    auto buffer = std::make_unique<uint8_t[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return parseWifiInformation(std::span<const uint8_t>(buffer.get(), bytes.size()), privacy);
}

TEST(WifiElementsTest, EmptyList) {
    const WifiInformation open = parse({});
    EXPECT_FALSE(open.channelWidthMhz);
    EXPECT_EQ(open.phy, "");
    EXPECT_EQ(open.security, "Open");
    EXPECT_FALSE(open.malformed);
    EXPECT_FALSE(open.wifiDirect);
    EXPECT_FALSE(open.mesh);
    EXPECT_EQ(parse({}, true).security, "Protected (unknown)");
}

TEST(WifiElementsTest, DamagedListStopsAndIsMalformed) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"one stray byte", {0x00}},
        {"stray byte after an element", concat({ssid("net"), {0x2d}})},
        {"length past the end", {0x00, 0x05, 'a', 'b'}},
        {"length byte missing after elements", concat({ssid("net"), htCapabilities(), {0x3d}})},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(c.bytes);
        EXPECT_TRUE(info.malformed) << c.name;
        EXPECT_EQ(info.security, "Unknown") << c.name;
        EXPECT_EQ(parse(c.bytes, true).security, "Protected (unknown)") << c.name;
    }
    // Elements before the damage still count; the truncated one does not.
    const WifiInformation partial = parse(concat({htCapabilities(), {191, 12, 0, 0}}));
    EXPECT_TRUE(partial.malformed);
    EXPECT_EQ(partial.phy, "802.11n");
}

// Every prefix of a full beacon is decoded without reading past it; a prefix
// that ends inside an element is malformed, one that ends between elements is not.
TEST(WifiElementsTest, EveryTruncationIsSafe) {
    const std::vector<Bytes> elements = {
        ssid("corvane-lab"),
        htCapabilities(),
        htOperation(0x05),
        vhtCapabilities(),
        vhtOperation(1, 42, 50),
        heCapabilities(),
        ehtCapabilities(),
        rsn({2, 8}),
        wpa({2}),
        p2p(concat({{0x0d, 0x01, 0x00, 0x07}, p2pCapability(0x01)})),
        meshId("m"),
        vendor({0x00, 0x10, 0x18, 0x02}, filled(5)),
    };
    Bytes beacon;
    std::vector<size_t> boundaries = {0};
    for (const Bytes& e : elements) {
        beacon.insert(beacon.end(), e.begin(), e.end());
        boundaries.push_back(beacon.size());
    }

    const WifiInformation full = parse(beacon);
    EXPECT_FALSE(full.malformed);
    EXPECT_EQ(full.channelWidthMhz, 160);
    EXPECT_EQ(full.phy, "802.11be");
    EXPECT_EQ(full.security, "WPA2-Personal / WPA3-Personal / WPA-Personal");
    EXPECT_TRUE(full.wifiDirect);
    EXPECT_TRUE(full.mesh);

    for (size_t size = 0; size < beacon.size(); ++size) {
        const Bytes prefix(beacon.begin(), beacon.begin() + std::ptrdiff_t(size));
        const bool atBoundary =
            std::find(boundaries.begin(), boundaries.end(), size) != boundaries.end();
        EXPECT_EQ(parse(prefix).malformed, !atBoundary) << "size " << size;
    }
}

TEST(WifiElementsTest, HtWidth) {
    struct Case {
        uint8_t information;
        std::optional<int> width;
    };
    const Case cases[] = {
        {0x00, 20},           {0x04, 20},           {0x05, 40},           {0x07, 40},
        {0x01, std::nullopt}, {0x03, std::nullopt}, {0x02, std::nullopt}, {0x06, std::nullopt},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(htOperation(c.information));
        EXPECT_EQ(info.channelWidthMhz, c.width) << int(c.information);
        EXPECT_EQ(info.phy, "802.11n");
        EXPECT_FALSE(info.malformed);
    }
    // A later HT Operation overwrites the width; one that tells nothing keeps it.
    EXPECT_EQ(parse(concat({htOperation(0x05), htOperation(0x00)})).channelWidthMhz, 20);
    EXPECT_EQ(parse(concat({htOperation(0x05), htOperation(0x01)})).channelWidthMhz, 40);
}

TEST(WifiElementsTest, VhtWidth) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<int> width;
    };
    const Case cases[] = {
        {"80", vhtOperation(1, 0x2a, 0x00), 80},
        {"160 by segments", vhtOperation(1, 0x2a, 0x32), 160},
        {"160 by segments, lower second", vhtOperation(1, 0x32, 0x2a), 160},
        {"80+80", vhtOperation(1, 0x2a, 0x9b), std::nullopt},
        {"80+80 hides HT 40", concat({htOperation(0x05), vhtOperation(1, 0x2a, 0x9b)}),
         std::nullopt},
        {"width 2", vhtOperation(2, 0x32, 0x00), 160},
        {"width 3", concat({htOperation(0x05), vhtOperation(3, 0x2a, 0x00)}), std::nullopt},
        {"width 0 uses HT", concat({htOperation(0x05), vhtOperation(0, 0x2a, 0x00)}), 40},
        {"width 0 without HT", vhtOperation(0, 0x2a, 0x00), std::nullopt},
        {"width 0 after VHT 80",
         concat({htOperation(0x00), vhtOperation(1, 0x2a, 0), vhtOperation(0, 0, 0)}), 20},
        {"VHT before HT still wins", concat({vhtOperation(1, 0x2a, 0x00), htOperation(0x05)}), 80},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(c.bytes);
        EXPECT_EQ(info.channelWidthMhz, c.width) << c.name;
        EXPECT_EQ(info.phy, "802.11ac") << c.name;
        EXPECT_FALSE(info.malformed) << c.name;
    }
}

TEST(WifiElementsTest, Generation) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* phy;
        bool malformed;
    };
    const Case cases[] = {
        {"HT capabilities", htCapabilities(), "802.11n", false},
        {"HT capabilities of 25", htCapabilities(25), "", true},
        {"HT capabilities of 27", htCapabilities(27), "", true},
        {"HT operation of 21", htOperation(0x05, 21), "", true},
        {"VHT capabilities", vhtCapabilities(), "802.11ac", false},
        {"VHT capabilities of 11", concat({htCapabilities(), vhtCapabilities(11)}), "802.11n",
         true},
        {"VHT operation of 4", element(192, {1, 42, 0, 0}), "", true},
        {"HE capabilities", heCapabilities(), "802.11ax", false},
        {"HE capabilities of 21 is ignored", heCapabilities(21), "", false},
        {"EHT capabilities", ehtCapabilities(), "802.11be", false},
        {"EHT capabilities of 13 is ignored", ehtCapabilities(13), "", false},
        {"HE after EHT", concat({ehtCapabilities(), heCapabilities()}), "802.11be", false},
        {"HT after HE", concat({heCapabilities(), htCapabilities()}), "802.11ax", false},
        {"empty extension", element(255, {}), "", false},
        {"other extension", extension(36, 30), "", false},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(c.bytes);
        EXPECT_EQ(info.phy, c.phy) << c.name;
        EXPECT_EQ(info.malformed, c.malformed) << c.name;
    }
    // A damaged HT Operation gives no width either.
    EXPECT_FALSE(parse(htOperation(0x05, 21)).channelWidthMhz);
}

TEST(WifiElementsTest, Security) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* security;
        bool malformed;
    };
    const Case cases[] = {
        {"WPA2 and WPA3 personal", rsn({2, 8}), "WPA2-Personal / WPA3-Personal", false},
        {"same name once", rsn({2, 4, 6}), "WPA2-Personal", false},
        {"RSN then WPA", concat({rsn({2}), wpa({2})}), "WPA2-Personal / WPA-Personal", false},
        {"repeat across elements", concat({rsn({8}), rsn({2, 8})}), "WPA3-Personal / WPA2-Personal",
         false},
        {"enterprise", rsn({1, 3, 5}), "WPA2-Enterprise", false},
        {"SAE variants", rsn({9, 24}), "WPA3-Personal", false},
        {"suite B", rsn({11}), "RSN Suite-B", false},
        {"192-bit", rsn({12, 13}), "WPA3-Enterprise 192-bit", false},
        {"OWE", rsn({18}), "OWE", false},
        {"unknown RSN type", rsn({7, 99}), "RSN (unknown)", false},
        {"unknown RSN OUI", element(48, suites({wpaAkm(2)})), "RSN (unknown)", false},
        {"WPA enterprise", wpa({1}), "WPA-Enterprise", false},
        {"unknown WPA type", wpa({3}), "WPA (unknown)", false},
        {"unknown WPA OUI", vendor({0x00, 0x50, 0xf2, 0x01}, suites({rsnAkm(2)})), "WPA (unknown)",
         false},
        {"capabilities and PMKIDs ignored",
         element(48, concat({suites({rsnAkm(2)}), {0x0c, 0x00, 0x01, 0x00}, filled(16)})),
         "WPA2-Personal", false},
        {"two pairwise suites", element(48, suites({rsnAkm(8)}, 1, 2)), "WPA3-Personal", false},
        {"version 2", element(48, suites({rsnAkm(2)}, 2)), "Protected (unknown)", true},
        {"pairwise count 0", element(48, suites({rsnAkm(2)}, 1, 0)), "Protected (unknown)", true},
        {"AKM count 0", element(48, suites({})), "Protected (unknown)", true},
        {"version and group only", element(48, {1, 0, 0x00, 0x0f, 0xac, 0x04}),
         "Protected (unknown)", true},
        {"AKM count missing",
         element(48, {1, 0, 0x00, 0x0f, 0xac, 0x04, 1, 0, 0x00, 0x0f, 0xac, 0x04}),
         "Protected (unknown)", true},
        {"pairwise suites cut",
         element(48, {1, 0, 0x00, 0x0f, 0xac, 0x04, 2, 0, 0x00, 0x0f, 0xac, 0x04}),
         "Protected (unknown)", true},
        {"AKM suite cut", element(48, withoutLast(suites({rsnAkm(2)}))), "Protected (unknown)",
         true},
        {"empty RSN", element(48, {}), "Protected (unknown)", true},
        {"WPA without body", vendor({0x00, 0x50, 0xf2, 0x01}, {}), "Protected (unknown)", true},
        {"damaged RSN, good WPA", concat({element(48, suites({rsnAkm(2)}, 2)), wpa({2})}),
         "WPA-Personal", true},
        {"other vendor element", vendor({0x00, 0x50, 0xf2, 0x02}, suites({wpaAkm(2)})), "Open",
         false},
        {"vendor element of 3 bytes", element(221, {0x00, 0x50, 0xf2}), "Open", false},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(c.bytes);
        EXPECT_EQ(info.security, c.security) << c.name;
        EXPECT_EQ(info.malformed, c.malformed) << c.name;
        // The system's privacy flag never hides names that were found.
        EXPECT_EQ(parse(c.bytes, true).security,
                  std::string(c.security) == "Open" ? "Protected (unknown)" : c.security)
            << c.name;
    }
}

TEST(WifiElementsTest, WifiDirect) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool wifiDirect;
        bool malformed;
    };
    const Case cases[] = {
        {"group owner", p2p(p2pCapability(0x01)), true, false},
        {"not group owner", p2p(p2pCapability(0x02)), false, false},
        {"after other attribute", p2p(concat({{0x0d, 0x03, 0x00, 1, 2, 3}, p2pCapability(0x03)})),
         true, false},
        {"capability of 1 byte", p2p({0x02, 0x01, 0x00, 0xff}), false, false},
        {"attributes split over two elements", concat({p2p({0x02, 0x02, 0x00}), p2p({0x25, 0x01})}),
         true, false},
        {"no attributes", p2p({}), false, false},
        {"one stray byte", p2p(concat({p2pCapability(0x01), {0x02}})), true, true},
        {"two stray bytes", p2p(concat({p2pCapability(0x01), {0x02, 0x02}})), true, true},
        {"attribute past the end", p2p({0x02, 0x05, 0x00, 0x25, 0x01}), false, true},
        {"length high byte counts", p2p({0x02, 0x02, 0x01, 0x25, 0x01}), false, true},
        {"other Wi-Fi Alliance type", vendor({0x50, 0x6f, 0x9a, 0x0a}, p2pCapability(0x01)), false,
         false},
    };
    for (const Case& c : cases) {
        const WifiInformation info = parse(c.bytes);
        EXPECT_EQ(info.wifiDirect, c.wifiDirect) << c.name;
        EXPECT_EQ(info.malformed, c.malformed) << c.name;
    }
}

TEST(WifiElementsTest, BssType) {
    const WifiInformation direct = parse(p2p(p2pCapability(0x01)));
    const WifiInformation mesh = parse(concat({p2p(p2pCapability(0x01)), meshId("")}));
    const WifiInformation plain = parse(ssid("x"));
    EXPECT_TRUE(mesh.mesh);
    EXPECT_EQ(wifiBssType(direct, false), WifiBssType::WifiDirect);
    EXPECT_EQ(wifiBssType(direct, true), WifiBssType::AdHoc);
    EXPECT_EQ(wifiBssType(mesh, false), WifiBssType::Mesh);
    EXPECT_EQ(wifiBssType(mesh, true), WifiBssType::AdHoc);
    EXPECT_EQ(wifiBssType(plain, false), WifiBssType::AccessPoint);
    EXPECT_EQ(wifiBssType(plain, true), WifiBssType::AdHoc);
}

TEST(WifiElementsTest, ChannelAndBand) {
    struct Case {
        int frequency;
        int channel;
        const char* band;
    };
    const Case cases[] = {
        {2412, 1, "2.4 GHz"}, {2437, 6, "2.4 GHz"}, {2472, 13, "2.4 GHz"}, {2484, 14, "2.4 GHz"},
        {2413, 0, ""},        {2407, 0, ""},        {2477, 0, ""},         {4910, 182, "5 GHz"},
        {4980, 196, "5 GHz"}, {4985, 0, ""},        {5000, 0, ""},         {5005, 1, "5 GHz"},
        {5180, 36, "5 GHz"},  {5895, 179, "5 GHz"}, {5181, 0, ""},         {5900, 0, ""},
        {5935, 2, "6 GHz"},   {5940, 0, ""},        {5950, 0, ""},         {5955, 1, "6 GHz"},
        {7115, 233, "6 GHz"}, {7120, 0, ""},        {58320, 1, "60 GHz"},  {60480, 2, "60 GHz"},
        {69120, 6, "60 GHz"}, {60481, 0, ""},       {71280, 0, ""},        {0, 0, ""},
        {-2412, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wifiChannel(c.frequency), c.channel) << c.frequency;
        EXPECT_EQ(wifiBand(c.frequency), c.band) << c.frequency;
    }
}

} // namespace
} // namespace corvane::proto
