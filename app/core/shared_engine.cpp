// The shared engine and the record of backends installed for its making.
#include "app/core/shared_engine.h"

#include <utility>

namespace corvane::app {
namespace {

struct Installed : net::BackendSet {
    bool wifiAccessRequired = true;
};

Installed& installed() {
    static Installed record;
    return record;
}

// Takes the installed backend out of its field, or makes the system one.
template <class Backend, class Factory>
std::shared_ptr<Backend> take(std::shared_ptr<Backend>& field, Factory factory) {
    if (field) return std::exchange(field, nullptr);
    return std::shared_ptr<Backend>(factory());
}

} // namespace

engine::Engine& sharedEngine() {
    // Arguments are evaluated in an unspecified order, so the backends are
    // made one statement each: the ICMP backend with its receiver thread first.
    static engine::Engine engine = [] {
        Installed& record = installed();
        auto probe = take(record.probe, net::createSystemBackend);
        auto dns = take(record.dns, net::createSystemDnsBackend);
        auto connect = take(record.connect, net::createSystemConnectBackend);
        auto neighbor = take(record.neighbor, net::createSystemNeighborBackend);
        auto socketTable = take(record.socketTable, net::createSystemSocketTableBackend);
        auto whois = take(record.whois, net::createSystemWhoisBackend);
        auto interface = take(record.interface, net::createSystemInterfaceBackend);
        auto wifi = take(record.wifi, net::createSystemWifiBackend);
        return engine::Engine(std::move(probe), std::move(dns), std::move(connect),
                              std::move(neighbor), std::move(socketTable), std::move(whois),
                              std::move(interface), std::move(wifi));
    }();
    return engine;
}

void setEngineBackends(
    std::shared_ptr<net::ProbeBackend> probe, std::shared_ptr<net::DnsBackend> dns,
    std::shared_ptr<net::ConnectBackend> connect, std::shared_ptr<net::NeighborBackend> neighbor,
    std::shared_ptr<net::SocketTableBackend> socketTable, std::shared_ptr<net::WhoisBackend> whois,
    std::shared_ptr<net::InterfaceBackend> interface, std::shared_ptr<net::WifiBackend> wifi) {
    Installed& record = installed();
    record.wifiAccessRequired = !wifi;
    record.probe = std::move(probe);
    record.dns = std::move(dns);
    record.connect = std::move(connect);
    record.neighbor = std::move(neighbor);
    record.socketTable = std::move(socketTable);
    record.whois = std::move(whois);
    record.interface = std::move(interface);
    record.wifi = std::move(wifi);
}

bool wifiAccessRequired() {
    return installed().wifiAccessRequired;
}

} // namespace corvane::app
