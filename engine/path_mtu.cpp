// The path MTU search: Don't Fragment echoes of chosen IP packet sizes, one
// at a time, narrowing the range between the largest size answered and the
// smallest known not to pass. A router's next-hop MTU is tried first when it
// lies in that range; otherwise the range is halved. Sizes that vanish
// without a too-big answer count as not passing after `tries` time-outs.

#include "engine/engine.h"
#include "engine/path_mtu_types.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::PathMtuSession {
    uint64_t id = 0;
    PathMtuOptions options;
    std::function<void(const PathMtuEvent&)> callback;
    proto::IpAddress address;
    int low = 0;                   // the smallest size the search may fall back to
    int high = 0;                  // the first size probed; never changed
    int confirmed = 0;             // the largest size answered; 0 none
    int tooBig = 0;                // the smallest size known not to pass
    bool tooBigByTimeouts = false; // the latest lowering of tooBig came from time-outs
    int hint = 0;                  // the next-hop MTU a router reported; 0 none
    std::optional<proto::IpAddress> reporter;
    bool hintTried = false;
    int size = 0;        // the size being probed
    int triesAtSize = 0; // probes sent at size since it was chosen
    int nextSequence = 1;
    std::chrono::steady_clock::time_point start{};
    std::chrono::steady_clock::time_point lastSend{};
    uint64_t timer = 0; // pacing
    bool timerArmed = false;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using Kind = net::ProbeResult::Kind;

constexpr int kMaxPacket = 65535;
constexpr int kDefaultMtu = 1500;
constexpr int kFloorV4 = 576;  // every IPv4 host must take this
constexpr int kFloorV6 = 1280; // every IPv6 link must carry this
constexpr int kHeadersV4 = 20 + 8;
constexpr int kHeadersV6 = 40 + 8;

PathMtuOptions clamped(const PathMtuOptions& options) {
    PathMtuOptions result = options;
    result.timeout = std::clamp(options.timeout, milliseconds(100), milliseconds(60000));
    result.interval = std::max(options.interval, milliseconds(200));
    result.tries = std::clamp(options.tries, 1, 5);
    return result;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

uint64_t Engine::startPathMtu(const std::string& host, const PathMtuOptions& options,
                              std::function<void(const PathMtuEvent&)> callback) {
    auto session = std::make_shared<PathMtuSession>();
    session->options = clamped(options);
    session->callback = std::move(callback);
    return startResolvedSession(
        pathMtuSessions, std::move(session), host,
        [](const net::ResolveResult& result) {
            return PathMtuFailed{0, static_cast<int>(result.status), result.message};
        },
        &Engine::beginPathMtu, &Engine::endPathMtu);
}

void Engine::stopPathMtu(uint64_t id) {
    stopSession(pathMtuSessions, id, &Engine::endPathMtu);
}

void Engine::endPathMtu(uint64_t id) {
    endSession(pathMtuSessions, id);
}

void Engine::beginPathMtu(const std::shared_ptr<PathMtuSession>& session,
                          const proto::IpAddress& address) {
    PathMtuSession& search = *session;
    search.address = address;

    // The route and the interface's MTU are read on a worker; without one
    // the search starts from the default bound.
    readForSession(
        session,
        [backend = interfaceBackend, address] {
            PathMtuStarted started{address, 0, {}, 0, 0, 0};
            const net::RouteLookup lookup = backend->lookupRoute(address);
            if (lookup.route) {
                started.interfaceIndex = lookup.route->interfaceIndex;
                for (net::NetworkInterface& interface : backend->interfaces()) {
                    if (interface.index != started.interfaceIndex) continue;
                    started.interfaceName = std::move(interface.name);
                    started.mtu = interface.mtu;
                    break;
                }
                if (lookup.interfaceMtu > 0) started.mtu = lookup.interfaceMtu;
            }
            return started;
        },
        [this](const std::shared_ptr<PathMtuSession>& session, PathMtuStarted& started) {
            startPathMtuSearch(session, std::move(started));
        },
        [address](std::string) { return PathMtuStarted{address, 0, {}, 0, 0, 0}; });
}

void Engine::startPathMtuSearch(const std::shared_ptr<PathMtuSession>& session,
                                PathMtuStarted started) {
    PathMtuSession& search = *session;
    const proto::IpAddress& address = search.address;
    search.high = started.mtu > 0 ? std::min(started.mtu, kMaxPacket) : kDefaultMtu;
    search.low = std::min(search.high, address.isV6() ? kFloorV6 : kFloorV4);
    search.tooBig = search.high + 1;
    started.low = search.low;
    started.high = search.high;
    if (!emit(search, std::move(started))) return;

    search.start = Clock::now();
    search.size = search.high;
    probePathMtu(session);
}

void Engine::probePathMtu(const std::shared_ptr<PathMtuSession>& session) {
    PathMtuSession& search = *session;
    ++search.triesAtSize;

    net::ProbeRequest request;
    request.target = search.address;
    request.ttl = 64;
    request.payloadSize = search.size - (search.address.isV6() ? kHeadersV6 : kHeadersV4);
    request.dontFragment = true;
    request.timeoutMs = search.options.timeout.count();

    PathMtuProbe probe;
    probe.sequence = search.nextSequence++;
    probe.size = search.size;
    probe.attempt = search.triesAtSize;
    probe.time = eventTimeNow();
    search.lastSend = Clock::now();
    sendEcho(request, [this, session, probe](const net::ProbeResult& result) mutable {
        probe.result = result;
        pathMtuProbed(session, std::move(probe));
    });
}

void Engine::pathMtuProbed(const std::shared_ptr<PathMtuSession>& session, PathMtuProbe probe) {
    PathMtuSession& search = *session;
    if (search.stopped) return;

    const int size = probe.size;
    const Kind kind = probe.result.kind;
    bool settled = true;
    switch (kind) {
    case Kind::PacketTooBig: {
        if (size < search.tooBig) {
            search.tooBig = size;
            search.tooBigByTimeouts = false;
        }
        // A next-hop MTU is only of use when it lies between the floor and
        // the size that did not pass; anything else is a plain too-big.
        const int reported = probe.result.mtu;
        if (search.low <= reported && reported < size) {
            search.hint = reported;
            search.reporter = probe.result.responder;
            search.hintTried = false;
            search.tooBig = std::min(reported + 1, search.tooBig);
        }
        break;
    }
    case Kind::Timeout:
        if (search.triesAtSize < search.options.tries) {
            settled = false;
        } else if (size < search.tooBig) {
            search.tooBig = size;
            search.tooBigByTimeouts = true;
        }
        break;
    case Kind::Reply:
        search.confirmed = std::max(search.confirmed, size);
        break;
    default:
        break;
    }

    probe.confirmed = search.confirmed;
    probe.high = search.tooBig;
    const PathMtuEvent event(std::in_place_type<PathMtuProbe>, std::move(probe));
    if (!emit(search, event)) return;

    if (kind == Kind::TtlExpired || kind == Kind::Unreachable || kind == Kind::Error ||
        kind == Kind::Refused) {
        emit(search, PathMtuFailed{2, 0, std::get<PathMtuProbe>(event).result.message});
        endPathMtu(search.id);
        return;
    }

    if (settled) {
        search.triesAtSize = 0;
        int next = 0;
        bool chosen = false;
        if (search.confirmed == 0) {
            if (search.low >= search.tooBig) {
                emit(search, PathMtuFailed{1, 0, {}});
                endPathMtu(search.id);
                return;
            }
            if (search.size != search.low) {
                next = search.hint > 0 && !search.hintTried ? search.hint : search.low;
                chosen = true;
            }
        } else if (search.tooBig - search.confirmed <= 1) {
            emit(search,
                 PathMtuFound{search.confirmed,
                              search.tooBigByTimeouts && search.tooBig <= search.high, search.hint,
                              search.reporter, millisecondsSince(search.start)});
            endPathMtu(search.id);
            return;
        }
        if (!chosen) {
            if (search.confirmed < search.hint && search.hint < search.tooBig && !search.hintTried)
                next = search.hint;
            else if (search.confirmed > 0)
                next = (search.confirmed + search.tooBig) / 2;
            else
                next = search.low;
        }
        search.size = next;
        if (next == search.hint) search.hintTried = true;
    }

    // After an unsettled time-out this probes the same size again.
    afterInterval(session, search.options.interval, [this, session] { probePathMtu(session); });
}

} // namespace corvane::engine
