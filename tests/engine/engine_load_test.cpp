// The engine under load: sessions of every kind started and stopped at random
// from several threads and from inside callbacks, stopped twice, stopped with
// ids that name nothing, and the engine destroyed while sessions still run.
// Every callback must come on the loop thread, none for a session after its
// stop returned or after its final event, none once the engine is gone, and
// every callback must be released soon after the engine is gone (a session
// kept alive by a cycle would hold its callback for ever).
//
// One run goes through the system's backends against loopback and test hosts
// of this program's namespace, one through the fake backends for a high rate
// of events; CORVANE_LOAD_SECONDS sets the length of each (10 s and 6 s by
// default). A third makes engines on fresh system backends and destroys them
// a moment later, again and again. The runs on the system's backends also
// check that no descriptor stays open once everything is gone.

#include "engine/diagnosis_types.h"
#include "engine/discovery_types.h"
#include "engine/dns_cache_flush_types.h"
#include "engine/dns_query_types.h"
#include "engine/engine.h"
#include "engine/path_mtu_types.h"
#include "engine/ping_types.h"
#include "engine/port_scan_types.h"
#include "engine/route_lookup_types.h"
#include "engine/socket_watch_types.h"
#include "engine/trace_types.h"
#include "engine/wake_types.h"
#include "engine/whois_types.h"
#include "engine/wifi_types.h"
#include "proto/address_range.h"
#include "proto/dns_message.h"
#include "proto/host_port.h"
#include "proto/mac_address.h"
#include "tests/support/dns_server.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/whois_server.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::chrono::milliseconds loadDuration(std::chrono::milliseconds fallback) {
    if (const char* text = std::getenv("CORVANE_LOAD_SECONDS")) {
        const double seconds = std::atof(text);
        if (seconds > 0) return milliseconds(static_cast<int64_t>(seconds * 1000));
    }
    return fallback;
}

proto::IpAddress ip(const char* text) {
    return *proto::IpAddress::parse(text);
}

enum Kind : int {
    Ping,
    Trace,
    DnsQueryKind,
    PortScan,
    Discovery,
    Wake,
    SocketWatch,
    Whois,
    DnsCacheFlush,
    RouteLookup,
    PathMtu,
    Diagnosis,
    WifiWatch,
    WifiAdapterRead,
    kKindCount
};

constexpr std::array<const char*, kKindCount> kKindNames = {
    "ping",     "trace",        "dns query",  "port scan",        "discovery",
    "wake",     "socket watch", "whois",      "dns cache flush",  "route lookup",
    "path mtu", "diagnosis",    "wifi watch", "wifi adapter read"};

constexpr std::array<void (Engine::*)(uint64_t), kKindCount> kStops = {
    &Engine::stopPing,        &Engine::stopTrace,          &Engine::stopDnsQuery,
    &Engine::stopPortScan,    &Engine::stopDiscovery,      &Engine::stopWake,
    &Engine::stopSocketWatch, &Engine::stopWhois,          &Engine::stopDnsCacheFlush,
    &Engine::stopRouteLookup, &Engine::stopPathMtu,        &Engine::stopDiagnosis,
    &Engine::stopWifiWatch,   &Engine::stopWifiAdapterRead};

// Where an event leaves its session.
enum class Phase {
    Running,   // more may follow
    Final,     // the session has ended; nothing may follow
    SoftFinal, // only tail events may follow (a trace's names after its last round)
    Tail,
};

// What the sessions of a run aim at; every target lies in this program's
// namespace.
struct Targets {
    std::vector<std::string> pingHosts;
    std::vector<std::string> tcpHosts; // TCP pings and port scans
    std::vector<uint16_t> ports;       // open and closed ones
    std::vector<std::string> traceHosts;
    std::vector<std::optional<proto::HostPort>> dnsServers; // none: the system's
    std::vector<std::string> dnsNames;
    std::vector<proto::WhoisServer> whoisServers;
    std::vector<std::string> whoisQueries;
    std::vector<uint32_t> wakeInterfaces;
    std::vector<std::vector<proto::AddressRange>> discoveryRanges; // empty: the local networks
    std::vector<std::string> diagnosisHosts;
    uint16_t diagnosisPort = 443;
    std::vector<proto::IpAddress> routeAddresses; // for the synchronous route reads
};

// One session as the test sees it.
struct Tracked {
    Tracked(Kind k, bool pin, Clock::time_point stoppable)
        : kind(k), pinned(pin), stoppableAt(stoppable) {}
    const Kind kind;
    // Not stopped at random before its first event, so that every kind does
    // some work in every run.
    const bool pinned;
    // Not stopped at random before this moment: some sessions are stopped
    // right after their start, others run on for a few seconds.
    const Clock::time_point stoppableAt;
    std::atomic<uint64_t> id{0};      // 0 until the start function returned
    std::atomic<bool> stopped{false}; // a stop of it has returned
    std::atomic<int> finished{0};     // 1 after a soft final event, 2 after a final one
    std::atomic<int> events{0};
};

std::string describe(const Tracked& t) {
    return std::string(kKindNames[t.kind]) + " session " + std::to_string(t.id.load());
}

thread_local std::mt19937 threadRandom{std::random_device{}()};

bool chance(std::mt19937& random, int perMille) {
    return std::uniform_int_distribution<int>(0, 999)(random) < perMille;
}

template <class T> const T& pick(std::mt19937& random, const std::vector<T>& items) {
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
}

int between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

class Load : public std::enable_shared_from_this<Load> {
public:
    Load(std::unique_ptr<Engine> owned, Targets targets, size_t maxLive)
        : owner(std::move(owned)), engine(owner.get()), targets(std::move(targets)),
          maxLive(maxLive) {
        engine->runAndWait([this] { loopThread = std::this_thread::get_id(); });
    }

    // Starts one session of each kind, then runs the threads for the duration.
    void run(milliseconds duration, int threadCount) {
        for (int kind = 0; kind < kKindCount; ++kind)
            start(static_cast<Kind>(kind), threadRandom, true);
        const auto deadline = Clock::now() + duration;
        std::vector<std::thread> threads;
        for (int n = 0; n < threadCount; ++n)
            threads.emplace_back([this, deadline, n] { drive(deadline, n); });
        for (auto& thread : threads)
            thread.join();
    }

    // Stops every other live session and destroys the engine with the rest
    // still running.
    void destroyEngine() {
        std::vector<std::shared_ptr<Tracked>> remaining;
        {
            std::lock_guard lock(liveMutex);
            remaining.swap(live);
        }
        for (size_t n = 0; n < remaining.size(); n += 2)
            stop(*remaining[n]);
        for (const auto& t : remaining)
            if (!t->stopped && t->finished.load() < 2) ++runningAtDestruction;

        const auto destroying = Clock::now();
        owner.reset();
        destroyTime = std::chrono::duration_cast<milliseconds>(Clock::now() - destroying);
        engineGone = true;
    }

    // Waits until the callbacks are released or the deadline has passed.
    void awaitRelease(Clock::time_point deadline) {
        while (alive.use_count() > 1 && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        callbacksLeft = alive.use_count() - 1;
    }

    void finish() {
        destroyEngine();
        awaitRelease(Clock::now() + 30s);
    }

    // everyKind: each kind must have sent events (a run long enough for it).
    void expectClean(bool everyKind) {
        std::ostringstream summary;
        uint64_t total = 0;
        for (int kind = 0; kind < kKindCount; ++kind) {
            summary << kKindNames[kind] << ": " << started[kind] << " started, " << events[kind]
                    << " events\n";
            total += events[kind];
            if (everyKind) {
                EXPECT_GT(events[kind].load(), 0u) << kKindNames[kind] << " did no work";
            }
        }
        summary << stopsFromThreads << " stops from other threads, " << stopsInCallbacks
                << " in callbacks, " << strayStops << " of unknown, ended or other-kind ids, "
                << startsInCallbacks << " starts in callbacks, " << syncReads
                << " synchronous reads; " << runningAtDestruction
                << " sessions running when the engine went, destroyed in " << destroyTime.count()
                << " ms";
        if (everyKind) {
            std::cout << summary.str() << std::endl;
            EXPECT_GT(total, 0u);
        }

        std::lock_guard lock(faultMutex);
        EXPECT_EQ(offLoop.load(), 0) << "callbacks off the loop thread";
        EXPECT_EQ(afterStop.load(), 0) << "callbacks after the stop returned";
        EXPECT_EQ(afterFinal.load(), 0) << "callbacks after a final event";
        EXPECT_EQ(afterEngine.load(), 0) << "callbacks after the engine was destroyed";
        for (const auto& fault : faults)
            ADD_FAILURE() << fault;
        EXPECT_EQ(callbacksLeft, 0) << "callbacks still held 30 s after the engine went";
        EXPECT_LT(destroyTime, 10s);
    }

private:
    // ---- Starting ----

    template <class Event, class Classify>
    std::function<void(const Event&)> callback(std::shared_ptr<Tracked> t, Classify classify) {
        return [load = shared_from_this(), token = alive, t = std::move(t),
                classify](const Event& event) { load->onEvent(*t, classify(event)); };
    }

    template <class Event> static auto finalOn() {
        return [](const auto& event) {
            return std::holds_alternative<Event>(event) ? Phase::Final : Phase::Running;
        };
    }

    static auto always(Phase phase) {
        return [phase](const auto&) { return phase; };
    }

    uint64_t startSession(Kind kind, std::mt19937& random, const std::shared_ptr<Tracked>& t) {
        switch (kind) {
        case Ping: {
            PingOptions options;
            options.interval = milliseconds(between(random, 200, 400));
            options.timeout = milliseconds(between(random, 100, 500));
            options.payloadSize = between(random, 0, 1400);
            options.family = chance(random, 300) ? proto::IpAddress::Family::IPv6
                                                 : proto::IpAddress::Family::IPv4;
            std::string host = pick(random, targets.pingHosts);
            if (chance(random, 250)) {
                options.protocol = 1;
                options.port = pick(random, targets.ports);
                host = pick(random, targets.tcpHosts);
            }
            return engine->startPing(
                host, options, callback<PingEvent>(t, [](const PingEvent& event) {
                    return std::holds_alternative<PingFailed>(event) ? Phase::Final
                                                                     : Phase::Running;
                }));
        }
        case Trace: {
            TraceOptions options;
            options.maxHops = between(random, 1, 5);
            options.timeout = milliseconds(between(random, 100, 300));
            options.interval = 200ms;
            options.rounds = between(random, 0, 3);
            options.reverseDns = chance(random, 500);
            options.family = chance(random, 300) ? proto::IpAddress::Family::IPv6
                                                 : proto::IpAddress::Family::IPv4;
            return engine->startTrace(pick(random, targets.traceHosts), options,
                                      callback<TraceEvent>(t, [](const TraceEvent& event) {
                                          if (std::holds_alternative<TraceFailed>(event))
                                              return Phase::Final;
                                          if (std::holds_alternative<TraceFinished>(event))
                                              return Phase::SoftFinal;
                                          if (std::holds_alternative<TraceName>(event))
                                              return Phase::Tail;
                                          return Phase::Running;
                                      }));
        }
        case DnsQueryKind: {
            DnsQueryOptions options;
            options.server = pick(random, targets.dnsServers);
            options.timeout = milliseconds(between(random, 100, 300));
            options.tries = between(random, 1, 2);
            const int transport = between(random, 0, 3);
            options.transport = transport == 3 ? 1 : transport;
            options.nsid = chance(random, 300);
            std::vector<DnsQuery> queries;
            for (int n = between(random, 1, 6); n > 0; --n) {
                DnsQuery query;
                query.name = *proto::DnsName::fromText(pick(random, targets.dnsNames));
                query.type = pick(
                    random, std::vector<proto::DnsType>{proto::DnsType::A, proto::DnsType::AAAA,
                                                        proto::DnsType::MX, proto::DnsType::TXT});
                query.askZone = chance(random, 300);
                queries.push_back(std::move(query));
            }
            return engine->startDnsQuery(std::move(queries), options,
                                         callback<DnsEvent>(t, finalOn<DnsFinished>()));
        }
        case PortScan: {
            PortScanOptions options;
            options.timeout = milliseconds(between(random, 100, 400));
            options.delay = 5ms;
            options.workers = between(random, 1, 8);
            std::vector<uint16_t> ports;
            for (int n = between(random, 1, 24); n > 0; --n)
                ports.push_back(pick(random, targets.ports));
            return engine->startPortScan(pick(random, targets.tcpHosts), ports, options,
                                         callback<PortScanEvent>(t, [](const PortScanEvent& e) {
                                             return std::holds_alternative<PortScanFinished>(e) ||
                                                            std::holds_alternative<PortScanFailed>(
                                                                e)
                                                        ? Phase::Final
                                                        : Phase::Running;
                                         }));
        }
        case Discovery: {
            DiscoveryOptions options;
            options.ranges = pick(random, targets.discoveryRanges);
            options.ipv6 = chance(random, 500);
            options.guessFromMac = chance(random, 500);
            options.reverseDns = chance(random, 500);
            options.lanNames = chance(random, 500);
            options.watch = chance(random, 300);
            options.delay = 5ms;
            options.workers = between(random, 1, 16);
            return engine->startDiscovery(options,
                                          callback<DiscoveryEvent>(t, finalOn<DiscoveryFailed>()));
        }
        case Wake: {
            proto::MacAddress mac =
                *proto::MacAddress::parse("02:00:5e:" + std::to_string(between(random, 10, 99)) +
                                          ":00:0" + std::to_string(between(random, 1, 9)));
            return engine->startWake(pick(random, targets.wakeInterfaces), mac,
                                     callback<WakeSent>(t, always(Phase::Final)));
        }
        case SocketWatch: {
            SocketWatchOptions options;
            options.interval = milliseconds(between(random, 200, 500));
            options.reverseDns = chance(random, 700);
            return engine->startSocketWatch(options,
                                            callback<SocketWatchEvent>(t, always(Phase::Running)));
        }
        case Whois: {
            WhoisOptions options;
            options.timeout = milliseconds(between(random, 200, 600));
            options.firstServer = pick(random, targets.whoisServers);
            return engine->startWhois(pick(random, targets.whoisQueries), options,
                                      callback<WhoisEvent>(t, finalOn<WhoisFinished>()));
        }
        case DnsCacheFlush:
            return engine->startDnsCacheFlush(callback<DnsCacheFlushed>(t, always(Phase::Final)));
        case RouteLookup:
            return engine->startRouteLookup(pick(random, targets.pingHosts),
                                            callback<RouteLookupEvent>(t, always(Phase::Final)));
        case PathMtu: {
            PathMtuOptions options;
            options.timeout = milliseconds(between(random, 100, 300));
            options.interval = 200ms;
            options.tries = between(random, 1, 2);
            options.family = chance(random, 300) ? proto::IpAddress::Family::IPv6
                                                 : proto::IpAddress::Family::IPv4;
            return engine->startPathMtu(pick(random, targets.traceHosts), options,
                                        callback<PathMtuEvent>(t, [](const PathMtuEvent& e) {
                                            return std::holds_alternative<PathMtuFound>(e) ||
                                                           std::holds_alternative<PathMtuFailed>(e)
                                                       ? Phase::Final
                                                       : Phase::Running;
                                        }));
        }
        case Diagnosis: {
            DiagnosisOptions options;
            options.host = pick(random, targets.diagnosisHosts);
            options.port = targets.diagnosisPort;
            return engine->startDiagnosis(
                options, callback<DiagnosisEvent>(t, finalOn<DiagnosisFinished>()));
        }
        case WifiWatch: {
            WifiWatchOptions options;
            options.interval = 5000ms;
            options.continuous = chance(random, 500);
            const bool continuous = options.continuous;
            return engine->startWifiWatch(
                options, callback<WifiWatchEvent>(t, [continuous](const WifiWatchEvent& event) {
                    return !continuous && std::holds_alternative<WifiScanFinished>(event)
                               ? Phase::Final
                               : Phase::Running;
                }));
        }
        case WifiAdapterRead:
            return engine->startWifiAdapterRead(
                callback<net::WifiAdapterList>(t, always(Phase::Final)));
        case kKindCount:
            break;
        }
        return 0;
    }

    void start(Kind kind, std::mt19937& random, bool pinned = false) {
        milliseconds age{0};
        if (const int roll = between(random, 0, 9); roll >= 9)
            age = milliseconds(between(random, 1000, 3000));
        else if (roll >= 6)
            age = milliseconds(between(random, 0, 500));
        auto t = std::make_shared<Tracked>(kind, pinned, Clock::now() + age);
        const uint64_t id = startSession(kind, random, t);
        t->id = id;
        ++started[kind];
        uint64_t seen = highestId.load();
        while (id > seen && !highestId.compare_exchange_weak(seen, id)) {
        }
        std::lock_guard lock(liveMutex);
        live.push_back(std::move(t));
    }

    void startRandom(std::mt19937& random) {
        {
            std::lock_guard lock(liveMutex);
            if (live.size() >= maxLive) {
                std::erase_if(live, [](const auto& t) { return t->finished.load() == 2; });
                if (live.size() >= maxLive) return;
            }
        }
        start(static_cast<Kind>(between(random, 0, kKindCount - 1)), random);
    }

    // Takes a random live session out of the list; empty when there is none
    // that may be stopped now.
    std::shared_ptr<Tracked> takeRandom(std::mt19937& random) {
        std::lock_guard lock(liveMutex);
        if (live.empty()) return {};
        const auto now = Clock::now();
        for (int attempt = 0; attempt < 4; ++attempt) {
            const size_t n = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
            if (live[n]->pinned && live[n]->events.load() == 0) continue;
            if (now < live[n]->stoppableAt) continue;
            std::shared_ptr<Tracked> t = std::move(live[n]);
            live[n] = std::move(live.back());
            live.pop_back();
            return t;
        }
        return {};
    }

    void stop(Tracked& t) {
        (engine->*kStops[t.kind])(t.id);
        t.stopped = true;
        std::lock_guard lock(stoppedMutex);
        if (recentlyStopped.size() < 64)
            recentlyStopped.push_back({t.kind, t.id});
        else
            recentlyStopped[t.id % 64] = {t.kind, t.id};
    }

    // Stops that must change nothing: ids never issued, id 0, sessions that
    // ended or were stopped before, and a live id handed to another kind's
    // stop function.
    void strayStop(std::mt19937& random) {
        const Kind kind = static_cast<Kind>(between(random, 0, kKindCount - 1));
        switch (between(random, 0, 3)) {
        case 0:
            (engine->*kStops[kind])((uint64_t{1} << 40) + between(random, 0, 1 << 20));
            break;
        case 1:
            (engine->*kStops[kind])(between(random, 0, 1) ? 0 : UINT64_MAX);
            break;
        case 2: {
            std::pair<Kind, uint64_t> again{kind, 0};
            {
                std::lock_guard lock(stoppedMutex);
                if (!recentlyStopped.empty()) again = pick(random, recentlyStopped);
            }
            if (again.second != 0) (engine->*kStops[again.first])(again.second);
            break;
        }
        case 3: {
            std::shared_ptr<Tracked> t;
            {
                std::lock_guard lock(liveMutex);
                if (!live.empty()) t = pick(random, live);
            }
            // Only sessions that have started: on the loop thread a stop of
            // an id whose start step is still queued keeps that session from
            // starting, whatever kind's stop it was.
            if (t && t->kind != kind && t->events.load() > 0) (engine->*kStops[kind])(t->id);
            break;
        }
        }
        ++strayStops;
    }

    // The synchronous reads, on this thread beside the loop thread's own use
    // of the same backends.
    void syncRead(std::mt19937& random) {
        switch (between(random, 0, 3)) {
        case 0:
            engine->systemDnsServers();
            break;
        case 1:
            engine->networkInterfaces();
            break;
        case 2:
            engine->ipConfiguration();
            break;
        case 3:
            engine->routeTo(pick(random, targets.routeAddresses));
            break;
        }
        ++syncReads;
    }

    void dropDns(std::mt19937& random) {
        std::shared_ptr<Tracked> t;
        {
            std::lock_guard lock(liveMutex);
            for (int attempt = 0; attempt < 4 && !live.empty() && !t; ++attempt) {
                const auto& candidate = pick(random, live);
                if (candidate->kind == DnsQueryKind) t = candidate;
            }
        }
        if (t) engine->dropDnsQueries(t->id, {between(random, 0, 5), between(random, 0, 5)});
    }

    void drive(Clock::time_point deadline, int seed) {
        std::mt19937 random(static_cast<uint32_t>(seed * 7919 + 17));
        while (Clock::now() < deadline) {
            const int roll = between(random, 0, 99);
            if (roll < 40) {
                startRandom(random);
            } else if (roll < 70) {
                if (std::shared_ptr<Tracked> t = takeRandom(random)) {
                    stop(*t);
                    ++stopsFromThreads;
                    if (chance(random, 200)) stop(*t); // twice
                }
            } else if (roll < 78) {
                strayStop(random);
            } else if (roll < 81) {
                dropDns(random);
            } else if (roll < 84) {
                syncRead(random);
            } else {
                std::this_thread::sleep_for(milliseconds(between(random, 0, 15)));
            }
        }
    }

    // ---- Callbacks ----

    void fault(std::atomic<int>& counter, const std::string& what) {
        ++counter;
        std::lock_guard lock(faultMutex);
        if (faults.size() < 20) faults.push_back(what);
    }

    void onEvent(Tracked& t, Phase phase) {
        if (engineGone) {
            fault(afterEngine, describe(t) + ": a callback after the engine was destroyed");
            return;
        }
        if (std::this_thread::get_id() != loopThread)
            fault(offLoop, describe(t) + ": a callback off the loop thread");
        if (t.stopped) fault(afterStop, describe(t) + ": a callback after its stop returned");
        const int finished = t.finished.load();
        if (finished == 2 || (finished == 1 && phase != Phase::Tail))
            fault(afterFinal, describe(t) + ": a callback after its final event");
        ++t.events;
        ++events[t.kind];
        if (phase == Phase::Final)
            t.finished = 2;
        else if (phase == Phase::SoftFinal)
            t.finished = 1;

        // Loop-thread calls into the engine from inside the callback.
        std::mt19937& random = threadRandom;
        const int roll = between(random, 0, 999);
        if (roll < 30) {
            // Its own stop, which must take effect at once: nothing follows.
            if (t.id != 0 && !t.stopped) {
                (engine->*kStops[t.kind])(t.id);
                t.stopped = true;
                (engine->*kStops[t.kind])(t.id);
                ++stopsInCallbacks;
            }
        } else if (roll < 45) {
            if (std::shared_ptr<Tracked> other = takeRandom(random)) {
                stop(*other);
                ++stopsInCallbacks;
            }
        } else if (roll < 55) {
            strayStop(random);
        } else if (roll < 65) {
            startRandom(random);
            ++startsInCallbacks;
        }
    }

    // Declared first, destroyed last: sessions hold callbacks that hold this
    // object, and the engine goes before anything they touch.
    std::unique_ptr<Engine> owner;
    Engine* const engine;
    const Targets targets;
    const size_t maxLive;
    std::thread::id loopThread;

    // Copied into every callback; its count tells how many are still held.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::atomic<bool> engineGone{false};

    std::mutex liveMutex;
    std::vector<std::shared_ptr<Tracked>> live;
    std::mutex stoppedMutex;
    std::vector<std::pair<Kind, uint64_t>> recentlyStopped;
    std::atomic<uint64_t> highestId{0};

    std::array<std::atomic<uint64_t>, kKindCount> started{};
    std::array<std::atomic<uint64_t>, kKindCount> events{};
    std::atomic<uint64_t> stopsFromThreads{0}, stopsInCallbacks{0}, strayStops{0},
        startsInCallbacks{0}, syncReads{0};
    int runningAtDestruction = 0;
    milliseconds destroyTime{0};
    long callbacksLeft = 0;

    std::mutex faultMutex;
    std::atomic<int> offLoop{0}, afterStop{0}, afterFinal{0}, afterEngine{0};
    std::vector<std::string> faults;
};

// ---- Test hosts ----

// Accepts TCP connections on address:port in the calling thread's namespace
// and closes each at once.
class TcpAcceptor {
public:
    TcpAcceptor(const std::string& address, uint16_t port) {
        const auto parsed = proto::IpAddress::parse(address);
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        std::memcpy(&local.sin_addr, parsed->bytes.data(), 4);
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::listen(listener, 128) != 0)
            throw std::runtime_error(std::string("cannot listen: ") + std::strerror(errno));
        if (::pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        thread = std::thread([this] {
            for (;;) {
                pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
                if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
                if (fds[1].revents) return;
                if (fds[0].revents) {
                    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (fd >= 0) ::close(fd);
                }
            }
        });
    }
    ~TcpAcceptor() {
        const char byte = 0;
        [[maybe_unused]] auto written = ::write(wake[1], &byte, 1);
        thread.join();
        ::close(listener);
        ::close(wake[0]);
        ::close(wake[1]);
    }
    TcpAcceptor(const TcpAcceptor&) = delete;
    TcpAcceptor& operator=(const TcpAcceptor&) = delete;

private:
    int listener = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
};

// The DNS server of the test hosts: A and AAAA of every name, NXDOMAIN for
// missing.*, silence for slow.*, a truncated UDP answer for big.*, and NOERROR
// without records (with the zone's SOA) for every other type.
test::DnsReply answerQuery(const test::ReceivedDnsQuery& query) {
    const auto message = proto::parseDnsMessage(query.message);
    if (!message || message->questions.empty()) return {};
    const proto::DnsQuestion& question = message->questions.front();
    std::string name = question.name.toText();
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    const std::string_view owner = name;
    test::DnsBuilder reply = test::replyTo(query.message).ra().aa();
    if (name.starts_with("slow.")) return {};
    if (name.starts_with("big.") && !query.tcp) return {{reply.tc().build()}};
    auto soa = [&](test::DnsBuilder& b) -> test::DnsBuilder& {
        return b.authority("test", 6, 60,
                           test::rdataSoa("ns.test", "admin.test", 1, 60, 60, 60, 60));
    };
    if (name.starts_with("missing.") || question.type == proto::DnsType::PTR)
        return {{soa(reply.rcode(3)).build()}};
    if (question.type == proto::DnsType::A)
        return {{reply.answer(owner, 1, 60, test::rdataA("203.0.113.10")).build()}};
    if (question.type == proto::DnsType::AAAA)
        return {{reply.answer(owner, 28, 60, test::rdataAaaa("2001:db8:2::10")).build()}};
    if (question.type == proto::DnsType::NS && name == ".")
        return {{reply.answer("", 2, 60, test::rdataName("ns.test")).build()}};
    return {{soa(reply).build()}};
}

// A whois server of the chain: "chain.test" is referred onwards to `next`,
// "stall.test" runs into the client's time-out, "reset.test" ends in a reset.
test::WhoisScript whoisScript(std::string next) {
    return [next = std::move(next)](const std::string& query) {
        test::WhoisReply reply;
        if (query == "stall.test") {
            reply.stall = true;
        } else if (query == "reset.test") {
            reply.text = "partial";
            reply.reset = true;
        } else if (query == "chain.test") {
            reply.text = "Domain: chain.test\nrefer: " + next + "\n";
        } else {
            reply.text = "Domain: " + query + "\nStatus: active\n";
        }
        return reply;
    };
}

std::unique_ptr<Engine> systemEngine() {
    return test::makeEngine(test::systemBackends());
}

// This namespace, a router holding the DNS and whois servers, and a far host
// behind it with a smaller MTU, a TCP listener and a whois server; loopback
// has a DNS server, a whois server and a TCP listener of its own.
class EngineLoadNetworkTest : public ::testing::Test {
protected:
    static constexpr uint16_t kOpenPort = 8443;

    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        if (!runtime.failure().empty()) GTEST_SKIP() << runtime.failure();
        descriptorsBefore = openDescriptors();
        const std::string self = test::TestNetwork::self;
        const std::string router = net.addHost("router");
        const std::string far = net.addHost("far");
        net.makeRouter(router);
        net.link(self, "cvl0", {"198.51.100.1/24", "2001:db8:1::1/64"}, router, "eth0",
                 {"198.51.100.2/24", "198.51.100.53/24", "2001:db8:1::2/64"});
        net.link(router, "eth1", {"203.0.113.1/24", "2001:db8:2::1/64"}, far, "eth0",
                 {"203.0.113.10/24", "2001:db8:2::10/64"}, 1400);
        net.addRoute(self, "default", "198.51.100.2");
        net.addRoute(self, "::/0", "2001:db8:1::2");
        net.addRoute(far, "default", "203.0.113.1");
        net.addRoute(far, "::/0", "2001:db8:2::1");
        test::replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n::1\tlocalhost\n"
                                           "198.51.100.2\tpeer.test whois.test\n"
                                           "198.51.100.53\tns.test\n"
                                           "203.0.113.10\tfar.test\n"
                                           "2001:db8:2::10\tfar.test\n");
        test::replaceEtcFile("/etc/resolv.conf",
                             "nameserver 198.51.100.53\noptions timeout:1 attempts:1\n");
        if (HasFatalFailure()) return;

        loopbackDns = std::make_unique<test::DnsTestResponder>("127.0.0.1", 0, answerQuery);
        loopbackWhois =
            std::make_unique<test::WhoisTestServer>("127.0.0.1", 0, whoisScript("missing.test"));
        loopbackListener = std::make_unique<TcpAcceptor>("127.0.0.1", kOpenPort);
        const std::string loopbackWhoisText = "127.0.0.1:" + std::to_string(loopbackWhois->port());
        net.runIn(router, [&] {
            routerDns = std::make_unique<test::DnsTestResponder>("198.51.100.53", 53, answerQuery);
            routerWhois = std::make_unique<test::WhoisTestServer>("198.51.100.2", 43,
                                                                  whoisScript("far.test"));
        });
        net.runIn(far, [&] {
            farWhois = std::make_unique<test::WhoisTestServer>("203.0.113.10", 43,
                                                               whoisScript(loopbackWhoisText));
            farListener = std::make_unique<TcpAcceptor>("203.0.113.10", kOpenPort);
        });
        const uint32_t link = ::if_nametoindex("cvl0");
        ASSERT_NE(link, 0u);

        targets.pingHosts = {"127.0.0.1",     "::1",          "localhost",     "peer.test",
                             "far.test",      "203.0.113.10", "2001:db8:1::2", "2001:db8:2::10",
                             "198.51.100.77", "missing.test"};
        targets.tcpHosts = {"127.0.0.1", "far.test", "peer.test", "2001:db8:2::10"};
        targets.ports = {kOpenPort, static_cast<uint16_t>(kOpenPort + 1), 43, 53, 9};
        targets.traceHosts = {"far.test",  "203.0.113.10", "2001:db8:2::10",
                              "127.0.0.1", "::1",          "missing.test"};
        targets.dnsServers = {
            std::nullopt,
            proto::parseHostPort("198.51.100.53"),
            proto::parseHostPort("ns.test"),
            proto::parseHostPort("127.0.0.1:" + std::to_string(loopbackDns->port())),
            proto::parseHostPort("198.51.100.99"),
            proto::parseHostPort("missing.test")};
        targets.dnsNames = {"www.test", "missing.test", "big.test", "slow.test", "a.b.test"};
        targets.whoisServers = {{"whois.test", 43},
                                {"127.0.0.1", loopbackWhois->port()},
                                {"far.test", 43},
                                {"missing.test", 43}};
        targets.whoisQueries = {"chain.test", "stall.test", "reset.test", "plain.test"};
        targets.wakeInterfaces = {link, 1, 9999};
        targets.discoveryRanges = {*proto::parseAddressRanges("198.51.100.0/28"),
                                   *proto::parseAddressRanges("198.51.100.1-198.51.100.6"),
                                   *proto::parseAddressRanges("203.0.113.0/30"),
                                   {}};
        targets.diagnosisHosts = {"", "far.test", "203.0.113.10", "missing.test"};
        targets.diagnosisPort = kOpenPort;
        targets.routeAddresses = {ip("203.0.113.10"), ip("127.0.0.1"), ip("2001:db8:2::10")};
    }

    // Once the engines and the servers are gone, every descriptor opened
    // since SetUp must be closed again (worker threads may take a moment).
    void TearDown() override {
        if (descriptorsBefore < 0) return;
        loopbackDns.reset();
        loopbackWhois.reset();
        loopbackListener.reset();
        routerDns.reset();
        routerWhois.reset();
        farWhois.reset();
        farListener.reset();
        const auto deadline = Clock::now() + 10s;
        while (openDescriptors() > descriptorsBefore && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_LE(openDescriptors(), descriptorsBefore) << "descriptors left open";
    }

    static int openDescriptors() {
        int count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    }

    int descriptorsBefore = -1;
    test::ResolvedRuntime runtime;
    test::TestNetwork net;
    std::unique_ptr<test::DnsTestResponder> loopbackDns;
    std::unique_ptr<test::WhoisTestServer> loopbackWhois;
    std::unique_ptr<TcpAcceptor> loopbackListener;
    std::unique_ptr<test::DnsTestResponder> routerDns;
    std::unique_ptr<test::WhoisTestServer> routerWhois;
    std::unique_ptr<test::WhoisTestServer> farWhois;
    std::unique_ptr<TcpAcceptor> farListener;
    Targets targets;
};

TEST_F(EngineLoadNetworkTest, SystemBackendsUnderLoad) {
    auto load = std::make_shared<Load>(systemEngine(), targets, 64);
    load->run(loadDuration(10s), 4);
    load->finish();
    load->expectClean(true);
    std::cout << "served: " << routerDns->received().size() + loopbackDns->received().size()
              << " DNS queries, "
              << routerWhois->connections() + farWhois->connections() + loopbackWhois->connections()
              << " whois connections" << std::endl;
}

// Engines made from fresh system backends and destroyed a moment later, in
// the middle of their sessions' first steps.
TEST_F(EngineLoadNetworkTest, EnginesComeAndGo) {
    std::mt19937 random(11);
    std::vector<std::shared_ptr<Load>> loads;
    for (int round = 0; round < 16; ++round) {
        loads.push_back(std::make_shared<Load>(systemEngine(), targets, 32));
        loads.back()->run(milliseconds(between(random, 0, 250)), 2);
        loads.back()->destroyEngine();
    }
    const auto deadline = Clock::now() + 30s;
    for (const auto& load : loads) {
        load->awaitRelease(deadline);
        load->expectClean(false);
    }
}

// The fake backends answer within a few milliseconds, so sessions run through
// many more events and end much sooner than on the system's backends.
test::FakeBackends scriptedFakes() {
    test::FakeBackends fakes;
    auto delay = [] { return milliseconds(between(threadRandom, 0, 4)); };

    fakes.probe->addHost("peer.test", ip("198.51.100.2"));
    fakes.probe->addHost("far.test", ip("203.0.113.10"));
    fakes.probe->addHost("far.test", ip("2001:db8:2::10"));
    for (const char* name : {"whois1.test", "whois2.test", "whois3.test", "ns.test"})
        fakes.probe->addHost(name, ip("198.51.100.53"));
    fakes.probe->reverseNames.returns("host.test");
    fakes.probe->echoes.setScript([delay](const net::ProbeRequest& request, size_t index) {
        net::ProbeResult result = test::FakeProbeBackend::replyFrom(request.target);
        if (index % 7 == 3) result.kind = net::ProbeResult::Kind::Timeout;
        if (index % 11 == 5) result.kind = net::ProbeResult::Kind::PacketTooBig;
        return test::FakeAnswer<net::ProbeResult>{result, delay()};
    });
    fakes.connect->connects.setScript([delay](const net::ConnectRequest&, size_t index) {
        net::ConnectResult result;
        result.kind =
            index % 3 == 0 ? net::ConnectResult::Kind::Refused : net::ConnectResult::Kind::Open;
        result.elapsedMs = 1;
        return test::FakeAnswer<net::ConnectResult>{result, delay()};
    });
    fakes.dns->servers.returns({{ip("198.51.100.53"), "eth0"}, {ip("127.0.0.1"), "lo"}});
    fakes.dns->exchanges.setScript([delay](const net::DnsExchange& request, size_t index) {
        net::DnsExchangeResult result;
        result.elapsedMs = 1;
        if (index % 5 == 4) {
            result.status = net::DnsExchangeResult::Status::TimedOut;
        } else {
            result.status = net::DnsExchangeResult::Status::Answered;
            const test::DnsReply reply = answerQuery({request.message, false});
            if (reply.messages.empty())
                result.status = net::DnsExchangeResult::Status::TimedOut;
            else
                result.reply = reply.messages.front();
        }
        return test::FakeAnswer<net::DnsExchangeResult>{result, delay()};
    });
    fakes.whois->queries.setScript([delay](const net::WhoisRequest&, size_t index) {
        net::WhoisResult result;
        result.status = net::WhoisResult::Status::Ok;
        result.text = "refer: whois" + std::to_string(index % 4 + 1) + ".test\n";
        return test::FakeAnswer<net::WhoisResult>{result, delay()};
    });

    net::NetworkInterface eth;
    eth.index = 2;
    eth.name = eth.displayName = "eth0";
    eth.type = net::NetworkInterface::Type::Ethernet;
    eth.up = true;
    eth.mac = proto::MacAddress::parse("02:00:00:00:00:01");
    eth.mtu = 1500;
    for (const auto& [text, length] : {std::pair{"198.51.100.1", 28}, {"2001:db8:1::1", 64}}) {
        net::InterfaceAddress address;
        address.address = ip(text);
        address.prefixLength = length;
        address.origin = net::InterfaceAddress::Origin::Manual;
        eth.addresses.push_back(address);
    }
    eth.gateways = {ip("198.51.100.2")};
    fakes.interface->interfaceList.returns({eth});
    net::Route route;
    route.destination = ip("0.0.0.0");
    route.gateway = ip("198.51.100.2");
    route.interfaceIndex = 2;
    fakes.interface->routeTable.returns({route});
    net::RouteLookup lookup;
    lookup.route = route;
    lookup.source = ip("198.51.100.1");
    lookup.interfaceMtu = 1500;
    fakes.interface->routeLookups.returns(lookup);
    fakes.interface->flushes.setScript([delay](const auto&, size_t) {
        return test::FakeAnswer<net::DnsCacheFlushResult>{{}, delay()};
    });

    net::Neighbor neighbor;
    neighbor.address = ip("198.51.100.2");
    neighbor.mac = *proto::MacAddress::parse("02:00:00:00:00:02");
    neighbor.interfaceIndex = 2;
    fakes.neighbor->neighborTable.returns({neighbor});
    fakes.neighbor->resolves.setScript([delay](const net::NeighborRequest& request, size_t) {
        net::NeighborResult result;
        result.status = net::NeighborResult::Status::NotFound;
        if (request.address.isV4() && request.address.bytes[3] % 3 == 0) {
            result.status = net::NeighborResult::Status::Found;
            result.mac = proto::MacAddress::parse("02:00:00:00:00:0" +
                                                  std::to_string(request.address.bytes[3] % 10));
        }
        return test::FakeAnswer<net::NeighborResult>{result, delay()};
    });
    fakes.neighbor->allNodes.setScript([delay](const net::AllNodesRequest&, size_t) {
        net::AllNodesResult result;
        result.responders = {ip("fe80::2%2")};
        return test::FakeAnswer<net::AllNodesResult>{result, delay()};
    });

    net::SocketEntry entry;
    entry.localAddress = ip("198.51.100.1");
    entry.localPort = 50000;
    entry.remoteAddress = ip("203.0.113.10");
    entry.remotePort = 443;
    entry.state = net::SocketEntry::State::Established;
    fakes.socketTable->table.returns({{entry}, ""});
    return fakes;
}

TEST(EngineLoadTest, FakeBackendsUnderLoad) {
    test::FakeBackends fakes = scriptedFakes();
    Targets targets;
    targets.pingHosts = {"198.51.100.2", "peer.test", "far.test", "missing.test", "::1"};
    targets.tcpHosts = {"peer.test", "203.0.113.10"};
    targets.ports = {22, 80, 443, 8443};
    targets.traceHosts = {"far.test", "203.0.113.10", "2001:db8:2::10", "missing.test"};
    targets.dnsServers = {std::nullopt, proto::parseHostPort("198.51.100.53"),
                          proto::parseHostPort("ns.test"), proto::parseHostPort("missing.test")};
    targets.dnsNames = {"www.test", "missing.test", "slow.test", "a.b.test"};
    targets.whoisServers = {{"whois1.test", 43}, {"198.51.100.53", 4343}, {"missing.test", 43}};
    targets.whoisQueries = {"chain.test", "example.test"};
    targets.wakeInterfaces = {2, 9999};
    targets.discoveryRanges = {*proto::parseAddressRanges("198.51.100.0/28"), {}};
    targets.diagnosisHosts = {"", "far.test", "203.0.113.10", "missing.test"};
    targets.routeAddresses = {ip("203.0.113.10")};

    auto load = std::make_shared<Load>(fakes.makeEngine(), std::move(targets), 96);
    load->run(loadDuration(6s), 4);
    load->finish();
    load->expectClean(true);
}

} // namespace
} // namespace corvane::engine
