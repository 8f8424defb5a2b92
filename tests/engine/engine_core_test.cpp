// The session pattern on fake backends, with ping sessions as the kind: ids,
// name resolution, the stop rules and the engine's end.
#include "engine/engine.h"
#include "engine/ping_types.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/thread_limit.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace corvane::engine {

// The loop-thread resolution steps, which sessions use and tests drive directly.
struct EngineTestAccess {
    static void resolve(Engine& engine, const std::string& host, proto::IpAddress::Family family,
                        std::function<void(const net::ResolveResult&)> continuation) {
        engine.resolve(host, family, std::move(continuation));
    }
    static void resolveServer(Engine& engine, const std::string& host,
                              std::function<void(const net::ResolveResult&)> continuation) {
        engine.resolveServer(host, std::move(continuation));
    }
};

namespace {

using test::ip;
using namespace std::chrono_literals;
using Family = proto::IpAddress::Family;
using Status = net::ResolveResult::Status;

PingOptions fastPing() {
    PingOptions options;
    options.interval = 200ms;
    return options;
}

class EngineCoreTest : public ::testing::Test {
protected:
    std::thread::id loopThread() {
        std::thread::id id;
        engine->runAndWait([&] { id = std::this_thread::get_id(); });
        return id;
    }

    // Resolves on the loop thread and waits for the answer.
    struct Resolved {
        net::ResolveResult result;
        bool inline_ = false;
        bool onLoopThread = false;
    };
    Resolved resolveAndWait(const std::string& host, std::optional<Family> family) {
        const std::thread::id loopId = loopThread();
        auto promise = std::make_shared<std::promise<Resolved>>();
        auto future = promise->get_future();
        // Shared, as a later answer comes after this frame is gone.
        auto returned = std::make_shared<std::atomic<bool>>(false);
        engine->runAndWait([&] {
            auto continuation = [promise, returned, loopId](const net::ResolveResult& result) {
                promise->set_value(
                    {result, !returned->load(), std::this_thread::get_id() == loopId});
            };
            if (family)
                EngineTestAccess::resolve(*engine, host, *family, continuation);
            else
                EngineTestAccess::resolveServer(*engine, host, continuation);
            returned->store(true);
        });
        if (future.wait_for(5s) != std::future_status::ready) {
            ADD_FAILURE() << "no answer for " << host;
            return {};
        }
        return future.get();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(EngineCoreTest, IdsCountFromOneAndStayUniqueAcrossThreads) {
    test::EventRecorder<PingEvent> events;
    EXPECT_EQ(engine->startPing("198.51.100.1", fastPing(), events.callback()), 1u);
    EXPECT_EQ(engine->startPing("198.51.100.2", fastPing(), events.callback()), 2u);
    EXPECT_EQ(engine->startPing("198.51.100.3", fastPing(), events.callback()), 3u);

    std::vector<std::thread> starters;
    std::vector<std::vector<uint64_t>> taken(4);
    for (auto& ids : taken) {
        starters.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                ids.push_back(engine->startPing("198.51.100.4", fastPing(), events.callback()));
        });
    }
    for (auto& t : starters)
        t.join();
    std::set<uint64_t> all;
    for (const auto& ids : taken)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), 200u);
    EXPECT_EQ(*all.begin(), 4u);
    EXPECT_EQ(*all.rbegin(), 203u);
    for (uint64_t id = 1; id <= 203; ++id)
        engine->stopPing(id);
}

TEST_F(EngineCoreTest, ResolveTakesLiteralsAtOnceAndNamesThroughTheBackend) {
    fakes.probe->addHost("six.test", ip("2001:db8::5"));

    // A literal of the other family is taken as it is, inside the call.
    Resolved literal = resolveAndWait("::1", Family::IPv4);
    EXPECT_TRUE(literal.inline_);
    EXPECT_EQ(literal.result.status, Status::Ok);
    ASSERT_TRUE(literal.result.address);
    EXPECT_EQ(literal.result.address->toString(), "::1");
    EXPECT_EQ(literal.result.message, "");
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);

    // A name goes to the backend on another thread and comes back later.
    Resolved name = resolveAndWait("six.test", Family::IPv6);
    EXPECT_FALSE(name.inline_);
    EXPECT_TRUE(name.onLoopThread);
    ASSERT_TRUE(name.result.address);
    EXPECT_EQ(name.result.address->toString(), "2001:db8::5");
    ASSERT_EQ(fakes.probe->resolves.count(), 1u);
    EXPECT_EQ(std::get<0>(fakes.probe->resolves.calls()[0].args), "six.test");
    EXPECT_EQ(std::get<1>(fakes.probe->resolves.calls()[0].args), Family::IPv6);

    // Failures come back as the backend gave them.
    Resolved missing = resolveAndWait("missing.test", Family::IPv4);
    EXPECT_FALSE(missing.result.address);
    EXPECT_EQ(missing.result.status, Status::NoSuchName);
    EXPECT_EQ(missing.result.message, "Name or service not known");
}

TEST_F(EngineCoreTest, ResolveServerFallsBackToIPv6OnlyWhenThereIsNoIPv4Address) {
    fakes.probe->addHost("both.test", ip("198.51.100.10"));
    fakes.probe->addHost("both.test", ip("2001:db8::10"));
    fakes.probe->addHost("six.test", ip("2001:db8::6"));
    fakes.probe->resolves.setScript(
        [probe = fakes.probe.get()](const std::string& host, const Family& family) {
            if (host != "busy.test") return probe->tableAnswer(host, family);
            net::ResolveResult result;
            result.status = Status::TryAgain;
            result.message = "Temporary failure in name resolution";
            return result;
        });

    struct Case {
        const char* host;
        Status status;
        const char* address; // empty: none
        std::vector<Family> lookups;
    };
    const Case cases[] = {
        {"both.test", Status::Ok, "198.51.100.10", {Family::IPv4}},
        {"six.test", Status::Ok, "2001:db8::6", {Family::IPv4, Family::IPv6}},
        {"missing.test", Status::NoSuchName, "", {Family::IPv4}},
        {"busy.test", Status::TryAgain, "", {Family::IPv4}},
        {"2001:db8::1", Status::Ok, "2001:db8::1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const size_t before = fakes.probe->resolves.count();
        Resolved r = resolveAndWait(c.host, std::nullopt);
        EXPECT_EQ(r.result.status, c.status);
        EXPECT_EQ(r.result.address ? r.result.address->toString() : "", c.address);
        auto calls = fakes.probe->resolves.calls();
        std::vector<Family> lookups;
        for (size_t i = before; i < calls.size(); ++i) {
            EXPECT_EQ(std::get<0>(calls[i].args), c.host);
            lookups.push_back(std::get<1>(calls[i].args));
        }
        EXPECT_EQ(lookups, c.lookups);
    }
}

TEST_F(EngineCoreTest, NoCallbackRunsAfterAStopFromAnotherThreadReturns) {
    // Many sessions whose events keep coming, each stopped at a random moment
    // while the loop may be inside its callback.
    constexpr int kSessions = 24;
    struct Watch {
        std::atomic<bool> stopReturned{false};
        std::atomic<int> events{0};
        std::atomic<int> late{0};
    };
    std::vector<Watch> watches(kSessions);
    auto token = std::make_shared<int>(0);
    std::vector<uint64_t> ids;
    for (int i = 0; i < kSessions; ++i) {
        Watch& w = watches[i];
        ids.push_back(engine->startPing("198.51.100.1", fastPing(), [&w, token](const PingEvent&) {
            w.events.fetch_add(1);
            std::this_thread::sleep_for(1ms);
            if (w.stopReturned.load()) w.late.fetch_add(1);
        }));
    }
    std::mt19937 random(7);
    std::vector<int> order(kSessions);
    for (int i = 0; i < kSessions; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (int i : order) {
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        engine->stopPing(ids[i]);
        watches[i].stopReturned.store(true);
    }
    std::this_thread::sleep_for(300ms);
    int total = 0;
    for (const Watch& w : watches) {
        EXPECT_EQ(w.late.load(), 0);
        total += w.events.load();
    }
    EXPECT_GT(total, kSessions); // the stops really met running sessions
    // Every stopped session has let go of its callback.
    EXPECT_TRUE(test::waitForSoleOwner(token));
}

TEST_F(EngineCoreTest, StopFromInsideACallbackEndsTheSessionAtOnce) {
    test::EventRecorder<PingEvent> events;
    auto record = events.callback();
    std::atomic<bool> stopReturned{false};
    uint64_t id = 0;
    std::promise<uint64_t> idKnown;
    std::shared_future<uint64_t> idFuture = idKnown.get_future().share();
    id = engine->startPing("198.51.100.1", fastPing(), [&, record](const PingEvent& event) {
        const auto* probe = std::get_if<PingProbe>(&event);
        if (probe && probe->sequence == 2) {
            engine->stopPing(idFuture.get());
            stopReturned = true;
        }
        record(event);
    });
    idKnown.set_value(id);
    ASSERT_TRUE(events.waitForCount(3));
    EXPECT_TRUE(stopReturned.load());
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(events.count(), 3u); // started, probe 1, probe 2
    EXPECT_EQ(fakes.probe->echoes.count(), 2u);
    EXPECT_EQ(events.callbacksAlive(), 1); // only `record`: the session is gone
}

TEST_F(EngineCoreTest, StopOfAnUnknownOrEndedIdDoesNothing) {
    test::EventRecorder<PingEvent> running;
    const uint64_t id = engine->startPing("198.51.100.1", fastPing(), running.callback());
    ASSERT_TRUE(running.waitForCount(2));

    engine->stopPing(0);
    engine->stopPing(9999);
    // Also on the loop thread, for the id the next start will take: that
    // session must start all the same.
    engine->runAndWait([&] {
        engine->stopPing(id + 1);
        engine->stopPing(777);
    });
    test::EventRecorder<PingEvent> next;
    EXPECT_EQ(engine->startPing("198.51.100.2", fastPing(), next.callback()), id + 1);
    EXPECT_TRUE(next.waitForCount(2));

    const size_t before = running.count();
    EXPECT_TRUE(running.waitForCount(before + 1)); // untouched by the stops
    engine->stopPing(id);
    engine->stopPing(id);
    engine->runAndWait([&] { engine->stopPing(id); });
    engine->stopPing(id + 1);
}

TEST_F(EngineCoreTest, StopRightAfterStartFromAnotherThreadFindsTheSession) {
    for (int round = 0; round < 20; ++round) {
        test::EventRecorder<PingEvent> events;
        const uint64_t id = engine->startPing("198.51.100.1", fastPing(), events.callback());
        engine->stopPing(id);
        const size_t seen = events.count();
        EXPECT_LE(seen, 2u); // at most started and the first probe
        EXPECT_TRUE(events.waitForRelease());
        EXPECT_EQ(events.count(), seen);
    }
}

TEST_F(EngineCoreTest, StopOnTheLoopThreadBeforeTheStartStepRanKeepsTheSessionFromStarting) {
    test::EventRecorder<PingEvent> byLiteral, byName;
    engine->runAndWait([&] {
        // Both start steps are queued behind this callable.
        engine->stopPing(engine->startPing("198.51.100.1", fastPing(), byLiteral.callback()));
        engine->stopPing(engine->startPing("late.test", fastPing(), byName.callback()));
    });
    engine->runAndWait([] {}); // the start steps have run by now
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(byLiteral.count(), 0u);
    EXPECT_EQ(byName.count(), 0u);
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
    EXPECT_EQ(byLiteral.callbacksAlive(), 0);
    EXPECT_EQ(byName.callbacksAlive(), 0);

    // The next session starts normally.
    test::EventRecorder<PingEvent> after;
    engine->startPing("198.51.100.1", fastPing(), after.callback());
    EXPECT_TRUE(after.waitForCount(2));
}

TEST_F(EngineCoreTest, StopOfAnotherKindBeforeTheStartStepLeavesTheSessionAlone) {
    test::EventRecorder<PingEvent> events;
    engine->runAndWait([&] {
        // The ping's start step is queued behind this callable; the stops name
        // its id but other kinds, so they find nothing and must do nothing.
        const uint64_t id = engine->startPing("198.51.100.1", fastPing(), events.callback());
        engine->stopTrace(id);
        engine->stopWhois(id);
    });
    EXPECT_TRUE(events.waitForCount(2)); // started, then its first probe
}

TEST_F(EngineCoreTest, DestructionDoesNotWaitForABlockedResolver) {
    test::EventRecorder<PingEvent> events;
    fakes.probe->addHost("slow.test", ip("198.51.100.1"));
    fakes.probe->resolves.hold();
    engine->startPing("slow.test", fastPing(), events.callback());
    ASSERT_TRUE(fakes.probe->resolves.waitForCount(1));

    const auto before = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);

    fakes.probe->resolves.release();
    EXPECT_TRUE(fakes.probe->resolves.waitForFinished(1));
    // The worker's answer found the loop gone and was dropped with the session.
    EXPECT_TRUE(test::waitForSoleOwner(fakes.probe));
    EXPECT_EQ(events.count(), 0u);
    EXPECT_EQ(events.callbacksAlive(), 0);
}

TEST_F(EngineCoreTest, ResolverThreadThatCannotStartFailsTheSession) {
    engine.reset();
    const int code = test::runInChild([this] {
        auto engine = fakes.makeEngine();
        if (!test::forbidNewThreads()) return test::kCannotForbidThreads;
        test::EventRecorder<PingEvent> events;
        engine->startPing("name.test", fastPing(), events.callback());
        if (!events.waitForCount(1)) return 1;
        std::this_thread::sleep_for(100ms);
        const auto seen = events.events();
        if (seen.size() != 1) return 2;
        const auto* failed = std::get_if<PingFailed>(&seen[0]);
        if (!failed || failed->kind != static_cast<int>(Status::Failed)) return 3;
        if (failed->message.rfind("thread constructor failed: ", 0) != 0) return 4;
        if (events.callbacksAlive() != 0) return 5;
        return 0;
    });
    if (code == test::kCannotForbidThreads) GTEST_SKIP() << "thread starts cannot be refused here";
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace corvane::engine
