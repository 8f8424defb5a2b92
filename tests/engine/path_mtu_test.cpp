// Path MTU sessions: the search rules on a fake path (routers with a link MTU
// that answer too-big or stay silent), and whole searches over chains of
// test routers with the system's backends.
#include "engine/engine.h"
#include "engine/path_mtu_types.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <net/if.h>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Kind = net::ProbeResult::Kind;

template <class T> std::vector<T> only(const std::vector<PathMtuEvent>& events) {
    std::vector<T> result;
    for (const auto& event : events)
        if (const T* e = std::get_if<T>(&event)) result.push_back(*e);
    return result;
}

std::vector<int> sizesOf(const std::vector<PathMtuEvent>& events) {
    std::vector<int> sizes;
    for (const PathMtuProbe& probe : only<PathMtuProbe>(events))
        sizes.push_back(probe.size);
    return sizes;
}

// A path as the fake probe backend plays it: packets up to `mtu` get a
// reply; larger ones get a too-big answer carrying `reportedMtu` from
// `reporter`, or vanish when the router is silent.
struct FakePath {
    int mtu = 1500;
    bool silent = false;
    int reportedMtu = 0;
    const char* reporter = "198.51.100.254";
};

PathMtuOptions fast(int tries = 1) {
    PathMtuOptions options;
    options.interval = 200ms; // the least there is
    options.timeout = 500ms;
    options.tries = tries;
    return options;
}

class PathMtuTest : public ::testing::Test {
protected:
    PathMtuTest() {
        setInterface(1500);
        usePath({});
    }

    // The route to every target leaves by interface 2 ("eth0") of this MTU.
    void setInterface(int mtu, int lookupMtu = 0, bool routed = true) {
        net::NetworkInterface interface;
        interface.index = 2;
        interface.name = "eth0";
        interface.mtu = mtu;
        fakes.interface->interfaceList.returns({interface});
        net::RouteLookup lookup;
        if (routed) {
            lookup.route = net::Route{};
            lookup.route->interfaceIndex = 2;
        } else {
            lookup.message = "There's no route to the address";
        }
        lookup.interfaceMtu = lookupMtu;
        fakes.interface->routeLookups.returns(lookup);
    }

    void usePath(FakePath path) {
        fakes.probe->echoes.setScript([path](const net::ProbeRequest& request, size_t) {
            const int size = request.payloadSize + (request.target.isV6() ? 48 : 28);
            net::ProbeResult result;
            if (size <= path.mtu) {
                result = test::FakeProbeBackend::replyFrom(request.target);
            } else if (path.silent) {
                result.kind = Kind::Timeout;
            } else {
                result.kind = Kind::PacketTooBig;
                result.mtu = path.reportedMtu;
                result.responder = ip(path.reporter);
            }
            return test::FakeAnswer<net::ProbeResult>{result};
        });
    }

    // Runs one session to its end (it must end by itself) and returns its events.
    std::vector<PathMtuEvent> run(const std::string& host, PathMtuOptions options = fast()) {
        test::EventRecorder<PathMtuEvent> events;
        engine->startPathMtu(host, options, events.callback());
        EXPECT_TRUE(events.waitForRelease(30s)) << "the session did not end";
        return events.events();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(PathMtuTest, PathAsWideAsTheLinkTakesOneProbe) {
    const std::vector<PathMtuEvent> events = run("198.51.100.7");
    ASSERT_EQ(events.size(), 3u);
    const auto& started = std::get<PathMtuStarted>(events[0]);
    EXPECT_EQ(started.address.toString(), "198.51.100.7");
    EXPECT_EQ(started.interfaceIndex, 2u);
    EXPECT_EQ(started.interfaceName, "eth0");
    EXPECT_EQ(started.mtu, 1500);
    EXPECT_EQ(started.low, 576);
    EXPECT_EQ(started.high, 1500);

    const auto& probe = std::get<PathMtuProbe>(events[1]);
    EXPECT_EQ(probe.sequence, 1);
    EXPECT_EQ(probe.size, 1500);
    EXPECT_EQ(probe.attempt, 1);
    EXPECT_EQ(probe.result.kind, Kind::Reply);
    EXPECT_EQ(probe.confirmed, 1500);
    EXPECT_EQ(probe.high, 1501);

    const auto& found = std::get<PathMtuFound>(events[2]);
    EXPECT_EQ(found.mtu, 1500);
    EXPECT_FALSE(found.silentlyDropped);
    EXPECT_EQ(found.nextHopMtu, 0);
    EXPECT_FALSE(found.reporter);

    const net::ProbeRequest request = fakes.probe->echoes.calls()[0].request;
    EXPECT_EQ(request.payloadSize, 1472);
    EXPECT_TRUE(request.dontFragment);
    EXPECT_EQ(request.ttl, 64);
    EXPECT_EQ(request.timeoutMs, 500);
}

TEST_F(PathMtuTest, RouterHintIsTriedNext) {
    usePath({1400, false, 1400, "203.0.113.1"});
    const std::vector<PathMtuEvent> events = run("198.51.100.7");
    EXPECT_EQ(sizesOf(events), (std::vector<int>{1500, 1400}));
    EXPECT_EQ(only<PathMtuProbe>(events)[0].high, 1401); // the hint's size is still open
    const auto found = only<PathMtuFound>(events).at(0);
    EXPECT_EQ(found.mtu, 1400);
    EXPECT_FALSE(found.silentlyDropped);
    EXPECT_EQ(found.nextHopMtu, 1400);
    EXPECT_EQ(found.reporter->toString(), "203.0.113.1");
}

TEST_F(PathMtuTest, SilentDropsAreBisectedAfterTheirTries) {
    usePath({1400, true});
    const std::vector<PathMtuEvent> events = run("198.51.100.7", fast(2));
    EXPECT_EQ(sizesOf(events),
              (std::vector<int>{1500, 1500, 576, 1038, 1269, 1384, 1442, 1442, 1413, 1413, 1398,
                                1405, 1405, 1401, 1401, 1399, 1400}));
    const std::vector<PathMtuProbe> probes = only<PathMtuProbe>(events);
    EXPECT_EQ(probes[1].attempt, 2);
    EXPECT_EQ(probes[0].high, 1501); // one time-out does not settle a size
    EXPECT_EQ(probes[1].high, 1500);
    const auto found = only<PathMtuFound>(events).at(0);
    EXPECT_EQ(found.mtu, 1400);
    EXPECT_TRUE(found.silentlyDropped);
    EXPECT_EQ(found.nextHopMtu, 0);

    // Probes keep the interval from one send to the next.
    const auto calls = fakes.probe->echoes.calls();
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i].at - calls[i - 1].at, 195ms) << i;
}

TEST_F(PathMtuTest, UselessHintsCountAsPlainTooBig) {
    // A next-hop MTU below the floor, and one not below the probe's size.
    for (const int reported : {500, 1500}) {
        SCOPED_TRACE(reported);
        usePath({1400, false, reported});
        const std::vector<PathMtuEvent> events = run("198.51.100.7");
        const std::vector<int> sizes = sizesOf(events);
        ASSERT_GE(sizes.size(), 2u);
        EXPECT_EQ(sizes[1], 576);
        EXPECT_EQ(only<PathMtuProbe>(events)[0].high, 1500);
        const auto found = only<PathMtuFound>(events).at(0);
        EXPECT_EQ(found.mtu, 1400);
        EXPECT_FALSE(found.silentlyDropped);
        EXPECT_EQ(found.nextHopMtu, 0);
        EXPECT_FALSE(found.reporter);
    }
}

TEST_F(PathMtuTest, IPv6StartsAtItsOwnFloor) {
    usePath({1300, true});
    const std::vector<PathMtuEvent> events = run("2001:db8::7");
    const auto& started = std::get<PathMtuStarted>(events[0]);
    EXPECT_EQ(started.low, 1280);
    EXPECT_EQ(started.high, 1500);
    EXPECT_EQ(fakes.probe->echoes.calls()[0].request.payloadSize, 1452);
    EXPECT_EQ(sizesOf(events)[1], 1280);
    EXPECT_EQ(only<PathMtuFound>(events).at(0).mtu, 1300);
}

TEST_F(PathMtuTest, StartingBoundFollowsTheOutgoingInterface) {
    struct Case {
        int interfaceMtu;
        int lookupMtu;
        bool routed;
        uint32_t index;
        int mtu;
        int high;
    };
    const Case cases[] = {
        {9000, 0, true, 2, 9000, 9000},    {70000, 0, true, 2, 70000, 65535},
        {1500, 1400, true, 2, 1400, 1400}, // the lookup's own MTU wins
        {0, 0, true, 2, 0, 1500},          // unknown
        {1500, 0, false, 0, 0, 1500},      // no route: nothing known of the link
    };
    usePath({100000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaceMtu);
        setInterface(c.interfaceMtu, c.lookupMtu, c.routed);
        const std::vector<PathMtuEvent> events = run("198.51.100.7");
        const auto& started = std::get<PathMtuStarted>(events.at(0));
        EXPECT_EQ(started.interfaceIndex, c.index);
        EXPECT_EQ(started.interfaceName, c.routed ? "eth0" : "");
        EXPECT_EQ(started.mtu, c.mtu);
        EXPECT_EQ(started.high, c.high);
        EXPECT_EQ(only<PathMtuFound>(events).at(0).mtu, c.high);
    }
}

TEST_F(PathMtuTest, NothingAnsweredFailsAtTheFloor) {
    usePath({0, true});
    std::vector<PathMtuEvent> events = run("198.51.100.7", fast(2));
    EXPECT_EQ(sizesOf(events), (std::vector<int>{1500, 1500, 576, 576}));
    auto failed = std::get<PathMtuFailed>(events.back());
    EXPECT_EQ(failed.kind, 1);
    EXPECT_EQ(failed.resolveStatus, 0);
    EXPECT_TRUE(failed.message.empty());

    // A link narrower than the floor is probed at its own MTU only.
    setInterface(500);
    events = run("198.51.100.7");
    EXPECT_EQ(std::get<PathMtuStarted>(events[0]).low, 500);
    EXPECT_EQ(sizesOf(events), (std::vector<int>{500}));
    EXPECT_EQ(std::get<PathMtuFailed>(events.back()).kind, 1);
}

TEST_F(PathMtuTest, ErrorsOnThePathEndTheSearch) {
    for (const Kind kind : {Kind::TtlExpired, Kind::Unreachable, Kind::Error}) {
        SCOPED_TRACE(static_cast<int>(kind));
        fakes.probe->echoes.setScript([kind](const net::ProbeRequest&, size_t) {
            net::ProbeResult result;
            result.kind = kind;
            if (kind == Kind::Error) result.message = "Network is down";
            return test::FakeAnswer<net::ProbeResult>{result};
        });
        const std::vector<PathMtuEvent> events = run("198.51.100.7");
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(std::get<PathMtuProbe>(events[1]).result.kind, kind);
        const auto& failed = std::get<PathMtuFailed>(events[2]);
        EXPECT_EQ(failed.kind, 2);
        EXPECT_EQ(failed.message, kind == Kind::Error ? "Network is down" : "");
    }
}

TEST_F(PathMtuTest, UnresolvableTargetFails) {
    const std::vector<PathMtuEvent> events = run("nowhere.test");
    ASSERT_EQ(events.size(), 1u);
    const auto& failed = std::get<PathMtuFailed>(events[0]);
    EXPECT_EQ(failed.kind, 0);
    EXPECT_EQ(failed.resolveStatus, 1);
    EXPECT_EQ(failed.message, "Name or service not known");
    EXPECT_EQ(fakes.interface->routeLookups.count(), 0u);
}

TEST_F(PathMtuTest, OptionsAreClamped) {
    usePath({0, true});
    PathMtuOptions options;
    options.interval = 1ms;
    options.timeout = 1ms;
    options.tries = 0;
    EXPECT_EQ(sizesOf(run("198.51.100.7", options)), (std::vector<int>{1500, 576}));
    EXPECT_EQ(fakes.probe->echoes.calls()[0].request.timeoutMs, 100);
    const auto calls = fakes.probe->echoes.calls();
    EXPECT_GE(calls[1].at - calls[0].at, 195ms);

    options.timeout = 10min;
    options.tries = 9;
    const size_t before = fakes.probe->echoes.count();
    EXPECT_EQ(sizesOf(run("198.51.100.7", options)).size(), 10u); // 5 at 1500, 5 at 576
    EXPECT_EQ(fakes.probe->echoes.calls()[before].request.timeoutMs, 60000);
}

TEST_F(PathMtuTest, StopFromTheCallbackSendsNothingFurther) {
    usePath({1400, true});
    test::EventRecorder<PathMtuEvent> events;
    auto record = events.callback();
    uint64_t id = 0;
    // Started from the loop thread, so the id is known before the first event.
    engine->runAndWait([&, record] {
        id = engine->startPathMtu("198.51.100.7", fast(), [&, record](const PathMtuEvent& event) {
            record(event);
            if (std::holds_alternative<PathMtuProbe>(event)) engine->stopPathMtu(id);
        });
    });
    ASSERT_TRUE(events.waitForCount(2));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(events.count(), 2u);
    EXPECT_EQ(fakes.probe->echoes.count(), 1u);
}

// ---- Over real routers ------------------------------------------------------

// This namespace, two routers and a host, joined by links of MTU 1500, 1400
// and 1300, for both families.
class PathMtuNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        network = std::make_unique<test::TestNetwork>();
        const std::string self = test::TestNetwork::self;
        r1 = network->addHost("r1");
        r2 = network->addHost("r2");
        target = network->addHost("target");
        network->makeRouter(r1);
        network->makeRouter(r2);
        network->link(self, "cvp0", {"198.51.100.1/24", "2001:db8:1::1/64"}, r1, "eth0",
                      {"198.51.100.2/24", "2001:db8:1::2/64"}, 1500);
        network->link(r1, "eth1", {"203.0.113.1/30", "2001:db8:2::1/64"}, r2, "eth0",
                      {"203.0.113.2/30", "2001:db8:2::2/64"}, 1400);
        network->link(r2, "eth1", {"203.0.113.5/30", "2001:db8:3::1/64"}, target, "eth0",
                      {"203.0.113.6/30", "2001:db8:3::2/64"}, 1300);
        network->addRoute(self, "203.0.113.0/24", "198.51.100.2");
        network->addRoute(self, "2001:db8::/32", "2001:db8:1::2");
        network->addRoute(r1, "203.0.113.4/30", "203.0.113.2");
        network->addRoute(r1, "2001:db8:3::/64", "2001:db8:2::2");
        network->addRoute(r2, "default", "203.0.113.1");
        network->addRoute(r2, "::/0", "2001:db8:2::1");
        network->addRoute(target, "default", "203.0.113.5");
        network->addRoute(target, "::/0", "2001:db8:3::1");
        engine = fakes.makeEngine({.probe = net::createSystemBackend(),
                                   .interface = net::createSystemInterfaceBackend()});
    }

    std::vector<PathMtuEvent> run(const std::string& host) {
        test::mustRun("ip route flush cache && ip -6 route flush cache");
        PathMtuOptions options;
        options.interval = 200ms;
        options.timeout = 300ms;
        options.tries = 1;
        test::EventRecorder<PathMtuEvent> events;
        engine->startPathMtu(host, options, events.callback());
        EXPECT_TRUE(events.waitForRelease(60s)) << "the session did not end";
        return events.events();
    }

    // r2 stops sending ICMP of its own, too-big answers included, while it
    // goes on forwarding: what it sends itself finds no route.
    void silenceR2() {
        network->exec(r2, "ip rule add iif lo lookup 100 priority 100 && "
                          "ip route add unreachable default table 100 && "
                          "ip -6 rule add iif lo lookup 100 priority 100 && "
                          "ip -6 route add unreachable default table 100");
    }

    test::FakeBackends fakes;
    std::unique_ptr<test::TestNetwork> network;
    std::unique_ptr<Engine> engine;
    std::string r1, r2, target;
};

TEST_F(PathMtuNetworkTest, RoutersReportEachNarrowerLink) {
    struct Case {
        std::string host, secondRouter;
    };
    for (const Case& c :
         {Case{"203.0.113.6", "203.0.113.2"}, Case{"2001:db8:3::2", "2001:db8:2::2"}}) {
        SCOPED_TRACE(c.host);
        const std::vector<PathMtuEvent> events = run(c.host);
        const auto& started = std::get<PathMtuStarted>(events.at(0));
        EXPECT_EQ(started.interfaceIndex, if_nametoindex("cvp0"));
        EXPECT_EQ(started.interfaceName, "cvp0");
        EXPECT_EQ(started.high, 1500);

        const std::vector<PathMtuProbe> probes = only<PathMtuProbe>(events);
        ASSERT_EQ(sizesOf(events), (std::vector<int>{1500, 1400, 1300}));
        EXPECT_EQ(probes[0].result.kind, Kind::PacketTooBig);
        EXPECT_EQ(probes[0].result.mtu, 1400);
        EXPECT_EQ(probes[1].result.kind, Kind::PacketTooBig);
        EXPECT_EQ(probes[1].result.mtu, 1300);
        EXPECT_EQ(probes[2].result.kind, Kind::Reply);

        const std::vector<PathMtuFound> found = only<PathMtuFound>(events);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].mtu, 1300);
        EXPECT_FALSE(found[0].silentlyDropped);
        EXPECT_EQ(found[0].nextHopMtu, 1300);
        ASSERT_TRUE(found[0].reporter);
        EXPECT_EQ(found[0].reporter->toString(), c.secondRouter);
    }
}

TEST_F(PathMtuNetworkTest, SilentRouterIsFoundByBisection) {
    silenceR2();
    struct Case {
        std::string host, firstRouter;
    };
    for (const Case& c :
         {Case{"203.0.113.6", "198.51.100.2"}, Case{"2001:db8:3::2", "2001:db8:1::2"}}) {
        SCOPED_TRACE(c.host);
        const std::vector<PathMtuEvent> events = run(c.host);
        const std::vector<int> sizes = sizesOf(events);
        ASSERT_GE(sizes.size(), 3u);
        EXPECT_EQ(sizes[0], 1500);
        EXPECT_EQ(sizes[1], 1400); // r1's hint, which r2 then drops without a word
        EXPECT_EQ(only<PathMtuProbe>(events)[1].result.kind, Kind::Timeout);

        const std::vector<PathMtuFound> found = only<PathMtuFound>(events);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].mtu, 1300);
        EXPECT_TRUE(found[0].silentlyDropped);
        EXPECT_EQ(found[0].nextHopMtu, 1400);
        EXPECT_EQ(found[0].reporter->toString(), c.firstRouter);
    }
}

TEST_F(PathMtuNetworkTest, LoopbackIsAsWideAsAPacketCanBe) {
    const std::vector<PathMtuEvent> events = run("127.0.0.1");
    const auto& started = std::get<PathMtuStarted>(events.at(0));
    EXPECT_EQ(started.interfaceName, "lo");
    EXPECT_EQ(started.high, std::min(started.mtu, 65535));
    const std::vector<PathMtuFound> found = only<PathMtuFound>(events);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].mtu, std::min(started.mtu, 65535));
}

} // namespace
} // namespace corvane::engine
