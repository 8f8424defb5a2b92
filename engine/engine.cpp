// The engine's core: construction, the start-step bookkeeping and the name
// resolution every session uses.

#include "engine/engine.h"

#include <algorithm>

namespace corvane::engine {

namespace {

// One 32-bit draw from the system's random source; the device is not kept.
uint32_t randomSeed() {
    std::random_device device("/dev/urandom");
    return device();
}

net::ResolveResult resolveFailure(std::string reason) {
    net::ResolveResult result;
    result.status = net::ResolveResult::Status::Failed;
    result.message = std::move(reason);
    return result;
}

} // namespace

Engine::Engine(std::shared_ptr<net::ProbeBackend> probeBackend,
               std::shared_ptr<net::DnsBackend> dnsBackend,
               std::shared_ptr<net::ConnectBackend> connectBackend,
               std::shared_ptr<net::NeighborBackend> neighborBackend,
               std::shared_ptr<net::SocketTableBackend> socketTableBackend,
               std::shared_ptr<net::WhoisBackend> whoisBackend,
               std::shared_ptr<net::InterfaceBackend> interfaceBackend,
               std::shared_ptr<net::WifiBackend> wifiBackend)
    : probeBackend(std::move(probeBackend)), dnsBackend(std::move(dnsBackend)),
      connectBackend(std::move(connectBackend)), neighborBackend(std::move(neighborBackend)),
      socketTableBackend(std::move(socketTableBackend)), whoisBackend(std::move(whoisBackend)),
      interfaceBackend(std::move(interfaceBackend)), wifiBackend(std::move(wifiBackend)),
      random(randomSeed()) {}

Engine::~Engine() = default;

void Engine::runAndWait(std::function<void()> fn) {
    loop.runAndWait(std::move(fn));
}

void Engine::StartLedger::markStarted(uint64_t id) {
    if (id != settled) {
        above.insert(id);
        return;
    }
    ++settled;
    while (!above.empty() && *above.begin() == settled) {
        above.erase(above.begin());
        ++settled;
    }
}

bool Engine::admit(const void* kind, uint64_t id) {
    started.markStarted(id);
    return stoppedEarly.erase({kind, id}) == 0;
}

void Engine::stopBeforeStart(const void* kind, uint64_t id) {
    // Ids not yet issued and sessions that already ran (and so have ended)
    // need nothing; only a start step still to come must learn of the stop.
    if (id == 0 || id >= nextId.load() || started.hasStarted(id)) return;
    stoppedEarly.insert({kind, id});
}

void Engine::sendEcho(const net::ProbeRequest& request,
                      std::function<void(const net::ProbeResult&)> done) {
    callBackend<net::ProbeResult>(
        [this, &request](auto callback) {
            probeBackend->sendEcho(loop, request, std::move(callback));
        },
        std::move(done),
        [](std::string reason) {
            net::ProbeResult result;
            result.kind = net::ProbeResult::Kind::Error;
            result.message = std::move(reason);
            return result;
        });
}

net::EventLoop::TimePoint Engine::pacedAfter(std::chrono::steady_clock::time_point from,
                                             std::chrono::milliseconds interval) {
    const net::EventLoop::TimePoint now = std::chrono::steady_clock::now();
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(
        net::EventLoop::TimePoint::max() - from);
    if (interval >= room) return net::EventLoop::TimePoint::max();
    return std::max<net::EventLoop::TimePoint>(now, from + interval);
}

void Engine::resolve(const std::string& host, proto::IpAddress::Family family,
                     std::function<void(const net::ResolveResult&)> continuation) {
    if (auto literal = proto::IpAddress::parse(host)) {
        net::ResolveResult result;
        result.address = std::move(*literal);
        result.status = net::ResolveResult::Status::Ok;
        continuation(result);
        return;
    }
    // The worker holds its own share of the backend and never the engine.
    runWorker([backend = probeBackend, host, family] { return backend->resolveHost(host, family); },
              std::move(continuation), resolveFailure);
}

void Engine::resolveServer(const std::string& host,
                           std::function<void(const net::ResolveResult&)> continuation) {
    resolve(host, proto::IpAddress::Family::IPv4,
            [this, host, continuation = std::move(continuation)](const net::ResolveResult& result) {
                if (!result.address && result.status == net::ResolveResult::Status::NoAddress)
                    resolve(host, proto::IpAddress::Family::IPv6, continuation);
                else
                    continuation(result);
            });
}

} // namespace corvane::engine
