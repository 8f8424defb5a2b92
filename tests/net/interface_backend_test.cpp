// The interface backend against real links: veth pairs to test hosts in
// network namespaces, with the addresses, routes and files each case needs.
#include "net/backends.h"
#include "net/interface_reader.h"
#include "net/route_table.h"

#include "tests/support/fake_resolved.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::net {
namespace {

using test::ip;
using test::TestNetwork;
using test::texts;
using Strings = std::vector<std::string>;
using Origin = InterfaceAddress::Origin;
using State = InterfaceAddress::State;

std::string index(const std::string& name) {
    return std::to_string(if_nametoindex(name.c_str()));
}

// This namespace with one veth link to a peer host: cvt0 here (MTU 1400),
// eth0 there.
class InterfaceBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        network = std::make_unique<TestNetwork>();
        peer = network->addHost("peer");
        network->link(TestNetwork::self, "cvt0", {"198.51.100.1/24", "2001:db8::1/64"}, peer,
                      "eth0", {"198.51.100.2/24", "2001:db8::2/64"}, 1400);
        flushRouteCache();
    }

    // Routes that name no device outlive the links; this namespace is the
    // whole program's.
    void TearDown() override {
        test::shell("ip route flush type unreachable; ip route flush type prohibit; "
                    "ip route flush type blackhole; ip -6 route flush type unreachable; "
                    "ip -6 route flush type prohibit; ip -6 route flush type blackhole; "
                    "ip route flush table 100 2>/dev/null; ip rule del priority 100 2>/dev/null");
    }

    static void flushRouteCache() {
        test::mustRun("ip route flush cache && ip -6 route flush cache");
    }

    // Sources that hold nothing of this machine's own configuration.
    InterfaceSources isolatedSources() const {
        InterfaceSources sources;
        sources.resolver.resolvConf = files.write("resolv.conf", "");
        sources.resolver.resolvedDirectory = files.path() + "/no-resolved";
        sources.dhcp.networkdDirectory = files.path() + "/no-networkd";
        sources.dhcp.dhclientDirectories = {files.path() + "/no-dhclient"};
        return sources;
    }

    std::vector<NetworkInterface> read() const { return readInterfaces(isolatedSources()); }

    static const NetworkInterface& find(const std::vector<NetworkInterface>& interfaces,
                                        const std::string& name) {
        static const NetworkInterface none;
        for (const auto& interface : interfaces)
            if (interface.name == name) return interface;
        ADD_FAILURE() << "no interface " << name;
        return none;
    }

    static const InterfaceAddress* findAddress(const NetworkInterface& interface,
                                               const std::string& text) {
        for (const auto& address : interface.addresses)
            if (address.address.toString() == text) return &address;
        return nullptr;
    }

    std::unique_ptr<TestNetwork> network;
    std::string peer;
    test::TempDirectory files;
};

TEST_F(InterfaceBackendTest, VethLinkWithItsAddresses) {
    const std::vector<NetworkInterface> interfaces = read();
    const NetworkInterface& link = find(interfaces, "cvt0");
    EXPECT_EQ(link.index, if_nametoindex("cvt0"));
    EXPECT_EQ(link.displayName, "cvt0");
    // A veth pair looks like Ethernet to ARP; its link kind tells otherwise.
    EXPECT_EQ(link.type, NetworkInterface::Type::Other);
    EXPECT_TRUE(link.up);
    EXPECT_EQ(link.mtu, 1400);
    EXPECT_EQ(link.transmitSpeed, 10'000'000'000); // what the veth driver reports
    EXPECT_EQ(link.receiveSpeed, link.transmitSpeed);

    ifreq request{};
    std::strncpy(request.ifr_name, "cvt0", IFNAMSIZ - 1);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(::ioctl(fd, SIOCGIFHWADDR, &request), 0);
    ::close(fd);
    ASSERT_TRUE(link.mac);
    EXPECT_EQ(std::memcmp(link.mac->bytes.data(), request.ifr_hwaddr.sa_data, 6), 0);

    // IPv4 first, then IPv6, as the kernel lists them.
    ASSERT_EQ(link.addresses.size(), 3u);
    EXPECT_EQ(link.addresses[0].address.toString(), "198.51.100.1");
    EXPECT_EQ(link.addresses[0].prefixLength, 24);
    EXPECT_EQ(link.addresses[0].origin, Origin::Manual);
    EXPECT_EQ(link.addresses[0].state, State::Preferred);
    EXPECT_FALSE(link.addresses[0].validUntil);
    EXPECT_FALSE(link.addresses[0].preferredUntil);

    const InterfaceAddress* global = findAddress(link, "2001:db8::1");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->prefixLength, 64);
    EXPECT_EQ(global->origin, Origin::Manual);
    EXPECT_EQ(global->state, State::Preferred);

    // The link-local address carries the interface index as its zone.
    const auto linkLocal =
        std::find_if(link.addresses.begin(), link.addresses.end(), [](const InterfaceAddress& a) {
            return a.address.isV6() && a.address.bytes[0] == 0xfe;
        });
    ASSERT_NE(linkLocal, link.addresses.end());
    EXPECT_EQ(linkLocal->address.zone, index("cvt0"));
    EXPECT_EQ(linkLocal->origin, Origin::Automatic);

    EXPECT_FALSE(link.dhcp);
    EXPECT_TRUE(link.gateways.empty());
    EXPECT_TRUE(link.dnsServers.empty());
}

TEST_F(InterfaceBackendTest, LoopbackAndLinkKinds) {
    network->addBridge(TestNetwork::self, "cvbr0");
    const std::vector<NetworkInterface> interfaces = read();

    const NetworkInterface& loopback = find(interfaces, "lo");
    EXPECT_EQ(loopback.type, NetworkInterface::Type::Loopback);
    EXPECT_FALSE(loopback.mac); // its all-zero link address is no hardware address
    EXPECT_EQ(texts({loopback.addresses[0].address, loopback.addresses[1].address}),
              (Strings{"127.0.0.1", "::1"}));
    for (const auto& address : loopback.addresses)
        EXPECT_EQ(address.origin, Origin::Automatic);

    EXPECT_EQ(find(interfaces, "cvbr0").type, NetworkInterface::Type::Other);
    EXPECT_EQ(interfaces.front().name, "lo"); // the kernel's order of links
}

TEST_F(InterfaceBackendTest, TunDeviceIsATunnelWithItsAlias) {
    // /dev/net/tun belongs to the machine's root, not to a user namespace's.
    if (const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC); fd < 0)
        GTEST_SKIP() << "/dev/net/tun cannot be opened here: " << std::strerror(errno);
    else
        ::close(fd);
    test::mustRun("ip tuntap add dev cvtun0 mode tun && ip link set cvtun0 alias 'Test tunnel'");
    const std::vector<NetworkInterface> interfaces = read();
    test::shell("ip link del cvtun0");

    const NetworkInterface& tunnel = find(interfaces, "cvtun0");
    EXPECT_EQ(tunnel.type, NetworkInterface::Type::Tunnel);
    EXPECT_EQ(tunnel.displayName, "Test tunnel");
    EXPECT_FALSE(tunnel.mac);
    EXPECT_FALSE(tunnel.up); // never set up
}

TEST_F(InterfaceBackendTest, AddressStatesFollowTheKernel) {
    // The peer holds 2001:db8::20, so our duplicate address detection fails.
    network->exec(peer, "ip addr add 2001:db8::20/64 dev eth0 nodad");
    test::mustRun("sysctl -qw net.ipv6.conf.cvt0.accept_dad=1 net.ipv6.conf.cvt0.dad_transmits=1");
    test::mustRun("ip addr add 2001:db8::10/64 dev cvt0"); // detection still running
    test::mustRun("ip addr add 2001:db8::20/64 dev cvt0"); // will fail detection
    test::mustRun("ip addr add 2001:db8::30/64 dev cvt0 nodad preferred_lft 0 valid_lft 100");
    test::mustRun("ip addr add 198.51.100.30/24 dev cvt0 preferred_lft 0 valid_lft 100");
    EXPECT_EQ(findAddress(find(read(), "cvt0"), "2001:db8::10")->state, State::Tentative);

    // Detection takes about a second.
    std::vector<NetworkInterface> interfaces;
    for (int i = 0; i < 60; ++i) {
        interfaces = read();
        if (findAddress(find(interfaces, "cvt0"), "2001:db8::20")->state != State::Tentative) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const NetworkInterface& link = find(interfaces, "cvt0");
    EXPECT_EQ(findAddress(link, "2001:db8::20")->state, State::Duplicate);
    EXPECT_EQ(findAddress(link, "2001:db8::30")->state, State::Deprecated);
    EXPECT_EQ(findAddress(link, "198.51.100.30")->state, State::Deprecated);
}

TEST_F(InterfaceBackendTest, LifetimesAreAbsoluteAndStableAcrossReads) {
    test::mustRun("ip addr add 198.51.100.40/24 dev cvt0 valid_lft 300 preferred_lft 200");
    test::mustRun("ip addr add 2001:db8::40/64 dev cvt0 nodad valid_lft 300 preferred_lft 200");
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const NetworkInterface first = find(read(), "cvt0");
    // Long enough for the kernel's countdown to tick at least once.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const NetworkInterface second = find(read(), "cvt0");

    for (const std::string text : {"198.51.100.40", "2001:db8::40"}) {
        SCOPED_TRACE(text);
        const InterfaceAddress* a = findAddress(first, text);
        const InterfaceAddress* b = findAddress(second, text);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->validUntil && a->preferredUntil);
        EXPECT_NEAR(double(*a->validUntil - now), 300e6, 2e6);
        EXPECT_NEAR(double(*a->preferredUntil - now), 200e6, 2e6);
        EXPECT_EQ(a->validUntil, b->validUntil);
        EXPECT_EQ(a->preferredUntil, b->preferredUntil);
    }
    // A lifetime set by hand makes no DHCP address: without a lease of it
    // neither the address nor its interface is said to be DHCP's.
    EXPECT_EQ(findAddress(first, "198.51.100.40")->origin, Origin::Unknown);
    EXPECT_FALSE(first.dhcp);
    EXPECT_EQ(findAddress(first, "2001:db8::40")->origin, Origin::Unknown);

    // A renewal by the kernel gives new times.
    test::mustRun("ip addr change 198.51.100.40/24 dev cvt0 valid_lft 600 preferred_lft 600");
    const NetworkInterface third = find(read(), "cvt0");
    const InterfaceAddress* renewed = findAddress(third, "198.51.100.40");
    ASSERT_TRUE(renewed && renewed->validUntil);
    EXPECT_NEAR(double(*renewed->validUntil - now), 600e6, 4e6);
}

// A worker thread of the engine is detached and may still be reading when the
// program exits: what the reads share must outlive the exit handlers. Each
// child (a fresh run of this program, in which nothing was read before) exits
// while its thread reads on; a shared table destroyed by the exit handlers
// showed as a crash (SIGBUS) or a double free.
[[noreturn]] void exitWhileReading() {
    // Registered first, so run last: the reads go on after every other
    // handler, as they may while a program's own handlers run, and a fault
    // has the time to show.
    std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); });
    static std::atomic<bool> started = false;
    std::thread([] {
        for (;;) {
            readInterfaces();
            started = true;
        }
    }).detach();
    while (!started)
        std::this_thread::yield();
    std::exit(0);
}

TEST(InterfaceReaderAtExit, AReadStillRunningWhileTheProcessExitsIsSafe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the children freed memory is overwritten at once and not kept for
    // reuse by the thread that freed it, so that a read of it shows.
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165", 1);
    for (int i = 0; i < 4 && !HasFailure(); ++i)
        EXPECT_EXIT(exitWhileReading(), ::testing::ExitedWithCode(0), "") << "child " << i;
    ::unsetenv("GLIBC_TUNABLES");
}

TEST_F(InterfaceBackendTest, APreferredLifetimeIsReadBesideAnInfiniteValidOne) {
    // The kernel calls both addresses permanent, from their valid lifetime.
    test::mustRun(
        "ip addr add 2001:db8:8::8/64 dev cvt0 nodad valid_lft forever preferred_lft 299");
    test::mustRun("ip addr add 2001:db8:8::9/64 dev cvt0 nodad valid_lft forever preferred_lft 0");
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const NetworkInterface link = find(read(), "cvt0");
    struct Case {
        const char* address;
        double preferredIn; // seconds from now
        State state;
    };
    for (const Case& c : {Case{"2001:db8:8::8", 299, State::Preferred},
                          Case{"2001:db8:8::9", 0, State::Deprecated}}) {
        SCOPED_TRACE(c.address);
        const InterfaceAddress* address = findAddress(link, c.address);
        ASSERT_NE(address, nullptr);
        EXPECT_FALSE(address->validUntil);
        ASSERT_TRUE(address->preferredUntil);
        EXPECT_NEAR(double(*address->preferredUntil - now), c.preferredIn * 1e6, 2e6);
        EXPECT_EQ(address->state, c.state);
        EXPECT_EQ(address->origin, Origin::Manual);
    }
    // Both lifetimes infinite: neither is shown.
    const InterfaceAddress* plain = findAddress(link, "2001:db8::1");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->validUntil);
    EXPECT_FALSE(plain->preferredUntil);
}

TEST_F(InterfaceBackendTest, GatewaysOfMainTableDefaultRoutesIncludingMultipath) {
    const std::string peer2 = network->addHost("peer2");
    network->link(TestNetwork::self, "cvt1", {"203.0.113.1/24"}, peer2, "eth0", {"203.0.113.2/24"});
    test::mustRun("ip route add default nexthop via 198.51.100.2 dev cvt0 "
                  "nexthop via 203.0.113.2 dev cvt1");
    test::mustRun("ip -6 route add default via fe80::2 dev cvt0");
    test::mustRun("ip route add default via 203.0.113.254 dev cvt1 table 100");

    const std::vector<NetworkInterface> interfaces = read();
    EXPECT_EQ(texts(find(interfaces, "cvt0").gateways),
              (Strings{"198.51.100.2", "fe80::2%" + index("cvt0")}));
    EXPECT_EQ(texts(find(interfaces, "cvt1").gateways), (Strings{"203.0.113.2"}));

    // The table lists one route per hop.
    int defaults = 0;
    for (const Route& route : readRoutes())
        if (route.prefixLength == 0 && route.destination.isV4() && route.table == Route::kMainTable)
            ++defaults;
    EXPECT_EQ(defaults, 2);
}

TEST_F(InterfaceBackendTest, ResolvConfServersBelongToTheInterfaceTheyAreReachedBy) {
    test::mustRun("ip route add default via 198.51.100.2");
    InterfaceSources sources = isolatedSources();
    sources.resolver.resolvConf = files.write("resolv.conf", "nameserver 198.51.100.53\n"
                                                             "nameserver 127.0.0.53\n"
                                                             "nameserver 203.0.113.53\n"
                                                             "nameserver 2001:db8:5::53\n"
                                                             "domain example.test\n"
                                                             "search a.test b.test\n");
    const std::vector<NetworkInterface> interfaces = readInterfaces(sources);
    const NetworkInterface& link = find(interfaces, "cvt0");
    // 2001:db8:5::53 has no IPv6 route and belongs to no interface.
    EXPECT_EQ(texts(link.dnsServers), (Strings{"198.51.100.53", "203.0.113.53"}));
    EXPECT_EQ(link.dnsSuffix, "example.test");
    EXPECT_EQ(link.dnsSearchList, (Strings{"a.test", "b.test"}));
    EXPECT_EQ(texts(find(interfaces, "lo").dnsServers), (Strings{"127.0.0.53"}));
}

TEST_F(InterfaceBackendTest, ResolvedPerLinkSettingsWhereItRuns) {
    test::FakeResolvedDirectory resolved;
    resolved.writeLink(if_nametoindex("cvt0"),
                       "SERVERS=198.51.100.53 fe80::53%cvt0\nDOMAINS=corp.test ~route.test\n");
    InterfaceSources sources = isolatedSources();
    sources.resolver.resolvConf = files.write("resolv.conf", "nameserver 127.0.0.53\n");
    sources.resolver.resolvedDirectory = resolved.path();

    const std::vector<NetworkInterface> interfaces = readInterfaces(sources);
    const NetworkInterface& link = find(interfaces, "cvt0");
    EXPECT_EQ(texts(link.dnsServers), (Strings{"198.51.100.53", "fe80::53%" + index("cvt0")}));
    EXPECT_EQ(link.dnsSearchList, (Strings{"corp.test"}));
    EXPECT_TRUE(link.dnsSuffix.empty());
    // The stub in resolv.conf is resolved itself, no server of the loopback link.
    EXPECT_TRUE(find(interfaces, "lo").dnsServers.empty());
}

TEST_F(InterfaceBackendTest, DhcpLeaseOfAnAddressTheInterfaceHolds) {
    const std::string peer2 = network->addHost("peer2");
    network->link(TestNetwork::self, "cvt1", {"203.0.113.1/24"}, peer2, "eth0", {"203.0.113.2/24"});
    InterfaceSources sources = isolatedSources();
    sources.dhcp.dhclientDirectories = {files.path() + "/dhclient"};
    sources.dhcp.networkdDirectory = files.path() + "/networkd";
    // An older lease of an address given up, then the current one.
    files.write("dhclient/dhclient.cvt0.leases",
                "lease {\n interface \"cvt0\";\n fixed-address 198.51.100.99;\n"
                " option dhcp-server-identifier 198.51.100.9;\n}\n"
                "lease {\n interface \"cvt0\";\n fixed-address 198.51.100.1;\n"
                " option dhcp-lease-time 3600;\n option dhcp-server-identifier 198.51.100.2;\n"
                " expire epoch 1900000000;\n}\n");
    // Another client's file holds the current lease between two older ones
    // of the same address from another server: whatever the order, the lease
    // that runs longest wins.
    files.write("dhclient/dhclient-5e1f-cvt0.lease",
                "lease {\n interface \"cvt0\";\n fixed-address 198.51.100.1;\n"
                " option dhcp-lease-time 600;\n option dhcp-server-identifier 198.51.100.7;\n"
                " expire epoch 1800000000;\n}\n"
                "lease {\n interface \"cvt0\";\n fixed-address 198.51.100.1;\n"
                " option dhcp-lease-time 3600;\n option dhcp-server-identifier 198.51.100.2;\n"
                " expire epoch 1900000000;\n}\n"
                "lease {\n interface \"cvt0\";\n fixed-address 198.51.100.1;\n"
                " option dhcp-lease-time 600;\n option dhcp-server-identifier 198.51.100.7;\n"
                " expire epoch 1800000000;\n}\n");
    files.write("networkd/" + index("cvt1"), "ADDRESS=203.0.113.1\nSERVER_ADDRESS=203.0.113.2\n");
    // A lease whose address is not on lo gives lo nothing.
    files.write("networkd/1", "ADDRESS=192.0.2.1\nSERVER_ADDRESS=192.0.2.2\n");

    const std::vector<NetworkInterface> interfaces = readInterfaces(sources);
    const NetworkInterface& link = find(interfaces, "cvt0");
    EXPECT_TRUE(link.dhcp);
    ASSERT_TRUE(link.dhcpServer);
    EXPECT_EQ(link.dhcpServer->toString(), "198.51.100.2");
    EXPECT_EQ(link.leaseExpires, int64_t(1900000000) * 1'000'000);
    EXPECT_EQ(link.leaseObtained, int64_t(1900000000 - 3600) * 1'000'000);
    const InterfaceAddress* leased = findAddress(link, "198.51.100.1");
    EXPECT_EQ(leased->origin, Origin::Dhcp);
    EXPECT_EQ(leased->validUntil, link.leaseExpires);
    EXPECT_EQ(leased->preferredUntil, link.leaseExpires);
    EXPECT_EQ(findAddress(link, "2001:db8::1")->origin, Origin::Manual);

    const NetworkInterface& second = find(interfaces, "cvt1");
    EXPECT_TRUE(second.dhcp);
    EXPECT_EQ(second.dhcpServer->toString(), "203.0.113.2");
    EXPECT_FALSE(second.leaseExpires);
    EXPECT_FALSE(find(interfaces, "lo").dhcp);
    EXPECT_FALSE(find(interfaces, "lo").dhcpServer);
}

TEST_F(InterfaceBackendTest, RoutesOfEveryTableAndKind) {
    test::mustRun("ip route add default via 198.51.100.2 metric 50");
    test::mustRun("ip route add unreachable 192.0.2.0/24");
    test::mustRun("ip route add blackhole 198.51.100.250/32");
    test::mustRun("ip route add prohibit 198.51.100.252/32");
    test::mustRun("ip route add 203.0.113.0/24 via 198.51.100.2 table 100");
    test::mustRun("ip route add throw 203.0.113.128/25 table 100");
    test::mustRun("ip -6 route add blackhole 2001:db8:66::/48");
    const std::vector<Route> routes = readRoutes();
    const uint32_t link = if_nametoindex("cvt0");

    auto findRoute = [&](const std::string& destination, int prefix) -> const Route* {
        for (const Route& route : routes)
            if (route.destination.toString() == destination && route.prefixLength == prefix)
                return &route;
        return nullptr;
    };
    const Route* defaultRoute = findRoute("0.0.0.0", 0);
    ASSERT_NE(defaultRoute, nullptr);
    EXPECT_EQ(defaultRoute->gateway->toString(), "198.51.100.2");
    EXPECT_EQ(defaultRoute->interfaceIndex, link);
    EXPECT_EQ(defaultRoute->metric, 50);
    EXPECT_EQ(defaultRoute->origin, Route::Origin::None); // added by hand
    EXPECT_EQ(defaultRoute->kind, Route::Kind::Delivers);
    EXPECT_EQ(defaultRoute->table, Route::kMainTable);

    const Route* subnet = findRoute("198.51.100.0", 24);
    ASSERT_NE(subnet, nullptr);
    EXPECT_FALSE(subnet->gateway);
    EXPECT_EQ(subnet->origin, Route::Origin::System);

    const Route* own = findRoute("198.51.100.1", 32); // the local table's own address
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->table, Route::kLocalTable);
    EXPECT_NE(findRoute("127.0.0.0", 8), nullptr);
    EXPECT_NE(findRoute("198.51.100.255", 32), nullptr); // the broadcast entry

    // Routes that drop, refuse or pass on the traffic, as `ip route show
    // table all` lists them, and the routes of other tables.
    struct Case {
        std::string destination;
        int prefix;
        Route::Kind kind;
        uint32_t table;
        std::string gateway;
    };
    const Case cases[] = {
        {"192.0.2.0", 24, Route::Kind::Unreachable, Route::kMainTable, ""},
        {"198.51.100.250", 32, Route::Kind::Blackhole, Route::kMainTable, ""},
        {"198.51.100.252", 32, Route::Kind::Prohibit, Route::kMainTable, ""},
        {"203.0.113.0", 24, Route::Kind::Delivers, 100, "198.51.100.2"},
        {"203.0.113.128", 25, Route::Kind::Throw, 100, ""},
        {"2001:db8:66::", 48, Route::Kind::Blackhole, Route::kMainTable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const Route* route = findRoute(c.destination, c.prefix);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->kind, c.kind);
        EXPECT_EQ(route->table, c.table);
        EXPECT_EQ(route->gateway ? route->gateway->toString() : "", c.gateway);
    }
    // The main table comes first within a family.
    const auto firstOther = std::find_if(routes.begin(), routes.end(), [](const Route& r) {
        return r.destination.isV4() && r.table != Route::kMainTable;
    });
    EXPECT_TRUE(std::all_of(firstOther, routes.end(), [](const Route& r) {
        return r.destination.isV6() || r.table != Route::kMainTable;
    }));

    const Route* linkLocal = findRoute("fe80::", 64);
    ASSERT_NE(linkLocal, nullptr);
    EXPECT_TRUE(linkLocal->destination.zone.empty());
    EXPECT_NE(findRoute("2001:db8::", 64), nullptr);

    // IPv4 before IPv6.
    const auto firstV6 = std::find_if(routes.begin(), routes.end(),
                                      [](const Route& r) { return r.destination.isV6(); });
    EXPECT_TRUE(
        std::all_of(firstV6, routes.end(), [](const Route& r) { return r.destination.isV6(); }));
}

TEST_F(InterfaceBackendTest, LookupGivesTheMatchingEntrySourceAndMtu) {
    test::mustRun("ip route add default via 198.51.100.2");
    test::mustRun("ip -6 route add 2001:db8:7::/48 via 2001:db8::2");
    const std::string link = index("cvt0");
    struct Case {
        std::string target;
        std::string destination;
        int prefix;
        std::string gateway; // empty: on-link
        std::string source;
        std::string interface = "cvt0";
        int mtu = 1400;
    };
    const Case cases[] = {
        {"198.51.100.7", "198.51.100.0", 24, "", "198.51.100.1"},
        {"203.0.113.9", "0.0.0.0", 0, "198.51.100.2", "198.51.100.1"},
        // This host's own address: the local table's entry, but the packet
        // goes by lo, as the kernel answers.
        {"198.51.100.1", "198.51.100.1", 32, "", "198.51.100.1", "lo", 65536},
        {"2001:db8::7", "2001:db8::", 64, "", "2001:db8::1"},
        {"2001:db8:7::1", "2001:db8:7::", 48, "2001:db8::2", "2001:db8::1"},
        {"fe80::2%cvt0", "fe80::", 64, "", "link-local or 2001:db8::1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        flushRouteCache();
        const RouteLookup lookup = lookupRouteTo(ip(c.target));
        ASSERT_TRUE(lookup.route) << lookup.message;
        EXPECT_TRUE(lookup.message.empty());
        EXPECT_EQ(lookup.route->destination.toString(), c.destination);
        EXPECT_EQ(lookup.route->prefixLength, c.prefix);
        EXPECT_EQ(lookup.route->gateway ? lookup.route->gateway->toString() : "", c.gateway);
        EXPECT_EQ(lookup.route->interfaceIndex, if_nametoindex(c.interface.c_str()));
        EXPECT_EQ(lookup.interfaceMtu, c.mtu);
        ASSERT_TRUE(lookup.source);
        if (lookup.source->bytes[0] == 0xfe) // a link-local source carries its link
            EXPECT_EQ(lookup.source->zone, link) << c.source;
        else if (c.source == "link-local or 2001:db8::1") // ours is still in detection
            EXPECT_EQ(lookup.source->toString(), "2001:db8::1");
        else
            EXPECT_EQ(lookup.source->toString(), c.source);
    }
}

TEST_F(InterfaceBackendTest, LookupOverAMultipathRouteKeepsOneHopsInterfaceGatewayAndSource) {
    const std::string peer2 = network->addHost("peer2");
    network->link(TestNetwork::self, "cvt1", {"203.0.113.1/24"}, peer2, "eth0", {"203.0.113.2/24"});
    test::mustRun("ip route add default nexthop via 198.51.100.2 dev cvt0 "
                  "nexthop via 203.0.113.2 dev cvt1");
    const std::map<std::string, std::pair<std::string, std::string>> hops = {
        {"cvt0", {"198.51.100.1", "198.51.100.2"}}, {"cvt1", {"203.0.113.1", "203.0.113.2"}}};
    // Multicast leaves by one interface and from its address, without a
    // gateway; a unicast target takes one hop with its gateway.
    for (const std::string target : {"224.0.0.251", "239.1.2.3", "192.0.2.77"}) {
        SCOPED_TRACE(target);
        flushRouteCache();
        const RouteLookup lookup = lookupRouteTo(ip(target));
        ASSERT_TRUE(lookup.route) << lookup.message;
        EXPECT_EQ(lookup.route->prefixLength, 0);
        char name[IF_NAMESIZE] = {};
        ASSERT_NE(if_indextoname(lookup.route->interfaceIndex, name), nullptr);
        ASSERT_TRUE(hops.contains(name)) << name;
        const auto& [source, gateway] = hops.at(name);
        ASSERT_TRUE(lookup.source);
        EXPECT_EQ(lookup.source->toString(), source);
        const bool multicast = ip(target).bytes[0] >= 224;
        EXPECT_EQ(lookup.route->gateway ? lookup.route->gateway->toString() : "",
                  multicast ? "" : gateway);
        EXPECT_EQ(lookup.route->interfaceIndex, outgoingInterface(ip(target)));
    }
}

TEST_F(InterfaceBackendTest, LookupWithoutARouteSaysSo) {
    test::mustRun("ip route add unreachable 203.0.113.0/24");
    test::mustRun("ip route add prohibit 192.0.2.0/24");
    test::mustRun("ip route add blackhole 198.51.100.250/32");
    test::mustRun("ip route add blackhole 198.51.100.248/29 metric 5");
    test::mustRun("ip -6 route add unreachable 2001:db8:9::/48");
    test::mustRun("ip -6 route add blackhole 2001:db8:66::/48");
    test::mustRun("ip -6 route add prohibit 2001:db8:67::/48");
    struct Case {
        std::string target;
        std::string message;
        std::string rejectedBy; // the reject route's destination; empty: none
        Route::Kind kind = Route::Kind::Delivers;
    };
    const Case cases[] = {
        {"198.18.0.1", kNoRouteText, ""}, // no default route
        {"2001:db8:5::1", kNoRouteText, ""},
        {"203.0.113.9", kNoRouteText, "203.0.113.0/24", Route::Kind::Unreachable},
        {"192.0.2.9", "Permission denied", "192.0.2.0/24", Route::Kind::Prohibit},
        // The longest of the covering blackhole routes.
        {"198.51.100.250", kBlackholeText, "198.51.100.250/32", Route::Kind::Blackhole},
        {"198.51.100.249", kBlackholeText, "198.51.100.248/29", Route::Kind::Blackhole},
        {"2001:db8:9::1", kNoRouteText, "2001:db8:9::/48", Route::Kind::Unreachable},
        {"2001:db8:66::1", kBlackholeText, "2001:db8:66::/48", Route::Kind::Blackhole},
        {"2001:db8:67::1", "Permission denied", "2001:db8:67::/48", Route::Kind::Prohibit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        flushRouteCache();
        const RouteLookup lookup = lookupRouteTo(ip(c.target));
        EXPECT_FALSE(lookup.route);
        EXPECT_FALSE(lookup.source);
        EXPECT_EQ(lookup.interfaceMtu, 0);
        EXPECT_EQ(lookup.message, c.message);
        EXPECT_EQ(lookup.rejectedBy.has_value(), !c.rejectedBy.empty());
        if (!lookup.rejectedBy) continue;
        EXPECT_EQ(lookup.rejectedBy->destination.toString() + "/" +
                      std::to_string(lookup.rejectedBy->prefixLength),
                  c.rejectedBy);
        EXPECT_EQ(lookup.rejectedBy->kind, c.kind);
        EXPECT_EQ(lookup.rejectedBy->table, Route::kMainTable);
    }
}

TEST_F(InterfaceBackendTest, LookupNamesTheTableARuleChose) {
    test::mustRun("ip route add default via 198.51.100.2");
    test::mustRun("ip route add 10.88.0.0/16 via 198.51.100.3 table 100");
    test::mustRun("ip route add blackhole 10.89.0.0/16 table 100");
    test::mustRun("ip rule add to 10.88.0.0/15 table 100 priority 100");
    const RouteLookup lookup = lookupRouteTo(ip("10.88.1.1"));
    const RouteLookup dropped = lookupRouteTo(ip("10.89.1.1"));
    ASSERT_TRUE(dropped.rejectedBy) << dropped.message;
    EXPECT_EQ(dropped.rejectedBy->kind, Route::Kind::Blackhole);
    EXPECT_EQ(dropped.rejectedBy->table, 100u);
    ASSERT_TRUE(lookup.route) << lookup.message;
    EXPECT_EQ(lookup.route->destination.toString(), "10.88.0.0");
    EXPECT_EQ(lookup.route->prefixLength, 16);
    EXPECT_EQ(lookup.route->gateway->toString(), "198.51.100.3");
    EXPECT_EQ(lookup.route->table, 100u);
    // The same route is among the table's rows.
    const std::vector<Route> routes = readRoutes();
    EXPECT_TRUE(std::any_of(routes.begin(), routes.end(), [&](const Route& r) {
        return r.table == 100 && r.prefixLength == 16 && r.gateway &&
               r.destination.toString() == "10.88.0.0";
    }));
}

TEST_F(InterfaceBackendTest, SystemBackendAnswersEveryOperation) {
    const std::unique_ptr<InterfaceBackend> backend = createSystemInterfaceBackend();
    const std::vector<NetworkInterface> interfaces = backend->interfaces();
    EXPECT_EQ(find(interfaces, "cvt0").mtu, 1400);
    EXPECT_FALSE(backend->routes().empty());
    EXPECT_EQ(backend->lookupRoute(ip("198.51.100.2")).route->interfaceIndex,
              if_nametoindex("cvt0"));
    // Without nmcli there is no verdict; with it, whatever NetworkManager says.
    const std::optional<SystemConnectivity> connectivity = backend->systemConnectivity();
    if (::access("/usr/bin/nmcli", F_OK) != 0) {
        EXPECT_FALSE(connectivity);
    }
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(backend->hostName().host, splitHostName(name).host);
}

TEST(HostName, SplitsAtTheFirstDot) {
    struct Case {
        std::string name, host, domain;
    };
    for (const Case& c : {Case{"box", "box", ""}, Case{"box.example.test", "box", "example.test"},
                          Case{"box.", "box", ""}, Case{"", "", ""}}) {
        const HostName split = splitHostName(c.name);
        EXPECT_EQ(split.host, c.host) << c.name;
        EXPECT_EQ(split.domain, c.domain) << c.name;
    }
}

} // namespace
} // namespace corvane::net
