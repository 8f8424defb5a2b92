// Ping: one probe at each moment start + n × interval until the session is
// stopped, by ICMP echo or, when asked for, by TCP connect.

#include "engine/engine.h"
#include "engine/ping_types.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::PingSession {
    uint64_t id = 0;
    PingOptions options;
    std::function<void(const PingEvent&)> callback;
    std::optional<proto::IpAddress> address;
    // When the first probe went out; the origin of the schedule.
    std::chrono::steady_clock::time_point start;
    uint64_t timer = 0; // the next probe
    bool timerArmed = false;
    int nextSequence = 1;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;

PingOptions clamped(const PingOptions& options) {
    PingOptions result = options;
    result.port = std::max<uint16_t>(options.port, 1);
    result.ttl = std::clamp(options.ttl, 1, 255);
    result.payloadSize = std::clamp(options.payloadSize, 0, 65500);
    result.timeout = std::clamp(options.timeout, milliseconds(100), milliseconds(60000));
    result.interval = std::max(options.interval, milliseconds(200));
    return result;
}

// start + count × interval, held at the clock's end instead of overflowing for
// intervals so long that the probe would never come anyway.
net::EventLoop::TimePoint plannedAt(std::chrono::steady_clock::time_point start, int count,
                                    milliseconds interval) {
    const auto room =
        std::chrono::duration_cast<milliseconds>(net::EventLoop::TimePoint::max() - start);
    if (interval.count() > room.count() / count) return net::EventLoop::TimePoint::max();
    return start + interval * count;
}

net::ProbeResult fromConnect(const net::ConnectResult& connect, const proto::IpAddress& target) {
    net::ProbeResult result;
    using Kind = net::ConnectResult::Kind;
    switch (connect.kind) {
    case Kind::Open:
        result.kind = net::ProbeResult::Kind::Reply;
        result.responder = target;
        result.roundTripMs = connect.elapsedMs;
        break;
    case Kind::Refused:
        result.kind = net::ProbeResult::Kind::Refused;
        result.responder = target;
        result.roundTripMs = connect.elapsedMs;
        break;
    case Kind::TimedOut:
        result.kind = net::ProbeResult::Kind::Timeout;
        break;
    case Kind::Unreachable:
        result.kind = net::ProbeResult::Kind::Unreachable;
        result.responder = connect.responder;
        result.roundTripMs = connect.elapsedMs;
        result.unreachable = connect.unreachable;
        break;
    case Kind::Error:
        result.message = connect.message;
        break;
    }
    return result;
}

} // namespace

uint64_t Engine::startPing(const std::string& host, const PingOptions& options,
                           std::function<void(const PingEvent&)> callback) {
    auto session = std::make_shared<PingSession>();
    session->options = clamped(options);
    session->callback = std::move(callback);
    return startResolvedSession(
        pingSessions, std::move(session), host,
        [](const net::ResolveResult& result) {
            return PingFailed{static_cast<int>(result.status), result.message};
        },
        &Engine::beginPing, &Engine::endPing);
}

void Engine::stopPing(uint64_t id) {
    stopSession(pingSessions, id, &Engine::endPing);
}

void Engine::endPing(uint64_t id) {
    endSession(pingSessions, id);
}

void Engine::beginPing(const std::shared_ptr<PingSession>& session,
                       const proto::IpAddress& address) {
    session->address = address;
    if (!emit(*session, PingStarted{address})) return;
    session->start = std::chrono::steady_clock::now();
    probe(session);
}

void Engine::probe(const std::shared_ptr<PingSession>& session) {
    const int sequence = session->nextSequence++;
    const EventTime sent = eventTimeNow();
    const PingOptions& options = session->options;
    const proto::IpAddress& target = *session->address;

    if (options.protocol == 1) {
        net::ConnectRequest request;
        request.address = target;
        request.port = options.port;
        request.timeoutMs = options.timeout.count();
        callBackend<net::ConnectResult>(
            [this, &request](auto callback) {
                connectBackend->connect(loop, request, std::move(callback));
            },
            [session, sequence, sent, target](const net::ConnectResult& connect) {
                if (session->stopped) return;
                emit(*session, PingProbe{sequence, sent, fromConnect(connect, target)});
            },
            [](std::string reason) {
                net::ConnectResult result;
                result.message = std::move(reason);
                return result;
            });
    } else {
        net::ProbeRequest request;
        request.target = target;
        request.ttl = options.ttl;
        request.payloadSize = options.payloadSize;
        request.dontFragment = options.dontFragment;
        request.timeoutMs = options.timeout.count();
        sendEcho(request, [session, sequence, sent](const net::ProbeResult& result) {
            if (session->stopped) return;
            emit(*session, PingProbe{sequence, sent, result});
        });
    }

    // Absolute deadlines: a late timer does not push later probes back, and
    // probes missed while the loop was busy go out back to back.
    session->timer =
        loop.startTimer(plannedAt(session->start, sequence, options.interval), [this, session] {
            session->timerArmed = false;
            if (!session->stopped) probe(session);
        });
    session->timerArmed = true;
}

} // namespace corvane::engine
