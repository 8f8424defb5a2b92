#pragma once
// The engine's only road to the operating system: eight backends, each made
// by its factory and shared by the engine for its whole life.
//
// Blocking operations return their record by value and may be called on any
// thread, also on two at once. Asynchronous ones copy what they need, return at
// once and call the callback exactly once, later, on the given loop's thread;
// once that loop has stopped the callback is dropped unrun. Failures come back
// as a status and an English text, never as an exception; the one exception is
// std::system_error ("thread constructor failed") when a thread cannot start.
//
// The engine destroys its event loop before its backends, so a posted callable
// or loop timer never outlives the backend it refers to.

#include "net/backend_records.h"
#include "net/event_loop.h"
#include "net/system_records.h"
#include "net/wifi_records.h"
#include "proto/ip_address.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

// ICMP echoes and name resolution.
class ProbeBackend {
public:
    virtual ~ProbeBackend() = default;
    virtual ResolveResult resolveHost(const std::string& host, proto::IpAddress::Family family) = 0;
    // The address's host name; empty when it has none.
    virtual std::string reverseName(const proto::IpAddress& address) = 0;
    // Calls back for the reply, the time-out or an immediate failure, never
    // inside the call itself.
    virtual void sendEcho(EventLoop& loop, const ProbeRequest& request,
                          std::function<void(const ProbeResult&)> callback) = 0;
};

// Interfaces, routes, the host name and the DNS cache.
class InterfaceBackend {
public:
    virtual ~InterfaceBackend() = default;
    virtual std::vector<NetworkInterface> interfaces() = 0;
    virtual HostName hostName() = 0;
    virtual std::vector<Route> routes() = 0;
    virtual RouteLookup lookupRoute(const proto::IpAddress& destination) = 0;
    // The system's own verdict, where the system offers one.
    virtual std::optional<SystemConnectivity> systemConnectivity() = 0;
    virtual void flushDnsCache(EventLoop& loop,
                               std::function<void(const DnsCacheFlushResult&)> callback) = 0;
};

// The system's TCP and UDP sockets with their owners.
class SocketTableBackend {
public:
    virtual ~SocketTableBackend() = default;
    virtual SocketTable sockets() = 0;
};

// The neighbour cache, neighbour resolution, the all-nodes ping and wake packets.
class NeighborBackend {
public:
    virtual ~NeighborBackend() = default;
    virtual std::vector<Neighbor> neighbors() = 0;
    virtual void resolveNeighbor(EventLoop& loop, const NeighborRequest& request,
                                 std::function<void(const NeighborResult&)> callback) = 0;
    virtual void pingAllNodes(EventLoop& loop, const AllNodesRequest& request,
                              std::function<void(const AllNodesResult&)> callback) = 0;
    virtual WakeResult sendWake(const WakeRequest& request) = 0;
};

// One TCP connection attempt per request.
class ConnectBackend {
public:
    virtual ~ConnectBackend() = default;
    virtual void connect(EventLoop& loop, const ConnectRequest& request,
                         std::function<void(const ConnectResult&)> callback) = 0;
};

// The system's DNS servers, and one query carried to one server.
class DnsBackend {
public:
    virtual ~DnsBackend() = default;
    // In the system's order.
    virtual std::vector<SystemDnsServer> systemServers() = 0;
    virtual void exchange(EventLoop& loop, const DnsExchange& request,
                          std::function<void(const DnsExchangeResult&)> callback) = 0;
};

// One whois exchange per request.
class WhoisBackend {
public:
    virtual ~WhoisBackend() = default;
    virtual void query(EventLoop& loop, const WhoisRequest& request,
                       std::function<void(const WhoisResult&)> callback) = 0;
};

// Wi-Fi adapters and scans.
class WifiBackend {
public:
    virtual ~WifiBackend() = default;
    virtual WifiAdapterList adapters() = 0;
    // Blocks for up to 10 s.
    virtual WifiSnapshot scan() = 0;
};

// The system's implementations; none returns null.
std::unique_ptr<ProbeBackend> createSystemBackend();
std::unique_ptr<InterfaceBackend> createSystemInterfaceBackend();
std::unique_ptr<SocketTableBackend> createSystemSocketTableBackend();
std::unique_ptr<NeighborBackend> createSystemNeighborBackend();
std::unique_ptr<ConnectBackend> createSystemConnectBackend();
std::unique_ptr<DnsBackend> createSystemDnsBackend();
std::unique_ptr<WhoisBackend> createSystemWhoisBackend();
std::unique_ptr<WifiBackend> createSystemWifiBackend();

// The eight backends an engine is made from, in the order it takes them.
struct BackendSet {
    std::shared_ptr<ProbeBackend> probe;
    std::shared_ptr<DnsBackend> dns;
    std::shared_ptr<ConnectBackend> connect;
    std::shared_ptr<NeighborBackend> neighbor;
    std::shared_ptr<SocketTableBackend> socketTable;
    std::shared_ptr<WhoisBackend> whois;
    std::shared_ptr<InterfaceBackend> interface;
    std::shared_ptr<WifiBackend> wifi;
};

} // namespace corvane::net
