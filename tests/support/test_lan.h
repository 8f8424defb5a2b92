#pragma once
// One Ethernet segment for tests that find neighbours: a bridge in a host of
// its own, this test's namespace joined to it as eth0, and further hosts
// joined as their own eth0, each with a MAC address the test chooses (so its
// EUI-64 link-local address is known). Duplicate address detection is off
// everywhere, so every address is usable at once.

#include "net/system_records.h"
#include "proto/ip_address.h"
#include "proto/mac_address.h"
#include "tests/support/testnet.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace corvane::test {

class TestLan {
public:
    // Joins this namespace to a new bridge with the given MAC and addresses
    // (CIDR form) on eth0.
    TestLan(TestNetwork& net, const std::string& mac, std::initializer_list<std::string> addrs);

    // A host on the segment; returns its namespace name.
    std::string addHost(const std::string& name, const std::string& mac,
                        std::initializer_list<std::string> addrs);

    // The index of eth0 in this namespace.
    uint32_t index() const { return index_; }
    // The link-local address of a MAC, zoned to eth0 here.
    proto::IpAddress linkLocalOf(const std::string& mac) const;

    TestNetwork& net() { return net_; }

private:
    void configure(const std::string& host, const std::string& mac,
                   std::initializer_list<std::string> addrs);

    TestNetwork& net_;
    std::string switch_;
    uint32_t index_ = 0;
};

// The MAC address of a text, which must be valid.
proto::MacAddress macOf(const std::string& text);
// The address of a text, which must be valid.
proto::IpAddress addressOf(const std::string& text);

// The one interface of this machine in fake-backend discovery tests: an
// Ethernet link eth0 with index kLanIndex and MAC kLanMac.
constexpr uint32_t kLanIndex = 2;
constexpr const char* kLanMac = "02:00:00:00:00:01";
net::InterfaceAddress entry(const std::string& text, int prefixLength);
net::NetworkInterface ethernet(std::vector<net::InterfaceAddress> addresses);

} // namespace corvane::test
