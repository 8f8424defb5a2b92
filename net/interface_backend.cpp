// The system's interface backend: interfaces and the host name
// (net/interface_reader.h), routes and route lookups (net/route_table.h), the
// DNS cache flush (net/dns_flush.h) and NetworkManager's connectivity verdict
// (net/system_connectivity.h). It keeps nothing between calls, so any thread
// may use it, also several at once.

#include "net/backends.h"
#include "net/dns_flush.h"
#include "net/interface_reader.h"
#include "net/route_table.h"
#include "net/system_connectivity.h"

namespace corvane::net {

namespace {

class NetlinkInterfaceBackend final : public InterfaceBackend {
public:
    std::vector<NetworkInterface> interfaces() override { return readInterfaces(); }
    HostName hostName() override { return readHostName(); }
    std::vector<Route> routes() override { return readRoutes(); }
    RouteLookup lookupRoute(const proto::IpAddress& destination) override {
        return lookupRouteTo(destination);
    }
    // NetworkManager's verdict where it runs; none otherwise.
    std::optional<SystemConnectivity> systemConnectivity() override {
        return readSystemConnectivity();
    }
    void flushDnsCache(EventLoop& loop,
                       std::function<void(const DnsCacheFlushResult&)> callback) override {
        flushDnsCacheAsync(loop, std::move(callback));
    }
};

} // namespace

std::unique_ptr<InterfaceBackend> createSystemInterfaceBackend() {
    return std::make_unique<NetlinkInterfaceBackend>();
}

} // namespace corvane::net
