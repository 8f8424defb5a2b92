// Discovery planning: which ranges are swept on which interface, which parts
// of the user's ranges are too big or on no local network, and the address
// helpers that the session shares with the plan.

#include "engine/discovery_session.h"
#include "engine/discovery_types.h"

#include <algorithm>
#include <limits>
#include <set>

namespace corvane::engine {

namespace {

using Family = proto::IpAddress::Family;

// Larger explicit parts are reported instead of swept; a /16 still is.
constexpr uint64_t kMostSwept = 65536;
// Automatic plans sweep a network up to a /22 whole, else the /24 around the
// computer's own address.
constexpr int kLargestWholeSweep = 22;
constexpr int kNarrowedSweep = 24;

bool sameEnd(const proto::IpAddress& a, const proto::IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes && a.zone == b.zone;
}

bool overlaps(const proto::AddressRange& a, const proto::AddressRange& b) {
    return intersection(a, b).has_value();
}

bool enabled(const DiscoveryOptions& options, Family family) {
    return family == Family::IPv4 ? options.ipv4 : options.ipv6;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

// The sweep's size less the addresses in it that are never probed: its
// network's excluded ones and the computer's own.
uint64_t probedAddresses(const DiscoveryPlan::Sweep& sweep,
                         const std::vector<net::NetworkInterface>& interfaces) {
    std::vector<proto::IpAddress> left;
    for (proto::IpAddress& address : excludedAddresses(sweep.network))
        if (sweep.range.contains(address)) left.push_back(std::move(address));
    for (const net::NetworkInterface& interface : interfaces)
        for (const net::InterfaceAddress& own : interface.addresses)
            if (sweep.range.contains(own.address)) left.push_back(own.address);
    const auto less = [](const proto::IpAddress& a, const proto::IpAddress& b) {
        return compareAddresses(a, b) < 0;
    };
    const auto same = [](const proto::IpAddress& a, const proto::IpAddress& b) {
        return compareAddresses(a, b) == 0;
    };
    std::sort(left.begin(), left.end(), less);
    const uint64_t distinct = uint64_t(std::unique(left.begin(), left.end(), same) - left.begin());
    const uint64_t size = sweep.range.size();
    return size > distinct ? size - distinct : 0;
}

void planAutomatic(const std::vector<net::NetworkInterface>& interfaces,
                   const DiscoveryOptions& options, DiscoveryPlan& plan,
                   std::set<uint32_t>& taking) {
    for (const net::NetworkInterface& interface : interfaces) {
        if (!isDiscoverable(interface)) continue;
        if (options.ipv4) {
            for (const InterfaceNetwork& pair : interfaceNetworks(interface, Family::IPv4)) {
                DiscoveryPlan::Sweep sweep{interface.index, pair.network, pair.network, false};
                if (pair.network.prefixLength().value_or(0) < kLargestWholeSweep) {
                    sweep.range = proto::AddressRange::fromPrefix(pair.own, kNarrowedSweep);
                    sweep.narrowed = true;
                }
                plan.sweeps.push_back(std::move(sweep));
                taking.insert(interface.index);
            }
        }
        // IPv6 neighbours come from the all-nodes ping, the cache and EUI-64
        // guesses, never from a sweep.
        if (options.ipv6 && !interfaceNetworks(interface, Family::IPv6).empty())
            taking.insert(interface.index);
    }
}

void planExplicit(const std::vector<net::NetworkInterface>& interfaces,
                  const DiscoveryOptions& options, DiscoveryPlan& plan,
                  std::set<uint32_t>& taking) {
    for (const proto::AddressRange& range : options.ranges) {
        if (!enabled(options, range.first.family)) continue;
        std::vector<proto::AddressRange> covered;
        for (const net::NetworkInterface& interface : interfaces) {
            if (!isDiscoverable(interface)) continue;
            const std::string& zone = range.first.zone;
            if (!zone.empty() && zone != std::to_string(interface.index) && zone != interface.name)
                continue;
            for (const InterfaceNetwork& pair : interfaceNetworks(interface, range.first.family)) {
                std::optional<proto::AddressRange> part = intersection(range, pair.network);
                if (!part) continue;
                part->first = scopeToInterface(std::move(part->first), interface.index);
                part->last = scopeToInterface(std::move(part->last), interface.index);
                covered.push_back(*part);
                // Every interface has a fe80::/64 of its own, so link-local
                // parts never shadow one another.
                if (!isLinkLocalUnicast(part->first)) {
                    const bool shadowed =
                        std::any_of(plan.sweeps.begin(), plan.sweeps.end(),
                                    [&](const auto& s) { return overlaps(s.range, *part); }) ||
                        std::any_of(plan.tooBig.begin(), plan.tooBig.end(),
                                    [&](const auto& t) { return overlaps(t.range, *part); });
                    if (shadowed) continue;
                }
                if (part->size() > kMostSwept)
                    plan.tooBig.push_back({interface.index, std::move(*part)});
                else
                    plan.sweeps.push_back({interface.index, std::move(*part), pair.network, false});
                taking.insert(interface.index);
            }
        }
        for (proto::AddressRange& rest : without(range, covered))
            plan.offLink.push_back(std::move(rest));
    }
}

} // namespace

bool isLinkLocalUnicast(const proto::IpAddress& address) {
    return address.isV6() && address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80;
}

proto::IpAddress scopeToInterface(proto::IpAddress address, uint32_t interfaceIndex) {
    if (!address.isV6()) return address;
    if (isLinkLocalUnicast(address))
        address.zone = std::to_string(interfaceIndex);
    else
        address.zone.clear();
    return address;
}

std::vector<InterfaceNetwork> interfaceNetworks(const net::NetworkInterface& interface,
                                                Family family) {
    const int width = family == Family::IPv4 ? 32 : 128;
    std::vector<InterfaceNetwork> networks;
    for (const net::InterfaceAddress& entry : interface.addresses) {
        if (entry.address.family != family) continue;
        if (entry.prefixLength <= 0 || entry.prefixLength >= width) continue;
        proto::AddressRange network =
            proto::AddressRange::fromPrefix(entry.address, entry.prefixLength);
        network.first = scopeToInterface(std::move(network.first), interface.index);
        network.last = scopeToInterface(std::move(network.last), interface.index);
        const bool known =
            std::any_of(networks.begin(), networks.end(), [&](const InterfaceNetwork& seen) {
                return sameEnd(seen.network.first, network.first) &&
                       sameEnd(seen.network.last, network.last);
            });
        if (!known) networks.push_back({std::move(network), entry.address});
    }
    return networks;
}

std::vector<proto::IpAddress> excludedAddresses(const proto::AddressRange& network) {
    if (network.first.isV6()) return {network.first};
    if (network.size() > 2) return {network.first, network.last};
    return {};
}

std::string addressText(const proto::IpAddress& address) {
    if (address.zone.empty()) return address.toString();
    proto::IpAddress plain = address;
    plain.zone.clear();
    return plain.toString();
}

std::string neighborKey(uint32_t interfaceIndex, const proto::IpAddress& address) {
    return std::to_string(interfaceIndex) + '|' + addressText(address);
}

std::string macKey(uint32_t interfaceIndex, const proto::MacAddress& mac) {
    return std::to_string(interfaceIndex) + '|' + mac.toString();
}

bool isDiscoverable(const net::NetworkInterface& interface) {
    using Type = net::NetworkInterface::Type;
    return interface.up && interface.mac.has_value() && interface.type != Type::Loopback &&
           interface.type != Type::Tunnel;
}

DiscoveryPlan planDiscovery(const std::vector<net::NetworkInterface>& interfaces,
                            const DiscoveryOptions& options) {
    DiscoveryPlan plan;
    plan.automatic = options.ranges.empty();
    std::set<uint32_t> taking;
    if (plan.automatic)
        planAutomatic(interfaces, options, plan, taking);
    else
        planExplicit(interfaces, options, plan, taking);

    for (const net::NetworkInterface& interface : interfaces)
        if (taking.contains(interface.index)) plan.interfaces.push_back(interface);
    for (const DiscoveryPlan::Sweep& sweep : plan.sweeps)
        plan.addressCount = saturatingAdd(plan.addressCount, probedAddresses(sweep, interfaces));
    return plan;
}

std::vector<net::NetworkInterface>
withUsableAddresses(std::vector<net::NetworkInterface> interfaces) {
    for (net::NetworkInterface& interface : interfaces) {
        std::erase_if(interface.addresses, [](const net::InterfaceAddress& entry) {
            return entry.state != net::InterfaceAddress::State::Preferred &&
                   entry.state != net::InterfaceAddress::State::Deprecated;
        });
    }
    return interfaces;
}

std::vector<net::NetworkInterface> Engine::networkInterfaces() {
    return withUsableAddresses(interfaceBackend->interfaces());
}

} // namespace corvane::engine
