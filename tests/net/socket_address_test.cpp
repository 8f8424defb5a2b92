#include "net/socket_address.h"

#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane::net {
namespace {

using test::ip;
// A UDP socket, closed when it goes.
struct Socket {
    explicit Socket(int family) : fd(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

TEST(SocketAddress, ZoneToScopeIdPrefersInterfaceNamesThenWholeDecimalNumbers) {
    const uint32_t loopback = if_nametoindex("lo");
    ASSERT_NE(loopback, 0u);
    struct Case {
        std::string zone;
        uint32_t scopeId;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", 0},
             {"lo", loopback},
             {"7", 7},
             {"007", 7},
             {"4294967295", 4294967295u},
             {"4294967296", 0}, // beyond 32 bits
             {"12x", 0},        // not a whole number
             {"-1", 0},
             {"+1", 0},
             {" 1", 0},
             {"nosuchif0", 0},
         }) {
        EXPECT_EQ(scopeIdFromZone(c.zone), c.scopeId) << '"' << c.zone << '"';
    }
    EXPECT_EQ(zoneFromScopeId(0), "");
    EXPECT_EQ(zoneFromScopeId(3), "3");
    EXPECT_EQ(zoneFromScopeId(4294967295u), "4294967295");
}

TEST(SocketAddress, BuildsTheFamilysSocketAddressWithPortInNetworkOrder) {
    SocketAddress v4 = toSocketAddress(ip("198.51.100.7"), 0x1234);
    ASSERT_EQ(v4.family(), AF_INET);
    ASSERT_EQ(v4.length, sizeof(sockaddr_in));
    sockaddr_in in4;
    std::memcpy(&in4, &v4.storage, sizeof in4);
    EXPECT_EQ(in4.sin_port, htons(0x1234));
    EXPECT_EQ(in4.sin_addr.s_addr, htonl(0xC6336407));

    SocketAddress v6 = toSocketAddress(ip("fe80::1:2%lo"), 53);
    ASSERT_EQ(v6.family(), AF_INET6);
    ASSERT_EQ(v6.length, sizeof(sockaddr_in6));
    sockaddr_in6 in6;
    std::memcpy(&in6, &v6.storage, sizeof in6);
    EXPECT_EQ(in6.sin6_port, htons(53));
    EXPECT_EQ(in6.sin6_scope_id, if_nametoindex("lo"));
    EXPECT_EQ(in6.sin6_flowinfo, 0u);
    const uint8_t expected[16] = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2};
    EXPECT_EQ(std::memcmp(&in6.sin6_addr, expected, 16), 0);
}

TEST(SocketAddress, ReadsBackAddressAndPort) {
    const std::string loopbackZone = std::to_string(if_nametoindex("lo"));
    struct Case {
        std::string address;
        uint16_t port;
        std::string readBack; // the zone comes back as the decimal index
    };
    for (const Case& c : std::initializer_list<Case>{
             {"203.0.113.9", 43, "203.0.113.9"},
             {"0.0.0.0", 0, "0.0.0.0"},
             {"2001:db8::1", 65535, "2001:db8::1"},
             {"::ffff:203.0.113.9", 80, "::ffff:203.0.113.9"},
             {"fe80::1%lo", 9, "fe80::1%" + loopbackZone},
             {"fe80::1%12", 9, "fe80::1%12"},
         }) {
        SocketAddress socketAddress = toSocketAddress(ip(c.address), c.port);
        auto back = ipAddressOf(socketAddress);
        ASSERT_TRUE(back.has_value()) << c.address;
        EXPECT_EQ(back->toString(), c.readBack);
        EXPECT_EQ(portOf(socketAddress), c.port) << c.address;
    }
}

TEST(SocketAddress, RefusesOtherFamiliesAndShortLengths) {
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    EXPECT_FALSE(ipAddressOf(reinterpret_cast<sockaddr*>(&local), sizeof local));
    EXPECT_EQ(portOf(reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EXPECT_FALSE(ipAddressOf(nullptr, sizeof(sockaddr_in6)));
    EXPECT_EQ(portOf(nullptr, sizeof(sockaddr_in6)), 0);

    SocketAddress v6 = toSocketAddress(ip("2001:db8::1"), 53);
    EXPECT_FALSE(ipAddressOf(v6.get(), sizeof(sockaddr_in)));
    EXPECT_EQ(portOf(v6.get(), sizeof(sockaddr_in6) - 1), 0);
    SocketAddress v4 = toSocketAddress(ip("198.51.100.1"), 53);
    EXPECT_FALSE(ipAddressOf(v4.get(), sizeof(sockaddr_in) - 1));
    EXPECT_FALSE(ipAddressOf(v4.get(), 0));

    SocketAddress empty;
    EXPECT_FALSE(ipAddressOf(empty));
}

TEST(SocketAddress, WorksWithTheKernelOnLoopback) {
    CORVANE_REQUIRE_NETNS();
    for (const char* text : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(text);
        const proto::IpAddress address = ip(text);
        const int family = address.isV6() ? AF_INET6 : AF_INET;
        Socket receiver(family), sender(family);
        ASSERT_GE(receiver.fd, 0);
        ASSERT_GE(sender.fd, 0);
        SocketAddress any = toSocketAddress(address, 0);
        ASSERT_EQ(::bind(receiver.fd, any.get(), any.length), 0) << std::strerror(errno);
        ASSERT_EQ(::bind(sender.fd, any.get(), any.length), 0) << std::strerror(errno);

        SocketAddress bound;
        ASSERT_EQ(::getsockname(receiver.fd, bound.get(), &bound.length), 0);
        ASSERT_EQ(ipAddressOf(bound)->toString(), text);
        ASSERT_NE(portOf(bound), 0);

        SocketAddress to = toSocketAddress(address, portOf(bound));
        ASSERT_EQ(::sendto(sender.fd, "x", 1, 0, to.get(), to.length), 1);
        char byte = 0;
        SocketAddress from;
        ASSERT_EQ(::recvfrom(receiver.fd, &byte, 1, 0, from.get(), &from.length), 1);
        SocketAddress senderName;
        ASSERT_EQ(::getsockname(sender.fd, senderName.get(), &senderName.length), 0);
        EXPECT_EQ(ipAddressOf(from)->toString(), text);
        EXPECT_EQ(portOf(from), portOf(senderName));
    }
}

// A zone that names an interface reaches that interface, even when the name
// looks like a number, and a received link-local sender carries the index.
TEST(SocketAddress, LinkLocalZonesReachTheirInterface) {
    CORVANE_REQUIRE_NETNS();
    test::TestNetwork net;
    const std::string peer = net.addHost("peer");
    net.link(test::TestNetwork::self, "7", {"fe80::1/64"}, peer, "eth0", {"fe80::2/64"});
    const uint32_t index = if_nametoindex("7");
    ASSERT_NE(index, 0u);
    ASSERT_NE(index, 7u) << "the name must not be mistaken for the index";

    Socket sender(AF_INET6);
    SocketAddress local = toSocketAddress(ip("fe80::1%7"), 0);
    ASSERT_EQ(::bind(sender.fd, local.get(), local.length), 0) << std::strerror(errno);
    SocketAddress bound;
    ASSERT_EQ(::getsockname(sender.fd, bound.get(), &bound.length), 0);
    EXPECT_EQ(ipAddressOf(bound)->toString(), "fe80::1%" + std::to_string(index));

    // Zones are looked up here, in the sender's namespace.
    const SocketAddress to = toSocketAddress(ip("fe80::2%7"), 5000);
    std::string received;
    uint32_t peerIndex = 0;
    net.runIn(peer, [&] {
        peerIndex = if_nametoindex("eth0");
        Socket receiver(AF_INET6);
        SocketAddress at = toSocketAddress(ip("fe80::2%eth0"), 5000);
        ASSERT_EQ(::bind(receiver.fd, at.get(), at.length), 0) << std::strerror(errno);
        ASSERT_EQ(::sendto(sender.fd, "x", 1, 0, to.get(), to.length), 1) << std::strerror(errno);
        timeval patience{5, 0};
        ::setsockopt(receiver.fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char byte = 0;
        SocketAddress from;
        ASSERT_EQ(::recvfrom(receiver.fd, &byte, 1, 0, from.get(), &from.length), 1);
        received = ipAddressOf(from)->toString();
    });
    EXPECT_EQ(received, "fe80::1%" + std::to_string(peerIndex));
}

} // namespace
} // namespace corvane::net
