// Traceroute: one echo at a time with rising TTL, a silent hop tried three
// times, rounds repeated over the path length found so far (the horizon), and
// the reverse names of the responders on at most four worker threads.
//
// A probe counts as timed out after the options' time-out, but its echo stays
// with the backend for a few seconds more: a router that answers Host
// Unreachable only after its neighbour resolution failed answers later than
// that, for every probe it held at once. Each late answer takes the place of
// its own probe's time-out, also past the end of the path that an earlier one
// of them revealed, and one that ends the path still ends it at its hop. A
// probe under way when it comes keeps its own outcome: every probe sent is
// reported once, or once more as late in its time-out's place, and the last
// round finishes only when no echo is held any more.

#include "engine/engine.h"
#include "engine/trace_types.h"

#include <algorithm>
#include <deque>
#include <set>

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
    // The probe whose outcome the round waits for (0: none); the time-out
    // timer of a probe is `timer` too, never armed beside the pacing.
    uint64_t probes = 0; // probes sent, numbering them from 1
    uint64_t awaited = 0;
    int probeTtl = 0;           // of the latest probe of the round
    int probeAttempt = 0;       // of the latest probe of the round
    bool probeTimedOut = false; // the latest probe of the round had no answer in time
    bool roundDone = false;     // the current round reached its end
    bool lastRoundDone = false; // the round limit is reached; late answers may still come
    int echoesHeld = 0;         // probes whose echo the backend still listens for
    // (round, ttl) of hops that answered: a hop that answered is not tried again.
    std::set<std::pair<int, int>> answered;
};

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 3;
constexpr int kNameWorkers = 4;
// How long after its send an echo may still be answered late: a router's
// neighbour resolution gives up after about three seconds.
constexpr milliseconds kLateAnswerWait{5000};
// Rounds whose answered hops are remembered for late answers.
constexpr int kAnsweredRounds = 64;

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

// A result that came from the network, as opposed to none in time or a
// probe that could not be sent.
bool answers(net::ProbeResult::Kind kind) {
    return kind != net::ProbeResult::Kind::Timeout && kind != net::ProbeResult::Kind::Error;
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
    TraceSession& trace = *session;
    ++trace.round;
    trace.roundDone = false;
    trace.probeTtl = 0;
    while (!trace.answered.empty() && trace.answered.begin()->first < trace.round - kAnsweredRounds)
        trace.answered.erase(trace.answered.begin());
    if (!emit(trace, TraceRound{trace.round, trace.horizon})) return;
    traceProbe(session, 1, 1);
}

void Engine::traceProbe(const std::shared_ptr<TraceSession>& session, int ttl, int attempt) {
    TraceSession& trace = *session;
    const milliseconds timeout = trace.options.timeout;
    const milliseconds listen = std::max(timeout, kLateAnswerWait);
    net::ProbeRequest request;
    request.target = *trace.address;
    request.ttl = ttl;
    request.payloadSize = trace.options.payloadSize;
    request.dontFragment = false;
    request.timeoutMs = listen.count();
    trace.lastSend = Clock::now();
    const EventTime sent = eventTimeNow();
    const uint64_t serial = ++trace.probes;
    trace.awaited = serial;
    trace.probeTtl = ttl;
    trace.probeAttempt = attempt;
    ++trace.echoesHeld;
    const TraceProbe probe{trace.round, ttl, sent, {}, 0, attempt};
    // The backend may hold the echo after the session ended; it must not
    // hold the session (and its callback) for those seconds.
    sendEcho(request, [this, weak = std::weak_ptr<TraceSession>(session), serial,
                       probe](const net::ProbeResult& result) {
        const std::shared_ptr<TraceSession> session = weak.lock();
        if (!session || session->stopped) return;
        --session->echoesHeld;
        TraceProbe answered = probe;
        answered.result = result;
        if (session->awaited != serial) {
            tracedLate(session, std::move(answered));
            finishTraceWhenQuiet(session);
            return;
        }
        session->awaited = 0;
        if (session->timerArmed) {
            loop.cancelTimer(session->timer);
            session->timerArmed = false;
        }
        traced(session, std::move(answered));
    });
    if (listen == timeout || trace.stopped) return;
    trace.timer = loop.startTimer(trace.lastSend + timeout, [this, session, serial, probe] {
        session->timerArmed = false;
        if (session->stopped || session->awaited != serial) return;
        session->awaited = 0;
        TraceProbe silent = probe;
        silent.result.kind = net::ProbeResult::Kind::Timeout;
        traced(session, std::move(silent));
    });
    trace.timerArmed = true;
}

void Engine::traced(const std::shared_ptr<TraceSession>& session, TraceProbe probe) {
    TraceSession& trace = *session;
    if (trace.stopped) return;

    const net::ProbeResult::Kind kind = probe.result.kind;
    if (!reportProbe(session, std::move(probe))) return;
    trace.probeTimedOut = kind == net::ProbeResult::Kind::Timeout;
    traceNext(session);
}

// What an outcome tells of the path, then the event and the responder's name:
// the same for a probe's own outcome and for a late answer in its place.
bool Engine::reportProbe(const std::shared_ptr<TraceSession>& session, TraceProbe probe) {
    TraceSession& trace = *session;
    const int ttl = probe.ttl;
    const net::ProbeResult::Kind kind = probe.result.kind;
    if (answers(kind)) trace.answered.insert({probe.round, ttl});
    if (endsPath(kind)) {
        trace.horizon = std::min(trace.horizon, ttl);
    } else if (kind == net::ProbeResult::Kind::TtlExpired) {
        // A router at the horizon: the path is at least one hop longer.
        if (ttl == trace.horizon && ttl < trace.options.maxHops) trace.horizon = ttl + 1;
    }
    probe.hops = trace.horizon;
    std::optional<proto::IpAddress> responder = probe.result.responder;
    if (!emit(trace, std::move(probe))) return false;

    if (trace.options.reverseDns && responder &&
        trace.lookedUp.insert(responder->toString()).second) {
        trace.pendingNames.push_back(*responder);
        lookUpNames(session);
    }
    return !trace.stopped;
}

void Engine::traceNext(const std::shared_ptr<TraceSession>& session) {
    TraceSession& trace = *session;
    const int ttl = trace.probeTtl;
    const int attempt = trace.probeAttempt;
    const milliseconds interval = trace.options.interval;
    // A silent hop is tried again, unless a late answer has come from it in
    // the meantime; a probe past the path's end (one under way when the end
    // became known) ends the round.
    if (trace.probeTimedOut && attempt < kAttempts && ttl <= trace.horizon &&
        !trace.answered.contains({trace.round, ttl})) {
        afterInterval(session, interval,
                      [this, session, ttl, attempt] { traceProbe(session, ttl, attempt + 1); });
    } else if (ttl < trace.horizon) {
        afterInterval(session, interval, [this, session, ttl] { traceProbe(session, ttl + 1, 1); });
    } else {
        endTraceRound(session);
    }
}

void Engine::tracedLate(const std::shared_ptr<TraceSession>& session, TraceProbe probe) {
    TraceSession& trace = *session;
    // The backend answers each echo once; an echo it stopped listening for
    // (a time-out again) or could not send adds nothing to the time-out
    // already told. Every answer stands in for its own probe's time-out,
    // however many come at once and wherever the path now ends.
    if (trace.finished || !answers(probe.result.kind)) return;
    probe.late = true;
    if (!reportProbe(session, std::move(probe))) return;
    // A probe under way keeps its outcome and the round's next step follows
    // it; a step only waiting for its time is chosen again with the path
    // as it is now known.
    if (trace.roundDone || trace.awaited != 0) return;
    if (trace.timerArmed) {
        loop.cancelTimer(trace.timer);
        trace.timerArmed = false;
    }
    traceNext(session);
}

void Engine::endTraceRound(const std::shared_ptr<TraceSession>& session) {
    TraceSession& trace = *session;
    trace.roundDone = true;
    if (trace.options.rounds != 0 && trace.round >= trace.options.rounds) {
        trace.lastRoundDone = true;
        finishTraceWhenQuiet(session);
    } else {
        afterInterval(session, trace.options.interval, [this, session] { traceRound(session); });
    }
}

// The last round ends once the backend has let go of every echo: a late
// answer still takes the place of its time-out before the end is told.
void Engine::finishTraceWhenQuiet(const std::shared_ptr<TraceSession>& session) {
    TraceSession& trace = *session;
    if (!trace.lastRoundDone || trace.finished || trace.stopped || trace.echoesHeld > 0) return;
    trace.finished = true;
    if (emit(trace, TraceFinished{})) endTraceIfDone(session);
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
