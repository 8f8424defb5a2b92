// Route lookup sessions, the IP configuration read and DNS cache flush
// sessions: on fake backends for the session rules, and on the system's
// interface backend for lookups over real links.
#include "engine/dns_cache_flush_types.h"
#include "engine/engine.h"
#include "engine/route_lookup_types.h"
#include "net/route_table.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <net/if.h>
#include <thread>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Status = net::DnsCacheFlushResult::Status;

net::RouteLookup lookupVia(const char* gateway) {
    net::RouteLookup lookup;
    net::Route route;
    route.gateway = ip(gateway);
    route.interfaceIndex = 2;
    lookup.route = route;
    lookup.source = ip("198.51.100.1");
    lookup.interfaceMtu = 1500;
    return lookup;
}

class RouteLookupTest : public ::testing::Test {
protected:
    // Runs one lookup session to its end and returns its events.
    std::vector<RouteLookupEvent> lookUp(const std::string& host) {
        test::EventRecorder<RouteLookupEvent> events;
        engine->startRouteLookup(host, events.callback());
        EXPECT_TRUE(events.waitForCount(1));
        EXPECT_TRUE(events.waitForRelease()); // the session ended by itself
        return events.events();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(RouteLookupTest, LiteralIsLookedUpAtOnce) {
    fakes.interface->routeLookups.returns(lookupVia("fe80::1%2"));
    const std::vector<RouteLookupEvent> events = lookUp("2001:db8::5");
    ASSERT_EQ(events.size(), 1u);
    const auto& found = std::get<RouteFound>(events[0]);
    EXPECT_EQ(found.address.toString(), "2001:db8::5");
    EXPECT_EQ(found.lookup.route->gateway->toString(), "fe80::1%2");
    EXPECT_EQ(found.lookup.interfaceMtu, 1500);
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
    ASSERT_EQ(fakes.interface->routeLookups.count(), 1u);
    EXPECT_EQ(std::get<0>(fakes.interface->routeLookups.calls()[0].args).toString(), "2001:db8::5");
}

TEST_F(RouteLookupTest, NamesResolveIPv4FirstAndIPv6WithoutIt) {
    fakes.probe->addHost("both.test", ip("198.51.100.9"));
    fakes.probe->addHost("both.test", ip("2001:db8::9"));
    fakes.probe->addHost("v6.test", ip("2001:db8::6"));
    fakes.interface->routeLookups.returns(lookupVia("198.51.100.254"));

    EXPECT_EQ(std::get<RouteFound>(lookUp("both.test")[0]).address.toString(), "198.51.100.9");
    EXPECT_EQ(std::get<RouteFound>(lookUp("v6.test")[0]).address.toString(), "2001:db8::6");
    // both.test asked once, v6.test twice.
    EXPECT_EQ(fakes.probe->resolves.count(), 3u);
}

TEST_F(RouteLookupTest, UnknownNameFailsWithoutALookup) {
    const std::vector<RouteLookupEvent> events = lookUp("nowhere.test");
    ASSERT_EQ(events.size(), 1u);
    const auto& failed = std::get<RouteLookupFailed>(events[0]);
    EXPECT_EQ(failed.kind, 1); // NoSuchName
    EXPECT_EQ(failed.message, "Name or service not known");
    EXPECT_EQ(fakes.probe->resolves.count(), 1u);
    EXPECT_EQ(fakes.interface->routeLookups.count(), 0u);
}

TEST_F(RouteLookupTest, NoRouteIsAFoundEventWithTheBackendsMessage) {
    net::RouteLookup none;
    none.message = net::kNoRouteText;
    fakes.interface->routeLookups.returns(none);
    const std::vector<RouteLookupEvent> events = lookUp("192.0.2.1");
    const auto& found = std::get<RouteFound>(events[0]);
    EXPECT_FALSE(found.lookup.route);
    EXPECT_EQ(found.lookup.message, net::kNoRouteText);
}

TEST_F(RouteLookupTest, StopWhileResolvingDropsTheResult) {
    fakes.probe->addHost("slow.test", ip("198.51.100.9"));
    fakes.probe->resolves.hold();
    test::EventRecorder<RouteLookupEvent> events;
    const uint64_t id = engine->startRouteLookup("slow.test", events.callback());
    ASSERT_TRUE(fakes.probe->resolves.waitForCount(1));
    engine->stopRouteLookup(id);
    fakes.probe->resolves.release();
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), 0u);
    EXPECT_EQ(fakes.interface->routeLookups.count(), 0u);
}

TEST_F(RouteLookupTest, IpConfigurationAndRouteToReadOnTheCallersThread) {
    net::NetworkInterface interface;
    interface.index = 2;
    interface.name = "eth0";
    net::Route route;
    route.destination = ip("198.51.100.0");
    route.prefixLength = 24;
    fakes.interface->host.returns({"box", "example.test"});
    fakes.interface->interfaceList.returns({interface});
    fakes.interface->routeTable.returns({route});
    fakes.interface->routeLookups.returns(lookupVia("198.51.100.254"));

    const EventTime before = eventTimeNow();
    const IpConfiguration configuration = engine->ipConfiguration();
    EXPECT_GE(configuration.time, before);
    EXPECT_LE(configuration.time, eventTimeNow());
    EXPECT_EQ(configuration.hostName, "box");
    EXPECT_EQ(configuration.domain, "example.test");
    ASSERT_EQ(configuration.interfaces.size(), 1u);
    EXPECT_EQ(configuration.interfaces[0].name, "eth0");
    ASSERT_EQ(configuration.routes.size(), 1u);
    EXPECT_EQ(configuration.routes[0].prefixLength, 24);

    EXPECT_EQ(engine->routeTo(ip("203.0.113.1")).route->gateway->toString(), "198.51.100.254");
    EXPECT_EQ(std::get<0>(fakes.interface->routeLookups.calls()[0].args).toString(), "203.0.113.1");
}

TEST_F(RouteLookupTest, FlushResultComesOnceWithTheTimeItTook) {
    net::DnsCacheFlushResult cancelled;
    cancelled.status = Status::Cancelled;
    cancelled.elevated = true;
    fakes.interface->flushes.answerAll(cancelled, 150ms);
    test::EventRecorder<DnsCacheFlushed> events;
    const EventTime before = eventTimeNow();
    engine->startDnsCacheFlush(events.callback());
    ASSERT_TRUE(events.waitForCount(1));
    EXPECT_TRUE(events.waitForRelease());
    const std::vector<DnsCacheFlushed> flushed = events.events();
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].result.status, Status::Cancelled);
    EXPECT_TRUE(flushed[0].result.elevated);
    EXPECT_GE(flushed[0].elapsed, 145.0);
    EXPECT_GE(flushed[0].time, before + 140ms);
}

TEST_F(RouteLookupTest, StoppedFlushDropsItsResult) {
    fakes.interface->flushes.holdAll();
    test::EventRecorder<DnsCacheFlushed> events;
    const uint64_t id = engine->startDnsCacheFlush(events.callback());
    ASSERT_TRUE(fakes.interface->flushes.waitForCount(1));
    engine->stopDnsCacheFlush(id);
    net::DnsCacheFlushResult flushed;
    flushed.status = Status::Flushed;
    EXPECT_TRUE(fakes.interface->flushes.answerHeld(0, flushed));
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), 0u);
}

TEST_F(RouteLookupTest, FlushWithoutAThreadFailsInsteadOfHanging) {
    fakes.interface->flushes.setThreadStartFails(true);
    test::EventRecorder<DnsCacheFlushed> events;
    engine->startDnsCacheFlush(events.callback());
    ASSERT_TRUE(events.waitForCount(1));
    const DnsCacheFlushed flushed = events.events()[0];
    EXPECT_EQ(flushed.result.status, Status::Failed);
    EXPECT_EQ(flushed.result.message.rfind("thread constructor failed", 0), 0u);
}

// Lookups through the system's interface backend over a link to a test host.
TEST(RouteLookupNetwork, OnLinkRoutedAndUnreachableAddresses) {
    CORVANE_REQUIRE_NETNS();
    test::TestNetwork network;
    const std::string peer = network.addHost("peer");
    network.link(test::TestNetwork::self, "cvr0", {"198.51.100.1/24", "2001:db8::1/64"}, peer,
                 "eth0", {"198.51.100.2/24", "2001:db8::2/64"}, 1450);
    network.addRoute(test::TestNetwork::self, "203.0.113.0/24", "198.51.100.2");
    test::FakeBackends fakes;
    Engine engine = fakes.engine({.interface = net::createSystemInterfaceBackend()});

    struct Case {
        std::string host;
        std::string destination; // empty: no route
        std::string gateway;
    };
    const Case cases[] = {
        {"198.51.100.20", "198.51.100.0/24", ""},
        {"203.0.113.9", "203.0.113.0/24", "198.51.100.2"},
        {"2001:db8::20", "2001:db8::/64", ""},
        {"192.0.2.1", "", ""},
        {"2001:db8:5::1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        test::mustRun("ip route flush cache && ip -6 route flush cache");
        test::EventRecorder<RouteLookupEvent> events;
        engine.startRouteLookup(c.host, events.callback());
        ASSERT_TRUE(events.waitForCount(1));
        const std::vector<RouteLookupEvent> got = events.events();
        const auto& found = std::get<RouteFound>(got[0]);
        EXPECT_EQ(found.address.toString(), c.host);
        if (c.destination.empty()) {
            EXPECT_FALSE(found.lookup.route);
            EXPECT_EQ(found.lookup.message, net::kNoRouteText);
            continue;
        }
        ASSERT_TRUE(found.lookup.route) << found.lookup.message;
        const net::Route& route = *found.lookup.route;
        EXPECT_EQ(route.destination.toString() + "/" + std::to_string(route.prefixLength),
                  c.destination);
        EXPECT_EQ(route.gateway ? route.gateway->toString() : "", c.gateway);
        EXPECT_EQ(route.interfaceIndex, if_nametoindex("cvr0"));
        EXPECT_EQ(found.lookup.interfaceMtu, 1450);
        EXPECT_EQ(found.lookup.source->toString(),
                  c.host.find(':') != std::string::npos ? "2001:db8::1" : "198.51.100.1");
    }
}

} // namespace
} // namespace corvane::engine
