// DHCP leases as the system's DHCP clients write them down.
#include "net/dhcp_lease.h"

#include "tests/support/fake_resolved.h"

#include <gtest/gtest.h>

namespace corvane::net {
namespace {

constexpr int64_t kSecond = 1'000'000;

TEST(DhclientLeases, ReadsEveryBlockWithBothTimeForms) {
    const std::vector<DhcpLease> leases = parseDhclientLeases(R"(default-duid "\000\001";
lease {
  interface "eth0";
  fixed-address 198.51.100.20;
  option subnet-mask 255.255.255.0;
  option dhcp-lease-time 3600;
  option dhcp-server-identifier 198.51.100.1;
  option domain-name "braces { and ; inside";
  renew 4 2024/01/11 08:42:54;
  expire 4 2024/01/11 09:12:54;
}
lease {
  interface "wlan0";
  fixed-address 203.0.113.7;
  option dhcp-server-identifier 203.0.113.1;
  expire epoch 1704967974; # Thu Jan 11 10:12:54 2024
}
lease {
  interface "eth0";
  fixed-address 198.51.100.21;
  expire never;
}
)");
    ASSERT_EQ(leases.size(), 3u);
    EXPECT_EQ(leases[0].interfaceName, "eth0");
    EXPECT_EQ(leases[0].address->toString(), "198.51.100.20");
    EXPECT_EQ(leases[0].server->toString(), "198.51.100.1");
    // 2024-01-11 09:12:54 UTC, and the lease time before it.
    EXPECT_EQ(leases[0].expires, 1704964374 * kSecond);
    EXPECT_EQ(leases[0].obtained, (1704964374 - 3600) * kSecond);

    EXPECT_EQ(leases[1].interfaceName, "wlan0");
    EXPECT_EQ(leases[1].expires, 1704967974 * kSecond);
    EXPECT_FALSE(leases[1].obtained); // no lease time given

    EXPECT_FALSE(leases[2].expires);
    EXPECT_FALSE(leases[2].server);
}

TEST(DhcpLeaseFiles, FindsTheClientsFilesByTheirNames) {
    test::TempDirectory networkd;
    networkd.write("4", "# This is private data. Do not parse.\nADDRESS=198.51.100.30\n"
                        "SERVER_ADDRESS=198.51.100.1\nLIFETIME=3600\n");
    networkd.write("lo", "ADDRESS=192.0.2.1\n"); // not an interface index
    test::TempDirectory dhclient;
    dhclient.write("dhclient.eth1.leases",
                   "lease {\n interface \"eth1\";\n fixed-address 203.0.113.9;\n}\n"
                   "lease {\n fixed-address 192.0.2.9;\n}\n"); // no interface: unusable
    dhclient.write("unrelated.leases", "lease {\n interface \"eth9\";\n}\n");
    test::TempDirectory manager;
    manager.write("internal-0a1b2c3d-0000-1111-2222-333344445555-en-p1.lease",
                  "ADDRESS=192.0.2.40\nSERVER_ADDRESS=192.0.2.1\n");

    std::vector<DhcpLease> leases =
        readDhcpLeases({networkd.path(), {dhclient.path(), manager.path(), "/nonexistent"}});
    ASSERT_EQ(leases.size(), 3u);
    EXPECT_EQ(leases[0].interfaceIndex, 4u);
    EXPECT_EQ(leases[0].address->toString(), "198.51.100.30");
    EXPECT_EQ(leases[0].server->toString(), "198.51.100.1");
    EXPECT_FALSE(leases[0].expires); // networkd writes no times
    EXPECT_EQ(leases[1].interfaceName, "eth1");
    EXPECT_EQ(leases[1].address->toString(), "203.0.113.9");
    EXPECT_EQ(leases[2].interfaceName, "en-p1");
    EXPECT_EQ(leases[2].server->toString(), "192.0.2.1");
}

} // namespace
} // namespace corvane::net
