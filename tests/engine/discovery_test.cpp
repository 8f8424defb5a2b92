// Discovery sessions. On fake backends: pacing and its catch-up bound, the
// worker limit, the event sequence, failures, stops, progress batches, the
// watch, and how sightings merge (changed hands, routers, own addresses,
// addresses off the plan, EUI-64 guesses). On the system's backends, on a
// bridged segment of test hosts: a sweep that finds every host with its MAC,
// a router, an EUI-64 guess, and an address that changes hands while watched.

#include "engine/discovery_session.h"
#include "engine/discovery_types.h"
#include "engine/engine.h"
#include "net/backends.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/test_lan.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {

// The key sets of a running discovery, and their bound.
struct EngineTestAccess {
    static void setDiscoveryKeyLimit(Engine& engine, size_t limit) {
        engine.discoveryKeyLimit = limit;
    }
    static std::map<std::string, size_t> discoveryKeys(Engine& engine, uint64_t id) {
        std::map<std::string, size_t> sizes;
        engine.runAndWait([&] {
            const auto found = engine.discoverySessions.find(id);
            if (found == engine.discoverySessions.end()) return;
            const Engine::DiscoverySession& session = *found->second;
            sizes = {{"targets", session.targets.size()},
                     {"targetKeys", session.targetKeys.size()},
                     {"sightedKeys", session.sightedKeys.size()},
                     {"missingKeys", session.missingKeys.size()},
                     {"macByAddress", session.macByAddress.size()},
                     {"addressesByMac", session.addressesByMac.size()},
                     {"reverseAsked", session.reverseAsked.size()},
                     {"lanAsked", session.lanAsked.size()}};
        });
        return sizes;
    }
};

} // namespace corvane::engine

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using engine::DiscoveryEvent;
using engine::DiscoveryFailed;
using engine::DiscoveryFinished;
using engine::DiscoveryMethod;
using engine::DiscoveryOptions;
using engine::DiscoveryProgress;
using engine::DiscoveryStarted;
using engine::NeighborSighting;
using Status = net::NeighborResult::Status;

net::Neighbor neighbor(const std::string& address, const std::string& mac, bool flag = false) {
    net::Neighbor result;
    result.address = addressOf(address);
    result.mac = macOf(mac);
    result.interfaceIndex = kLanIndex;
    result.state = 5;
    result.flag = flag;
    return result;
}

net::NeighborResult found(const std::string& mac, bool flag = false) {
    net::NeighborResult result;
    result.status = Status::Found;
    result.mac = macOf(mac);
    result.flag = flag;
    result.elapsedMs = 1;
    return result;
}

net::NeighborResult notFound() {
    net::NeighborResult result;
    result.status = Status::NotFound;
    result.elapsedMs = 3000;
    return result;
}

// Options that make no name traffic and no all-nodes pings.
DiscoveryOptions quiet() {
    DiscoveryOptions options;
    options.ipv6 = false;
    options.reverseDns = false;
    options.lanNames = false;
    options.watch = false;
    options.delay = 5ms;
    return options;
}

// "S"tarted, "p"rogress, "n"ame, "l"an name, "s"ervices, "F"inished, "X" failed.
std::string shape(const std::vector<DiscoveryEvent>& events) {
    std::string result;
    for (const auto& event : events)
        result += "SpnlsFX"[event.index()];
    return result;
}

std::vector<NeighborSighting> sightingsOf(const std::vector<DiscoveryEvent>& events) {
    std::vector<NeighborSighting> result;
    for (const auto& event : events)
        if (const auto* progress = std::get_if<DiscoveryProgress>(&event))
            result.insert(result.end(), progress->sightings.begin(), progress->sightings.end());
    return result;
}

// "address mac method [router] [was MAC]" per sighting.
std::vector<std::string> describe(const std::vector<NeighborSighting>& sightings) {
    std::vector<std::string> result;
    for (const auto& s : sightings) {
        std::string text =
            s.address.toString() + " " + s.mac.toString() + " " + std::to_string(int(s.method));
        if (s.router) text += " router";
        if (s.previousMac) text += " was " + s.previousMac->toString();
        result.push_back(text);
    }
    return result;
}

const DiscoveryProgress* lastProgress(const std::vector<DiscoveryEvent>& events) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (const auto* progress = std::get_if<DiscoveryProgress>(&*it)) return progress;
    return nullptr;
}

template <class Predicate> bool waitUntil(Predicate predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setInterfaces({ethernet({entry("198.51.100.1", 29)})});
        // Addresses in `hosts` answer with their MAC, all others not at all.
        fakes.neighbor->resolves.setScript([this](const net::NeighborRequest& request, size_t) {
            std::lock_guard lock(mutex);
            auto host = hosts.find(request.address.toString());
            return FakeAnswer<net::NeighborResult>{host == hosts.end() ? notFound() : host->second};
        });
        fakes.neighbor->allNodes.answerAll({});
        engine = fakes.makeEngine();
    }
    void TearDown() override { engine.reset(); }

    void setInterfaces(std::vector<net::NetworkInterface> list) {
        fakes.interface->interfaceList.returns(std::move(list));
    }
    void addHost(const std::string& address, net::NeighborResult result) {
        std::lock_guard lock(mutex);
        hosts[address] = std::move(result);
    }
    std::vector<std::string> resolvedAddresses() const {
        std::vector<std::string> result;
        for (const auto& call : fakes.neighbor->resolves.calls())
            result.push_back(call.request.address.toString());
        return result;
    }
    bool waitForFinished(std::chrono::milliseconds timeout = 5000ms) {
        return waitUntil(
            [&] {
                auto seen = events.events();
                return std::any_of(seen.begin(), seen.end(), [](const DiscoveryEvent& e) {
                    return std::holds_alternative<DiscoveryFinished>(e);
                });
            },
            timeout);
    }

    FakeBackends fakes;
    std::unique_ptr<engine::Engine> engine;
    EventRecorder<DiscoveryEvent> events;
    std::mutex mutex;
    std::map<std::string, net::NeighborResult> hosts;
};

TEST_F(DiscoveryTest, SweepResolvesEveryAddressButOwnNetworkAndBroadcastThenEnds) {
    net::NetworkInterface eth = ethernet({entry("198.51.100.1", 29)});
    eth.gateways = {addressOf("198.51.100.5")};
    setInterfaces({eth});
    addHost("198.51.100.3", found("02:00:00:00:00:03"));
    addHost("198.51.100.5", found("02:00:00:00:00:05"));
    // In the cache already, but the sweep resolves them itself.
    fakes.neighbor->neighborTable.returns({neighbor("198.51.100.3", "02:00:00:00:00:03"),
                                           neighbor("198.51.100.1", "02:00:00:00:00:99"),
                                           neighbor("198.51.100.6", kLanMac)});

    engine->startDiscovery(quiet(), events.callback());
    ASSERT_TRUE(waitForFinished());
    ASSERT_TRUE(events.waitForRelease()) << "the session did not end";

    const auto seen = events.events();
    const std::string sequence = shape(seen);
    EXPECT_EQ(sequence.front(), 'S');
    EXPECT_EQ(sequence[1], 'p');
    EXPECT_EQ(sequence.back(), 'F');
    EXPECT_EQ(std::get<DiscoveryProgress>(seen[1]).total, 5u);
    EXPECT_EQ(resolvedAddresses(),
              (std::vector<std::string>{"198.51.100.2", "198.51.100.3", "198.51.100.4",
                                        "198.51.100.5", "198.51.100.6"}));
    EXPECT_EQ(describe(sightingsOf(seen)),
              (std::vector<std::string>{"198.51.100.3 02:00:00:00:00:03 1",
                                        "198.51.100.5 02:00:00:00:00:05 1 router"}));
    const DiscoveryProgress* last = lastProgress(seen);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->done, 5u);
    EXPECT_EQ(last->total, 5u);
    EXPECT_EQ(last->failed, 0u);
    const auto& plan = std::get<DiscoveryStarted>(seen[0]).plan;
    EXPECT_EQ(plan.addressCount, 5u);
}

TEST_F(DiscoveryTest, NoInterfaceTakingPartFailsWithTheReasonAndNothingElse) {
    net::NetworkInterface loopback = ethernet({entry("127.0.0.1", 8)});
    loopback.type = net::NetworkInterface::Type::Loopback;
    struct Case {
        std::vector<net::NetworkInterface> interfaces;
        std::string ranges;
        int reason;
    };
    for (const Case& c : {Case{{loopback}, "", 0},
                          Case{{ethernet({entry("198.51.100.1", 24)})}, "203.0.113.0/24", 1}}) {
        setInterfaces(c.interfaces);
        DiscoveryOptions options = quiet();
        if (!c.ranges.empty()) options.ranges = *proto::parseAddressRanges(c.ranges);
        EventRecorder<DiscoveryEvent> recorder;
        engine->startDiscovery(options, recorder.callback());
        ASSERT_TRUE(recorder.waitForRelease());
        const auto seen = recorder.events();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(std::get<DiscoveryFailed>(seen[0]).reason, c.reason);
    }
    EXPECT_EQ(fakes.neighbor->neighborTable.count(), 0u);
    EXPECT_EQ(fakes.neighbor->resolves.count(), 0u);
}

TEST_F(DiscoveryTest, DelayAndWorkersAreClampedAndPaceTheStarts) {
    setInterfaces({ethernet({entry("198.51.100.1", 24)})});
    fakes.neighbor->resolves.holdAll();
    DiscoveryOptions options = quiet();
    options.delay = 0ms;
    options.workers = 500;
    const uint64_t id = engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(fakes.neighbor->resolves.waitForCount(128, 3000ms));
    std::this_thread::sleep_for(100ms);
    const auto calls = fakes.neighbor->resolves.calls();
    EXPECT_EQ(calls.size(), 128u); // every worker busy, none answered
    const auto spread = calls.back().at - calls.front().at;
    EXPECT_GE(spread, 127 * 5ms - 25ms);
    engine->stopDiscovery(id);
}

TEST_F(DiscoveryTest, AfterAStallOnePassStartsAtMostTwentyMillisecondsOfSchedule) {
    setInterfaces({ethernet({entry("198.51.100.1", 24)})});
    for (auto [delay, burst] : {std::pair{10ms, size_t{3}}, std::pair{5ms, size_t{5}}}) {
        SCOPED_TRACE(delay.count());
        FakeBackends local;
        local.interface->interfaceList.returns({ethernet({entry("198.51.100.1", 24)})});
        local.neighbor->resolves.holdAll();
        local.neighbor->neighborTable.hold(); // the begin step's cache read blocks the loop
        auto own = local.makeEngine();
        DiscoveryOptions options = quiet();
        options.delay = delay;
        const uint64_t id = own->startDiscovery(options, [](const DiscoveryEvent&) {});
        ASSERT_TRUE(local.neighbor->neighborTable.waitForCount(1));
        std::this_thread::sleep_for(150ms);
        local.neighbor->neighborTable.release();
        ASSERT_TRUE(local.neighbor->resolves.waitForCount(burst + 2));
        const auto calls = local.neighbor->resolves.calls();
        const size_t inBurst = size_t(std::count_if(calls.begin(), calls.end(), [&](auto& call) {
            return call.at - calls.front().at < delay / 2;
        }));
        EXPECT_EQ(inBurst, burst);
        own->stopDiscovery(id);
    }
}

TEST_F(DiscoveryTest, ProgressComesInBatchesNotOnePerNeighbour) {
    setInterfaces({ethernet({entry("198.51.100.1", 26)})});
    for (int host = 2; host <= 62; ++host)
        addHost("198.51.100." + std::to_string(host),
                found("02:00:00:00:01:" + std::to_string(10 + host)));
    engine->startDiscovery(quiet(), events.callback());
    ASSERT_TRUE(waitForFinished());
    const auto seen = events.events();
    EXPECT_EQ(sightingsOf(seen).size(), 61u);
    // About 300 ms of sweep: a handful of batches.
    const std::string sequence = shape(seen);
    EXPECT_LE(std::count(sequence.begin(), sequence.end(), 'p'), 8);
}

TEST_F(DiscoveryTest, PlanWithOnlyATooBigPartWaitsForTheAllNodesPings) {
    setInterfaces(
        {ethernet({entry("10.4.0.1", 15), entry("fe80::1%2", 64), entry("2001:db8:1::1", 64)})});
    fakes.neighbor->allNodes.holdAll();
    DiscoveryOptions options = quiet();
    options.ipv6 = true;
    options.ranges = *proto::parseAddressRanges("10.0.0.0/8");
    engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(fakes.neighbor->allNodes.waitForCount(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(shape(events.events()), "Sp");
    EXPECT_EQ(std::get<DiscoveryProgress>(events.events()[1]).total, 0u);
    const auto pings = fakes.neighbor->allNodes.calls();
    EXPECT_EQ(pings[0].request.source.toString(), "fe80::1%2"); // link-local first
    EXPECT_EQ(pings[1].request.source.toString(), "2001:db8:1::1");
    EXPECT_EQ(pings[1].request.interfaceIndex, kLanIndex);

    fakes.neighbor->allNodes.answerHeld(0, {});
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(shape(events.events()).back(), 'p');
    fakes.neighbor->allNodes.answerHeld(1, {});
    ASSERT_TRUE(waitForFinished());
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(fakes.neighbor->resolves.count(), 0u);
}

TEST_F(DiscoveryTest, StopFromInsideStartedSendsNothingFurther) {
    engine::Engine* running = engine.get();
    DiscoveryOptions options = quiet();
    options.ipv6 = true;
    setInterfaces({ethernet({entry("198.51.100.1", 29), entry("fe80::1%2", 64)})});
    const uint64_t id = engine->startDiscovery(
        options, [running, recorder = events.callback()](const DiscoveryEvent& event) {
            recorder(event);
            if (std::holds_alternative<DiscoveryStarted>(event)) running->stopDiscovery(1);
        });
    ASSERT_EQ(id, 1u);
    ASSERT_TRUE(events.waitForRelease());
    EXPECT_EQ(shape(events.events()), "S");
    EXPECT_EQ(fakes.neighbor->neighborTable.count(), 0u);
    EXPECT_EQ(fakes.neighbor->resolves.count(), 0u);
    EXPECT_EQ(fakes.neighbor->allNodes.count(), 0u);
}

TEST_F(DiscoveryTest, StopDuringTheSweepDropsResultsStillInFlight) {
    fakes.neighbor->resolves.holdAll();
    const uint64_t id = engine->startDiscovery(quiet(), events.callback());
    ASSERT_TRUE(fakes.neighbor->resolves.waitForCount(5));
    engine->stopDiscovery(id);
    const size_t before = events.count();
    for (size_t i = 0; i < 5; ++i)
        fakes.neighbor->resolves.answerHeld(i, found("02:00:00:00:00:09"));
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), before);
    EXPECT_EQ(shape(events.events()).find('F'), std::string::npos);
}

TEST_F(DiscoveryTest, FailedResolutionsAndPingsAreCountedAndTheSweepGoesOn) {
    setInterfaces({ethernet({entry("198.51.100.1", 29), entry("fe80::1%2", 64)})});
    net::NeighborResult error;
    error.status = Status::Error;
    error.message = "Network is unreachable";
    addHost("198.51.100.2", error);
    net::AllNodesResult pingError;
    pingError.message = "Cannot assign requested address";
    fakes.neighbor->allNodes.answerAll(pingError, 100ms); // after the resolutions
    DiscoveryOptions options = quiet();
    options.ipv6 = true;
    engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitForFinished());
    const auto seen = events.events();
    const DiscoveryProgress* last = lastProgress(seen);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->failed, 2u);
    EXPECT_EQ(last->lastError, "Cannot assign requested address");
    EXPECT_EQ(last->done, 5u);
}

TEST_F(DiscoveryTest, BackendThatCannotStartItsThreadFailsEachResolution) {
    fakes.neighbor->resolves.setThreadStartFails(true);
    engine->startDiscovery(quiet(), events.callback());
    ASSERT_TRUE(waitForFinished());
    const auto seen = events.events();
    const DiscoveryProgress* last = lastProgress(seen);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->failed, 5u);
    EXPECT_NE(last->lastError.find("thread constructor failed"), std::string::npos);
}

TEST_F(DiscoveryTest, MergeReportsChangedHandsRoutersAndKnownMachinesOffThePlan) {
    net::NetworkInterface eth = ethernet({entry("198.51.100.1", 24)});
    eth.gateways = {addressOf("198.51.100.5")};
    setInterfaces({eth});
    const std::string a = "02:00:00:00:00:0a", b = "02:00:00:00:00:0b", c = "02:00:00:00:00:0c",
                      e = "02:00:00:00:00:0e";
    addHost("198.51.100.2", found(e));
    addHost("198.51.100.3", found(a));
    addHost("198.51.100.4", found(c));
    addHost("198.51.100.5", found("02:00:00:00:00:05"));
    // Read 0 at the begin step, read 1 at the end of the sweep, then one per
    // watch tick.
    const std::vector<std::vector<net::Neighbor>> reads = {
        {neighbor("198.51.100.3", a), neighbor("198.51.100.100", e)},
        {neighbor("198.51.100.2", e), neighbor("198.51.100.3", b),
         neighbor("198.51.100.4", c, true), neighbor("198.51.100.1", "02:00:00:00:00:99"),
         neighbor("198.51.100.6", kLanMac), neighbor("198.51.100.100", e),
         neighbor("198.51.100.101", "02:00:00:00:00:0d")},
        {neighbor("198.51.100.2", e), neighbor("198.51.100.3", a), neighbor("198.51.100.4", c),
         neighbor("198.51.100.100", e)},
    };
    auto readCount = std::make_shared<std::atomic<size_t>>(0);
    fakes.neighbor->neighborTable.setScript(
        [reads, readCount] { return reads[std::min(readCount->fetch_add(1), reads.size() - 1)]; });
    DiscoveryOptions options = quiet();
    options.watch = true;
    options.ranges = *proto::parseAddressRanges("198.51.100.0/29");
    const uint64_t id = engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitForFinished());
    ASSERT_TRUE(waitUntil([&] { return *readCount >= 3; }, 3000ms));
    std::this_thread::sleep_for(150ms); // the watch tick's batch
    engine->stopDiscovery(id);

    EXPECT_EQ(describe(sightingsOf(events.events())), (std::vector<std::string>{
                                                          "198.51.100.2 " + e + " 1",
                                                          "198.51.100.3 " + a + " 1",
                                                          "198.51.100.4 " + c + " 1",
                                                          "198.51.100.5 02:00:00:00:00:05 1 router",
                                                          "198.51.100.3 " + b + " 0 was " + a,
                                                          "198.51.100.4 " + c + " 0 router",
                                                          "198.51.100.100 " + e + " 0",
                                                          "198.51.100.3 " + a + " 0 was " + b,
                                                      }));
}

TEST_F(DiscoveryTest, WatchReportsANewCacheEntryAndResolvesItsEui64Guess) {
    setInterfaces({ethernet(
        {entry("198.51.100.1", 29), entry("fe80::1%2", 64), entry("2001:db8:1::1", 64)})});
    const std::string mac = "00:11:22:33:44:55";
    addHost("2001:db8:1:0:211:22ff:fe33:4455", found(mac));
    DiscoveryOptions options = quiet();
    options.ipv6 = true;
    options.watch = true;
    const uint64_t id = engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitForFinished());
    // Seen first by a link-local address that is not its EUI-64 one.
    fakes.neighbor->neighborTable.returns({neighbor("fe80::5%2", mac)});
    ASSERT_TRUE(waitUntil([&] { return sightingsOf(events.events()).size() >= 2; }, 3000ms))
        << ::testing::PrintToString(describe(sightingsOf(events.events())))
        << ::testing::PrintToString(resolvedAddresses()) << shape(events.events());
    engine->stopDiscovery(id);

    const std::string zone = std::to_string(kLanIndex);
    EXPECT_EQ(describe(sightingsOf(events.events())),
              (std::vector<std::string>{"fe80::5%" + zone + " " + mac + " 0",
                                        "2001:db8:1:0:211:22ff:fe33:4455 " + mac + " 4"}));
    const auto asked = resolvedAddresses();
    // The link-local guess was skipped: the MAC has an address in fe80::/64.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "fe80::211:22ff:fe33:4455%" + zone), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "2001:db8:1:0:211:22ff:fe33:4455"), 1);
}

TEST_F(DiscoveryTest, AWatchKeepsItsKeySetsBoundedDroppingTheLeastRecentlySeen) {
    engine.reset();
    engine = fakes.makeEngine();
    engine::EngineTestAccess::setDiscoveryKeyLimit(*engine, 3);
    // Confirmed by the cache itself, so every read sights them.
    const auto confirmed = [](const std::string& address, const std::string& mac) {
        net::Neighbor entry = neighbor(address, mac);
        entry.state = 4;
        return entry;
    };
    const net::Neighbor a = confirmed("198.51.100.2", "02:00:00:00:00:0a");
    const net::Neighbor b = confirmed("198.51.100.3", "02:00:00:00:00:0b");
    const net::Neighbor c = confirmed("198.51.100.4", "02:00:00:00:00:0c");
    const net::Neighbor d = confirmed("198.51.100.5", "02:00:00:00:00:0d");
    DiscoveryOptions options = quiet();
    options.watch = true;
    options.reverseDns = true;
    options.lanNames = true;
    const uint64_t id = engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitForFinished());

    // Each read keeps what it sees; a machine gone for longest drops out and
    // is news when it comes back, those seen lately are not.
    const std::vector<std::pair<std::vector<net::Neighbor>, size_t>> reads = {
        {{a, b, c}, 3}, // all new
        {{b, c, d}, 4}, // d is new and pushes out a
        {{a}, 5},       // a again
    };
    for (const auto& [cache, sightings] : reads) {
        fakes.neighbor->neighborTable.returns(cache);
        // Reads follow one another, so the next one to end reads the new cache.
        const size_t before = fakes.neighbor->neighborTable.count();
        ASSERT_TRUE(fakes.neighbor->neighborTable.waitForFinished(before + 1, 6000ms));
        std::this_thread::sleep_for(250ms); // sightings go out in batches every 100 ms
        EXPECT_EQ(sightingsOf(events.events()).size(), sightings)
            << ::testing::PrintToString(describe(sightingsOf(events.events())));
    }
    EXPECT_EQ(describe(sightingsOf(events.events())),
              (std::vector<std::string>{
                  "198.51.100.2 02:00:00:00:00:0a 0", "198.51.100.3 02:00:00:00:00:0b 0",
                  "198.51.100.4 02:00:00:00:00:0c 0", "198.51.100.5 02:00:00:00:00:0d 0",
                  "198.51.100.2 02:00:00:00:00:0a 0"}));
    const auto sizes = engine::EngineTestAccess::discoveryKeys(*engine, id);
    ASSERT_FALSE(sizes.empty());
    for (const auto& [set, size] : sizes) {
        SCOPED_TRACE(set);
        // The sweep's list is gone once swept.
        EXPECT_LE(size, set == "targets" ? 0u : 3u);
    }
    engine->stopDiscovery(id);
}

TEST_F(DiscoveryTest, AllNodesRespondersAreCreditedOrResolvedAndOwnAddressesIgnored) {
    setInterfaces({ethernet({entry("198.51.100.1", 29), entry("fe80::1%2", 64)})});
    const std::string cached = "02:00:00:00:00:21", fresh = "02:00:00:00:00:22";
    net::AllNodesResult answer;
    answer.responders = {addressOf("fe80::1%2"), addressOf("fe80::21%2"), addressOf("fe80::22%2")};
    fakes.neighbor->allNodes.answerAll(answer, 20ms);
    fakes.neighbor->neighborTable.returns({neighbor("fe80::21%2", cached)});
    addHost("fe80::22%2", found(fresh));
    DiscoveryOptions options = quiet();
    options.ipv6 = true;
    options.guessFromMac = false;
    engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitForFinished());
    // The cached entry counts as an all-nodes answer only once the ping came
    // back: the begin step's read makes it a plain cache sighting first.
    EXPECT_EQ(
        describe(sightingsOf(events.events())),
        (std::vector<std::string>{"fe80::21%2 " + cached + " 0", "fe80::22%2 " + fresh + " 3"}));
    const auto asked = resolvedAddresses();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "fe80::22%2"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "fe80::1%2"), 0);
}

// ---- On the system's backends ----

class DiscoveryOnALanTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        lan = std::make_unique<TestLan>(
            network, kSelfMac,
            std::initializer_list<std::string>{"198.51.100.1/27", "2001:db8:1::1/64"});
        engine = fakes.makeEngine({.neighbor = net::createSystemNeighborBackend(),
                                   .interface = net::createSystemInterfaceBackend(),
                                   .wifi = nullptr});
    }

    static constexpr const char* kSelfMac = "02:00:00:00:01:01";
    TestNetwork network;
    std::unique_ptr<TestLan> lan;
    FakeBackends fakes;
    std::unique_ptr<engine::Engine> engine;
    EventRecorder<DiscoveryEvent> events;
};

TEST_F(DiscoveryOnALanTest, SweepFindsEveryHostItsRouterAndAnEui64Address) {
    // Hosts .2 to .7 with a global address each; .2 is the default router;
    // .7's global address is its EUI-64 one, which the sweep must guess
    // before the all-nodes ping reveals it.
    std::map<std::string, std::string> macs;
    std::string guess;
    for (int n = 2; n <= 7; ++n) {
        const std::string mac = "02:00:00:00:01:0" + std::to_string(n);
        const std::string v4 = "198.51.100." + std::to_string(n);
        macs[v4] = mac;
        std::string v6 = "2001:db8:1::" + std::to_string(n);
        if (n == 7) v6 = guess = macOf(mac).eui64Address(addressOf("2001:db8:1::")).toString();
        lan->addHost("h" + std::to_string(n), mac, {v4 + "/27", v6 + "/64"});
    }
    network.exec(TestNetwork::self, "ip route add default via 198.51.100.2");

    DiscoveryOptions options;
    options.watch = false;
    options.reverseDns = false;
    options.lanNames = false;
    engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(events.waitForRelease(30s));
    const auto seen = events.events();
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(shape(seen).back(), 'F');
    EXPECT_EQ(lastProgress(seen)->failed, 0u) << lastProgress(seen)->lastError;

    std::map<std::string, std::vector<NeighborSighting>> byAddress;
    for (const auto& s : sightingsOf(seen))
        byAddress[s.address.toString()].push_back(s);
    for (const auto& [v4, mac] : macs) {
        SCOPED_TRACE(v4);
        ASSERT_EQ(byAddress[v4].size(), 1u);
        const NeighborSighting& sighting = byAddress[v4][0];
        EXPECT_EQ(sighting.mac.toString(), mac);
        EXPECT_EQ(sighting.method, DiscoveryMethod::Arp);
        EXPECT_EQ(sighting.router, v4 == "198.51.100.2");
        EXPECT_EQ(sighting.interfaceIndex, lan->index());
        const std::string linkLocal = lan->linkLocalOf(mac).toString();
        ASSERT_EQ(byAddress[linkLocal].size(), 1u) << linkLocal;
        EXPECT_EQ(byAddress[linkLocal][0].mac.toString(), mac);
    }
    ASSERT_EQ(byAddress[guess].size(), 1u) << guess;
    EXPECT_EQ(byAddress[guess][0].method, DiscoveryMethod::Eui64);
    EXPECT_EQ(byAddress[guess][0].mac.toString(), macs["198.51.100.7"]);
    // Each host's global address too, and nobody else (not our own).
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(byAddress["2001:db8:1::" + std::to_string(n)].size(), 1u) << n;
    EXPECT_EQ(byAddress.size(), macs.size() * 3);
}

TEST_F(DiscoveryOnALanTest, AddressThatMovesToAnotherMachineShowsAsAChangedHand) {
    const std::string a = "02:00:00:00:01:02", b = "02:00:00:00:01:03";
    const std::string first = lan->addHost("h2", a, {"198.51.100.2/27"});
    const std::string second = lan->addHost("h3", b, {"198.51.100.3/27"});
    DiscoveryOptions options;
    options.ipv6 = false;
    options.reverseDns = false;
    options.lanNames = false;
    options.ranges = *proto::parseAddressRanges("198.51.100.2-198.51.100.3");
    const uint64_t id = engine->startDiscovery(options, events.callback());
    ASSERT_TRUE(waitUntil([&] { return sightingsOf(events.events()).size() >= 2; }, 5000ms));

    // The address moves; its new holder speaks from it, and the computer's
    // cache learns the new MAC from the request.
    network.exec(first, "ip addr del 198.51.100.2/27 dev eth0");
    network.addAddress(second, "eth0", "198.51.100.2/27");
    network.exec(second, "ip neigh flush dev eth0");
    network.runIn(second, [] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const auto from = addressOf("198.51.100.2"), to = addressOf("198.51.100.1");
        sockaddr_in local{}, remote{};
        local.sin_family = remote.sin_family = AF_INET;
        std::memcpy(&local.sin_addr, from.bytes.data(), 4);
        std::memcpy(&remote.sin_addr, to.bytes.data(), 4);
        remote.sin_port = htons(9);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        ASSERT_EQ(::sendto(fd, "", 1, 0, reinterpret_cast<sockaddr*>(&remote), sizeof remote), 1);
        ::close(fd);
    });
    ASSERT_TRUE(waitUntil([&] { return sightingsOf(events.events()).size() >= 3; }, 5000ms));
    engine->stopDiscovery(id);
    EXPECT_EQ(describe(sightingsOf(events.events())),
              (std::vector<std::string>{"198.51.100.2 " + a + " 1", "198.51.100.3 " + b + " 1",
                                        "198.51.100.2 " + b + " 0 was " + a}));
}

} // namespace
} // namespace corvane::test
