// Traceroute: one echo at a time with rising TTL, a silent hop tried three
// times, rounds repeated over the path length found so far (the horizon), and
// the reverse names of the responders on at most four worker threads.

#include "engine/engine.h"

#include <algorithm>
#include <deque>

namespace corvane::engine {

struct Engine::TraceSession {
    uint64_t id = 0;
    TraceOptions options;
    std::function<void(const TraceEvent&)> callback;
    std::optional<proto::IpAddress> address;
    std::chrono::steady_clock::time_point lastSend{};
    uint64_t timer = 0; // pacing
    bool timerArmed = false;
    int round = 0;   // 0 before the first
    int horizon = 0; // the path length known so far; starts at maxHops
    bool finished = false;
    // Text forms of every address queued for a lookup, so each is asked once.
    std::unordered_set<std::string> lookedUp;
    std::deque<proto::IpAddress> pendingNames;
    int namesInFlight = 0;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 3;
constexpr int kNameWorkers = 4;

TraceOptions clamped(const TraceOptions& options) {
    TraceOptions result = options;
    result.maxHops = std::clamp(options.maxHops, 1, 64);
    result.payloadSize = std::clamp(options.payloadSize, 0, 65500);
    result.timeout = std::clamp(options.timeout, milliseconds(100), milliseconds(60000));
    result.interval = std::max(options.interval, milliseconds(200));
    result.rounds = std::max(options.rounds, 0);
    return result;
}

// A result that ends the path at its hop.
bool endsPath(net::ProbeResult::Kind kind) {
    using Kind = net::ProbeResult::Kind;
    return kind == Kind::Reply || kind == Kind::Unreachable || kind == Kind::PacketTooBig ||
           kind == Kind::Refused;
}

} // namespace

uint64_t Engine::startTrace(const std::string& host, const TraceOptions& options,
                            std::function<void(const TraceEvent&)> callback) {
    auto session = std::make_shared<TraceSession>();
    session->options = clamped(options);
    session->horizon = session->options.maxHops;
    session->callback = std::move(callback);
    return startResolvedSession(
        traceSessions, std::move(session), host,
        [](const net::ResolveResult& result) {
            return TraceFailed{static_cast<int>(result.status), result.message};
        },
        &Engine::beginTrace, &Engine::endTrace);
}

void Engine::stopTrace(uint64_t id) {
    stopSession(traceSessions, id, &Engine::endTrace);
}

void Engine::endTrace(uint64_t id) {
    endSession(traceSessions, id);
}

void Engine::beginTrace(const std::shared_ptr<TraceSession>& session,
                        const proto::IpAddress& address) {
    session->address = address;
    if (!emit(*session, TraceStarted{address})) return;
    traceRound(session);
}

void Engine::traceRound(const std::shared_ptr<TraceSession>& session) {
    ++session->round;
    if (!emit(*session, TraceRound{session->round, session->horizon})) return;
    traceProbe(session, 1, 1);
}

void Engine::traceProbe(const std::shared_ptr<TraceSession>& session, int ttl, int attempt) {
    net::ProbeRequest request;
    request.target = *session->address;
    request.ttl = ttl;
    request.payloadSize = session->options.payloadSize;
    request.dontFragment = false;
    request.timeoutMs = session->options.timeout.count();
    session->lastSend = Clock::now();
    const EventTime sent = eventTimeNow();
    sendEcho(request, [this, session, round = session->round, ttl, sent,
                       attempt](const net::ProbeResult& result) {
        traced(session, TraceProbe{round, ttl, sent, result, 0, attempt});
    });
}

void Engine::traced(const std::shared_ptr<TraceSession>& session, TraceProbe probe) {
    TraceSession& trace = *session;
    if (trace.stopped) return;

    const int ttl = probe.ttl;
    const int attempt = probe.attempt;
    const net::ProbeResult::Kind kind = probe.result.kind;
    if (endsPath(kind)) {
        trace.horizon = std::min(trace.horizon, ttl);
    } else if (kind == net::ProbeResult::Kind::TtlExpired) {
        // A router at the horizon: the path is at least one hop longer.
        if (ttl == trace.horizon && ttl < trace.options.maxHops) trace.horizon = ttl + 1;
    }
    probe.hops = trace.horizon;

    const TraceEvent event(std::in_place_type<TraceProbe>, std::move(probe));
    if (!emit(trace, event)) return;

    const std::optional<proto::IpAddress>& responder = std::get<TraceProbe>(event).result.responder;
    if (trace.options.reverseDns && responder &&
        trace.lookedUp.insert(responder->toString()).second) {
        trace.pendingNames.push_back(*responder);
        lookUpNames(session);
    }

    const milliseconds interval = trace.options.interval;
    if (kind == net::ProbeResult::Kind::Timeout && attempt < kAttempts) {
        afterInterval(session, interval,
                      [this, session, ttl, attempt] { traceProbe(session, ttl, attempt + 1); });
    } else if (ttl < trace.horizon) {
        afterInterval(session, interval, [this, session, ttl] { traceProbe(session, ttl + 1, 1); });
    } else if (trace.options.rounds != 0 && trace.round >= trace.options.rounds) {
        trace.finished = true;
        if (emit(trace, TraceFinished{})) endTraceIfDone(session);
    } else {
        afterInterval(session, interval, [this, session] { traceRound(session); });
    }
}

void Engine::lookUpNames(const std::shared_ptr<TraceSession>& session) {
    TraceSession& trace = *session;
    while (trace.namesInFlight < kNameWorkers && !trace.pendingNames.empty()) {
        proto::IpAddress address = std::move(trace.pendingNames.front());
        trace.pendingNames.pop_front();
        ++trace.namesInFlight;
        runWorker([backend = probeBackend, address] { return backend->reverseName(address); },
                  [this, session, address](const std::string& name) {
                      TraceSession& trace = *session;
                      --trace.namesInFlight;
                      if (trace.stopped) return;
                      if (!emit(trace, TraceName{address, name})) return;
                      lookUpNames(session);
                      endTraceIfDone(session);
                  },
                  // No thread for the lookup: the address is reported without a name.
                  [](const std::string&) { return std::string(); });
    }
}

void Engine::endTraceIfDone(const std::shared_ptr<TraceSession>& session) {
    const TraceSession& trace = *session;
    if (trace.finished && trace.namesInFlight == 0 && trace.pendingNames.empty())
        endTrace(trace.id);
}

} // namespace corvane::engine
