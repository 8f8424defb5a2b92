// Neighbour sightings of a discovery session: reads of the neighbour cache,
// the all-nodes pings, and the merge that decides whether a sighting is news
// (a new address, an address that changed hands, a neighbour newly known as a
// router), guesses the EUI-64 addresses of new MACs and starts the name
// lookups of new neighbours.

#include "engine/discovery_session.h"
#include "engine/discovery_types.h"

#include <algorithm>

namespace corvane::engine {

namespace {

using Family = proto::IpAddress::Family;

// Entries of these states are confirmed by the cache itself.
bool confirmedState(int32_t state) {
    return state == 0 || state == 4;
}

bool familyEnabled(const DiscoveryOptions& options, const proto::IpAddress& address) {
    return address.isV4() ? options.ipv4 : options.ipv6;
}

// The entry's address is among the responders; a link-local responder must
// also have answered on the entry's interface.
bool isResponder(const net::Neighbor& entry, const std::vector<proto::IpAddress>& responders) {
    return std::any_of(responders.begin(), responders.end(), [&](const proto::IpAddress& r) {
        if (compareAddresses(r, entry.address) != 0) return false;
        return !isLinkLocalUnicast(r) || r.zone == std::to_string(entry.interfaceIndex);
    });
}

} // namespace

// ---- Rules on the session's own state ----

void Engine::DiscoverySession::addTarget(DiscoveryTarget target) {
    const std::string text = addressText(target.address);
    std::string key = std::to_string(target.interfaceIndex) + '|' + text;
    if (macByAddress.contains(key) || ownAddresses.contains(text)) return;
    if (!targetKeys.insert(key)) return;
    targets.push_back(std::move(target));
    pendingKeys.insert(std::move(key));
    dirty = true;
}

bool Engine::DiscoverySession::isOwn(const proto::IpAddress& address,
                                     const proto::MacAddress& mac) const {
    return ownAddresses.contains(addressText(address)) ||
           std::find(ownMacs.begin(), ownMacs.end(), mac) != ownMacs.end();
}

const net::NetworkInterface*
Engine::DiscoverySession::planInterface(uint32_t interfaceIndex) const {
    for (const net::NetworkInterface& interface : plan.interfaces)
        if (interface.index == interfaceIndex) return &interface;
    return nullptr;
}

bool Engine::DiscoverySession::onPlan(uint32_t interfaceIndex,
                                      const proto::IpAddress& address) const {
    const net::NetworkInterface* interface = planInterface(interfaceIndex);
    if (interface == nullptr || !familyEnabled(options, address)) return false;
    if (!plan.automatic) {
        for (const DiscoveryPlan::Sweep& sweep : plan.sweeps)
            if (sweep.interfaceIndex == interfaceIndex && sweep.range.contains(address))
                return true;
        for (const DiscoveryPlan::TooBig& part : plan.tooBig)
            if (part.interfaceIndex == interfaceIndex && part.range.contains(address)) return true;
        return false;
    }
    if (address.isV6()) return true;
    // The whole network counts, not only the /24 that a large one is narrowed to.
    for (const InterfaceNetwork& pair : interfaceNetworks(*interface, Family::IPv4))
        if (pair.network.contains(address)) return true;
    return false;
}

bool Engine::DiscoverySession::skips(const DiscoveryTarget& target) const {
    if (sightedKeys.contains(neighborKey(target.interfaceIndex, target.address))) return true;
    if (target.method != DiscoveryMethod::Eui64 || !target.mac) return false;
    const auto* known = addressesByMac.peek(macKey(target.interfaceIndex, *target.mac));
    if (known == nullptr) return false;
    const proto::AddressRange block = proto::AddressRange::fromPrefix(target.address, 64);
    return std::any_of(known->begin(), known->end(),
                       [&](const proto::IpAddress& address) { return block.contains(address); });
}

void Engine::DiscoverySession::addEui64Guesses(uint32_t interfaceIndex,
                                               const proto::MacAddress& mac) {
    const net::NetworkInterface* interface = planInterface(interfaceIndex);
    if (interface == nullptr) return;
    for (const InterfaceNetwork& pair : interfaceNetworks(*interface, Family::IPv6)) {
        if (pair.network.prefixLength() != 64) continue;
        // The guess keeps the network's zone: a link-local one names the interface.
        addTarget(
            {mac.eui64Address(pair.network.first), interfaceIndex, DiscoveryMethod::Eui64, mac});
    }
}

// ---- Cache reads, all-nodes pings and the merge ----

void Engine::readNeighborCache(const std::shared_ptr<DiscoverySession>& session,
                               const std::vector<proto::IpAddress>& responders) {
    DiscoverySession& discovery = *session;
    const std::vector<net::Neighbor> entries = neighborBackend->neighbors();
    const EventTime time = eventTimeNow();

    const auto sight = [&](const net::Neighbor& entry) {
        const std::string key = neighborKey(entry.interfaceIndex, entry.address);
        DiscoveryMethod method = DiscoveryMethod::Cache;
        if (isResponder(entry, responders)) {
            method = DiscoveryMethod::AllNodes;
            discovery.sightedKeys.insert(key);
        } else if (confirmedState(entry.state)) {
            discovery.sightedKeys.insert(key);
        } else if (discovery.pendingKeys.contains(key) || discovery.missingKeys.contains(key)) {
            // The sweep resolves the address itself, or found nobody there.
            return;
        }
        sighted(session, {scopeToInterface(entry.address, entry.interfaceIndex), entry.mac,
                          entry.interfaceIndex, entry.flag, method, time, std::nullopt});
    };

    std::vector<const net::Neighbor*> offPlan;
    for (const net::Neighbor& entry : entries) {
        if (discovery.isOwn(entry.address, entry.mac)) continue;
        if (!familyEnabled(discovery.options, entry.address)) continue;
        if (discovery.onPlan(entry.interfaceIndex, entry.address))
            sight(entry);
        else
            offPlan.push_back(&entry);
    }
    // Off the plan only further addresses of machines already seen there.
    for (const net::Neighbor* entry : offPlan) {
        if (discovery.planInterface(entry->interfaceIndex) != nullptr &&
            discovery.addressesByMac.contains(macKey(entry->interfaceIndex, entry->mac)))
            sight(*entry);
    }
}

void Engine::pingAllNodes(const std::shared_ptr<DiscoverySession>& session,
                          const net::NetworkInterface& interface) {
    const net::InterfaceAddress* linkLocal = nullptr;
    const net::InterfaceAddress* other = nullptr;
    for (const net::InterfaceAddress& entry : interface.addresses) {
        if (!entry.address.isV6() || entry.prefixLength > 127) continue;
        if (isLinkLocalUnicast(entry.address)) {
            if (linkLocal == nullptr) linkLocal = &entry;
        } else if (other == nullptr) {
            other = &entry;
        }
    }
    const uint32_t index = interface.index;
    for (const net::InterfaceAddress* source : {linkLocal, other}) {
        if (source == nullptr) continue;
        ++session->allNodesInFlight;
        const net::AllNodesRequest request{index, scopeToInterface(source->address, index)};
        callBackend<net::AllNodesResult>(
            [this, &request](auto callback) {
                neighborBackend->pingAllNodes(loop, request, std::move(callback));
            },
            [this, session, index](const net::AllNodesResult& result) {
                allNodesAnswered(session, index, result);
            },
            [](std::string reason) {
                net::AllNodesResult result;
                result.message = std::move(reason);
                return result;
            });
    }
}

void Engine::allNodesAnswered(const std::shared_ptr<DiscoverySession>& session,
                              uint32_t interfaceIndex, const net::AllNodesResult& result) {
    DiscoverySession& discovery = *session;
    --discovery.allNodesInFlight;
    if (discovery.stopped) return;
    if (!result.message.empty()) {
        ++discovery.failed;
        discovery.lastError = result.message;
        discovery.dirty = true;
    }
    // Responders already in the cache are sighted at once; the others are
    // resolved.
    readNeighborCache(session, result.responders);
    for (const proto::IpAddress& responder : result.responders) {
        if (discovery.macByAddress.contains(neighborKey(interfaceIndex, responder))) continue;
        if (!discovery.onPlan(interfaceIndex, responder)) continue;
        discovery.addTarget({scopeToInterface(responder, interfaceIndex), interfaceIndex,
                             DiscoveryMethod::AllNodes, std::nullopt});
    }
    scheduleDiscoveryReport(session);
    sweepNeighbors(session);
}

void Engine::sighted(const std::shared_ptr<DiscoverySession>& session, NeighborSighting sighting) {
    DiscoverySession& discovery = *session;
    const std::string key = neighborKey(sighting.interfaceIndex, sighting.address);
    if (!sighting.router) sighting.router = discovery.routerKeys.contains(key);

    if (const auto* known = discovery.macByAddress.find(key)) {
        if (known->mac != sighting.mac) {
            // The address changed hands: the old MAC no longer holds it.
            sighting.previousMac = known->mac;
            if (auto* held =
                    discovery.addressesByMac.find(macKey(sighting.interfaceIndex, known->mac)))
                std::erase_if(*held, [&](const proto::IpAddress& a) {
                    return compareAddresses(a, sighting.address) == 0;
                });
        } else if (!sighting.router || known->router) {
            return; // nothing new
        }
    }
    discovery.macByAddress[key] = {sighting.mac, sighting.router};
    std::vector<proto::IpAddress>& addresses =
        discovery.addressesByMac[macKey(sighting.interfaceIndex, sighting.mac)];
    if (std::none_of(addresses.begin(), addresses.end(), [&](const proto::IpAddress& a) {
            return compareAddresses(a, sighting.address) == 0;
        }))
        addresses.push_back(sighting.address);

    const uint32_t interfaceIndex = sighting.interfaceIndex;
    const proto::MacAddress mac = sighting.mac;
    const proto::IpAddress address = sighting.address;
    discovery.pendingSightings.push_back(std::move(sighting));
    discovery.dirty = true;
    scheduleDiscoveryReport(session);

    const DiscoveryOptions& options = discovery.options;
    if (options.ipv6 && options.guessFromMac) discovery.addEui64Guesses(interfaceIndex, mac);

    // Names: each address once in reverse DNS (link-local ones never), each
    // machine once per LAN protocol.
    if (options.reverseDns && !isLinkLocalUnicast(address)) {
        proto::IpAddress plain = address;
        plain.zone.clear();
        if (discovery.reverseAsked.insert(addressText(plain))) {
            discovery.reverseQueue.push_back(std::move(plain));
            lookUpNeighborNames(session);
        }
    }
    if (options.lanNames) askLanNames(session, interfaceIndex, mac, address);
}

} // namespace corvane::engine
