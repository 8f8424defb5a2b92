// Name lookups of a discovery session: the reverse DNS name of each new
// address, looked up by the system resolver on worker threads, and the names
// that each new machine gives itself, asked of it directly by unicast: the PTR
// of its reverse name over mDNS (UDP 5353) and LLMNR (UDP 5355), a NetBIOS
// node status request (UDP 137, IPv4 only), and its DNS-SD service types and
// their instances over mDNS.
//
// At most 4 reverse lookups and 8 LAN queries run at once per session; the
// rest wait in the session's queues. Every LAN query goes through the DNS
// backend's exchange on a connected UDP socket, so only datagrams from the
// asked address and port are seen, and an answer must carry the query's id,
// which is drawn from the kernel's random source. A session without watch
// ends once the last of these lookups has come back.

#include "engine/discovery_session.h"
#include "engine/discovery_types.h"

#include "net/random_id.h"
#include "proto/dns_message.h"
#include "proto/netbios.h"

#include <algorithm>
#include <span>

namespace corvane::engine {

namespace {

constexpr int kMostReverseLookups = 4;
constexpr int kMostLanQueries = 8;
constexpr int64_t kLanTimeoutMs = 1000;
// Service types asked about per neighbour; any further ones are dropped.
constexpr size_t kMostServiceTypes = 16;

constexpr uint16_t kMdnsPort = 5353;
constexpr uint16_t kLlmnrPort = 5355;
constexpr uint16_t kNetBiosPort = 137;

// The DNS-SD enumeration of the service types a host offers.
const proto::DnsName& serviceTypesName() {
    static const proto::DnsName name = *proto::DnsName::fromText("_services._dns-sd._udp.local");
    return name;
}

uint16_t portOf(LanQuery::Kind kind) {
    switch (kind) {
    case LanQuery::Kind::LlmnrName:
        return kLlmnrPort;
    case LanQuery::Kind::NetBiosStatus:
        return kNetBiosPort;
    default:
        return kMdnsPort;
    }
}

// The PTR question of a DNS-form query.
proto::DnsName questionOf(const LanQuery& query) {
    switch (query.kind) {
    case LanQuery::Kind::MdnsServiceTypes:
        return serviceTypesName();
    case LanQuery::Kind::MdnsServiceInstances:
        return query.name;
    default:
        return proto::DnsName::reverse(query.address);
    }
}

std::vector<uint8_t> queryMessage(const LanQuery& query, uint16_t id) {
    if (query.kind == LanQuery::Kind::NetBiosStatus) return proto::buildNodeStatusRequest(id);
    proto::DnsMessage message; // every flag clear, no EDNS
    message.id = id;
    message.questions.push_back({questionOf(query), proto::DnsType::PTR, proto::DnsClass::IN});
    return proto::buildDnsMessage(message);
}

// The PTR targets of an answer to the question, in answer order: none unless
// the reply is a response with the query's id and no error.
std::vector<proto::DnsName> ptrTargets(std::span<const uint8_t> reply, uint16_t id,
                                       const proto::DnsName& question) {
    std::vector<proto::DnsName> targets;
    const std::optional<proto::DnsMessage> message = proto::parseDnsMessage(reply);
    if (!message || !message->qr || message->id != id || message->rcode != 0) return targets;
    for (const proto::DnsRecord& record : message->answers) {
        if (record.type != proto::DnsType::PTR || record.malformed || !record.name.sameAs(question))
            continue;
        if (std::optional<proto::DnsName> target = proto::DnsName::fromText(record.text))
            targets.push_back(std::move(*target));
    }
    return targets;
}

// Presentation text without the root's dot: printer.local. gives printer.local.
std::string withoutRootDot(const proto::DnsName& name) {
    std::string text = name.toText();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// _ipp._tcp of _ipp._tcp.local.
std::string serviceTypeText(const proto::DnsName& type) {
    if (type.labels.size() > 1) return type.labels[0] + '.' + type.labels[1];
    return withoutRootDot(type);
}

} // namespace

void Engine::lookUpNeighborNames(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    while (discovery.reverseInFlight < kMostReverseLookups && !discovery.reverseQueue.empty()) {
        proto::IpAddress address = std::move(discovery.reverseQueue.front());
        discovery.reverseQueue.pop_front();
        ++discovery.reverseInFlight;
        runWorker([backend = probeBackend, address] { return backend->reverseName(address); },
                  [this, session, address](const std::string& name) {
                      DiscoverySession& named = *session;
                      --named.reverseInFlight;
                      if (named.stopped) return;
                      if (!name.empty()) {
                          // The neighbour's sighting goes out before its name.
                          reportDiscovery(session);
                          if (named.stopped) return;
                          if (!emit(named, DiscoveryEvent(DiscoveryName{address, name}))) return;
                      }
                      lookUpNeighborNames(session);
                      endDiscoveryIfDone(session);
                  },
                  // No thread for the lookup: the address goes without a name.
                  [](const std::string&) { return std::string(); });
    }
}

void Engine::askLanNames(const std::shared_ptr<DiscoverySession>& session, uint32_t interfaceIndex,
                         const proto::MacAddress& mac, const proto::IpAddress& address) {
    DiscoverySession& discovery = *session;
    const std::string base = macKey(interfaceIndex, mac);
    using Kind = LanQuery::Kind;
    // Each machine once per protocol, through the first address that got here.
    if (discovery.lanAsked.insert(base + "|mdns")) {
        discovery.lanQueue.push_back({address, Kind::MdnsName, {}});
        discovery.lanQueue.push_back({address, Kind::MdnsServiceTypes, {}});
    }
    if (discovery.lanAsked.insert(base + "|llmnr"))
        discovery.lanQueue.push_back({address, Kind::LlmnrName, {}});
    if (address.isV4() && discovery.lanAsked.insert(base + "|netbios"))
        discovery.lanQueue.push_back({address, Kind::NetBiosStatus, {}});
    sendLanQueries(session);
}

void Engine::sendLanQueries(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    while (discovery.lanInFlight < kMostLanQueries && !discovery.lanQueue.empty()) {
        LanQuery query = std::move(discovery.lanQueue.front());
        discovery.lanQueue.pop_front();
        // Not from the engine's seeded generator: a sender off the path must
        // not be able to predict the ids and slip in names of its own.
        const uint16_t id = net::randomQueryId();
        net::DnsExchange request;
        request.server = query.address;
        request.port = portOf(query.kind);
        request.transport = net::DnsExchange::Transport::Udp;
        request.timeoutMs = kLanTimeoutMs;
        request.message = queryMessage(query, id);
        ++discovery.lanInFlight;
        callBackend<net::DnsExchangeResult>(
            [this, &request](auto callback) {
                dnsBackend->exchange(loop, request, std::move(callback));
            },
            [this, session, query = std::move(query), id](const net::DnsExchangeResult& result) {
                lanNameAnswered(session, query, id, result);
            },
            [](std::string reason) {
                net::DnsExchangeResult result;
                result.status = net::DnsExchangeResult::Status::Error;
                result.message = std::move(reason);
                return result;
            });
    }
}

void Engine::lanNameAnswered(const std::shared_ptr<DiscoverySession>& session,
                             const LanQuery& query, uint16_t id,
                             const net::DnsExchangeResult& result) {
    DiscoverySession& discovery = *session;
    --discovery.lanInFlight;
    if (discovery.stopped) return;
    // A time-out, a refusal or a failure counts as no answer.
    const bool answered = result.status == net::DnsExchangeResult::Status::Answered;
    using Kind = LanQuery::Kind;

    // Sends a name the neighbour gave itself, after its sighting; false when
    // the session was stopped meanwhile.
    const auto sendLanName = [&](LanNameProtocol protocol, std::string name, std::string group) {
        reportDiscovery(session);
        if (discovery.stopped) return false;
        return emit(discovery, DiscoveryEvent(DiscoveryLanName{query.address, protocol,
                                                               std::move(name), std::move(group)}));
    };

    switch (query.kind) {
    case Kind::MdnsName:
    case Kind::LlmnrName: {
        if (!answered) break;
        const std::vector<proto::DnsName> targets =
            ptrTargets(result.reply, id, proto::DnsName::reverse(query.address));
        if (targets.empty()) break;
        const LanNameProtocol protocol =
            query.kind == Kind::MdnsName ? LanNameProtocol::Mdns : LanNameProtocol::Llmnr;
        if (!sendLanName(protocol, withoutRootDot(targets.front()), {})) return;
        break;
    }
    case Kind::NetBiosStatus: {
        if (!answered) break;
        const std::optional<proto::NetBiosNodeStatus> status =
            proto::parseNodeStatusResponse(result.reply, id);
        if (!status) break;
        std::string name = status->computerName();
        if (name.empty()) break;
        if (!sendLanName(LanNameProtocol::NetBios, std::move(name), status->workgroup())) return;
        break;
    }
    case Kind::MdnsServiceTypes: {
        if (!answered) break;
        std::vector<proto::DnsName> types = ptrTargets(result.reply, id, serviceTypesName());
        if (types.empty()) break;
        if (types.size() > kMostServiceTypes) types.resize(kMostServiceTypes);
        PendingServices& gathering = discovery.serviceLists[query.address.toString()];
        for (proto::DnsName& type : types) {
            ++gathering.pending;
            discovery.lanQueue.push_back(
                {query.address, Kind::MdnsServiceInstances, std::move(type)});
        }
        break;
    }
    case Kind::MdnsServiceInstances: {
        const std::string addressKey = query.address.toString();
        const std::string typeText = serviceTypeText(query.name);
        PendingServices& gathering = discovery.serviceLists[addressKey];
        if (answered) {
            for (const proto::DnsName& instance : ptrTargets(result.reply, id, query.name))
                if (instance.labels.size() > query.name.labels.size())
                    gathering.services.push_back({typeText, instance.labels.front()});
        }
        // Every type asked is listed, even one that named no instance.
        if (std::none_of(gathering.services.begin(), gathering.services.end(),
                         [&](const DnsSdService& service) { return service.type == typeText; }))
            gathering.services.push_back({typeText, {}});
        if (--gathering.pending > 0) break;
        std::vector<DnsSdService> services = std::move(gathering.services);
        discovery.serviceLists.erase(addressKey);
        reportDiscovery(session);
        if (discovery.stopped) return;
        if (!emit(discovery, DiscoveryEvent(DiscoveryServices{query.address, std::move(services)})))
            return;
        break;
    }
    }
    sendLanQueries(session);
    endDiscoveryIfDone(session);
}

} // namespace corvane::engine
