// The blocking backend reads of sessions run on workers: while one hangs, the
// loop thread goes on, a stop returns at once, and the late result is dropped.
#include "engine/diagnosis_types.h"
#include "engine/discovery_types.h"
#include "engine/dns_query_types.h"
#include "engine/engine.h"
#include "engine/path_mtu_types.h"
#include "engine/route_lookup_types.h"
#include "engine/socket_watch_types.h"
#include "engine/wake_types.h"
#include "tests/support/fake_backends.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;

// Counts events; the callback's copies share it, so that the test sees when
// the session has let its callback go.
struct Counter {
    std::shared_ptr<std::atomic<int>> events = std::make_shared<std::atomic<int>>(0);

    template <class Event> std::function<void(const Event&)> callback() const {
        return [events = events](const Event&) { ++*events; };
    }
    long callbacksAlive() const { return events.use_count() - 1; }
};

// One kind of session whose start reads through a blocking backend call.
struct HeldRead {
    std::string name;
    // Holds the call, or lets it go.
    std::function<void(test::FakeBackends&, bool hold)> hold;
    // Waits until the call came in, and for its return.
    std::function<bool(test::FakeBackends&)> called;
    std::function<bool(test::FakeBackends&)> returned;
    // Shares of the backend held outside the fakes and the engine (workers).
    std::function<long(test::FakeBackends&)> extraShares;
    std::function<uint64_t(Engine&, const Counter&)> start;
    std::function<void(Engine&, uint64_t)> stop;
};

template <class Call> void holdOrRelease(Call& call, bool hold) {
    if (hold)
        call.hold();
    else
        call.release();
}

template <class Backend> long workerShares(const std::shared_ptr<Backend>& backend) {
    return backend.use_count() - 2;
}

std::vector<HeldRead> heldReads() {
    const proto::IpAddress target = *proto::IpAddress::parse("198.51.100.9");
    const auto interfaces = [](test::FakeBackends & f) -> auto& {
        return f.interface->interfaceList;
    };
    const auto routes = [](test::FakeBackends & f) -> auto& {
        return f.interface->routeLookups;
    };
    const auto table = [](test::FakeBackends & f) -> auto& {
        return f.socketTable->table;
    };
    const auto servers = [](test::FakeBackends & f) -> auto& {
        return f.dns->servers;
    };
    const auto row = [](std::string name, auto call, auto backend, auto start, auto stop) {
        return HeldRead{
            std::move(name),
            [call](test::FakeBackends& f, bool hold) { holdOrRelease(call(f), hold); },
            [call](test::FakeBackends& f) { return call(f).waitForCount(1); },
            [call](test::FakeBackends& f) { return call(f).waitForFinished(1); },
            [backend](test::FakeBackends& f) { return workerShares(backend(f)); },
            start,
            stop,
        };
    };
    const auto interfaceBackend = [](test::FakeBackends & f) -> const auto& {
        return f.interface;
    };
    return {
        row(
            "socket table", table,
            [](test::FakeBackends & f) -> const auto& { return f.socketTable; },
            [](Engine& e, const Counter& c) {
                return e.startSocketWatch({200ms, true}, c.callback<SocketWatchEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopSocketWatch(id); }),
        row(
            "DNS query's system servers", servers,
            [](test::FakeBackends & f) -> const auto& { return f.dns; },
            [](Engine& e, const Counter& c) {
                return e.startDnsQuery(*proto::DnsName::fromText("example.test"),
                                       {proto::DnsType::A}, DnsQueryOptions{},
                                       c.callback<DnsEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopDnsQuery(id); }),
        row(
            "diagnosis tables", interfaces, interfaceBackend,
            [](Engine& e, const Counter& c) {
                return e.startDiagnosis(DiagnosisOptions{}, c.callback<DiagnosisEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopDiagnosis(id); }),
        row(
            "path MTU route", routes, interfaceBackend,
            [target](Engine& e, const Counter& c) {
                return e.startPathMtu(target.toString(), PathMtuOptions{},
                                      c.callback<PathMtuEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopPathMtu(id); }),
        row(
            "route lookup", routes, interfaceBackend,
            [target](Engine& e, const Counter& c) {
                return e.startRouteLookup(target.toString(), c.callback<RouteLookupEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopRouteLookup(id); }),
        row(
            "wake interfaces", interfaces, interfaceBackend,
            [](Engine& e, const Counter& c) {
                return e.startWake(5, *proto::MacAddress::parse("02:00:00:00:00:05"),
                                   c.callback<WakeSent>());
            },
            [](Engine& e, uint64_t id) { e.stopWake(id); }),
        row(
            "discovery planning", interfaces, interfaceBackend,
            [](Engine& e, const Counter& c) {
                return e.startDiscovery(DiscoveryOptions{}, c.callback<DiscoveryEvent>());
            },
            [](Engine& e, uint64_t id) { e.stopDiscovery(id); }),
    };
}

TEST(WorkerReads, AStopWhileTheReadHangsReturnsAtOnceAndNothingLateArrives) {
    for (const HeldRead& read : heldReads()) {
        SCOPED_TRACE(read.name);
        test::FakeBackends fakes;
        std::unique_ptr<Engine> engine = fakes.makeEngine();
        Counter counter;
        read.hold(fakes, true);
        const uint64_t id = read.start(*engine, counter);
        ASSERT_TRUE(read.called(fakes));
        // Should the loop thread wait for the read after all, the read ends
        // after 3 s and the bounds below fail instead of the test hanging.
        std::atomic<bool> stopped{false};
        std::thread guard([&] {
            for (int i = 0; i < 300 && !stopped; ++i)
                std::this_thread::sleep_for(10ms);
            read.hold(fakes, false);
        });

        // The loop thread is free while the read hangs.
        const auto posted = std::chrono::steady_clock::now();
        engine->runAndWait([] {});
        EXPECT_LT(std::chrono::steady_clock::now() - posted, 500ms);

        const auto before = std::chrono::steady_clock::now();
        read.stop(*engine, id);
        const auto took = std::chrono::steady_clock::now() - before;
        stopped = true;
        EXPECT_LT(took, 500ms);
        // The session is gone, callback and all, although its read still runs.
        EXPECT_EQ(counter.callbacksAlive(), 0);
        guard.join();

        ASSERT_TRUE(read.returned(fakes));
        for (int i = 0; i < 2500 && read.extraShares(fakes) > 0; ++i)
            std::this_thread::sleep_for(2ms);
        ASSERT_EQ(read.extraShares(fakes), 0);
        engine->runAndWait([] {}); // the worker's result has been handed over by now
        EXPECT_EQ(*counter.events, 0);
        read.stop(*engine, id); // a second stop finds nothing to do
    }
}

} // namespace
} // namespace corvane::engine
