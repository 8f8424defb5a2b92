#include "tests/support/test_lan.h"

#include <net/if.h>
#include <stdexcept>

namespace corvane::test {

namespace {
constexpr const char* kNoDad =
    "sysctl -qw net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0";
}

proto::MacAddress macOf(const std::string& text) {
    auto mac = proto::MacAddress::parse(text);
    if (!mac) throw std::invalid_argument("bad MAC address " + text);
    return *mac;
}

proto::IpAddress addressOf(const std::string& text) {
    auto address = proto::IpAddress::parse(text);
    if (!address) throw std::invalid_argument("bad address " + text);
    return *address;
}

TestLan::TestLan(TestNetwork& net, const std::string& mac, std::initializer_list<std::string> addrs)
    : net_(net) {
    switch_ = net_.addHost("switch");
    // The switch itself takes no part: no IPv6 on its bridge and ports.
    net_.exec(switch_,
              "sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1");
    net_.addBridge(switch_, "lan0");
    net_.exec(TestNetwork::self, kNoDad);
    net_.joinBridge(switch_, "lan0", TestNetwork::self, "eth0", {});
    configure(TestNetwork::self, mac, addrs);
    index_ = if_nametoindex("eth0");
}

std::string TestLan::addHost(const std::string& name, const std::string& mac,
                             std::initializer_list<std::string> addrs) {
    const std::string host = net_.addHost(name);
    net_.exec(host, kNoDad);
    net_.joinBridge(switch_, "lan0", host, "eth0", {});
    configure(host, mac, addrs);
    return host;
}

void TestLan::configure(const std::string& host, const std::string& mac,
                        std::initializer_list<std::string> addrs) {
    // Down and up again, so that the link-local address follows the new MAC.
    net_.exec(host, "ip link set eth0 down && ip link set eth0 address " + mac +
                        " && ip link set eth0 up");
    for (const auto& cidr : addrs)
        net_.addAddress(host, "eth0", cidr);
}

proto::IpAddress TestLan::linkLocalOf(const std::string& mac) const {
    proto::IpAddress network = addressOf("fe80::");
    network.zone = std::to_string(index_);
    return macOf(mac).eui64Address(network);
}

net::InterfaceAddress entry(const std::string& text, int prefixLength) {
    net::InterfaceAddress result;
    result.address = addressOf(text);
    result.prefixLength = prefixLength;
    return result;
}

net::NetworkInterface ethernet(std::vector<net::InterfaceAddress> addresses) {
    net::NetworkInterface result;
    result.index = kLanIndex;
    result.name = "eth0";
    result.type = net::NetworkInterface::Type::Ethernet;
    result.up = true;
    result.mac = macOf(kLanMac);
    result.addresses = std::move(addresses);
    return result;
}

} // namespace corvane::test
