#pragma once
// Inside the engine only: the record of a discovery session, shared by the
// files of the session (the sweep, the sightings and the name lookups), and
// the address helpers of planning that the session uses again.

#include "engine/discovery_types.h"
#include "engine/engine.h"
#include "engine/recent_keys.h"
#include "proto/dns_name.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane::engine {

// ---- Address helpers ----

// fe80::/10.
bool isLinkLocalUnicast(const proto::IpAddress& address);

// An IPv6 link-local address takes the interface index as zone, any other
// IPv6 address loses its zone, IPv4 is unchanged.
proto::IpAddress scopeToInterface(proto::IpAddress address, uint32_t interfaceIndex);

// One network of an interface and the interface's first address in it.
struct InterfaceNetwork {
    proto::AddressRange network; // ends scoped to the interface
    proto::IpAddress own;        // as the interface record has it
};

// The distinct networks of one family on an interface, in address order of
// the interface; /0 and full-length prefixes make none.
std::vector<InterfaceNetwork> interfaceNetworks(const net::NetworkInterface& interface,
                                                proto::IpAddress::Family family);

// Never probed: an IPv6 network's first address (subnet-router anycast), an
// IPv4 network's network and broadcast addresses when it has more than two.
std::vector<proto::IpAddress> excludedAddresses(const proto::AddressRange& network);

// The interfaces with only their preferred and deprecated addresses.
std::vector<net::NetworkInterface>
withUsableAddresses(std::vector<net::NetworkInterface> interfaces);

// The text of an address without its zone.
std::string addressText(const proto::IpAddress& address);
// "index|address" (address without zone) and "index|mac".
std::string neighborKey(uint32_t interfaceIndex, const proto::IpAddress& address);
std::string macKey(uint32_t interfaceIndex, const proto::MacAddress& mac);

// ---- Name lookups ----

// One LAN name query waiting to be sent.
struct LanQuery {
    enum class Kind : int {
        MdnsName = 0,             // PTR of the reverse name, UDP 5353
        MdnsServiceTypes = 1,     // PTR of _services._dns-sd._udp.local, UDP 5353
        MdnsServiceInstances = 2, // PTR of the service type in name, UDP 5353
        LlmnrName = 3,            // PTR of the reverse name, UDP 5355
        NetBiosStatus = 4,        // node status request, UDP 137
    };
    proto::IpAddress address; // as sighted
    Kind kind = Kind::MdnsName;
    proto::DnsName name; // MdnsServiceInstances only
};

// The DNS-SD services being gathered for one neighbour.
struct PendingServices {
    std::vector<DnsSdService> services;
    int pending = 0; // instance queries not yet answered
};

// ---- The session ----

struct Engine::DiscoverySession {
    struct KnownMac {
        proto::MacAddress mac;
        bool router = false;
    };
    using KeySet = std::unordered_set<std::string>;
    // What a watch learns over days stays bounded: past keyLimit keys, the
    // least recently seen go first (a machine that comes back after that is
    // news again).
    using RecentSet = RecentKeys<std::string>;

    explicit DiscoverySession(size_t keyLimit)
        : targetKeys(keyLimit), sightedKeys(keyLimit), missingKeys(keyLimit),
          macByAddress(keyLimit), addressesByMac(keyLimit), reverseAsked(keyLimit),
          lanAsked(keyLimit) {}

    uint64_t id = 0;
    DiscoveryOptions options;
    std::function<void(const DiscoveryEvent&)> callback;
    DiscoveryPlan plan;
    KeySet ownAddresses; // texts without zone, of every interface
    std::vector<proto::MacAddress> ownMacs;
    KeySet routerKeys; // neighbour keys of every interface's gateways
    // The targets not yet swept past; once the sweep has caught up they are
    // dropped and counted in retiredTargets.
    std::vector<DiscoveryTarget> targets;
    size_t nextTarget = 0;
    uint64_t retiredTargets = 0;
    int inFlight = 0;
    RecentSet targetKeys;                          // targets listed
    KeySet pendingKeys;                            // listed and not yet finished
    RecentSet sightedKeys;                         // confirmed
    RecentSet missingKeys;                         // resolution found nothing
    RecentMap<std::string, KnownMac> macByAddress; // by neighbour key
    RecentMap<std::string, std::vector<proto::IpAddress>> addressesByMac; // by MAC key
    std::chrono::steady_clock::time_point startTime{};
    std::chrono::steady_clock::time_point nextStart{};
    uint64_t sweepTimer = 0;
    bool sweepTimerArmed = false;
    int allNodesInFlight = 0;
    std::vector<NeighborSighting> pendingSightings;
    uint64_t done = 0;
    uint64_t failed = 0;
    std::string lastError;
    bool dirty = false;
    uint64_t reportTimer = 0;
    bool reportTimerArmed = false;
    bool finished = false;
    uint64_t watchTimer = 0;
    bool watchTimerArmed = false;
    RecentSet reverseAsked; // address texts queued for a reverse lookup
    std::deque<proto::IpAddress> reverseQueue;
    int reverseInFlight = 0;
    RecentSet lanAsked; // "macKey|protocol" of the machines asked
    std::deque<LanQuery> lanQueue;
    int lanInFlight = 0;
    std::unordered_map<std::string, PendingServices> serviceLists; // by address text with zone
    bool stopped = false;

    // Lists a target unless its address is known already, is the computer's
    // own, or was listed before.
    void addTarget(DiscoveryTarget target);
    // The address or the MAC is the computer's own.
    bool isOwn(const proto::IpAddress& address, const proto::MacAddress& mac) const;
    // The address belongs to the plan on that interface.
    bool onPlan(uint32_t interfaceIndex, const proto::IpAddress& address) const;
    // The interface takes part.
    const net::NetworkInterface* planInterface(uint32_t interfaceIndex) const;
    // The sweep passes the target over: its address is confirmed already, or
    // it is an EUI-64 guess whose MAC already has an address in its /64.
    bool skips(const DiscoveryTarget& target) const;
    // Lists the EUI-64 address of the MAC in each /64 of the interface.
    void addEui64Guesses(uint32_t interfaceIndex, const proto::MacAddress& mac);
};

} // namespace corvane::engine
