// Discovery planning: which ranges are swept where, what is too big or off
// the local networks, and how many addresses the sweeps probe.

#include "engine/discovery_types.h"
#include "engine/engine.h"
#include "tests/support/fake_backends.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {
namespace {

using engine::DiscoveryOptions;
using engine::DiscoveryPlan;
using engine::planDiscovery;
using net::NetworkInterface;

// An Ethernet interface that is up and has a MAC, with "address/length" texts.
NetworkInterface interface(uint32_t index, const std::string& name,
                           const std::vector<std::string>& addresses) {
    NetworkInterface result;
    result.index = index;
    result.name = name;
    result.type = NetworkInterface::Type::Ethernet;
    result.up = true;
    result.mac = proto::MacAddress{{0x02, 0, 0, 0, 0, uint8_t(index)}};
    for (const std::string& text : addresses) {
        const size_t slash = text.find('/');
        net::InterfaceAddress entry;
        entry.address = ip(text.substr(0, slash));
        entry.prefixLength = std::stoi(text.substr(slash + 1));
        result.addresses.push_back(entry);
    }
    return result;
}

DiscoveryOptions ranges(const std::string& text) {
    DiscoveryOptions options;
    auto parsed = proto::parseAddressRanges(text);
    EXPECT_TRUE(parsed) << text;
    options.ranges = parsed.value_or(std::vector<proto::AddressRange>{});
    return options;
}

std::vector<std::string> sweepTexts(const DiscoveryPlan& plan) {
    std::vector<std::string> result;
    for (const auto& sweep : plan.sweeps)
        result.push_back(std::to_string(sweep.interfaceIndex) + " " + sweep.range.toString() +
                         " in " + sweep.network.toString() + (sweep.narrowed ? " narrowed" : ""));
    return result;
}

std::vector<std::string> tooBigTexts(const DiscoveryPlan& plan) {
    std::vector<std::string> result;
    for (const auto& part : plan.tooBig)
        result.push_back(std::to_string(part.interfaceIndex) + " " + part.range.toString());
    return result;
}

std::vector<uint32_t> indexes(const DiscoveryPlan& plan) {
    std::vector<uint32_t> result;
    for (const auto& taking : plan.interfaces)
        result.push_back(taking.index);
    return result;
}

TEST(DiscoveryPlanning, DiscoverableInterfacesAreUpWithAMacAndNotLoopbackOrTunnel) {
    NetworkInterface base = interface(1, "en0", {});
    EXPECT_TRUE(engine::isDiscoverable(base));
    for (auto type : {NetworkInterface::Type::WiFi, NetworkInterface::Type::Other}) {
        base.type = type;
        EXPECT_TRUE(engine::isDiscoverable(base));
    }
    for (auto type : {NetworkInterface::Type::Loopback, NetworkInterface::Type::Tunnel}) {
        base.type = type;
        EXPECT_FALSE(engine::isDiscoverable(base));
    }
    NetworkInterface down = interface(1, "en0", {});
    down.up = false;
    EXPECT_FALSE(engine::isDiscoverable(down));
    NetworkInterface noMac = interface(1, "en0", {});
    noMac.mac.reset();
    EXPECT_FALSE(engine::isDiscoverable(noMac));
}

TEST(DiscoveryPlanning, EmptyInterfaceListGivesAnEmptyPlan) {
    const DiscoveryPlan automatic = planDiscovery({}, DiscoveryOptions{});
    EXPECT_TRUE(automatic.automatic);
    const DiscoveryPlan explicitPlan = planDiscovery({}, ranges("198.51.100.0/24"));
    EXPECT_FALSE(explicitPlan.automatic);
    EXPECT_EQ(texts(explicitPlan.offLink), std::vector<std::string>{"198.51.100.0/24"});
    for (const DiscoveryPlan* plan : {&automatic, &explicitPlan}) {
        EXPECT_TRUE(plan->interfaces.empty());
        EXPECT_TRUE(plan->sweeps.empty());
        EXPECT_EQ(plan->addressCount, 0u);
    }
}

TEST(DiscoveryPlanning, AutomaticPlanSweepsEachNetworkOrTheSlash24AroundOwnAddress) {
    struct Case {
        std::string address;
        std::vector<std::string> sweeps;
        uint64_t count;
    };
    const std::vector<Case> cases = {
        {"192.168.1.20/24", {"3 192.168.1.0/24 in 192.168.1.0/24"}, 253},
        {"10.1.2.3/16", {"3 10.1.2.0/24 in 10.1.0.0/16 narrowed"}, 255},
        {"192.168.4.7/22", {"3 192.168.4.0/22 in 192.168.4.0/22"}, 1021},
        {"10.0.0.1/21", {"3 10.0.0.0/24 in 10.0.0.0/21 narrowed"}, 254},
        {"10.0.0.1/31", {"3 10.0.0.0/31 in 10.0.0.0/31"}, 1},
        {"10.0.0.1/32", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const DiscoveryPlan plan = planDiscovery({interface(3, "en0", {c.address})}, {});
        EXPECT_EQ(sweepTexts(plan), c.sweeps);
        EXPECT_EQ(plan.addressCount, c.count);
        EXPECT_EQ(indexes(plan),
                  c.sweeps.empty() ? std::vector<uint32_t>{} : std::vector<uint32_t>{3});
    }
}

TEST(DiscoveryPlanning, InterfacesThatCannotDiscoverTakeNoPartButTheirAddressesAreOwn) {
    NetworkInterface down = interface(4, "en1", {"192.168.1.30/24"});
    down.up = false;
    NetworkInterface loopback = interface(1, "lo0", {"192.168.1.40/24"});
    loopback.type = NetworkInterface::Type::Loopback;
    NetworkInterface noMac = interface(5, "en2", {"192.168.1.50/24"});
    noMac.mac.reset();
    const std::vector<NetworkInterface> list = {down, loopback, noMac,
                                                interface(3, "en0", {"192.168.1.20/24"})};
    for (const DiscoveryOptions& options : {DiscoveryOptions{}, ranges("192.168.1.0/24")}) {
        const DiscoveryPlan plan = planDiscovery(list, options);
        EXPECT_EQ(indexes(plan), std::vector<uint32_t>{3});
        EXPECT_EQ(sweepTexts(plan), std::vector<std::string>{"3 192.168.1.0/24 in 192.168.1.0/24"});
        EXPECT_EQ(plan.addressCount, 253u - 3u);
    }
}

TEST(DiscoveryPlanning, AutomaticPlanSweepsNoIpv6ButIpv6InterfacesTakePart) {
    DiscoveryOptions options;
    options.ipv4 = false;
    const std::vector<NetworkInterface> list = {
        interface(3, "en0", {"192.168.1.20/24"}),
        interface(4, "en1", {"192.168.2.20/24", "fe80::1/64", "2001:db8:1::1/64"})};
    DiscoveryPlan plan = planDiscovery(list, options);
    EXPECT_TRUE(plan.sweeps.empty());
    EXPECT_EQ(indexes(plan), std::vector<uint32_t>{4});

    options.ipv4 = true;
    plan = planDiscovery(list, options);
    EXPECT_EQ(sweepTexts(plan), (std::vector<std::string>{"3 192.168.1.0/24 in 192.168.1.0/24",
                                                          "4 192.168.2.0/24 in 192.168.2.0/24"}));
    // Two interfaces on one network each sweep it in an automatic plan.
    plan = planDiscovery(
        {interface(3, "en0", {"192.168.1.20/24"}), interface(4, "en1", {"192.168.1.21/24"})},
        DiscoveryOptions{});
    EXPECT_EQ(plan.sweeps.size(), 2u);
    EXPECT_EQ(plan.addressCount, 2u * 252u);
}

TEST(DiscoveryPlanning, ExplicitRangesSplitIntoSweptTooBigAndOffLinkParts) {
    struct Case {
        std::string ranges;
        std::string local;
        std::vector<std::string> sweeps;
        std::vector<std::string> tooBig;
        std::vector<std::string> offLink;
    };
    const std::vector<Case> cases = {
        {"192.168.0.0/23",
         "192.168.1.5/24",
         {"3 192.168.1.0/24 in 192.168.1.0/24"},
         {},
         {"192.168.0.0/24"}},
        {"10.0.0.0/8",
         "10.4.0.1/15",
         {},
         {"3 10.4.0.0/15"},
         {"10.0.0.0/14", "10.6.0.0-10.255.255.255"}},
        {"10.0.0.0/8",
         "10.4.0.1/16",
         {"3 10.4.0.0/16 in 10.4.0.0/16"},
         {},
         {"10.0.0.0/14", "10.5.0.0-10.255.255.255"}},
        {"192.168.1.100-192.168.1.109 203.0.113.7",
         "192.168.1.5/24",
         {"3 192.168.1.100-192.168.1.109 in 192.168.1.0/24"},
         {},
         {"203.0.113.7"}},
        {"2001:db8:1::/120", "2001:db8:1::5/64", {"3 2001:db8:1::/120 in 2001:db8:1::/64"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges + " on " + c.local);
        const DiscoveryPlan plan =
            planDiscovery({interface(3, "en0", {c.local})}, ranges(c.ranges));
        EXPECT_EQ(sweepTexts(plan), c.sweeps);
        EXPECT_EQ(tooBigTexts(plan), c.tooBig);
        EXPECT_EQ(texts(plan.offLink), c.offLink);
    }
}

TEST(DiscoveryPlanning, AddressCountLeavesOutExcludedAndOwnAddressesInsideTheRange) {
    const std::vector<NetworkInterface> list = {interface(3, "en0", {"192.168.1.5/24"})};
    // The network and broadcast addresses lie outside this range.
    EXPECT_EQ(planDiscovery(list, ranges("192.168.1.100-192.168.1.109")).addressCount, 10u);
    EXPECT_EQ(planDiscovery(list, ranges("192.168.1.0-192.168.1.9")).addressCount, 8u);
    // IPv6: the subnet-router anycast address and the own address.
    EXPECT_EQ(planDiscovery({interface(3, "en0", {"2001:db8:1::5/64"})}, ranges("2001:db8:1::/120"))
                  .addressCount,
              254u);
}

TEST(DiscoveryPlanning, DisabledFamilyLeavesNoTraceOfItsRanges) {
    DiscoveryOptions options = ranges("2001:db8:1::/120 2001:db8:99::/64 192.168.1.0/24");
    options.ipv6 = false;
    const DiscoveryPlan plan =
        planDiscovery({interface(3, "en0", {"192.168.1.5/24", "2001:db8:1::5/64"})}, options);
    EXPECT_EQ(sweepTexts(plan), std::vector<std::string>{"3 192.168.1.0/24 in 192.168.1.0/24"});
    EXPECT_TRUE(plan.tooBig.empty());
    EXPECT_TRUE(plan.offLink.empty());
}

TEST(DiscoveryPlanning, LinkLocalRangeIsTooBigOnEveryInterfaceOrOnlyTheZonedOne) {
    const std::vector<NetworkInterface> list = {interface(3, "en0", {"fe80::1%3/64"}),
                                                interface(4, "en1", {"fe80::2%4/64"})};
    DiscoveryPlan plan = planDiscovery(list, ranges("fe80::/64"));
    EXPECT_EQ(tooBigTexts(plan), (std::vector<std::string>{"3 fe80::%3/64", "4 fe80::%4/64"}));
    EXPECT_EQ(plan.tooBig[1].range.last.zone, "4");
    EXPECT_TRUE(plan.offLink.empty());
    EXPECT_EQ(indexes(plan), (std::vector<uint32_t>{3, 4}));

    for (const std::string zone : {"en1", "4"}) {
        plan = planDiscovery(list, ranges("fe80::%" + zone + "/64"));
        EXPECT_EQ(tooBigTexts(plan), std::vector<std::string>{"4 fe80::%4/64"}) << zone;
        EXPECT_EQ(indexes(plan), std::vector<uint32_t>{4});
    }
}

TEST(DiscoveryPlanning, SharedNetworkIsSweptOnTheFirstInterfaceOnly) {
    const std::vector<NetworkInterface> list = {interface(3, "en0", {"192.168.1.5/24"}),
                                                interface(4, "en1", {"192.168.1.6/24"})};
    DiscoveryPlan plan = planDiscovery(list, ranges("192.168.1.0/24"));
    EXPECT_EQ(sweepTexts(plan), std::vector<std::string>{"3 192.168.1.0/24 in 192.168.1.0/24"});
    EXPECT_EQ(indexes(plan), std::vector<uint32_t>{3});
    EXPECT_TRUE(plan.offLink.empty());  // the dropped part is not off-link
    EXPECT_EQ(plan.addressCount, 252u); // both own addresses are left out
}

TEST(DiscoveryPlanning, NetworkInterfacesKeepOnlyPreferredAndDeprecatedAddresses) {
    FakeBackends fakes;
    NetworkInterface en0 = interface(
        3, "en0",
        {"192.168.1.5/24", "192.168.1.6/24", "fe80::1%3/64", "2001:db8::1/64", "2001:db8::2/64"});
    using State = net::InterfaceAddress::State;
    en0.addresses[1].state = State::Tentative;
    en0.addresses[2].state = State::Deprecated;
    en0.addresses[3].state = State::Duplicate;
    en0.addresses[4].state = State::Detached;
    fakes.interface->interfaceList.returns({en0});
    auto engine = fakes.makeEngine();
    const auto list = engine->networkInterfaces();
    ASSERT_EQ(list.size(), 1u);
    std::vector<std::string> kept;
    for (const auto& entry : list[0].addresses)
        kept.push_back(entry.address.toString());
    EXPECT_EQ(kept, (std::vector<std::string>{"192.168.1.5", "fe80::1%3"}));
}

} // namespace
} // namespace corvane::test
