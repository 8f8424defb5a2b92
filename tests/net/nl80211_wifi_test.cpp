// The adapter list and the scan of every adapter, over a stand-in for the
// kernel's nl80211 that replays recorded messages.
#include "net/error_text.h"
#include "net/nl80211_wifi.h"
#include "tests/support/nl80211_messages.h"

#include <gtest/gtest.h>

#include <linux/nl80211.h>

#include <cerrno>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace corvane::net {
namespace {

using test::Bytes;
using test::NlAttributes;

class FakeLink final : public Nl80211Link {
public:
    State linkState = State::Ready;
    Nl80211Status failure{false, 0, "Object not found"}; // every request's answer unless Ready
    // Each dump first hands over its first message, then restarts, as after
    // the kernel marked it interrupted.
    bool interruptDumps = false;

    std::map<std::pair<uint8_t, uint32_t>, std::vector<Bytes>> dumps; // by command and ifindex
    std::map<std::pair<uint8_t, uint32_t>, Nl80211Status> dumpFailures;
    std::map<uint32_t, Nl80211Status> triggerAnswers; // default: accepted
    std::map<uint32_t, ScanEnd> scanEnds;             // default: Finished
    std::vector<uint32_t> triggered;
    std::vector<uint32_t> waited;

    void addInterface(uint32_t ifindex, const char* name, uint32_t type = NL80211_IFTYPE_STATION) {
        NlAttributes attributes;
        attributes.u32(NL80211_ATTR_IFINDEX, ifindex)
            .string(NL80211_ATTR_IFNAME, name)
            .u32(NL80211_ATTR_WIPHY, 0)
            .u32(NL80211_ATTR_IFTYPE, type);
        dumps[{NL80211_CMD_GET_INTERFACE, 0}].push_back(
            test::nlMessage(NL80211_CMD_NEW_INTERFACE, attributes));
    }
    void addBss(uint32_t ifindex, uint8_t lastByte, uint32_t frequency, const char* ssid,
                std::optional<uint32_t> status = std::nullopt) {
        NlAttributes bss;
        bss.add(NL80211_BSS_BSSID, {0x02, 0, 0, 0, 0, lastByte})
            .u32(NL80211_BSS_FREQUENCY, frequency)
            .s32(NL80211_BSS_SIGNAL_MBM, -6000)
            .u16(NL80211_BSS_CAPABILITY, 0x0001)
            .add(NL80211_BSS_INFORMATION_ELEMENTS,
                 test::element(0, Bytes(ssid, ssid + std::strlen(ssid))));
        if (status) bss.u32(NL80211_BSS_STATUS, *status);
        NlAttributes top;
        top.u32(NL80211_ATTR_IFINDEX, ifindex).nested(NL80211_ATTR_BSS, bss);
        dumps[{NL80211_CMD_GET_SCAN, ifindex}].push_back(
            test::nlMessage(NL80211_CMD_NEW_SCAN_RESULTS, top));
    }
    void addSurvey(uint32_t ifindex, uint32_t frequency, uint8_t noise) {
        NlAttributes info;
        info.u32(NL80211_SURVEY_INFO_FREQUENCY, frequency).add(NL80211_SURVEY_INFO_NOISE, {noise});
        NlAttributes top;
        top.u32(NL80211_ATTR_IFINDEX, ifindex).nested(NL80211_ATTR_SURVEY_INFO, info);
        dumps[{NL80211_CMD_GET_SURVEY, ifindex}].push_back(
            test::nlMessage(NL80211_CMD_NEW_SURVEY_RESULTS, top));
    }

    State state() const override { return linkState; }
    Nl80211Status dump(uint8_t command, uint32_t ifindex,
                       const std::function<void(std::span<const uint8_t>)>& onMessage,
                       const std::function<void()>& onRestart) override {
        if (linkState != State::Ready) return failure;
        if (auto found = dumpFailures.find({command, ifindex}); found != dumpFailures.end())
            return found->second;
        const auto& messages = dumps[{command, ifindex}];
        if (interruptDumps && !messages.empty()) {
            onMessage(test::ExactBytes(messages.front()).span());
            onRestart();
        }
        for (const Bytes& message : messages)
            onMessage(test::ExactBytes(message).span());
        return {};
    }
    Nl80211Status watchScans() override {
        return linkState == State::Ready ? Nl80211Status{} : failure;
    }
    Nl80211Status triggerScan(uint32_t ifindex) override {
        triggered.push_back(ifindex);
        auto found = triggerAnswers.find(ifindex);
        return found == triggerAnswers.end() ? Nl80211Status{} : found->second;
    }
    ScanEnd waitForScanEnd(uint32_t ifindex, std::chrono::steady_clock::time_point) override {
        waited.push_back(ifindex);
        auto found = scanEnds.find(ifindex);
        return found == scanEnds.end() ? ScanEnd::Finished : found->second;
    }
};

Nl80211Status kernelError(int code) {
    return {false, code, errorText(code)};
}

// Radios on except for the names given.
WifiRadioPower radiosOffFor(std::set<std::string> off) {
    return [off = std::move(off)](const std::string& name) -> std::optional<bool> {
        return !off.contains(name);
    };
}

TEST(ReadWifiAdapters, ListsTheInterfacesThatCanScanSortedWithTheirRadios) {
    FakeLink link;
    link.interruptDumps = true;
    link.addInterface(4, "wlan1");
    link.addInterface(3, "wlan0");
    link.addInterface(5, "mon0", NL80211_IFTYPE_MONITOR);
    WifiAdapterList list = readWifiAdapters(link, radiosOffFor({"wlan1"}));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.message, "");
    ASSERT_EQ(list.adapters.size(), 2u);
    EXPECT_EQ(list.adapters[0].id, "wlan0");
    EXPECT_EQ(list.adapters[0].name, "wlan0");
    EXPECT_EQ(list.adapters[0].powerOn, true);
    EXPECT_EQ(list.adapters[0].status, 0);
    EXPECT_EQ(list.adapters[1].id, "wlan1");
    EXPECT_EQ(list.adapters[1].powerOn, false);
    EXPECT_EQ(list.adapters[1].status, 2);
    EXPECT_EQ(list.adapters[1].message, "The Wi-Fi radio is turned off");
    EXPECT_TRUE(link.triggered.empty());
}

TEST(ReadWifiAdapters, TellsWhyThereIsNoList) {
    struct Case {
        const char* what;
        Nl80211Link::State state;
        bool withMonitorOnly;
        int32_t status;
        const char* message;
        int32_t errorCode;
    };
    for (const Case& c : {
             Case{"no wireless stack", Nl80211Link::State::Unavailable, false, 2,
                  "No Wi-Fi adapter is available", 0},
             Case{"no interface", Nl80211Link::State::Ready, false, 2,
                  "No Wi-Fi adapter is available", 0},
             Case{"only a monitor", Nl80211Link::State::Ready, true, 2,
                  "No Wi-Fi adapter is available", 0},
             Case{"socket failed", Nl80211Link::State::Failed, false, 4, "Object not found", 0},
         }) {
        FakeLink link;
        link.linkState = c.state;
        if (c.withMonitorOnly) link.addInterface(5, "mon0", NL80211_IFTYPE_MONITOR);
        WifiAdapterList list = readWifiAdapters(link, radiosOffFor({}));
        EXPECT_EQ(list.status, c.status) << c.what;
        EXPECT_EQ(list.message, c.message) << c.what;
        EXPECT_EQ(list.errorCode, c.errorCode) << c.what;
        EXPECT_TRUE(list.adapters.empty()) << c.what;
    }
    FakeLink refused;
    refused.dumpFailures[{NL80211_CMD_GET_INTERFACE, 0}] = kernelError(ENOBUFS);
    WifiAdapterList list = readWifiAdapters(refused, radiosOffFor({}));
    EXPECT_EQ(list.status, 4);
    EXPECT_EQ(list.message, errorText(ENOBUFS));
    EXPECT_EQ(list.errorCode, ENOBUFS);
}

TEST(ScanWifiAdapters, ReadsEveryNetworkOfAPoweredAdapter) {
    FakeLink link;
    link.interruptDumps = true;
    link.addInterface(3, "wlan0");
    link.addBss(3, 0x01, 2412, "home", NL80211_BSS_STATUS_ASSOCIATED);
    link.addBss(3, 0x02, 5180, "office");
    link.addSurvey(3, 5200, 0xA0);
    link.addSurvey(3, 2412, 0xA4);

    WifiSnapshot snapshot = scanWifiAdapters(link, radiosOffFor({}));
    EXPECT_EQ(link.triggered, std::vector<uint32_t>{3});
    EXPECT_EQ(link.waited, std::vector<uint32_t>{3});
    EXPECT_EQ(snapshot.status, WifiSnapshot::Status::Ok);
    EXPECT_EQ(snapshot.errorText, "");
    EXPECT_EQ(snapshot.errorCode, 0);
    EXPECT_NE(snapshot.time, 0);
    ASSERT_EQ(snapshot.adapters.size(), 1u);
    EXPECT_EQ(snapshot.adapters[0].status, 0);

    ASSERT_EQ(snapshot.accessPoints.size(), 2u);
    const WifiAccessPoint& home = snapshot.accessPoints[0];
    EXPECT_EQ(home.adapterId, "wlan0");
    EXPECT_EQ(home.ssid, (Bytes{'h', 'o', 'm', 'e'}));
    EXPECT_EQ(home.bssid->toString(), "02:00:00:00:00:01");
    EXPECT_EQ(home.rssi, -60);
    EXPECT_EQ(home.noise, -92);
    EXPECT_EQ(home.channel, 1);
    EXPECT_TRUE(home.connected);
    const WifiAccessPoint& office = snapshot.accessPoints[1];
    EXPECT_EQ(office.channel, 36);
    EXPECT_FALSE(office.noise);
    EXPECT_FALSE(office.connected);
}

TEST(ScanWifiAdapters, GivesEachAdapterItsStatusAndJoinsTheirMessages) {
    using Status = WifiSnapshot::Status;
    using End = Nl80211Link::ScanEnd;
    const std::string off = "The Wi-Fi radio is turned off";
    const std::string failed = "The Wi-Fi scan failed";
    struct Case {
        const char* what;
        std::set<std::string> radiosOff;
        std::optional<Nl80211Status> wlan0Trigger;
        std::optional<End> wlan0End;
        Status status;
        int32_t wlan0Status;
        int32_t wlan1Status;
        std::string errorText; // in the kernel's order: wlan1 before wlan0
        int32_t errorCode;
    };
    for (const Case& c : {
             Case{"one off, one scanned", {"wlan1"}, {}, {}, Status::Ok, 0, 2, "wlan1: " + off, 0},
             Case{"both off",
                  {"wlan0", "wlan1"},
                  {},
                  {},
                  Status::NoAdapter,
                  2,
                  2,
                  "wlan1: " + off + "; wlan0: " + off,
                  0},
             Case{"one off, one refused",
                  {"wlan1"},
                  kernelError(ENETDOWN),
                  {},
                  Status::Failed,
                  4,
                  2,
                  "wlan1: " + off + "; wlan0: " + errorText(ENETDOWN),
                  ENETDOWN},
             Case{"one off, one aborted",
                  {"wlan1"},
                  {},
                  End::Aborted,
                  Status::Failed,
                  4,
                  2,
                  "wlan1: " + off + "; wlan0: " + failed,
                  0},
             Case{"one off, one silent",
                  {"wlan1"},
                  {},
                  End::TimedOut,
                  Status::Failed,
                  4,
                  2,
                  "wlan1: " + off + "; wlan0: " + failed,
                  0},
             Case{"one aborted, one scanned",
                  {},
                  {},
                  End::Aborted,
                  Status::Ok,
                  4,
                  0,
                  "wlan0: " + failed,
                  0},
         }) {
        FakeLink link;
        link.addInterface(4, "wlan1");
        link.addInterface(3, "wlan0");
        link.addBss(3, 0x03, 2437, "zero");
        link.addBss(4, 0x04, 2462, "one");
        if (c.wlan0Trigger) link.triggerAnswers[3] = *c.wlan0Trigger;
        if (c.wlan0End) link.scanEnds[3] = *c.wlan0End;

        WifiSnapshot snapshot = scanWifiAdapters(link, radiosOffFor(c.radiosOff));
        EXPECT_EQ(snapshot.status, c.status) << c.what;
        EXPECT_EQ(snapshot.errorText, c.errorText) << c.what;
        EXPECT_EQ(snapshot.errorCode, c.errorCode) << c.what;
        ASSERT_EQ(snapshot.adapters.size(), 2u) << c.what;
        EXPECT_EQ(snapshot.adapters[0].id, "wlan0") << c.what;
        EXPECT_EQ(snapshot.adapters[0].status, c.wlan0Status) << c.what;
        EXPECT_EQ(snapshot.adapters[1].id, "wlan1") << c.what;
        EXPECT_EQ(snapshot.adapters[1].status, c.wlan1Status) << c.what;
        // Only adapters that were scanned contribute networks.
        size_t expected = (c.wlan0Status == 0) + (c.wlan1Status == 0);
        EXPECT_EQ(snapshot.accessPoints.size(), expected) << c.what;
        for (const WifiAccessPoint& point : snapshot.accessPoints)
            EXPECT_EQ(snapshot.adapters[point.adapterId == "wlan0" ? 0 : 1].status, 0) << c.what;
    }
}

TEST(ScanWifiAdapters, WithoutTheRightToScanReadsTheLastResults) {
    FakeLink link;
    link.addInterface(3, "wlan0");
    link.addBss(3, 0x01, 2412, "home");
    link.triggerAnswers[3] = kernelError(EPERM);
    WifiSnapshot snapshot = scanWifiAdapters(link, radiosOffFor({}));
    EXPECT_TRUE(link.waited.empty());
    EXPECT_EQ(snapshot.status, WifiSnapshot::Status::Ok);
    ASSERT_EQ(snapshot.adapters.size(), 1u);
    EXPECT_EQ(snapshot.adapters[0].status, 0);
    EXPECT_EQ(snapshot.adapters[0].message,
              "Starting a scan needs the CAP_NET_ADMIN capability; showing the networks the "
              "system saw last");
    EXPECT_EQ(snapshot.errorText, "wlan0: " + snapshot.adapters[0].message);
    EXPECT_EQ(snapshot.errorCode, 0);
    EXPECT_EQ(snapshot.accessPoints.size(), 1u);

    // A scan of another program's already running: its end serves.
    FakeLink busy;
    busy.addInterface(3, "wlan0");
    busy.addBss(3, 0x01, 2412, "home");
    busy.triggerAnswers[3] = kernelError(EBUSY);
    WifiSnapshot shared = scanWifiAdapters(busy, radiosOffFor({}));
    EXPECT_EQ(busy.waited, std::vector<uint32_t>{3});
    EXPECT_EQ(shared.status, WifiSnapshot::Status::Ok);
    EXPECT_EQ(shared.errorText, "");
    EXPECT_EQ(shared.accessPoints.size(), 1u);
}

TEST(ScanWifiAdapters, AFailedResultDumpKeepsNoNetworksOfThatAdapter) {
    FakeLink link;
    link.addInterface(3, "wlan0");
    link.addBss(3, 0x01, 2412, "home");
    link.dumpFailures[{NL80211_CMD_GET_SCAN, 3}] = kernelError(ENODEV);
    WifiSnapshot snapshot = scanWifiAdapters(link, radiosOffFor({}));
    EXPECT_EQ(snapshot.status, WifiSnapshot::Status::Failed);
    EXPECT_EQ(snapshot.adapters[0].status, 4);
    EXPECT_EQ(snapshot.errorText, "wlan0: " + errorText(ENODEV));
    EXPECT_EQ(snapshot.errorCode, ENODEV);
    EXPECT_TRUE(snapshot.accessPoints.empty());
}

TEST(ScanWifiAdapters, WithoutAdaptersSaysSo) {
    struct Case {
        Nl80211Link::State state;
        WifiSnapshot::Status status;
        const char* text;
    };
    for (const Case& c : {
             Case{Nl80211Link::State::Unavailable, WifiSnapshot::Status::NoAdapter,
                  "No Wi-Fi adapter is available"},
             Case{Nl80211Link::State::Ready, WifiSnapshot::Status::NoAdapter,
                  "No Wi-Fi adapter is available"},
             Case{Nl80211Link::State::Failed, WifiSnapshot::Status::Failed, "Object not found"},
         }) {
        FakeLink link;
        link.linkState = c.state;
        WifiSnapshot snapshot = scanWifiAdapters(link, radiosOffFor({}));
        EXPECT_EQ(snapshot.status, c.status) << c.text;
        EXPECT_EQ(snapshot.errorText, c.text);
        EXPECT_TRUE(snapshot.adapters.empty());
        EXPECT_TRUE(snapshot.accessPoints.empty());
        EXPECT_NE(snapshot.time, 0);
    }
}

} // namespace
} // namespace corvane::net
