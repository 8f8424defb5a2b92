#include "tests/support/fake_backends.h"

namespace corvane::test {

FakeProbeBackend::FakeProbeBackend()
    : echoes([](const net::ProbeRequest& request, size_t) {
          return FakeAnswer<net::ProbeResult>{replyFrom(request.target)};
      }) {
    resolves.setScript([this](const std::string& host, const proto::IpAddress::Family& family) {
        return tableAnswer(host, family);
    });
}

void FakeProbeBackend::addHost(const std::string& name, const proto::IpAddress& address) {
    std::lock_guard lock(tableMutex);
    table.emplace(name, address);
}

net::ProbeResult FakeProbeBackend::replyFrom(const proto::IpAddress& responder,
                                             double roundTripMs) {
    net::ProbeResult result;
    result.kind = net::ProbeResult::Kind::Reply;
    result.responder = responder;
    result.roundTripMs = roundTripMs;
    result.replyTtl = 64;
    return result;
}

bool FakeProbeBackend::endHeldResolutions() {
    resolves.setScript([](const std::string&, const proto::IpAddress::Family&) {
        net::ResolveResult result;
        result.status = net::ResolveResult::Status::NoSuchName;
        return result;
    });
    resolves.release();
    return resolves.waitForFinished(resolves.count());
}

net::ResolveResult FakeProbeBackend::tableAnswer(const std::string& host,
                                                 proto::IpAddress::Family family) const {
    std::lock_guard lock(tableMutex);
    net::ResolveResult result;
    auto [first, last] = table.equal_range(host);
    if (first == last) {
        result.status = net::ResolveResult::Status::NoSuchName;
        result.message = "Name or service not known";
        return result;
    }
    for (auto it = first; it != last; ++it) {
        if (it->second.family == family) {
            result.status = net::ResolveResult::Status::Ok;
            result.address = it->second;
            return result;
        }
    }
    result.status = net::ResolveResult::Status::NoAddress;
    return result;
}

FakeConnectBackend::FakeConnectBackend()
    : connects([](const net::ConnectRequest&, size_t) {
          net::ConnectResult result;
          result.kind = net::ConnectResult::Kind::Open;
          result.elapsedMs = 1.0;
          return FakeAnswer<net::ConnectResult>{result};
      }) {}

Backends FakeBackends::backends(const Replacing& replacing) const {
    return {replacing.probe.value_or(probe),
            replacing.dns.value_or(dns),
            replacing.connect.value_or(connect),
            replacing.neighbor.value_or(neighbor),
            replacing.socketTable.value_or(socketTable),
            replacing.whois.value_or(whois),
            replacing.interface.value_or(interface),
            replacing.wifi.value_or(wifi)};
}

std::unique_ptr<engine::Engine> FakeBackends::makeEngine(const Replacing& replacing) const {
    return test::makeEngine(backends(replacing));
}

engine::Engine FakeBackends::engine(const Replacing& replacing) const {
    const Backends b = backends(replacing);
    return engine::Engine(b.probe, b.dns, b.connect, b.neighbor, b.socketTable, b.whois,
                          b.interface, b.wifi);
}

Backends systemBackends() {
    return {net::createSystemBackend(),
            net::createSystemDnsBackend(),
            net::createSystemConnectBackend(),
            net::createSystemNeighborBackend(),
            net::createSystemSocketTableBackend(),
            net::createSystemWhoisBackend(),
            net::createSystemInterfaceBackend(),
            net::createSystemWifiBackend()};
}

std::unique_ptr<engine::Engine> makeEngine(const Backends& b) {
    return std::make_unique<engine::Engine>(b.probe, b.dns, b.connect, b.neighbor, b.socketTable,
                                            b.whois, b.interface, b.wifi);
}

} // namespace corvane::test
