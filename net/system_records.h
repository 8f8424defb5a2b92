#pragma once
// What the interface, socket-table and neighbour backends hand to the engine:
// interfaces and their addresses, routes, the host name, the system's own
// connectivity verdict, the DNS cache flush outcome, the socket table,
// neighbour-cache entries, and the requests and results of neighbour
// resolution, the all-nodes ping and Wake-on-LAN. Plain values throughout.
//
// Times since the epoch are microseconds on the system clock.

#include "proto/ip_address.h"
#include "proto/mac_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

struct InterfaceAddress {
    enum class Origin : int32_t {
        Unknown = 0,
        Manual = 1,
        Dhcp = 2, // DHCP or DHCPv6
        Slaac = 3,
        Temporary = 4, // an IPv6 privacy address
        Automatic = 5, // on a loopback interface, or link-local ("self-assigned")
    };
    enum class State : int32_t {
        Preferred = 0,
        Deprecated = 1,
        Tentative = 2,
        Duplicate = 3,
        Detached = 4, // shown as "not in use"
    };

    proto::IpAddress address; // IPv6 link-local ones carry the interface as zone
    int32_t prefixLength = 0;
    Origin origin = Origin::Unknown;
    State state = State::Preferred;
    std::optional<int64_t> validUntil;     // empty when infinite or unknown
    std::optional<int64_t> preferredUntil; // likewise
};

struct NetworkInterface {
    enum class Type : int32_t { Ethernet = 0, WiFi = 1, Loopback = 2, Tunnel = 3, Other = 4 };

    uint32_t index = 0;
    std::string name;        // the system's name, e.g. en0
    std::string displayName; // the name shown to users
    Type type = Type::Other;
    bool up = false; // up and has its link
    std::optional<proto::MacAddress> mac;
    int32_t mtu = 0;
    int64_t transmitSpeed = 0; // bit/s
    int64_t receiveSpeed = 0;  // bit/s
    std::vector<InterfaceAddress> addresses;
    std::vector<proto::IpAddress> gateways; // default gateways through it
    std::vector<proto::IpAddress> dnsServers;
    std::string dnsSuffix;
    std::vector<std::string> dnsSearchList;
    bool dhcp = false; // IPv4 is configured by DHCP
    std::optional<proto::IpAddress> dhcpServer;
    std::optional<int64_t> leaseObtained;
    std::optional<int64_t> leaseExpires;
    std::optional<proto::IpAddress> dhcpv6Server;
};

struct Route {
    enum class Origin : int32_t {
        None = 0,
        Manual = 1,
        System = 2,
        Dhcp = 3,
        RouterAdvertisement = 4,
    };

    // What the route does with the traffic it matches: delivers it (to a
    // gateway, on a link, to this host), or drops, refuses or passes it on
    // to the next table.
    enum class Kind : int32_t {
        Delivers = 0,
        Blackhole = 1,   // dropped without an answer
        Unreachable = 2, // refused with Host Unreachable
        Prohibit = 3,    // refused as administratively prohibited
        Throw = 4,       // the lookup goes on with the next routing rule
    };

    static constexpr uint32_t kMainTable = 254;
    static constexpr uint32_t kLocalTable = 255;

    proto::IpAddress destination;            // network address
    int32_t prefixLength = 0;                // 0: default route
    std::optional<proto::IpAddress> gateway; // empty: on-link, or a route that does not deliver
    uint32_t interfaceIndex = 0;             // 0: none
    int32_t metric = 0;
    Origin origin = Origin::None;
    Kind kind = Kind::Delivers;
    uint32_t table = kMainTable; // the routing table that holds it
};

struct RouteLookup {
    std::optional<Route> route;             // empty when there is none or the lookup failed
    std::optional<proto::IpAddress> source; // the local address the system would send from
    int32_t interfaceMtu = 0;               // 0 when unknown
    std::string message;                    // why `route` is empty; empty otherwise
    // When the traffic is dropped or refused, the route that does it; `route`
    // is empty then and `message` says why.
    std::optional<Route> rejectedBy;
};

struct HostName {
    std::string host;   // up to the first '.'
    std::string domain; // after it; empty when there is none
};

struct SystemConnectivity {
    // 0 none, 1 local network only, 2 internet.
    int32_t ipv4 = 0;
    int32_t ipv6 = 0;
    bool captivePortal = false;
};

struct DnsCacheFlushResult {
    enum class Status : int32_t {
        Flushed = 0,
        Cancelled = 1, // the user declined the administrator prompt
        Failed = 2,
    };

    Status status = Status::Failed;
    bool elevated = false; // ran with administrator rights
    std::string message;   // explains Failed; empty otherwise
};

struct SocketEntry {
    enum class Protocol : int32_t { Tcp = 0, Udp = 1 };
    enum class State : int32_t {
        None = 0, // UDP has none
        Closed = 1,
        Listen = 2,
        SynSent = 3,
        SynReceived = 4,
        Established = 5,
        FinWait1 = 6,
        FinWait2 = 7,
        CloseWait = 8,
        Closing = 9,
        LastAck = 10,
        TimeWait = 11,
        DeleteTcb = 12, // shown "Being deleted"
        Unknown = 13,
    };

    Protocol protocol = Protocol::Tcp;
    proto::IpAddress localAddress;
    uint16_t localPort = 0;                        // host order
    std::optional<proto::IpAddress> remoteAddress; // empty when not connected
    uint16_t remotePort = 0;                       // host order
    State state = State::None;
    int32_t pid = 0; // 0 when unknown
    std::string processName;
    std::string processPath;
};

struct SocketTable {
    std::vector<SocketEntry> sockets; // the TCP and UDP tables
    std::string error;                // the first table read that failed; empty when all worked
};

// One ARP or NDP cache entry.
struct Neighbor {
    proto::IpAddress address; // IPv6 link-local ones carry the interface index as zone
    proto::MacAddress mac;
    uint32_t interfaceIndex = 0;
    int32_t state = 0;
    bool flag = false; // passed on in NeighborResult
};

struct NeighborRequest {
    proto::IpAddress address;
    uint32_t interfaceIndex = 0;
};

struct NeighborResult {
    enum class Status : int32_t {
        Found = 0,
        NotFound = 1, // no cache entry appeared in time
        Error = 2,
    };

    Status status = Status::Error;
    std::optional<proto::MacAddress> mac; // only with Found
    bool flag = false;
    double elapsedMs = 0;
    std::string message; // for Error
};

struct AllNodesRequest {
    uint32_t interfaceIndex = 0;
    proto::IpAddress source; // an IPv6 address of that interface to send from
};

struct AllNodesResult {
    std::vector<proto::IpAddress> responders; // distinct, with the interface index as zone
    std::string message;                      // why the ping could not be sent; empty otherwise
};

struct WakeTarget {
    proto::IpAddress target; // a broadcast or multicast destination
    proto::IpAddress source; // the local address to send from
};

struct WakeRequest {
    uint32_t interfaceIndex = 0;
    proto::MacAddress mac; // the machine to wake
    std::vector<WakeTarget> targets;
};

struct WakeResult {
    std::vector<proto::IpAddress> sent; // the targets that took the whole packet
    std::string message;                // the last error; empty when every target took it
};

} // namespace corvane::net
