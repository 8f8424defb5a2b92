#include "net/backends.h"
#include "net/wifi_radio.h"
#include "net/wifi_shared_scan.h"
#include "tests/support/testnet.h"
#include "tests/support/thread_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;

// A scanner that counts its scans and, while closed, blocks until opened.
// Shared with the scan threads, which may outlive the test's SharedWifiScan.
struct Radio {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int scans = 0;

    void setOpen(bool value) {
        {
            std::lock_guard lock(mutex);
            open = value;
        }
        changed.notify_all();
    }
    int count() {
        std::lock_guard lock(mutex);
        return scans;
    }

    static SharedWifiScan::Scanner scanner(const std::shared_ptr<Radio>& radio) {
        return [radio] {
            std::unique_lock lock(radio->mutex);
            const int number = ++radio->scans;
            radio->changed.notify_all();
            radio->changed.wait(lock, [&] { return radio->open; });
            WifiSnapshot snapshot;
            snapshot.status = WifiSnapshot::Status::Ok;
            snapshot.time = number;
            return snapshot;
        };
    }
    bool waitForScans(int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return scans >= n; });
    }
};

TEST(SharedWifiScan, CallersThatArriveDuringAScanShareIt) {
    auto radio = std::make_shared<Radio>();
    radio->setOpen(false);
    SharedWifiScan shared(Radio::scanner(radio), 5s);
    auto first = std::async(std::launch::async, [&] { return shared.scan(); });
    ASSERT_TRUE(radio->waitForScans(1));
    auto second = std::async(std::launch::async, [&] { return shared.scan(); });
    std::this_thread::sleep_for(50ms);
    radio->setOpen(true);
    WifiSnapshot a = first.get();
    WifiSnapshot b = second.get();
    EXPECT_EQ(radio->count(), 1);
    EXPECT_EQ(a.status, WifiSnapshot::Status::Ok);
    EXPECT_EQ(a.time, 1);
    EXPECT_EQ(b.time, 1);

    // Once collected, the next call scans afresh.
    EXPECT_EQ(shared.scan().time, 2);
}

TEST(SharedWifiScan, AScanOutlastingTheWaitIsJoinedByTheNextCaller) {
    auto radio = std::make_shared<Radio>();
    radio->setOpen(false);
    SharedWifiScan shared(Radio::scanner(radio), 150ms);

    const auto before = std::chrono::steady_clock::now();
    WifiSnapshot pending = shared.scan();
    EXPECT_GE(std::chrono::steady_clock::now() - before, 150ms);
    EXPECT_EQ(pending.status, WifiSnapshot::Status::StillPending);
    EXPECT_EQ(pending.errorText,
              "The Wi-Fi scan is still pending in the system; no new scan was started");
    EXPECT_TRUE(pending.adapters.empty());
    EXPECT_TRUE(pending.accessPoints.empty());
    EXPECT_EQ(pending.time, 0);
    EXPECT_EQ(pending.errorCode, 0);

    // The second caller waits for the same scan and gets its result.
    auto second = std::async(std::launch::async, [&] { return shared.scan(); });
    std::this_thread::sleep_for(50ms);
    radio->setOpen(true);
    EXPECT_EQ(second.get().time, 1);
    EXPECT_EQ(radio->count(), 1);
    EXPECT_EQ(shared.scan().time, 2);
}

TEST(SharedWifiScan, AScannerThatThrowsStillEndsItsScan) {
    std::atomic<int> calls = 0;
    SharedWifiScan shared(
        [&calls]() -> WifiSnapshot {
            if (++calls == 1) throw std::runtime_error("radio exploded");
            WifiSnapshot snapshot;
            snapshot.status = WifiSnapshot::Status::Ok;
            return snapshot;
        },
        2s);
    WifiSnapshot failed = shared.scan();
    EXPECT_EQ(failed.status, WifiSnapshot::Status::Failed);
    EXPECT_EQ(failed.errorText, "radio exploded");
    EXPECT_NE(failed.time, 0);
    EXPECT_EQ(shared.scan().status, WifiSnapshot::Status::Ok);
}

TEST(SharedWifiScan, AScanThreadOutlivesItsOwner) {
    auto radio = std::make_shared<Radio>();
    radio->setOpen(false);
    {
        SharedWifiScan shared(Radio::scanner(radio), 20ms);
        EXPECT_EQ(shared.scan().status, WifiSnapshot::Status::StillPending);
    }
    radio->setOpen(true);
    // The thread finishes into its own pending scan and lets go of the radio.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (radio.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(radio.use_count(), 1);
}

TEST(SharedWifiScan, AScanThreadThatCannotStartFailsWithoutBlockingTheNext) {
    const int code = test::runInChild([] {
        auto radio = std::make_shared<Radio>();
        SharedWifiScan shared(Radio::scanner(radio), 2s);
        if (!test::forbidNewThreads()) return test::kCannotForbidThreads;
        for (int call = 0; call < 2; ++call) {
            WifiSnapshot snapshot = shared.scan();
            if (snapshot.status != WifiSnapshot::Status::Failed) return 1 + call;
            if (snapshot.errorText.empty()) return 3;
        }
        return radio->count() == 0 ? 0 : 4;
    });
    if (code == test::kCannotForbidThreads) GTEST_SKIP() << "thread starts cannot be refused here";
    EXPECT_EQ(code, 0);
}

// A stand-in for /sys/class/net with one interface's phy and its switches.
class SysfsTree : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-sysfs.XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void addSwitch(const std::string& interface, const std::string& name, const char* soft,
                   const char* hard) {
        auto dir = root / interface / "phy80211" / name;
        std::filesystem::create_directories(dir);
        if (soft) std::ofstream(dir / "soft") << soft;
        if (hard) std::ofstream(dir / "hard") << hard;
    }
    std::optional<bool> power(const std::string& interface) {
        return wifiRadioPower(interface, root.string());
    }

    std::filesystem::path root;
};

TEST_F(SysfsTree, RadioIsOnOnlyWhenNoSwitchBlocksIt) {
    addSwitch("on", "rfkill0", "0\n", "0\n");
    addSwitch("soft", "rfkill1", "1\n", "0\n");
    addSwitch("hard", "rfkill2", "0\n", "1\n");
    addSwitch("mixed", "rfkill3", "0\n", "0\n");
    addSwitch("mixed", "rfkill4", "1\n", "0\n");
    addSwitch("unreadable", "rfkill5", "yes", nullptr);
    addSwitch("other", "device", "1\n", "1\n");
    std::filesystem::create_directories(root / "plain" / "phy80211");

    EXPECT_EQ(power("on"), true);
    EXPECT_EQ(power("soft"), false);
    EXPECT_EQ(power("hard"), false);
    EXPECT_EQ(power("mixed"), false);
    EXPECT_EQ(power("unreadable"), std::nullopt);
    EXPECT_EQ(power("other"), std::nullopt);
    EXPECT_EQ(power("plain"), std::nullopt);
    EXPECT_EQ(power("missing"), std::nullopt);
}

TEST_F(SysfsTree, InterfaceNamesCannotLeaveTheDirectory) {
    // A switch reachable only by climbing out of the tree.
    addSwitch("inside", "rfkill0", "1\n", "0\n");
    std::filesystem::create_directories(root / "nested");
    EXPECT_EQ(wifiRadioPower("../inside", (root / "nested").string()), std::nullopt);
    EXPECT_EQ(wifiRadioPower("..", (root / "inside" / "phy80211").string()), std::nullopt);
    EXPECT_EQ(wifiRadioPower("", root.string()), std::nullopt);
}

// In a network namespace of the test's own there is never a wireless
// interface, and a kernel without a wireless stack has no nl80211 at all:
// either way the backend reports that there is no adapter.
TEST(SystemWifiBackend, WithoutAnAdapterReportsNoAdapter) {
    CORVANE_REQUIRE_NETNS();
    auto backend = createSystemWifiBackend();
    ASSERT_TRUE(backend);

    WifiAdapterList list = backend->adapters();
    EXPECT_EQ(list.status, 2);
    EXPECT_EQ(list.message, "No Wi-Fi adapter is available");
    EXPECT_TRUE(list.adapters.empty());

    WifiSnapshot snapshot = backend->scan();
    EXPECT_EQ(snapshot.status, WifiSnapshot::Status::NoAdapter);
    EXPECT_EQ(snapshot.errorText, "No Wi-Fi adapter is available");
    EXPECT_TRUE(snapshot.adapters.empty());
    EXPECT_TRUE(snapshot.accessPoints.empty());
    EXPECT_NE(snapshot.time, 0);
}

} // namespace
} // namespace corvane::net
