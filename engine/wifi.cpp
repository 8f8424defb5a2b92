// Wi-Fi: the adapter read, and the watches with their one shared scheduler.
// A scan blocks for up to 10 s, so it always runs on a worker thread; at most
// one runs at a time, and the next starts no sooner than 5 s after the
// previous one ended.

#include "engine/engine.h"
#include "engine/wifi_types.h"

#include <algorithm>
#include <vector>

namespace corvane::engine {

struct Engine::WifiAdapterReadSession {
    uint64_t id = 0;
    std::function<void(const net::WifiAdapterList&)> callback;
    bool stopped = false;
};

struct Engine::WifiWatchSession {
    uint64_t id = 0;
    WifiWatchOptions options;
    std::function<void(const WifiWatchEvent&)> callback;
    std::chrono::steady_clock::time_point nextDue; // when this watch next wants a scan
    bool waiting = false; // has had WifiScanStarted, waits for WifiScanFinished
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;

// No scan starts sooner than this after the previous one ended.
constexpr auto kScanSpacing = std::chrono::seconds(5);

int64_t nowMicroseconds() {
    return eventTimeNow().time_since_epoch().count();
}

// Worker threads: the blocking backend calls, or what stands for them
// without a Wi-Fi backend.
net::WifiAdapterList readAdapters(net::WifiBackend* backend) {
    if (backend) return backend->adapters();
    net::WifiAdapterList list;
    list.status = 2;
    list.message = "Wi-Fi adapters aren't supported by this backend";
    return list;
}

net::WifiSnapshot scanAdapters(net::WifiBackend* backend) {
    net::WifiSnapshot snapshot;
    if (backend) {
        snapshot = backend->scan();
    } else {
        snapshot.status = net::WifiSnapshot::Status::NoAdapter;
        snapshot.errorText = "Wi-Fi scanning isn't supported by this backend";
    }
    if (snapshot.time == 0) snapshot.time = nowMicroseconds();
    return snapshot;
}

net::WifiAdapterList failedAdapterRead(std::string reason) {
    net::WifiAdapterList list;
    list.status = 4;
    list.message = std::move(reason);
    return list;
}

net::WifiSnapshot failedScan(std::string reason) {
    net::WifiSnapshot snapshot;
    snapshot.status = net::WifiSnapshot::Status::Failed;
    snapshot.errorText = std::move(reason);
    snapshot.time = nowMicroseconds();
    return snapshot;
}

} // namespace

uint64_t Engine::startWifiAdapterRead(std::function<void(const net::WifiAdapterList&)> callback) {
    auto session = std::make_shared<WifiAdapterReadSession>();
    session->callback = std::move(callback);
    return startSession(wifiAdapterReadSessions, std::move(session),
                        [this](const std::shared_ptr<WifiAdapterReadSession>& session) {
                            runWorker(
                                [backend = wifiBackend] { return readAdapters(backend.get()); },
                                [this, session](const net::WifiAdapterList& list) {
                                    if (session->stopped) return;
                                    emit(*session, list);
                                    endWifiAdapterRead(session->id);
                                },
                                failedAdapterRead);
                        });
}

void Engine::stopWifiAdapterRead(uint64_t id) {
    stopSession(wifiAdapterReadSessions, id, &Engine::endWifiAdapterRead);
}

void Engine::endWifiAdapterRead(uint64_t id) {
    endSession(wifiAdapterReadSessions, id);
}

uint64_t Engine::startWifiWatch(const WifiWatchOptions& options,
                                std::function<void(const WifiWatchEvent&)> callback) {
    auto session = std::make_shared<WifiWatchSession>();
    session->options.interval =
        std::clamp(options.interval, milliseconds(5000), milliseconds(300000));
    session->options.continuous = options.continuous;
    session->callback = std::move(callback);
    return startSession(wifiWatchSessions, std::move(session),
                        [this](const std::shared_ptr<WifiWatchSession>& session) {
                            session->nextDue = std::chrono::steady_clock::now();
                            scheduleWifiScan();
                        });
}

void Engine::stopWifiWatch(uint64_t id) {
    stopSession(wifiWatchSessions, id, &Engine::endWifiWatch);
}

void Engine::endWifiWatch(uint64_t id) {
    if (!endSession(wifiWatchSessions, id)) return;
    // A running scan goes on; its result only moves the next scan's earliest start.
    if (wifiWatchSessions.empty() && wifiTimerArmed) {
        loop.cancelTimer(wifiTimer);
        wifiTimerArmed = false;
    }
}

void Engine::scheduleWifiScan() {
    if (wifiTimerArmed) {
        loop.cancelTimer(wifiTimer);
        wifiTimerArmed = false;
    }
    if (wifiWatchSessions.empty()) return;

    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<WifiWatchSession>> due;
    auto earliest = std::chrono::steady_clock::time_point::max();
    for (const auto& [id, watch] : wifiWatchSessions) {
        if (!watch->waiting && watch->nextDue <= now) due.push_back(watch);
        earliest = std::min(earliest, watch->nextDue);
    }

    // Each due watch is told which scan it now waits for; a callback may stop
    // any watch, its own or another.
    auto announce = [&due](std::chrono::system_clock::time_point start) {
        const WifiScanStarted event{std::chrono::time_point_cast<std::chrono::microseconds>(start)};
        for (const auto& watch : due) {
            if (watch->stopped) continue;
            watch->waiting = true;
            emit(*watch, event);
        }
    };

    if (wifiScanRunning) {
        announce(wifiScanStart);
        return;
    }

    const auto at = std::max(earliest, wifiNextScan);
    if (now < at) {
        wifiTimer = loop.startTimer(at, [this] {
            wifiTimerArmed = false;
            scheduleWifiScan();
        });
        wifiTimerArmed = true;
        return;
    }
    if (due.empty()) return;

    wifiScanRunning = true;
    wifiScanStart = std::chrono::system_clock::now();
    announce(wifiScanStart);
    if (wifiWatchSessions.empty()) {
        wifiScanRunning = false;
        return;
    }

    // The worker holds its own share of the backend and never the engine. A
    // worker that cannot start comes back as a failed scan, so the schedule
    // goes on.
    runWorker([backend = wifiBackend] { return scanAdapters(backend.get()); },
              [this](const net::WifiSnapshot& snapshot) { wifiScanned(snapshot); }, failedScan);
}

void Engine::wifiScanned(net::WifiSnapshot snapshot) {
    wifiScanRunning = false;
    const auto now = std::chrono::steady_clock::now();
    wifiNextScan = now + kScanSpacing;

    std::vector<std::shared_ptr<WifiWatchSession>> waiting;
    for (const auto& [id, watch] : wifiWatchSessions)
        if (watch->waiting) waiting.push_back(watch);

    for (const auto& watch : waiting) {
        if (watch->stopped) continue;
        watch->waiting = false;
        watch->nextDue = now + watch->options.interval;
        if (!emit(*watch, WifiScanFinished{snapshot})) continue;
        if (!watch->options.continuous) endWifiWatch(watch->id);
    }
    scheduleWifiScan();
}

} // namespace corvane::engine
