// The test harness itself: each program has a namespace of its own with only
// loopback, and test hosts reach each other over the links a test makes.
#include "tests/support/testnet.h"

#include <arpa/inet.h>
#include <fstream>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {
namespace {

TEST(TestNetwork, OwnNamespaceHasOnlyLoopback) {
    CORVANE_REQUIRE_NETNS();
    EXPECT_NE(if_nametoindex("lo"), 0u);
    struct if_nameindex* names = if_nameindex();
    ASSERT_NE(names, nullptr);
    int count = 0;
    for (auto* n = names; n->if_index != 0; ++n)
        ++count;
    if_freenameindex(names);
    EXPECT_EQ(count, 1);
    std::ifstream resolv("/etc/resolv.conf");
    std::stringstream text;
    text << resolv.rdbuf();
    EXPECT_NE(text.str().find("nameserver 127.0.0.1"), std::string::npos);
}

TEST(TestNetwork, HostsTalkOverALinkAndAreRemovedAfterwards) {
    CORVANE_REQUIRE_NETNS();
    std::string host;
    {
        TestNetwork net;
        host = net.addHost("peer");
        net.link(TestNetwork::self, "to-peer", {"198.51.100.1/24", "2001:db8::1/64"}, host, "eth0",
                 {"198.51.100.2/24", "2001:db8::2/64"}, 1400);

        // A UDP echo inside the peer host, asked from this namespace.
        int server = -1;
        net.runIn(host, [&] {
            server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(7777);
            ::inet_pton(AF_INET, "198.51.100.2", &addr.sin_addr);
            ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        });
        int client = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(7777);
        ::inet_pton(AF_INET, "198.51.100.2", &to.sin_addr);
        ASSERT_EQ(::sendto(client, "hi", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 2);
        char buf[8] = {};
        timeval tv{2, 0};
        ::setsockopt(server, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        EXPECT_EQ(::recv(server, buf, sizeof buf, 0), 2);
        EXPECT_EQ(std::string(buf, 2), "hi");
        ::close(client);
        ::close(server);
        EXPECT_EQ(shell("ip link show to-peer | grep -q 'mtu 1400'"), 0);
    }
    EXPECT_NE(shell("ip netns list | grep -q " + host), 0);
    EXPECT_EQ(if_nametoindex("to-peer"), 0u);
}

TEST(TestNetwork, EtcFilesCanBeReplaced) {
    CORVANE_REQUIRE_NETNS();
    replaceEtcFile("/etc/hosts", "203.0.113.9 whois.test\n");
    std::ifstream hosts("/etc/hosts");
    std::string line;
    std::getline(hosts, line);
    EXPECT_EQ(line, "203.0.113.9 whois.test");
}

} // namespace
} // namespace corvane::test
