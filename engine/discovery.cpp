// Discovery session: plans, lists the addresses to resolve, reads the
// neighbour cache, pings the all-nodes group, and resolves the list paced by a
// delay and a bound on resolutions in flight. Sightings go out in batches at
// most every 100 ms; after the sweep the cache is read every 2 s while watch
// is set.

#include "engine/discovery_session.h"
#include "engine/discovery_types.h"

#include <algorithm>

namespace corvane::engine {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The begin step lists at most this many addresses.
constexpr size_t kMostTargets = 65536;
// How far the schedule may fall behind the clock: after a stall at most
// floor(20 / delay) + 1 resolutions start back to back.
constexpr milliseconds kCatchUp{20};
constexpr milliseconds kReportEvery{100};
constexpr milliseconds kWatchEvery{2000};

DiscoveryOptions clamped(const DiscoveryOptions& options) {
    DiscoveryOptions result = options;
    result.delay = std::clamp(options.delay, milliseconds(5), milliseconds(60000));
    result.workers = std::clamp(options.workers, 1, 128);
    return result;
}

} // namespace

uint64_t Engine::startDiscovery(const DiscoveryOptions& options,
                                std::function<void(const DiscoveryEvent&)> callback) {
    auto session = std::make_shared<DiscoverySession>(discoveryKeyLimit.load());
    session->options = clamped(options);
    session->callback = std::move(callback);
    return startSession(
        discoverySessions, std::move(session),
        [this](const std::shared_ptr<DiscoverySession>& session) { beginDiscovery(session); });
}

void Engine::stopDiscovery(uint64_t id) {
    stopSession(discoverySessions, id, &Engine::endDiscovery);
}

void Engine::endDiscovery(uint64_t id) {
    std::shared_ptr<DiscoverySession> session = endSession(discoverySessions, id);
    if (!session) return;
    const auto cancel = [this](uint64_t timer, bool& armed) {
        if (armed) loop.cancelTimer(timer);
        armed = false;
    };
    cancel(session->sweepTimer, session->sweepTimerArmed);
    cancel(session->reportTimer, session->reportTimerArmed);
    cancel(session->watchTimer, session->watchTimerArmed);
}

void Engine::beginDiscovery(const std::shared_ptr<DiscoverySession>& session) {
    // The interfaces are read on a worker; without one nothing takes part.
    readForSession(
        session,
        [backend = interfaceBackend] { return withUsableAddresses(backend->interfaces()); },
        [this](const std::shared_ptr<DiscoverySession>& session,
               const std::vector<net::NetworkInterface>& interfaces) {
            planSweep(session, interfaces);
        },
        [](std::string) { return std::vector<net::NetworkInterface>(); });
}

void Engine::planSweep(const std::shared_ptr<DiscoverySession>& session,
                       const std::vector<net::NetworkInterface>& interfaces) {
    DiscoverySession& discovery = *session;
    discovery.plan = planDiscovery(interfaces, discovery.options);
    if (discovery.plan.interfaces.empty()) {
        emit(discovery, DiscoveryFailed{discovery.plan.automatic ? 0 : 1});
        endDiscovery(discovery.id); // nothing left to do when the callback stopped it
        return;
    }

    for (const net::NetworkInterface& interface : interfaces) {
        for (const net::InterfaceAddress& own : interface.addresses)
            discovery.ownAddresses.insert(addressText(own.address));
        if (interface.mac) discovery.ownMacs.push_back(*interface.mac);
        for (const proto::IpAddress& gateway : interface.gateways)
            discovery.routerKeys.insert(neighborKey(interface.index, gateway));
    }

    bool full = false;
    for (const DiscoveryPlan::Sweep& sweep : discovery.plan.sweeps) {
        const std::vector<proto::IpAddress> excluded = excludedAddresses(sweep.network);
        const DiscoveryMethod method =
            sweep.range.first.isV6() ? DiscoveryMethod::Ndp : DiscoveryMethod::Arp;
        const uint64_t count = sweep.range.size();
        proto::IpAddress address = sweep.range.first;
        for (uint64_t i = 0; i < count; ++i, address = proto::nextAddress(address)) {
            if (discovery.targets.size() >= kMostTargets) {
                full = true;
                break;
            }
            const bool skipped =
                std::any_of(excluded.begin(), excluded.end(), [&](const proto::IpAddress& e) {
                    return compareAddresses(e, address) == 0;
                });
            if (!skipped)
                discovery.addTarget({address, sweep.interfaceIndex, method, std::nullopt});
        }
        if (full) break;
    }

    discovery.startTime = discovery.nextStart = Clock::now();
    if (!emit(discovery, DiscoveryStarted{discovery.plan})) return;
    readNeighborCache(session, {});
    discovery.dirty = true;
    reportDiscovery(session);
    if (discovery.stopped) return;
    if (discovery.options.ipv6) {
        for (const net::NetworkInterface& interface : discovery.plan.interfaces)
            pingAllNodes(session, interface);
    }
    sweepNeighbors(session);
}

void Engine::sweepNeighbors(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    if (discovery.stopped) return;
    const Clock::time_point now = Clock::now();
    discovery.nextStart = std::max(discovery.nextStart, now - kCatchUp);
    while (discovery.inFlight < discovery.options.workers &&
           discovery.nextTarget < discovery.targets.size()) {
        if (discovery.nextStart > now) {
            if (!discovery.sweepTimerArmed) {
                discovery.sweepTimer = loop.startTimer(discovery.nextStart, [this, session] {
                    session->sweepTimerArmed = false;
                    sweepNeighbors(session);
                });
                discovery.sweepTimerArmed = true;
            }
            break;
        }
        const size_t index = discovery.nextTarget++;
        const DiscoveryTarget& target = discovery.targets[index];
        if (discovery.skips(target)) {
            // A skipped target costs no time.
            discovery.pendingKeys.erase(neighborKey(target.interfaceIndex, target.address));
            ++discovery.done;
            discovery.dirty = true;
            continue;
        }
        resolveNeighbor(session, index);
        discovery.nextStart += discovery.options.delay;
    }
    // Swept past and none in flight: a watch keeps no list of what it did.
    if (discovery.inFlight == 0 && discovery.nextTarget == discovery.targets.size()) {
        discovery.retiredTargets += discovery.targets.size();
        discovery.targets.clear();
        discovery.nextTarget = 0;
    }
    scheduleDiscoveryReport(session);
    finishDiscoveryIfDone(session);
}

void Engine::resolveNeighbor(const std::shared_ptr<DiscoverySession>& session, size_t index) {
    ++session->inFlight;
    const DiscoveryTarget& target = session->targets[index];
    const net::NeighborRequest request{target.address, target.interfaceIndex};
    callBackend<net::NeighborResult>(
        [this, &request](auto callback) {
            neighborBackend->resolveNeighbor(loop, request, std::move(callback));
        },
        [this, session, index](const net::NeighborResult& result) {
            neighborResolved(session, index, result);
        },
        [](std::string reason) {
            net::NeighborResult result;
            result.status = net::NeighborResult::Status::Error;
            result.message = std::move(reason);
            return result;
        });
}

void Engine::neighborResolved(const std::shared_ptr<DiscoverySession>& session, size_t index,
                              const net::NeighborResult& result) {
    DiscoverySession& discovery = *session;
    --discovery.inFlight;
    if (discovery.stopped) return;
    // A copy: sightings may list further targets and move the list.
    const DiscoveryTarget target = discovery.targets[index];
    const std::string key = neighborKey(target.interfaceIndex, target.address);
    discovery.pendingKeys.erase(key);
    ++discovery.done;
    discovery.dirty = true;
    switch (result.status) {
    case net::NeighborResult::Status::Found:
        if (result.mac && !discovery.isOwn(target.address, *result.mac)) {
            discovery.sightedKeys.insert(key);
            sighted(session, {target.address, *result.mac, target.interfaceIndex, result.flag,
                              target.method, eventTimeNow(), std::nullopt});
        }
        break;
    case net::NeighborResult::Status::NotFound:
        discovery.missingKeys.insert(key);
        break;
    case net::NeighborResult::Status::Error:
        ++discovery.failed;
        discovery.lastError = result.message;
        break;
    }
    sweepNeighbors(session);
}

void Engine::scheduleDiscoveryReport(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    if (discovery.reportTimerArmed || !discovery.dirty || discovery.stopped) return;
    discovery.reportTimer = loop.startTimer(Clock::now() + kReportEvery, [this, session] {
        session->reportTimerArmed = false;
        reportDiscovery(session);
    });
    discovery.reportTimerArmed = true;
}

void Engine::reportDiscovery(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    if (discovery.reportTimerArmed) {
        loop.cancelTimer(discovery.reportTimer);
        discovery.reportTimerArmed = false;
    }
    if (!discovery.dirty || discovery.stopped) return;
    discovery.dirty = false;
    DiscoveryProgress progress;
    progress.sightings = std::move(discovery.pendingSightings);
    discovery.pendingSightings.clear();
    progress.done = discovery.done;
    progress.total = discovery.retiredTargets + discovery.targets.size();
    progress.failed = discovery.failed;
    progress.lastError = discovery.lastError;
    emit(discovery, std::move(progress));
}

void Engine::finishDiscoveryIfDone(const std::shared_ptr<DiscoverySession>& session) {
    DiscoverySession& discovery = *session;
    if (discovery.finished || discovery.stopped || discovery.inFlight > 0 ||
        discovery.allNodesInFlight > 0 || discovery.nextTarget < discovery.targets.size())
        return;
    // A last read: what it adds is resolved before the sweep counts as over.
    readNeighborCache(session, {});
    if (discovery.nextTarget < discovery.targets.size()) {
        sweepNeighbors(session);
        return;
    }
    discovery.finished = true;
    reportDiscovery(session);
    if (discovery.stopped) return;
    const double elapsed =
        std::chrono::duration<double, std::milli>(Clock::now() - discovery.startTime).count();
    if (!emit(discovery, DiscoveryFinished{elapsed})) return;
    if (discovery.options.watch)
        watchNeighbors(session);
    else
        endDiscoveryIfDone(session);
}

void Engine::watchNeighbors(const std::shared_ptr<DiscoverySession>& session) {
    session->watchTimer = loop.startTimer(Clock::now() + kWatchEvery, [this, session] {
        session->watchTimerArmed = false;
        readNeighborCache(session, {});
        sweepNeighbors(session);
        if (!session->stopped) watchNeighbors(session);
    });
    session->watchTimerArmed = true;
}

void Engine::endDiscoveryIfDone(const std::shared_ptr<DiscoverySession>& session) {
    const DiscoverySession& discovery = *session;
    if (discovery.finished && !discovery.options.watch && discovery.reverseInFlight == 0 &&
        discovery.lanInFlight == 0 && discovery.reverseQueue.empty() && discovery.lanQueue.empty())
        endDiscovery(discovery.id);
}

} // namespace corvane::engine
