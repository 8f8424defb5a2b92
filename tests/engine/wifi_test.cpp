// The Wi-Fi adapter read and the Wi-Fi watches with their shared scan
// schedule, on a fake Wi-Fi backend.
#include "engine/engine.h"
#include "engine/wifi_types.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/thread_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using Timed = std::pair<WifiWatchEvent, test::SteadyTime>;
using Recorder = test::EventRecorder<Timed>;

// A watch callback that notes when each event came.
std::function<void(const WifiWatchEvent&)> timed(const Recorder& recorder) {
    return [callback = recorder.callback()](const WifiWatchEvent& event) {
        callback({event, std::chrono::steady_clock::now()});
    };
}

WifiScanStarted started(const Recorder& recorder, size_t index) {
    auto events = recorder.events();
    if (index >= events.size() || !std::holds_alternative<WifiScanStarted>(events[index].first)) {
        ADD_FAILURE() << "event " << index << " is no WifiScanStarted";
        return {};
    }
    return std::get<WifiScanStarted>(events[index].first);
}

net::WifiSnapshot finished(const Recorder& recorder, size_t index) {
    auto events = recorder.events();
    if (index >= events.size() || !std::holds_alternative<WifiScanFinished>(events[index].first)) {
        ADD_FAILURE() << "event " << index << " is no WifiScanFinished";
        return {};
    }
    return std::get<WifiScanFinished>(events[index].first).snapshot;
}

test::SteadyTime at(const Recorder& recorder, size_t index) {
    return recorder.events().at(index).second;
}

WifiWatchOptions watch(std::chrono::milliseconds interval, bool continuous = true) {
    WifiWatchOptions options;
    options.interval = interval;
    options.continuous = continuous;
    return options;
}

// A snapshot the test can tell apart by its time.
net::WifiSnapshot scanNumber(int64_t number) {
    net::WifiSnapshot snapshot;
    snapshot.status = net::WifiSnapshot::Status::Ok;
    snapshot.time = number;
    net::WifiAccessPoint point;
    point.adapterId = "wlan0";
    point.ssid = {'c', 'a', 'f', 'e'};
    snapshot.accessPoints.push_back(point);
    return snapshot;
}

class WifiTest : public ::testing::Test {
protected:
    void TearDown() override { fakes.wifi->scans.release(); }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(WifiTest, AdapterReadDeliversTheListOnceAndEnds) {
    net::WifiAdapterList list;
    list.status = 0;
    list.adapters.push_back({"wlan0", "wlan0", true, 0, ""});
    list.adapters.push_back({"wlan1", "wlan1", false, 2, "The Wi-Fi radio is turned off"});
    fakes.wifi->adapterList.returns(list);

    test::EventRecorder<net::WifiAdapterList> events;
    engine->startWifiAdapterRead(events.callback());
    ASSERT_TRUE(events.waitForCount(1));
    ASSERT_TRUE(events.waitForRelease());
    ASSERT_EQ(events.count(), 1u);
    const net::WifiAdapterList got = events.events()[0];
    EXPECT_EQ(got.status, 0);
    ASSERT_EQ(got.adapters.size(), 2u);
    EXPECT_EQ(got.adapters[1].message, "The Wi-Fi radio is turned off");
    EXPECT_EQ(fakes.wifi->adapterList.count(), 1u);
}

TEST_F(WifiTest, AdapterReadStoppedBeforeTheListCameDeliversNothing) {
    fakes.wifi->adapterList.hold();
    test::EventRecorder<net::WifiAdapterList> events;
    const uint64_t id = engine->startWifiAdapterRead(events.callback());
    ASSERT_TRUE(fakes.wifi->adapterList.waitForCount(1));
    engine->stopWifiAdapterRead(id);
    fakes.wifi->adapterList.release();
    ASSERT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), 0u);
}

TEST_F(WifiTest, WithoutABackendBothKindsSayItIsNotSupported) {
    auto bare = fakes.makeEngine({.wifi = nullptr});

    test::EventRecorder<net::WifiAdapterList> adapters;
    bare->startWifiAdapterRead(adapters.callback());
    ASSERT_TRUE(adapters.waitForCount(1));
    EXPECT_EQ(adapters.events()[0].status, 2);
    EXPECT_EQ(adapters.events()[0].message, "Wi-Fi adapters aren't supported by this backend");

    Recorder scans;
    const uint64_t id = bare->startWifiWatch(watch(5s), timed(scans));
    ASSERT_TRUE(scans.waitForCount(2));
    net::WifiSnapshot snapshot = finished(scans, 1);
    EXPECT_EQ(snapshot.status, net::WifiSnapshot::Status::NoAdapter);
    EXPECT_EQ(snapshot.errorText, "Wi-Fi scanning isn't supported by this backend");
    EXPECT_NE(snapshot.time, 0);
    // The watch goes on.
    EXPECT_GT(scans.callbacksAlive(), 0);
    bare->stopWifiWatch(id);
    EXPECT_TRUE(scans.waitForRelease());
}

TEST_F(WifiTest, FirstScanAtOnceThenEachWatchOnlyWhenDue) {
    // The backend leaves the time to the engine.
    fakes.wifi->scans.returns(net::WifiSnapshot{});
    fakes.wifi->scans.hold();
    Recorder quick, slow;
    const auto begin = std::chrono::steady_clock::now();
    // 1 s is below the smallest interval and taken as 5 s.
    const uint64_t quickId = engine->startWifiWatch(watch(1s), timed(quick));
    const uint64_t slowId = engine->startWifiWatch(watch(300s), timed(slow));
    ASSERT_TRUE(quick.waitForCount(1));
    ASSERT_TRUE(slow.waitForCount(1));
    fakes.wifi->scans.release();

    ASSERT_TRUE(quick.waitForCount(3, 10s));
    EXPECT_LT(at(quick, 0) - begin, 1s);
    EXPECT_NE(finished(quick, 1).time, 0);
    const auto gap = at(quick, 2) - at(quick, 1);
    EXPECT_GE(gap, 4990ms);
    EXPECT_LT(gap, 6500ms);
    ASSERT_TRUE(quick.waitForCount(4));

    // The slow watch shared only the first scan.
    ASSERT_EQ(slow.count(), 2u);
    EXPECT_EQ(started(slow, 0).time, started(quick, 0).time);
    EXPECT_EQ(fakes.wifi->scans.count(), 2u);
    engine->stopWifiWatch(quickId);
    engine->stopWifiWatch(slowId);
}

TEST_F(WifiTest, WatchesThatFallDueTogetherOrDuringAScanShareIt) {
    fakes.wifi->scans.returns(scanNumber(7));
    fakes.wifi->scans.hold();
    Recorder a, b, c;
    engine->startWifiWatch(watch(5s, false), timed(a));
    engine->startWifiWatch(watch(5s, false), timed(b));
    ASSERT_TRUE(fakes.wifi->scans.waitForCount(1));
    ASSERT_TRUE(a.waitForCount(1));
    ASSERT_TRUE(b.waitForCount(1));

    // Started while the scan is held: it joins that scan at once.
    engine->startWifiWatch(watch(5s, false), timed(c));
    ASSERT_TRUE(c.waitForCount(1));
    EXPECT_EQ(started(b, 0).time, started(a, 0).time);
    EXPECT_EQ(started(c, 0).time, started(a, 0).time);
    EXPECT_EQ(a.count(), 1u);

    fakes.wifi->scans.release();
    for (Recorder* recorder : {&a, &b, &c}) {
        ASSERT_TRUE(recorder->waitForCount(2));
        net::WifiSnapshot snapshot = finished(*recorder, 1);
        EXPECT_EQ(snapshot.time, 7);
        ASSERT_EQ(snapshot.accessPoints.size(), 1u);
        // Not continuous: each ends after its first result.
        EXPECT_TRUE(recorder->waitForRelease());
        EXPECT_EQ(recorder->count(), 2u);
    }
    EXPECT_EQ(fakes.wifi->scans.count(), 1u);
}

TEST_F(WifiTest, AScanLeftByItsLastWatchEndsUnseenAndStillSpacesTheNext) {
    fakes.wifi->scans.returns(scanNumber(1));
    fakes.wifi->scans.hold();
    Recorder first;
    const uint64_t id = engine->startWifiWatch(watch(5s), timed(first));
    ASSERT_TRUE(first.waitForCount(1));
    ASSERT_TRUE(fakes.wifi->scans.waitForCount(1));
    engine->stopWifiWatch(id);
    EXPECT_TRUE(first.waitForRelease());

    fakes.wifi->scans.release();
    ASSERT_TRUE(fakes.wifi->scans.waitForFinished(1));
    const auto ended = std::chrono::steady_clock::now();
    // Let the result reach the loop before the next watch comes.
    engine->runAndWait([] {});
    std::this_thread::sleep_for(20ms);
    engine->runAndWait([] {});
    EXPECT_EQ(first.count(), 1u);

    Recorder next;
    const uint64_t nextId = engine->startWifiWatch(watch(5s), timed(next));
    ASSERT_TRUE(next.waitForCount(2, 10s));
    EXPECT_GE(at(next, 0) - ended, 4900ms);
    EXPECT_EQ(finished(next, 1).time, 1);
    EXPECT_EQ(fakes.wifi->scans.count(), 2u);
    engine->stopWifiWatch(nextId);
}

TEST_F(WifiTest, AWatchStoppedInsideItsStartStartsNoScan) {
    fakes.wifi->scans.returns(scanNumber(3));
    Recorder quitter;
    auto record = timed(quitter);
    std::atomic<uint64_t> id = 0;
    // Started on the loop thread, so the id is known before the first event.
    engine->runAndWait([&] {
        id = engine->startWifiWatch(watch(5s), [&, record](const WifiWatchEvent& event) {
            record(event);
            engine->stopWifiWatch(id);
        });
    });
    ASSERT_TRUE(quitter.waitForCount(1));
    engine->runAndWait([] {});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fakes.wifi->scans.count(), 0u);
    EXPECT_EQ(quitter.count(), 1u);

    // The scheduler is free again: the next watch gets a scan of its own.
    Recorder next;
    engine->startWifiWatch(watch(5s, false), timed(next));
    ASSERT_TRUE(next.waitForCount(2));
    EXPECT_EQ(finished(next, 1).time, 3);
}

TEST_F(WifiTest, WorkersThatCannotStartComeBackAsFailures) {
    engine.reset();
    const int code = test::runInChild([this] {
        auto engine = fakes.makeEngine();
        if (!test::forbidNewThreads()) return test::kCannotForbidThreads;
        const std::string prefix = "thread constructor failed: ";

        test::EventRecorder<net::WifiAdapterList> adapters;
        engine->startWifiAdapterRead(adapters.callback());
        if (!adapters.waitForCount(1)) return 1;
        const net::WifiAdapterList list = adapters.events()[0];
        if (list.status != 4 || list.message.rfind(prefix, 0) != 0) return 2;

        // The failed scan is delivered like any other, and the watch goes on.
        Recorder scans;
        const uint64_t id = engine->startWifiWatch(watch(5s), timed(scans));
        if (!scans.waitForCount(2)) return 3;
        const net::WifiSnapshot snapshot = finished(scans, 1);
        if (snapshot.status != net::WifiSnapshot::Status::Failed) return 4;
        if (snapshot.errorText.rfind(prefix, 0) != 0 || snapshot.time == 0) return 5;
        if (scans.callbacksAlive() == 0) return 6;
        engine->stopWifiWatch(id);
        if (fakes.wifi->scans.count() != 0 || fakes.wifi->adapterList.count() != 0) return 7;
        return 0;
    });
    if (code == test::kCannotForbidThreads) GTEST_SKIP() << "thread starts cannot be refused here";
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace corvane::engine
