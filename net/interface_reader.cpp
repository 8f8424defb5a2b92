#include "net/interface_reader.h"

#include "net/netlink.h"
#include "net/nl80211_scan.h"
#include "net/nl80211_socket.h"
#include "net/route_table.h"
#include "net/unique_fd.h"

// Before the kernel's headers, which then leave out what the C library has.
#include <net/if.h>

#include <linux/ethtool.h>
#include <linux/if_addr.h>
#include <linux/if_arp.h>
#include <linux/if_link.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>
#include <linux/sockios.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>

namespace corvane::net {

namespace {

using proto::IpAddress;
using Origin = InterfaceAddress::Origin;
using State = InterfaceAddress::State;

constexpr uint32_t kInfiniteLifetime = 0xFFFFFFFF;
constexpr int64_t kMicrosPerSecond = 1'000'000;

// ---- Lifetimes -------------------------------------------------------------

// An address as the kernel last set its lifetimes: the time stamps change
// whenever the kernel renews them, and then the times are worked out anew.
struct AnchorKey {
    uint32_t interfaceIndex = 0;
    std::array<uint8_t, 16> bytes{};
    uint8_t family = 0;
    uint8_t prefixLength = 0;
    uint32_t created = 0; // ifa_cacheinfo.cstamp
    uint32_t updated = 0; // ifa_cacheinfo.tstamp
    friend auto operator<=>(const AnchorKey&, const AnchorKey&) = default;
};

struct Lifetimes {
    std::optional<int64_t> validUntil;
    std::optional<int64_t> preferredUntil;
};

// The kernel counts the remaining seconds down on its own tick, out of step
// with any clock user space can read, so the same lifetime read at two
// moments can give end times a second apart. Each renewal is therefore turned
// into absolute times once, the first time it is seen, and kept while the
// kernel still reports it.
struct LifetimeAnchors {
    std::mutex mutex;
    std::map<AnchorKey, Lifetimes> known; // what the latest read saw
};

// Never destroyed: an engine worker may still read the interfaces at exit.
LifetimeAnchors& lifetimeAnchors() {
    static LifetimeAnchors* anchors = new LifetimeAnchors;
    return *anchors;
}

Lifetimes anchoredLifetimes(const std::map<AnchorKey, Lifetimes>& known, const AnchorKey& key,
                            uint32_t validLeft, uint32_t preferredLeft, int64_t nowSeconds) {
    if (auto found = known.find(key); found != known.end()) return found->second;
    Lifetimes times;
    if (validLeft != kInfiniteLifetime)
        times.validUntil = (nowSeconds + int64_t(validLeft)) * kMicrosPerSecond;
    if (preferredLeft != kInfiniteLifetime)
        times.preferredUntil = (nowSeconds + int64_t(preferredLeft)) * kMicrosPerSecond;
    return times;
}

// ---- Kernel tables ---------------------------------------------------------

struct Link {
    uint32_t index = 0;
    std::string name;
    std::string alias;
    std::string kind;          // IFLA_INFO_KIND: veth, bridge, bond, vlan, tun, wireguard, ...
    uint16_t hardwareType = 0; // ARPHRD_*
    uint32_t flags = 0;        // IFF_*
    int32_t mtu = 0;
    std::optional<proto::MacAddress> mac;
};

std::vector<Link> readLinks(NetlinkSocket& socket) {
    NetlinkRequest request(RTM_GETLINK, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<ifinfomsg>().ifi_family = AF_UNSPEC;
    NetlinkAnswer answer;
    std::vector<Link> links;
    if (socket.exchange(request, answer) != 0) return links;
    for (const ByteView message : answer.messages()) {
        ByteView rest;
        const std::optional<ifinfomsg> info = familyHeaderOf<ifinfomsg>(message, &rest);
        if (!info || info->ifi_index <= 0) continue;
        const NetlinkAttributes attributes(rest);
        Link link;
        link.index = uint32_t(info->ifi_index);
        link.name = attributes.text(IFLA_IFNAME);
        link.alias = attributes.text(IFLA_IFALIAS);
        link.kind = attributes.nested(IFLA_LINKINFO).text(IFLA_INFO_KIND);
        link.hardwareType = info->ifi_type;
        link.flags = info->ifi_flags;
        link.mtu = int32_t(attributes.value<uint32_t>(IFLA_MTU).value_or(0));
        const ByteView hardware = attributes.get(IFLA_ADDRESS);
        if (hardware.size() == 6 && link.hardwareType != ARPHRD_LOOPBACK &&
            std::any_of(hardware.begin(), hardware.end(), [](uint8_t b) { return b != 0; })) {
            proto::MacAddress mac;
            std::copy(hardware.begin(), hardware.end(), mac.bytes.begin());
            link.mac = mac;
        }
        links.push_back(std::move(link));
    }
    return links;
}

struct KernelAddress {
    uint32_t interfaceIndex = 0;
    IpAddress address;
    uint8_t prefixLength = 0;
    uint32_t flags = 0; // IFA_F_*
    uint8_t protocol = IFAPROT_UNSPEC;
    std::optional<ifa_cacheinfo> cacheInfo;
};

std::vector<KernelAddress> readAddresses(NetlinkSocket& socket, int family) {
    NetlinkRequest request(RTM_GETADDR, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<ifaddrmsg>().ifa_family = uint8_t(family);
    NetlinkAnswer answer;
    std::vector<KernelAddress> addresses;
    if (socket.exchange(request, answer) != 0) return addresses;
    for (const ByteView message : answer.messages()) {
        ByteView rest;
        const std::optional<ifaddrmsg> header = familyHeaderOf<ifaddrmsg>(message, &rest);
        if (!header || header->ifa_family != family) continue;
        const NetlinkAttributes attributes(rest);
        // IFA_LOCAL is the address itself where IFA_ADDRESS names a peer.
        const ByteView bytes =
            attributes.has(IFA_LOCAL) ? attributes.get(IFA_LOCAL) : attributes.get(IFA_ADDRESS);
        std::optional<IpAddress> address =
            kernelAddress(family, bytes.data(), bytes.size(), header->ifa_index);
        if (!address) continue;
        KernelAddress entry;
        entry.interfaceIndex = header->ifa_index;
        entry.address = std::move(*address);
        entry.prefixLength = header->ifa_prefixlen;
        entry.flags = attributes.value<uint32_t>(IFA_FLAGS).value_or(header->ifa_flags);
        entry.protocol = attributes.value<uint8_t>(IFA_PROTO).value_or(IFAPROT_UNSPEC);
        entry.cacheInfo = attributes.value<ifa_cacheinfo>(IFA_CACHEINFO);
        addresses.push_back(std::move(entry));
    }
    return addresses;
}

// The interfaces that nl80211 knows, i.e. the Wi-Fi ones of this namespace.
std::vector<uint32_t> readWirelessInterfaces() {
    std::vector<uint32_t> indexes;
    Nl80211Socket nl80211;
    const Nl80211Status dumped = nl80211.dump(
        NL80211_CMD_GET_INTERFACE, 0,
        [&](ByteView message) {
            if (auto wireless = parseNl80211Interface(message))
                indexes.push_back(wireless->ifindex);
        },
        [&] { indexes.clear(); });
    if (!dumped.ok) indexes.clear();
    return indexes;
}

// The link speed in bit/s from ethtool; 0 when the driver does not know it.
int64_t linkSpeed(int fd, const std::string& name) {
    // The settings are followed by three link mode masks of up to 127 words.
    alignas(ethtool_link_settings) uint8_t buffer[sizeof(ethtool_link_settings) + 3 * 127 * 4];
    auto* settings = reinterpret_cast<ethtool_link_settings*>(buffer);
    ifreq interface {};
    std::memcpy(interface.ifr_name, name.c_str(),
                std::min(name.size(), sizeof interface.ifr_name - 1));
    interface.ifr_data = reinterpret_cast<char*>(buffer);
    std::memset(buffer, 0, sizeof buffer);
    settings->cmd = ETHTOOL_GLINKSETTINGS;
    // The first call only tells the size of the masks.
    if (::ioctl(fd, SIOCETHTOOL, &interface) != 0 || settings->link_mode_masks_nwords >= 0)
        return 0;
    const int words = -settings->link_mode_masks_nwords;
    std::memset(buffer, 0, sizeof buffer);
    settings->cmd = ETHTOOL_GLINKSETTINGS;
    settings->link_mode_masks_nwords = int8_t(words);
    if (::ioctl(fd, SIOCETHTOOL, &interface) != 0) return 0;
    const uint32_t speed = settings->speed; // Mbit/s
    if (speed == 0 || speed == uint32_t(SPEED_UNKNOWN) || speed > uint32_t(INT32_MAX)) return 0;
    return int64_t(speed) * 1'000'000;
}

// ---- Classification --------------------------------------------------------

bool isTunnelHardware(uint16_t type) {
    switch (type) {
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_IP6GRE:
    case ARPHRD_NONE: // tun, wireguard
    case ARPHRD_PPP:
    case ARPHRD_RAWIP:
        return true;
    default:
        return false;
    }
}

NetworkInterface::Type typeOf(const Link& link, bool wireless) {
    if (wireless) return NetworkInterface::Type::WiFi;
    if ((link.flags & IFF_LOOPBACK) || link.hardwareType == ARPHRD_LOOPBACK)
        return NetworkInterface::Type::Loopback;
    if ((link.flags & IFF_POINTOPOINT) || isTunnelHardware(link.hardwareType))
        return NetworkInterface::Type::Tunnel;
    // Bridges, veth pairs, bonds, VLANs and the like look like Ethernet to
    // ARP but are told apart by their link kind; a network card has none.
    if (link.hardwareType == ARPHRD_ETHER && link.kind.empty())
        return NetworkInterface::Type::Ethernet;
    return NetworkInterface::Type::Other;
}

bool isV4LinkLocal(const IpAddress& a) {
    return a.isV4() && a.bytes[0] == 169 && a.bytes[1] == 254;
}
bool isV6LinkLocal(const IpAddress& a) {
    return a.isV6() && a.bytes[0] == 0xfe && (a.bytes[1] & 0xc0) == 0x80;
}

Origin originOf(const KernelAddress& entry, bool loopback) {
    if (loopback || isV4LinkLocal(entry.address) || isV6LinkLocal(entry.address))
        return Origin::Automatic;
    if (entry.address.isV6()) {
        if (entry.flags & IFA_F_TEMPORARY) return Origin::Temporary;
        if (entry.protocol == IFAPROT_KERNEL_RA) return Origin::Slaac;
        if (entry.flags & IFA_F_PERMANENT) return Origin::Manual;
        return Origin::Unknown; // a lifetime set by some daemon: DHCPv6 or its own SLAAC
    }
    // A finite lifetime alone says nothing of who set it (ip(8) sets them as
    // well); only a lease of the address makes it DHCP's (mergeDhcp).
    return (entry.flags & IFA_F_PERMANENT) ? Origin::Manual : Origin::Unknown;
}

State stateOf(uint32_t flags) {
    if (flags & IFA_F_DADFAILED) return State::Duplicate;
    if (flags & IFA_F_TENTATIVE) return State::Tentative;
    if (flags & IFA_F_DEPRECATED) return State::Deprecated;
    return State::Preferred;
}

bool sameAddress(const IpAddress& a, const IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes;
}

// ---- DNS and DHCP ------------------------------------------------------------

NetworkInterface* findInterface(std::vector<NetworkInterface>& interfaces, uint32_t index) {
    for (NetworkInterface& interface : interfaces)
        if (interface.index == index) return &interface;
    return nullptr;
}

void mergeDns(std::vector<NetworkInterface>& interfaces, const SystemResolverConfig& config) {
    if (config.resolved) {
        for (const LinkResolverConfig& link : config.links) {
            if (NetworkInterface* interface = findInterface(interfaces, link.interfaceIndex)) {
                interface->dnsServers = link.servers;
                interface->dnsSearchList = link.searchDomains;
            }
        }
        return;
    }
    // resolv.conf names no interfaces: each server belongs to the interface
    // that traffic to it leaves by, and the domain settings go with them.
    for (const IpAddress& server : config.global.servers) {
        NetworkInterface* interface = findInterface(interfaces, outgoingInterface(server));
        if (interface == nullptr) continue;
        interface->dnsServers.push_back(server);
        interface->dnsSuffix = config.global.domain;
        interface->dnsSearchList = config.global.search;
    }
}

void mergeDhcp(NetworkInterface& interface, const std::vector<DhcpLease>& leases) {
    // The newest lease of this interface whose address it still holds: the
    // one that runs longest, then the one obtained last; between equals the
    // one read last. Several clients' files may hold leases for one link.
    const auto newer = [](const DhcpLease& a, const DhcpLease& b) {
        const int64_t none = std::numeric_limits<int64_t>::min();
        return std::pair(a.expires.value_or(none), a.obtained.value_or(none)) >=
               std::pair(b.expires.value_or(none), b.obtained.value_or(none));
    };
    const DhcpLease* held = nullptr;
    for (const DhcpLease& lease : leases) {
        const bool mine = lease.interfaceIndex != 0 ? lease.interfaceIndex == interface.index
                                                    : lease.interfaceName == interface.name;
        if (!mine || !lease.address) continue;
        for (const InterfaceAddress& address : interface.addresses)
            if (sameAddress(address.address, *lease.address) &&
                (held == nullptr || newer(lease, *held)))
                held = &lease;
    }
    if (held != nullptr) {
        interface.dhcp = true;
        interface.dhcpServer = held->server;
        interface.leaseObtained = held->obtained;
        interface.leaseExpires = held->expires;
    }
    for (InterfaceAddress& address : interface.addresses) {
        if (!address.address.isV4()) continue;
        if (held != nullptr && sameAddress(address.address, *held->address))
            address.origin = Origin::Dhcp;
        if (address.origin != Origin::Dhcp) continue;
        interface.dhcp = true;
        if (interface.leaseExpires) {
            address.validUntil = interface.leaseExpires;
            address.preferredUntil = interface.leaseExpires;
        }
    }
}

} // namespace

std::vector<NetworkInterface> readInterfaces(const InterfaceSources& sources) {
    std::vector<NetworkInterface> interfaces;
    NetlinkSocket socket(NETLINK_ROUTE);
    const std::vector<Link> links = readLinks(socket);
    if (links.empty()) return interfaces;
    const std::vector<uint32_t> wireless = readWirelessInterfaces();

    const UniqueFd ioctlSocket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    interfaces.reserve(links.size());
    for (const Link& link : links) {
        NetworkInterface interface;
        interface.index = link.index;
        interface.name = link.name;
        interface.displayName = link.alias.empty() ? link.name : link.alias;
        interface.type =
            typeOf(link, std::find(wireless.begin(), wireless.end(), link.index) != wireless.end());
        interface.up = (link.flags & IFF_UP) && (link.flags & IFF_RUNNING);
        interface.mac = link.mac;
        interface.mtu = link.mtu;
        if (ioctlSocket && interface.type != NetworkInterface::Type::Loopback)
            interface.transmitSpeed = interface.receiveSpeed =
                linkSpeed(ioctlSocket.get(), link.name);
        interfaces.push_back(std::move(interface));
    }

    std::vector<KernelAddress> addresses = readAddresses(socket, AF_INET);
    std::vector<KernelAddress> addresses6 = readAddresses(socket, AF_INET6);
    addresses.insert(addresses.end(), std::make_move_iterator(addresses6.begin()),
                     std::make_move_iterator(addresses6.end()));
    const int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    LifetimeAnchors& anchors = lifetimeAnchors();
    std::map<AnchorKey, Lifetimes> seen;
    std::unique_lock lock(anchors.mutex);
    for (const KernelAddress& entry : addresses) {
        NetworkInterface* interface = findInterface(interfaces, entry.interfaceIndex);
        if (interface == nullptr) continue;
        InterfaceAddress address;
        address.address = entry.address;
        address.prefixLength = entry.prefixLength;
        address.origin = originOf(entry, interface->type == NetworkInterface::Type::Loopback);
        address.state = stateOf(entry.flags);
        // Each lifetime on its own: the kernel's permanent flag follows the
        // valid lifetime alone, beside which the preferred one may be finite.
        if (entry.cacheInfo) {
            AnchorKey key;
            key.interfaceIndex = entry.interfaceIndex;
            key.bytes = entry.address.bytes;
            key.family = uint8_t(entry.address.family);
            key.prefixLength = entry.prefixLength;
            key.created = entry.cacheInfo->cstamp;
            key.updated = entry.cacheInfo->tstamp;
            const Lifetimes times =
                anchoredLifetimes(anchors.known, key, entry.cacheInfo->ifa_valid,
                                  entry.cacheInfo->ifa_prefered, nowSeconds);
            seen.emplace(key, times);
            address.validUntil = times.validUntil;
            address.preferredUntil = times.preferredUntil;
        }
        interface->addresses.push_back(std::move(address));
    }
    anchors.known.swap(seen);
    lock.unlock();

    for (const InterfaceGateway& gateway : readDefaultGateways())
        if (NetworkInterface* interface = findInterface(interfaces, gateway.interfaceIndex))
            interface->gateways.push_back(gateway.gateway);

    mergeDns(interfaces, readSystemResolverConfig(sources.resolver));
    const std::vector<DhcpLease> leases = readDhcpLeases(sources.dhcp);
    for (NetworkInterface& interface : interfaces)
        mergeDhcp(interface, leases);
    return interfaces;
}

HostName splitHostName(std::string_view name) {
    HostName result;
    const size_t dot = name.find('.');
    result.host = std::string(name.substr(0, dot));
    if (dot != std::string_view::npos) result.domain = std::string(name.substr(dot + 1));
    return result;
}

HostName readHostName() {
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return splitHostName(buffer);
}

} // namespace corvane::net
