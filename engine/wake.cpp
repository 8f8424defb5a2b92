// The wake session: one magic packet for a MAC address out of one interface,
// to the directed broadcast of each IPv4 network on it and to ff02::1 on its
// link. The interface read and the sends run on a worker; back on the loop
// thread the session reports and ends itself.

#include "engine/engine.h"
#include "engine/wake_types.h"

#include "proto/address_range.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::WakeSession {
    uint64_t id = 0;
    std::function<void(const WakeSent&)> callback;
    bool stopped = false;
};

namespace {

using net::InterfaceAddress;

bool usable(const InterfaceAddress& address) {
    return address.state == InterfaceAddress::State::Preferred ||
           address.state == InterfaceAddress::State::Deprecated;
}

bool sameAddress(const proto::IpAddress& a, const proto::IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes && a.zone == b.zone;
}

bool isLinkLocalV6(const proto::IpAddress& address) {
    return address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80;
}

// The directed broadcasts of the interface's IPv4 networks, each sent from
// the first address in it, then the all-nodes group sent from the first
// link-local address (or, without one, the first IPv6 address of any kind).
std::vector<net::WakeTarget> wakeTargets(const net::NetworkInterface& interface) {
    std::vector<net::WakeTarget> targets;
    for (const InterfaceAddress& entry : interface.addresses) {
        if (!entry.address.isV4() || !usable(entry)) continue;
        // A /31 or /32 has no broadcast address, a /0 no network to speak of.
        if (entry.prefixLength < 1 || entry.prefixLength > 30) continue;
        proto::IpAddress broadcast =
            proto::AddressRange::fromPrefix(entry.address, entry.prefixLength).last;
        const bool known = std::any_of(targets.begin(), targets.end(), [&](const auto& target) {
            return sameAddress(target.target, broadcast);
        });
        if (!known) targets.push_back({std::move(broadcast), entry.address});
    }

    const InterfaceAddress* source = nullptr;
    for (const InterfaceAddress& entry : interface.addresses) {
        if (!entry.address.isV6() || !usable(entry)) continue;
        if (isLinkLocalV6(entry.address)) {
            source = &entry;
            break;
        }
        if (!source) source = &entry;
    }
    if (source) {
        proto::IpAddress allNodes = *proto::IpAddress::parse("ff02::1");
        allNodes.zone = std::to_string(interface.index);
        targets.push_back({std::move(allNodes), source->address});
    }
    return targets;
}

} // namespace

uint64_t Engine::startWake(uint32_t interfaceIndex, const proto::MacAddress& mac,
                           std::function<void(const WakeSent&)> callback) {
    auto session = std::make_shared<WakeSession>();
    session->callback = std::move(callback);
    return startSession(wakeSessions, std::move(session),
                        [this, interfaceIndex, mac](const std::shared_ptr<WakeSession>& session) {
                            wake(session, interfaceIndex, mac);
                        });
}

void Engine::stopWake(uint64_t id) {
    stopSession(wakeSessions, id, &Engine::endWake);
}

void Engine::endWake(uint64_t id) {
    endSession(wakeSessions, id);
}

void Engine::wake(const std::shared_ptr<WakeSession>& session, uint32_t interfaceIndex,
                  const proto::MacAddress& mac) {
    WakeSent sent;
    sent.interfaceIndex = interfaceIndex;
    sent.mac = mac;
    readForSession(
        session,
        [interfaces = interfaceBackend, neighbors = neighborBackend, sent]() mutable {
            const std::vector<net::NetworkInterface> list = interfaces->interfaces();
            const auto interface =
                std::find_if(list.begin(), list.end(), [&](const net::NetworkInterface& entry) {
                    return entry.index == sent.interfaceIndex;
                });
            if (interface == list.end()) {
                sent.error = kWakeNoInterfaceText;
            } else if (!interface->up) {
                sent.error = kWakeInterfaceDownText;
            } else {
                net::WakeRequest request;
                request.interfaceIndex = sent.interfaceIndex;
                request.mac = sent.mac;
                request.targets = wakeTargets(*interface);
                if (request.targets.empty()) {
                    sent.error = kWakeNoAddressText;
                } else {
                    net::WakeResult result = neighbors->sendWake(request);
                    sent.destinations = std::move(result.sent);
                    sent.error = std::move(result.message);
                }
            }
            sent.time = eventTimeNow();
            return sent;
        },
        [this](const std::shared_ptr<WakeSession>& session, const WakeSent& sent) {
            emit(*session, sent);
            endWake(session->id);
        },
        // Without a worker nothing was sent; the reason is the event's error.
        [sent](std::string reason) {
            WakeSent failed = sent;
            failed.error = std::move(reason);
            failed.time = eventTimeNow();
            return failed;
        });
}

} // namespace corvane::engine
