// Port scan: TCP connects to a list of ports, their starts on a grid `delay`
// apart, at most `workers` in flight, the results handed on in batches at
// most every 100 ms.

#include "engine/engine.h"
#include "engine/port_scan_types.h"

#include <algorithm>

namespace corvane::engine {

struct Engine::PortScanSession {
    uint64_t id = 0;
    PortScanOptions options;
    std::function<void(const PortScanEvent&)> callback;
    std::vector<uint16_t> ports; // in the caller's order, duplicates kept
    std::optional<proto::IpAddress> address;
    size_t nextIndex = 0; // of the next port to start
    int32_t inFlight = 0; // connects started and not yet answered
    // The grid slot of the next connect start.
    std::chrono::steady_clock::time_point nextStart{};
    uint64_t timer = 0; // pacing
    bool timerArmed = false;
    std::vector<PortProbe> probes; // not yet reported
    uint64_t reportTimer = 0;      // batching
    bool reportTimerArmed = false;
    std::chrono::steady_clock::time_point startTime{};
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How far the grid may fall behind the clock: after a stall at most
// floor(20 / delay) + 1 connects start back to back.
constexpr milliseconds kCatchUp{20};
constexpr milliseconds kReportEvery{100};
// How much later than kReportEvery a batch may go out to share the wake-up
// of a pacing slot: on a short grid a wake-up of its own would be one more
// for every 20 or so ports.
constexpr milliseconds kReportSlack{10};

PortScanOptions clamped(const PortScanOptions& options) {
    PortScanOptions result = options;
    result.timeout = std::clamp(options.timeout, milliseconds(100), milliseconds(60000));
    result.delay = std::clamp(options.delay, milliseconds(5), milliseconds(60000));
    result.workers = std::clamp(options.workers, int32_t{1}, int32_t{500});
    return result;
}

} // namespace

uint64_t Engine::startPortScan(const std::string& host, const std::vector<uint16_t>& ports,
                               const PortScanOptions& options,
                               std::function<void(const PortScanEvent&)> callback) {
    auto session = std::make_shared<PortScanSession>();
    session->options = clamped(options);
    session->callback = std::move(callback);
    session->ports = ports;
    return startResolvedSession(
        portScanSessions, std::move(session), host,
        [](const net::ResolveResult& result) {
            return PortScanFailed{static_cast<int32_t>(result.status), result.message};
        },
        &Engine::beginPortScan, &Engine::endPortScan);
}

void Engine::stopPortScan(uint64_t id) {
    stopSession(portScanSessions, id, &Engine::endPortScan);
}

void Engine::endPortScan(uint64_t id) {
    std::shared_ptr<PortScanSession> session = endSession(portScanSessions, id);
    if (session && session->reportTimerArmed) {
        loop.cancelTimer(session->reportTimer);
        session->reportTimerArmed = false;
    }
}

void Engine::beginPortScan(const std::shared_ptr<PortScanSession>& session,
                           const proto::IpAddress& address) {
    session->address = address;
    if (!emit(*session, PortScanStarted{address})) return;
    if (session->ports.empty()) {
        if (emit(*session, PortScanFinished{0.0})) endPortScan(session->id);
        return;
    }
    session->startTime = session->nextStart = Clock::now();
    scanPorts(session);
}

void Engine::scanPorts(const std::shared_ptr<PortScanSession>& session) {
    PortScanSession& scan = *session;
    const Clock::time_point now = Clock::now();
    scan.nextStart = std::max(scan.nextStart, now - kCatchUp);
    for (;;) {
        // A free worker, or the next result, runs the pacer again.
        if (scan.inFlight >= scan.options.workers || scan.nextIndex >= scan.ports.size()) return;
        if (scan.nextStart > now) break;
        const uint16_t port = scan.ports[scan.nextIndex++];
        scan.nextStart += scan.options.delay;
        connectPort(session, port);
    }
    if (scan.timerArmed) return;
    scan.timer = loop.startTimer(scan.nextStart, [this, session] {
        session->timerArmed = false;
        scanPorts(session);
    });
    scan.timerArmed = true;
}

void Engine::connectPort(const std::shared_ptr<PortScanSession>& session, uint16_t port) {
    ++session->inFlight;
    const EventTime sent = eventTimeNow();
    net::ConnectRequest request;
    request.address = *session->address;
    request.port = port;
    request.timeoutMs = session->options.timeout.count();
    callBackend<net::ConnectResult>(
        [this, &request](auto callback) {
            connectBackend->connect(loop, request, std::move(callback));
        },
        [this, session, port, sent](const net::ConnectResult& result) {
            portScanned(session, PortProbe{port, sent, result});
        },
        [](std::string reason) {
            net::ConnectResult result;
            result.message = std::move(reason);
            return result;
        });
}

void Engine::portScanned(const std::shared_ptr<PortScanSession>& session, PortProbe probe) {
    PortScanSession& scan = *session;
    --scan.inFlight;
    if (scan.stopped) return;
    scan.probes.push_back(std::move(probe));

    if (scan.inFlight > 0 || scan.nextIndex < scan.ports.size()) {
        if (!scan.reportTimerArmed) {
            scan.reportTimer = loop.startTimer(reportDue(scan), [this, session] {
                session->reportTimerArmed = false;
                reportPorts(session);
            });
            scan.reportTimerArmed = true;
        }
        // An armed pacing timer starts the next connect when its slot comes.
        if (!scan.timerArmed) scanPorts(session);
        return;
    }

    // The last result: the final batch, then the end.
    reportPorts(session);
    if (scan.stopped) return;
    const double elapsed =
        std::chrono::duration<double, std::milli>(Clock::now() - scan.startTime).count();
    if (emit(scan, PortScanFinished{elapsed})) endPortScan(scan.id);
}

Clock::time_point Engine::reportDue(const PortScanSession& scan) {
    const Clock::time_point due = Clock::now() + kReportEvery;
    // The armed pacing timer wakes the loop at nextStart and every delay
    // after it while ports are left; the first of those slots not before
    // `due` serves when it comes soon enough.
    if (!scan.timerArmed) return due;
    const Clock::duration delay = scan.options.delay;
    const auto steps =
        due > scan.nextStart ? (due - scan.nextStart + delay - Clock::duration(1)) / delay : 0;
    const Clock::time_point slot = scan.nextStart + steps * delay;
    if (slot - due > kReportSlack ||
        scan.nextIndex + static_cast<size_t>(steps) >= scan.ports.size())
        return due;
    return slot;
}

void Engine::reportPorts(const std::shared_ptr<PortScanSession>& session) {
    PortScanSession& scan = *session;
    if (scan.reportTimerArmed) {
        loop.cancelTimer(scan.reportTimer);
        scan.reportTimerArmed = false;
    }
    if (scan.probes.empty()) return;
    PortScanProgress progress{std::move(scan.probes)};
    scan.probes.clear();
    // The next batch is about as long: room for it at once, not by doubling.
    scan.probes.reserve(progress.probes.size());
    emit(scan, std::move(progress));
}

} // namespace corvane::engine
