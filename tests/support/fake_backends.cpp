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

std::unique_ptr<engine::Engine>
FakeBackends::makeEngine(std::shared_ptr<net::ConnectBackend> connectBackend, bool withWifi) const {
    return std::make_unique<engine::Engine>(
        probe, dns, connectBackend ? std::move(connectBackend) : connect, neighbor, socketTable,
        whois, interface, withWifi ? wifi : nullptr);
}

} // namespace corvane::test
