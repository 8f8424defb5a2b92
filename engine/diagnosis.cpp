// The quick diagnosis: ten fixed checks run one after the other, from the
// interfaces and their setup out to the gateways, the DNS servers, the
// system's own verdict and a host beyond the local network. Every check ends
// in a verdict; nothing is retried beyond the echo series.

#include "engine/diagnosis_types.h"
#include "engine/engine.h"

#include "net/random_id.h"
#include "proto/dns_message.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::DiagnosisSession {
    uint64_t id = 0;
    DiagnosisOptions options;
    std::function<void(const DiagnosisEvent&)> callback;
    std::chrono::steady_clock::time_point startTime{}; // the start step on the loop thread
    size_t step = 0;                                   // the next check, 0 to 10
    std::vector<net::NetworkInterface> interfaces;     // read once at the start
    std::vector<net::Route> routes;                    // read once at the start
    DiagnosisCheck ipv4Setup;
    DiagnosisCheck ipv6Setup;
    // The outside host's addresses per family: its literal, or what resolved.
    std::vector<proto::IpAddress> ipv4Targets;
    std::vector<proto::IpAddress> ipv6Targets;
    DiagnosisCheck current;                           // the check being run
    int32_t pending = 0;                              // answers still awaited
    std::chrono::steady_clock::time_point lastSend{}; // the last echo of the series
    uint64_t timer = 0;                               // the echo series' next echo
    bool timerArmed = false;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;
using Family = proto::IpAddress::Family;
using Kind = DiagnosisCheckKind;
using Verdict = DiagnosisVerdict;

constexpr size_t kCheckCount = 10;
constexpr size_t kMostDnsServers = 4;
constexpr int32_t kEchoTtl = 64;
constexpr int32_t kEchoPayload = 56;
constexpr milliseconds kEchoTimeout{1000};
constexpr milliseconds kEchoSpacing{1000};
constexpr size_t kMostEchoes = 3;
constexpr size_t kEnoughReplies = 2;
constexpr milliseconds kDnsTimeout{2000};
constexpr milliseconds kConnectTimeout{3000};
constexpr uint16_t kDnsPort = 53;

// DnsServer outcomes.
constexpr int32_t kAnswered = 0;
constexpr int32_t kTimedOut = 1;
constexpr int32_t kRefused = 2;
constexpr int32_t kError = 3;
constexpr int32_t kNotAnAnswer = 4;

// SystemConnectivity levels.
constexpr int32_t kInternet = 2;

bool usable(const net::InterfaceAddress& address) {
    return address.state == net::InterfaceAddress::State::Preferred ||
           address.state == net::InterfaceAddress::State::Deprecated;
}

bool activeLink(const net::NetworkInterface& interface) {
    return interface.up && interface.type != net::NetworkInterface::Type::Loopback;
}

// 169.254.0.0/16.
bool isSelfAssignedV4(const proto::IpAddress& address) {
    return address.bytes[0] == 169 && address.bytes[1] == 254;
}

// 2000::/3.
bool isGlobalV6(const proto::IpAddress& address) {
    return address.bytes[0] >= 0x20 && address.bytes[0] <= 0x3f;
}

const net::NetworkInterface* interfaceWithIndex(const std::vector<net::NetworkInterface>& list,
                                                uint32_t index) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [index](const auto& entry) { return entry.index == index; });
    return found == list.end() ? nullptr : &*found;
}

// Offers the interface's usable addresses of the family to the choice made so
// far: IPv4 takes the first one, and gives up a self-assigned one for a later
// routable one; IPv6 takes the first global unicast one only.
void chooseAddress(const net::NetworkInterface& interface, Family family,
                   std::optional<proto::IpAddress>& chosen) {
    if (!activeLink(interface)) return;
    for (const net::InterfaceAddress& entry : interface.addresses) {
        const proto::IpAddress& address = entry.address;
        if (address.family != family || !usable(entry)) continue;
        if (family == Family::IPv4) {
            if (!chosen || (isSelfAssignedV4(*chosen) && !isSelfAssignedV4(address)))
                chosen = address;
        } else if (!chosen && isGlobalV6(address)) {
            chosen = address;
        }
    }
}

// The setup check of one family: its default route (the lowest metric, read
// as unsigned, the first of equals) and an own address to go with it.
DiagnosisCheck setupCheck(Family family, const std::vector<net::NetworkInterface>& interfaces,
                          const std::vector<net::Route>& routes) {
    DiagnosisCheck check;
    check.kind = family == Family::IPv4 ? Kind::Ipv4Setup : Kind::Ipv6Setup;

    const net::Route* best = nullptr;
    for (const net::Route& route : routes) {
        if (route.destination.family != family || route.prefixLength != 0) continue;
        // Other tables serve only what routing rules send there, and a
        // reject default is no way out.
        if (route.table != net::Route::kMainTable || route.kind != net::Route::Kind::Delivers)
            continue;
        if (!best || uint32_t(route.metric) < uint32_t(best->metric)) best = &route;
    }

    std::optional<proto::IpAddress> chosen;
    if (best) {
        check.route = *best;
        // The address must be one of the route's own interface.
        if (const auto* interface = interfaceWithIndex(interfaces, best->interfaceIndex)) {
            check.interfaceName = interface->name;
            chooseAddress(*interface, family, chosen);
        }
    } else {
        for (const net::NetworkInterface& interface : interfaces)
            chooseAddress(interface, family, chosen);
    }
    check.address = std::move(chosen);

    const bool hasRoute = check.route.has_value();
    if (family == Family::IPv4) {
        if (!check.address || isSelfAssignedV4(*check.address))
            check.verdict = Verdict::Fail;
        else
            check.verdict = hasRoute ? Verdict::Pass : Verdict::Fail;
    } else {
        const bool hasAddress = check.address.has_value();
        if (hasAddress && hasRoute)
            check.verdict = Verdict::Pass;
        else if (hasAddress || hasRoute)
            check.verdict = Verdict::Warning;
        else
            check.verdict = Verdict::Info;
    }
    return check;
}

size_t replies(const std::vector<net::ProbeResult>& pings) {
    return size_t(std::count_if(pings.begin(), pings.end(), [](const net::ProbeResult& ping) {
        return ping.kind == net::ProbeResult::Kind::Reply;
    }));
}

// The root NS query: RD set, one question, nothing else.
std::vector<uint8_t> rootNsQuery(uint16_t id) {
    proto::DnsMessage query;
    query.id = id;
    query.rd = true;
    query.questions.push_back({proto::DnsName{}, proto::DnsType::NS, proto::DnsClass::IN});
    return proto::buildDnsMessage(query);
}

void takeExchange(DiagnosisCheck::DnsServer& entry, uint16_t id,
                  const net::DnsExchangeResult& result) {
    entry.elapsed = result.elapsedMs;
    entry.message = result.message;
    using Status = net::DnsExchangeResult::Status;
    switch (result.status) {
    case Status::Answered: {
        const std::optional<proto::DnsMessage> reply = proto::parseDnsMessage(result.reply);
        if (reply && reply->qr && reply->id == id) {
            entry.outcome = kAnswered;
            entry.rcode = reply->rcode;
        } else {
            entry.outcome = kNotAnAnswer;
        }
        break;
    }
    case Status::TimedOut:
        entry.outcome = kTimedOut;
        break;
    case Status::Refused:
        entry.outcome = kRefused;
        break;
    case Status::Error:
        entry.outcome = kError;
        break;
    }
}

} // namespace

uint64_t Engine::startDiagnosis(const DiagnosisOptions& options,
                                std::function<void(const DiagnosisEvent&)> callback) {
    auto session = std::make_shared<DiagnosisSession>();
    session->options = options;
    session->options.port = std::max<uint16_t>(options.port, 1);
    session->callback = std::move(callback);
    return startSession(
        diagnosisSessions, std::move(session),
        [this](const std::shared_ptr<DiagnosisSession>& session) { beginDiagnosis(session); });
}

void Engine::stopDiagnosis(uint64_t id) {
    stopSession(diagnosisSessions, id, &Engine::endDiagnosis);
}

void Engine::endDiagnosis(uint64_t id) {
    endSession(diagnosisSessions, id);
}

void Engine::beginDiagnosis(const std::shared_ptr<DiagnosisSession>& session) {
    session->startTime = std::chrono::steady_clock::now();
    // The tables are read on a worker; without one both stay empty.
    using Tables = std::pair<std::vector<net::NetworkInterface>, std::vector<net::Route>>;
    readForSession(
        session,
        [backend = interfaceBackend] { return Tables(backend->interfaces(), backend->routes()); },
        [this](const std::shared_ptr<DiagnosisSession>& session, Tables& tables) {
            session->interfaces = std::move(tables.first);
            session->routes = std::move(tables.second);
            session->ipv4Setup = setupCheck(Family::IPv4, session->interfaces, session->routes);
            session->ipv6Setup = setupCheck(Family::IPv6, session->interfaces, session->routes);
            // No IPv4 address on a network whose IPv6 works: taken to be IPv6-only.
            if (!session->ipv4Setup.address && session->ipv6Setup.verdict == Verdict::Pass)
                session->ipv4Setup.verdict = Verdict::Info;
            diagnoseNext(session);
        },
        [](std::string) { return Tables(); });
}

void Engine::diagnoseNext(const std::shared_ptr<DiagnosisSession>& session) {
    if (session->stopped) return;
    const std::string& host = session->options.host;
    Kind kind;
    for (;;) {
        if (session->step >= kCheckCount) {
            const std::chrono::duration<double, std::milli> elapsed =
                std::chrono::steady_clock::now() - session->startTime;
            emit(*session, DiagnosisEvent(std::in_place_type<DiagnosisFinished>, elapsed.count()));
            endDiagnosis(session->id);
            return;
        }
        kind = Kind(session->step++);
        // Without an outside host there is nothing to reach; a literal needs
        // no resolution.
        if ((kind == Kind::Ipv4Outside || kind == Kind::Ipv6Outside) && host.empty()) continue;
        if (kind == Kind::Resolution) {
            if (std::optional<proto::IpAddress> literal = proto::IpAddress::parse(host)) {
                auto& targets = literal->isV4() ? session->ipv4Targets : session->ipv6Targets;
                targets.push_back(std::move(*literal));
                continue;
            }
        }
        break;
    }

    session->current = DiagnosisCheck{};
    session->current.kind = kind;
    if (!emit(*session, DiagnosisEvent(std::in_place_type<DiagnosisStepStarted>, kind))) return;

    DiagnosisCheck& check = session->current;
    switch (kind) {
    case Kind::Interfaces:
        for (const net::NetworkInterface& interface : session->interfaces)
            if (activeLink(interface)) check.interfaces.push_back(interface);
        check.verdict = check.interfaces.empty() ? Verdict::Fail : Verdict::Pass;
        diagnosed(session);
        break;
    case Kind::Ipv4Setup:
        check = session->ipv4Setup;
        diagnosed(session);
        break;
    case Kind::Ipv6Setup:
        check = session->ipv6Setup;
        diagnosed(session);
        break;
    case Kind::Ipv4Gateway:
        diagnoseGateway(session, session->ipv4Setup);
        break;
    case Kind::Ipv6Gateway:
        diagnoseGateway(session, session->ipv6Setup);
        break;
    case Kind::DnsServers:
        diagnoseDnsServers(session);
        break;
    case Kind::SystemConnectivity:
        diagnoseSystemConnectivity(session);
        break;
    case Kind::Resolution:
        diagnoseResolution(session);
        break;
    case Kind::Ipv4Outside:
        diagnoseOutside(session, session->ipv4Targets);
        break;
    case Kind::Ipv6Outside:
        diagnoseOutside(session, session->ipv6Targets);
        break;
    }
}

void Engine::diagnosed(const std::shared_ptr<DiagnosisSession>& session) {
    if (session->stopped) return;
    // The next check starts afresh, so the finished one is handed over whole.
    const DiagnosisEvent event(std::in_place_type<DiagnosisCheck>, std::move(session->current));
    if (!emit(*session, event)) return;
    diagnoseNext(session);
}

void Engine::diagnoseGateway(const std::shared_ptr<DiagnosisSession>& session,
                             const DiagnosisCheck& setup) {
    DiagnosisCheck& check = session->current;
    check.route = setup.route;
    check.interfaceName = setup.interfaceName;
    if (!setup.route || !setup.route->gateway) {
        // No default route, or an on-link one: there is no gateway to ask.
        diagnosed(session);
        return;
    }
    const proto::IpAddress gateway = *setup.route->gateway;
    const uint32_t interfaceIndex = setup.route->interfaceIndex;
    check.address = gateway;
    diagnosisPing(session, gateway, [this, session, gateway, interfaceIndex] {
        DiagnosisCheck& check = session->current;
        const size_t answered = replies(check.pings);
        if (answered > 0) {
            check.verdict = answered == check.pings.size() ? Verdict::Pass : Verdict::Warning;
            diagnosed(session);
            return;
        }
        // Silent to echoes; the neighbour cache tells whether it is on the link.
        net::NeighborRequest request{gateway, interfaceIndex};
        callBackend<net::NeighborResult>(
            [this, &request](auto callback) {
                neighborBackend->resolveNeighbor(loop, request, std::move(callback));
            },
            [this, session](const net::NeighborResult& result) {
                if (session->stopped) return;
                DiagnosisCheck& check = session->current;
                check.neighbor = result;
                check.verdict = result.status == net::NeighborResult::Status::Found
                                    ? Verdict::Warning
                                    : Verdict::Fail;
                diagnosed(session);
            },
            [](std::string reason) {
                net::NeighborResult result;
                result.status = net::NeighborResult::Status::Error;
                result.message = std::move(reason);
                return result;
            });
    });
}

void Engine::diagnoseDnsServers(const std::shared_ptr<DiagnosisSession>& session) {
    // The configuration is read on a worker; without one no server is known.
    readForSession(
        session, [backend = dnsBackend] { return backend->systemServers(); },
        [this](const std::shared_ptr<DiagnosisSession>& session,
               std::vector<net::SystemDnsServer>& servers) {
            askDiagnosisDnsServers(session, std::move(servers));
        },
        [](std::string) { return std::vector<net::SystemDnsServer>(); });
}

void Engine::askDiagnosisDnsServers(const std::shared_ptr<DiagnosisSession>& session,
                                    std::vector<net::SystemDnsServer> servers) {
    if (servers.size() > kMostDnsServers) servers.resize(kMostDnsServers);
    DiagnosisCheck& check = session->current;
    if (servers.empty()) {
        check.verdict = Verdict::Fail;
        diagnosed(session);
        return;
    }

    check.dnsServers.reserve(servers.size());
    for (net::SystemDnsServer& server : servers) {
        DiagnosisCheck::DnsServer entry;
        entry.server = std::move(server.address);
        check.dnsServers.push_back(std::move(entry));
    }
    session->pending = int32_t(check.dnsServers.size());

    for (size_t index = 0; index < check.dnsServers.size(); ++index) {
        // Ids from the kernel's random source, so that no off-path sender can
        // guess them and pass a forged answer for the server's.
        const uint16_t id = net::randomQueryId();
        net::DnsExchange exchange;
        exchange.server = check.dnsServers[index].server;
        exchange.port = kDnsPort;
        exchange.transport = net::DnsExchange::Transport::Udp;
        exchange.message = rootNsQuery(id);
        exchange.timeoutMs = kDnsTimeout.count();
        callBackend<net::DnsExchangeResult>(
            [this, &exchange](auto callback) {
                dnsBackend->exchange(loop, exchange, std::move(callback));
            },
            [this, session, index, id](const net::DnsExchangeResult& result) {
                if (session->stopped) return;
                DiagnosisCheck& check = session->current;
                takeExchange(check.dnsServers[index], id, result);
                if (--session->pending > 0) return;
                const size_t good = size_t(
                    std::count_if(check.dnsServers.begin(), check.dnsServers.end(),
                                  [](const DiagnosisCheck::DnsServer& server) {
                                      return server.outcome == kAnswered && server.rcode == 0;
                                  }));
                if (good == check.dnsServers.size())
                    check.verdict = Verdict::Pass;
                else if (good == 0)
                    check.verdict = Verdict::Fail;
                else
                    check.verdict = Verdict::Warning;
                diagnosed(session);
            },
            [](std::string reason) {
                net::DnsExchangeResult result;
                result.status = net::DnsExchangeResult::Status::Error;
                result.message = std::move(reason);
                return result;
            });
    }
}

void Engine::diagnoseSystemConnectivity(const std::shared_ptr<DiagnosisSession>& session) {
    runWorker([backend = interfaceBackend] { return backend->systemConnectivity(); },
              [this, session](const std::optional<net::SystemConnectivity>& result) {
                  if (session->stopped) return;
                  DiagnosisCheck& check = session->current;
                  check.systemConnectivity = result;
                  if (!result)
                      check.verdict = Verdict::Skipped;
                  else if (result->captivePortal)
                      check.verdict = Verdict::Warning;
                  else if (result->ipv4 == kInternet || result->ipv6 == kInternet)
                      check.verdict = Verdict::Pass;
                  else
                      check.verdict = Verdict::Fail;
                  diagnosed(session);
              },
              // Without a worker there is no verdict to report.
              [](std::string) { return std::optional<net::SystemConnectivity>(); });
}

void Engine::diagnoseResolution(const std::shared_ptr<DiagnosisSession>& session) {
    DiagnosisCheck& check = session->current;
    check.host = session->options.host;
    if (check.host.empty()) {
        diagnosed(session);
        return;
    }
    session->pending = 2;
    for (const Family family : {Family::IPv4, Family::IPv6}) {
        resolve(check.host, family, [this, session, family](const net::ResolveResult& result) {
            if (session->stopped) return;
            DiagnosisCheck& check = session->current;
            if (result.address) {
                auto& targets =
                    family == Family::IPv4 ? session->ipv4Targets : session->ipv6Targets;
                targets.push_back(*result.address);
            } else if (result.status != net::ResolveResult::Status::NoAddress &&
                       check.resolveStatus == int32_t(net::ResolveResult::Status::Ok)) {
                check.resolveStatus = int32_t(result.status);
                check.resolveMessage = result.message;
            }
            if (--session->pending > 0) return;

            check.addresses = session->ipv4Targets;
            check.addresses.insert(check.addresses.end(), session->ipv6Targets.begin(),
                                   session->ipv6Targets.end());
            if (check.addresses.empty()) {
                if (check.resolveStatus == int32_t(net::ResolveResult::Status::Ok))
                    check.resolveStatus = int32_t(net::ResolveResult::Status::NoAddress);
                check.verdict = Verdict::Fail;
            } else {
                check.resolveStatus = int32_t(net::ResolveResult::Status::Ok);
                check.verdict = Verdict::Pass;
            }
            diagnosed(session);
        });
    }
}

void Engine::diagnoseOutside(const std::shared_ptr<DiagnosisSession>& session,
                             const std::vector<proto::IpAddress>& targets) {
    DiagnosisCheck& check = session->current;
    check.host = session->options.host;
    if (targets.empty()) {
        diagnosed(session);
        return;
    }
    const proto::IpAddress target = targets.front();
    check.address = target;

    // The route is asked for on a worker; without one the check has none.
    readForSession(
        session, [backend = interfaceBackend, target] { return backend->lookupRoute(target); },
        [this, target](const std::shared_ptr<DiagnosisSession>& session, net::RouteLookup& lookup) {
            DiagnosisCheck& check = session->current;
            if (lookup.route) {
                if (const auto* interface =
                        interfaceWithIndex(session->interfaces, lookup.route->interfaceIndex))
                    check.interfaceName = interface->name;
                check.route = std::move(lookup.route);
            }
            reachOutside(session, target);
        },
        [](std::string reason) {
            net::RouteLookup lookup;
            lookup.message = std::move(reason);
            return lookup;
        });
}

void Engine::reachOutside(const std::shared_ptr<DiagnosisSession>& session,
                          const proto::IpAddress& target) {
    diagnosisPing(session, target, [this, session, target] {
        net::ConnectRequest request;
        request.address = target;
        request.port = session->options.port;
        request.timeoutMs = kConnectTimeout.count();
        callBackend<net::ConnectResult>(
            [this, &request](auto callback) {
                connectBackend->connect(loop, request, std::move(callback));
            },
            [this, session](const net::ConnectResult& result) {
                if (session->stopped) return;
                DiagnosisCheck& check = session->current;
                check.connection = result;
                using ConnectKind = net::ConnectResult::Kind;
                if (replies(check.pings) > 0)
                    check.verdict =
                        result.kind == ConnectKind::Open ? Verdict::Pass : Verdict::Warning;
                else
                    // An open or refused port still shows the host is there.
                    check.verdict =
                        result.kind == ConnectKind::Open || result.kind == ConnectKind::Refused
                            ? Verdict::Warning
                            : Verdict::Fail;
                diagnosed(session);
            },
            [](std::string reason) {
                net::ConnectResult result;
                result.kind = net::ConnectResult::Kind::Error;
                result.message = std::move(reason);
                return result;
            });
    });
}

void Engine::diagnosisPing(const std::shared_ptr<DiagnosisSession>& session,
                           const proto::IpAddress& target, std::function<void()> continuation) {
    net::ProbeRequest request;
    request.target = target;
    request.ttl = kEchoTtl;
    request.payloadSize = kEchoPayload;
    request.dontFragment = false;
    request.timeoutMs = kEchoTimeout.count();
    session->lastSend = std::chrono::steady_clock::now();
    sendEcho(request, [this, session, target,
                       continuation = std::move(continuation)](const net::ProbeResult& result) {
        if (session->stopped) return;
        std::vector<net::ProbeResult>& pings = session->current.pings;
        pings.push_back(result);
        if (replies(pings) >= kEnoughReplies || pings.size() >= kMostEchoes ||
            result.kind == net::ProbeResult::Kind::Error) {
            continuation();
            return;
        }
        // One second after the previous send, or at once when that is past.
        afterInterval(session, kEchoSpacing, [this, session, target, continuation] {
            if (!session->stopped) diagnosisPing(session, target, continuation);
        });
    });
}

} // namespace corvane::engine
