// Traceroute sessions. On a fake probe backend: the horizon from round to
// round, retries of silent hops, pacing, the reverse-name queue and its four
// workers, the end of a limited run, stops and clamps, the session's own
// time-out and late answers. Through router namespaces with the system's ICMP
// backend: every hop's responder, the path length, a router that stays
// silent, names from a replaced /etc/hosts, and a router that answers late
// for a dead host on its LAN.
#include "engine/engine.h"
#include "engine/trace_types.h"
#include "net/backends.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <thread>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Kind = net::ProbeResult::Kind;

double msBetween(test::SteadyTime from, test::SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

net::ProbeResult answer(Kind kind, std::optional<std::string> from = std::nullopt) {
    net::ProbeResult result;
    result.kind = kind;
    if (from) result.responder = ip(*from);
    if (kind == Kind::Unreachable) result.unreachable = net::ProbeResult::Unreachable::Host;
    if (kind == Kind::Error) result.message = "Couldn't set the TTL: test";
    return result;
}

// Router n of a fake path answers from 198.51.100.n.
net::ProbeResult router(int n) {
    return answer(Kind::TtlExpired, "198.51.100." + std::to_string(n));
}
net::ProbeResult target() {
    return answer(Kind::Reply, "203.0.113.9");
}
net::ProbeResult silence() {
    return answer(Kind::Timeout);
}

// The trail of a session, round and probe events only: a round as
// {round, 0, 0, hops}, a probe as {round, ttl, attempt, hops}.
struct Step {
    int round = 0;
    int ttl = 0;
    int attempt = 0;
    int hops = 0;
    friend bool operator==(const Step&, const Step&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Step& s) {
        if (s.ttl == 0) return out << "[round " << s.round << " hops " << s.hops << "]";
        return out << "{" << s.round << " ttl " << s.ttl << "#" << s.attempt << " hops " << s.hops
                   << "}";
    }
};

std::vector<Step> trail(const std::vector<TraceEvent>& events) {
    std::vector<Step> steps;
    for (const auto& event : events) {
        if (const auto* r = std::get_if<TraceRound>(&event))
            steps.push_back({r->round, 0, 0, r->hops});
        if (const auto* p = std::get_if<TraceProbe>(&event))
            steps.push_back({p->round, p->ttl, p->attempt, p->hops});
    }
    return steps;
}

// 'S'tarted, 'R'ound, 'p'robe, 'N'ame, 'F'inished, 'X' failed.
std::string shape(const std::vector<TraceEvent>& events) {
    std::string result;
    for (const auto& event : events)
        result += "SRpNFX"[event.index()];
    return result;
}

std::map<std::string, std::string> namesOf(const std::vector<TraceEvent>& events) {
    std::map<std::string, std::string> names;
    for (const auto& event : events)
        if (const auto* n = std::get_if<TraceName>(&event)) {
            EXPECT_FALSE(names.contains(n->address.toString())) << "named twice";
            names[n->address.toString()] = n->name;
        }
    return names;
}

TraceOptions fast(int rounds, int maxHops = 30) {
    TraceOptions options;
    options.interval = 200ms;
    options.timeout = 100ms;
    options.rounds = rounds;
    options.maxHops = maxHops;
    return options;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.probe->reverseNames.setScript(
            [](const proto::IpAddress& address) { return "host-" + address.toString(); });
    }

    // The echo at each TTL; index counts every echo of the engine from 0.
    void path(std::function<net::ProbeResult(int ttl, size_t index)> hop) {
        fakes.probe->echoes.setScript(
            [hop = std::move(hop)](const net::ProbeRequest& request, size_t index) {
                return test::FakeAnswer<net::ProbeResult>{hop(request.ttl, index)};
            });
    }

    // Runs a session with a round limit until it has let go of everything.
    std::vector<TraceEvent> run(const TraceOptions& options,
                                const std::string& host = "203.0.113.9") {
        test::EventRecorder<TraceEvent> recorder;
        engine->startTrace(host, options, recorder.callback());
        EXPECT_TRUE(recorder.waitForRelease(20s)) << "the session did not end";
        return recorder.events();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(TraceTest, TheEndOfThePathSetsTheHorizonForTheNextRound) {
    path([](int ttl, size_t) { return ttl < 3 ? router(ttl) : target(); });
    const auto events = run(fast(2));
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 30},
                                                {1, 1, 1, 30},
                                                {1, 2, 1, 30},
                                                {1, 3, 1, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 3, 1, 3}}));
    EXPECT_EQ(shape(events).back(), 'F');
    EXPECT_EQ(std::get<TraceStarted>(events.front()).address.toString(), "203.0.113.9");

    // The requests: one TTL each, the options' payload, never Don't
    // Fragment; the backend keeps each echo for 5 s, so that a late answer
    // still comes.
    for (const auto& call : fakes.probe->echoes.calls()) {
        EXPECT_EQ(call.request.target.toString(), "203.0.113.9");
        EXPECT_EQ(call.request.payloadSize, 56);
        EXPECT_EQ(call.request.timeoutMs, 5000);
        EXPECT_FALSE(call.request.dontFragment);
    }
}

struct EndCase {
    const char* name;
    Kind kind;
};

class TraceEndTest : public TraceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TraceEndTest, AnAnswerThatEndsThePathEndsTheRoundThere) {
    const Kind kind = GetParam().kind;
    path([kind](int ttl, size_t) { return ttl < 2 ? router(ttl) : answer(kind, "198.51.100.2"); });
    TraceOptions options = fast(1);
    options.reverseDns = false;
    const auto events = run(options);
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 30}, {1, 1, 1, 30}, {1, 2, 1, 2}}));
    EXPECT_EQ(shape(events), "SRppF");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TraceEndTest,
                         ::testing::Values(EndCase{"Reply", Kind::Reply},
                                           EndCase{"Unreachable", Kind::Unreachable},
                                           EndCase{"PacketTooBig", Kind::PacketTooBig}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, ARouterAtTheHorizonMovesItOutByOneHopUpToMaxHops) {
    // In round 2 the target has moved one hop further out.
    const auto longer = [](int ttl, size_t index) {
        if (ttl < 3) return router(ttl);
        if (index < 3) return target();
        return ttl == 3 ? router(3) : target();
    };
    path(longer);
    auto events = run(fast(2, 30));
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 30},
                                                {1, 1, 1, 30},
                                                {1, 2, 1, 30},
                                                {1, 3, 1, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 3, 1, 4},
                                                {2, 4, 1, 4}}));

    // With maxHops 3 the horizon cannot grow and the round ends at TTL 3.
    const size_t before = fakes.probe->echoes.count();
    path([&](int ttl, size_t index) { return longer(ttl, index - before); });
    events = run(fast(2, 3));
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 3},
                                                {1, 1, 1, 3},
                                                {1, 2, 1, 3},
                                                {1, 3, 1, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 3, 1, 3}}));
}

TEST_F(TraceTest, ASilentHopIsTriedThreeTimesAndASilentLastHopEndsTheRound) {
    // Hop 2 never answers; in round 2 the target at hop 3 falls silent too.
    path([](int ttl, size_t index) {
        if (ttl == 1) return router(1);
        if (ttl == 2) return silence();
        return index < 5 ? target() : silence();
    });
    const auto events = run(fast(2));
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 30},
                                                {1, 1, 1, 30},
                                                {1, 2, 1, 30},
                                                {1, 2, 2, 30},
                                                {1, 2, 3, 30},
                                                {1, 3, 1, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 2, 2, 3},
                                                {2, 2, 3, 3},
                                                {2, 3, 1, 3},
                                                {2, 3, 2, 3},
                                                {2, 3, 3, 3}}));
    EXPECT_EQ(shape(events).back(), 'F');
}

TEST_F(TraceTest, FailedProbesAndSilentTargetsLeaveTheHorizonAlone) {
    // An error is not retried and does not end the path; a target that never
    // answers runs the round to maxHops.
    path([](int ttl, size_t) { return ttl == 1 ? answer(Kind::Error) : silence(); });
    const auto events = run(fast(1, 2));
    EXPECT_EQ(
        trail(events),
        (std::vector<Step>{{1, 0, 0, 2}, {1, 1, 1, 2}, {1, 2, 1, 2}, {1, 2, 2, 2}, {1, 2, 3, 2}}));
    const auto& first = std::get<TraceProbe>(events[2]);
    EXPECT_EQ(first.result.kind, Kind::Error);
    EXPECT_EQ(first.result.message, "Couldn't set the TTL: test");
    EXPECT_TRUE(namesOf(events).empty());
}

TEST_F(TraceTest, SendsAreAtLeastAnIntervalApartAndALateAnswerIsFollowedAtOnce) {
    // The first answer takes 300 ms, longer than the interval (50 ms asked,
    // run as 200 ms).
    fakes.probe->echoes.setScript([](const net::ProbeRequest& request, size_t index) {
        return test::FakeAnswer<net::ProbeResult>{request.ttl < 3 ? router(request.ttl) : target(),
                                                  index == 0 ? 300ms : 0ms};
    });
    TraceOptions options = fast(1);
    options.interval = 50ms;
    options.timeout = 1000ms; // the answer is slow but in time
    run(options);
    const auto calls = fakes.probe->echoes.calls();
    ASSERT_EQ(calls.size(), 3u);
    // Lower bounds are the rule; the upper ones only tell "at once" from
    // "another interval later" and leave room for a busy machine.
    const double afterLate = msBetween(calls[0].at, calls[1].at);
    EXPECT_GE(afterLate, 295.0);
    EXPECT_LT(afterLate, 450.0);
    const double afterPrompt = msBetween(calls[1].at, calls[2].at);
    EXPECT_GE(afterPrompt, 195.0);
    EXPECT_LT(afterPrompt, 350.0);
}

TEST_F(TraceTest, AProbeTimesOutAfterTheTimeoutWhileTheBackendStillListens) {
    // Answers that come a second late, after the round is over: each late
    // time exceeded takes its own time-out's place, the path stays as it is.
    fakes.probe->echoes.setScript([](const net::ProbeRequest&, size_t) {
        return test::FakeAnswer<net::ProbeResult>{router(1), 1000ms};
    });
    TraceOptions options = fast(1, 1);
    options.timeout = 50ms; // run as 100 ms
    options.reverseDns = false;
    test::EventRecorder<std::pair<test::SteadyTime, TraceEvent>> recorder;
    engine->startTrace("203.0.113.9", options,
                       [record = recorder.callback()](const TraceEvent& event) {
                           record({std::chrono::steady_clock::now(), event});
                       });
    // The end waits for the backend to let go of the last echo, as a late
    // answer that ends the path would still take its time-out's place.
    ASSERT_TRUE(recorder.waitForRelease(5s));
    std::vector<TraceEvent> events;
    std::vector<test::SteadyTime> times;
    for (const auto& [at, event] : recorder.events()) {
        events.push_back(event);
        times.push_back(at);
    }
    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 1},
                                                {1, 1, 1, 1},
                                                {1, 1, 2, 1},
                                                {1, 1, 3, 1},
                                                {1, 1, 1, 1},
                                                {1, 1, 2, 1},
                                                {1, 1, 3, 1}}));
    EXPECT_EQ(shape(events), "SRppppppF");
    const auto calls = fakes.probe->echoes.calls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& probe = std::get<TraceProbe>(events[2 + i]);
        EXPECT_EQ(probe.result.kind, Kind::Timeout);
        EXPECT_FALSE(probe.result.responder);
        EXPECT_FALSE(probe.late);
        // Not before the time-out; the upper bound leaves room for a busy machine.
        EXPECT_GE(msBetween(calls[i].at, times[2 + i]), 100.0 - 30.0);
        EXPECT_LT(msBetween(calls[i].at, times[2 + i]), 100.0 + 100.0);
    }
    for (size_t i = 0; i < 3; ++i) {
        const auto& late = std::get<TraceProbe>(events[5 + i]);
        const auto& timeout = std::get<TraceProbe>(events[2 + i]);
        EXPECT_TRUE(late.late);
        EXPECT_EQ(late.result.kind, Kind::TtlExpired);
        EXPECT_EQ(late.time, timeout.time);
        EXPECT_GE(msBetween(calls[i].at, times[5 + i]), 1000.0 - 30.0);
    }
    EXPECT_GE(msBetween(calls[2].at, times[8]), 1000.0 - 30.0);
}

TEST_F(TraceTest, ALateUnreachableEndsThePathAtItsHop) {
    // Hop 3 is the last router's LAN, where nobody answers: the router says
    // Host Unreachable only 250 ms after each probe, after the 100 ms
    // time-out; asked for hop 4 it answers at once. Round 1 has gone on to
    // the second attempt at hop 3 when the first late answer comes: that
    // attempt keeps its own outcome, and no third one follows.
    fakes.probe->echoes.setScript([](const net::ProbeRequest& request, size_t) {
        if (request.ttl < 3) return test::FakeAnswer<net::ProbeResult>{router(request.ttl)};
        const auto unreachable = answer(Kind::Unreachable, "198.51.100.2");
        return test::FakeAnswer<net::ProbeResult>{unreachable, request.ttl == 3 ? 250ms : 0ms};
    });
    const auto events = run(fast(2));
    std::vector<TraceEvent> inTime;
    std::vector<const TraceProbe*> late;
    for (const auto& event : events) {
        const auto* p = std::get_if<TraceProbe>(&event);
        if (p && p->late)
            late.push_back(p);
        else
            inTime.push_back(event);
    }
    EXPECT_EQ(trail(inTime), (std::vector<Step>{{1, 0, 0, 30},
                                                {1, 1, 1, 30},
                                                {1, 2, 1, 30},
                                                {1, 3, 1, 30},
                                                {1, 3, 2, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 3, 1, 3},
                                                {2, 3, 2, 3}}));
    // Every time-out at hop 3 is answered once, later, by the same probe
    // (round, attempt and send time) with its real round trip.
    std::vector<const TraceProbe*> timeouts;
    for (const auto& event : inTime)
        if (const auto* p = std::get_if<TraceProbe>(&event); p && p->ttl == 3) {
            EXPECT_EQ(p->result.kind, Kind::Timeout);
            timeouts.push_back(p);
        }
    ASSERT_EQ(late.size(), timeouts.size());
    for (const TraceProbe* timeout : timeouts) {
        SCOPED_TRACE("round " + std::to_string(timeout->round) + " attempt " +
                     std::to_string(timeout->attempt));
        const auto answers =
            std::count_if(late.begin(), late.end(), [timeout](const TraceProbe* p) {
                return p->round == timeout->round && p->ttl == 3 &&
                       p->attempt == timeout->attempt && p->time == timeout->time &&
                       p->result.kind == Kind::Unreachable && p->hops == 3 &&
                       p->result.responder->toString() == "198.51.100.2";
            });
        EXPECT_EQ(answers, 1);
    }
    // The session ends only after the last late answer.
    EXPECT_EQ(shape(events).find('F'), shape(events).rfind('p') + 1);
    // Hop 4 was never asked; no third attempt followed a hop that answered.
    for (const auto& call : fakes.probe->echoes.calls())
        EXPECT_LE(call.request.ttl, 3);
    EXPECT_EQ(fakes.probe->echoes.count(), 8u);
}

TEST_F(TraceTest, OptionsAreClamped) {
    path([](int, size_t) { return silence(); });
    TraceOptions options = fast(1, 0); // maxHops 0 runs as 1
    options.payloadSize = -1;
    options.timeout = 50ms;
    auto events = run(options);
    EXPECT_EQ(trail(events),
              (std::vector<Step>{{1, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 3, 1}}));
    auto request = fakes.probe->echoes.calls().back().request;
    EXPECT_EQ(request.payloadSize, 0);
    EXPECT_EQ(request.timeoutMs, 5000); // the time-out itself is the session's

    // maxHops 100 runs as 64; rounds -5 as 0, so round 2 follows; the other
    // upper bounds show in the first request.
    path([](int, size_t) { return target(); });
    options = fast(-5, 100);
    options.reverseDns = false;
    options.payloadSize = 70000;
    options.timeout = 90s;
    test::EventRecorder<TraceEvent> recorder;
    const uint64_t id = engine->startTrace("203.0.113.9", options, recorder.callback());
    ASSERT_TRUE(recorder.waitForCount(5)); // S R p R p
    engine->stopTrace(id);
    events = recorder.events();
    EXPECT_EQ(std::get<TraceRound>(events[1]).hops, 64);
    EXPECT_EQ(std::get<TraceRound>(events[3]).round, 2);
    request = fakes.probe->echoes.calls().back().request;
    EXPECT_EQ(request.payloadSize, 65500);
    EXPECT_EQ(request.timeoutMs, 60000);
    EXPECT_TRUE(recorder.waitForRelease());
}

TEST_F(TraceTest, EachResponderIsNamedOnceAndTheSessionWaitsForTheNames) {
    path([](int ttl, size_t) { return ttl < 2 ? router(ttl) : target(); });
    fakes.probe->reverseNames.hold();
    test::EventRecorder<TraceEvent> recorder;
    engine->startTrace("203.0.113.9", fast(2), recorder.callback());
    ASSERT_TRUE(recorder.waitForCount(8)); // S R p p R p p F
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(shape(recorder.events()), "SRppRppF");
    EXPECT_GT(recorder.callbacksAlive(), 0) << "ended before the names came";

    fakes.probe->reverseNames.release();
    EXPECT_TRUE(recorder.waitForRelease());
    const auto events = recorder.events();
    EXPECT_EQ(shape(events), "SRppRppFNN");
    EXPECT_EQ(fakes.probe->reverseNames.count(), 2u); // one lookup per address, not per round
    EXPECT_EQ(namesOf(events),
              (std::map<std::string, std::string>{{"198.51.100.1", "host-198.51.100.1"},
                                                  {"203.0.113.9", "host-203.0.113.9"}}));
}

TEST_F(TraceTest, WithoutReverseNamesTheSessionEndsWithTheLastRound) {
    path([](int ttl, size_t) { return ttl < 2 ? router(ttl) : target(); });
    TraceOptions options = fast(1);
    options.reverseDns = false;
    const auto events = run(options);
    EXPECT_EQ(shape(events), "SRppF");
    EXPECT_EQ(fakes.probe->reverseNames.count(), 0u);
}

TEST_F(TraceTest, AtMostFourLookupsRunAtOnce) {
    path([](int ttl, size_t) { return ttl < 7 ? router(ttl) : target(); });
    fakes.probe->reverseNames.hold();
    test::EventRecorder<TraceEvent> recorder;
    engine->startTrace("203.0.113.9", fast(1), recorder.callback());
    ASSERT_TRUE(recorder.waitForCount(10)); // S R and 7 probes, F
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(fakes.probe->reverseNames.count(), 4u);
    EXPECT_EQ(fakes.probe->reverseNames.finished(), 0u);

    fakes.probe->reverseNames.release();
    EXPECT_TRUE(recorder.waitForRelease());
    const auto names = namesOf(recorder.events());
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(names.at("198.51.100.6"), "host-198.51.100.6");
    // The first four responders were asked first.
    const auto calls = fakes.probe->reverseNames.calls();
    ASSERT_EQ(calls.size(), 7u);
    std::set<std::string> first;
    for (size_t i = 0; i < 4; ++i)
        first.insert(std::get<0>(calls[i].args).toString());
    EXPECT_EQ(first, (std::set<std::string>{"198.51.100.1", "198.51.100.2", "198.51.100.3",
                                            "198.51.100.4"}));
}

TEST_F(TraceTest, StopWhileLookupsRunDropsTheirNames) {
    path([](int ttl, size_t) { return ttl < 2 ? router(ttl) : target(); });
    fakes.probe->reverseNames.hold();
    test::EventRecorder<TraceEvent> recorder;
    const uint64_t id = engine->startTrace("203.0.113.9", fast(0), recorder.callback());
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(2));
    engine->stopTrace(id);
    const size_t seen = recorder.count();
    fakes.probe->reverseNames.release();
    ASSERT_TRUE(fakes.probe->reverseNames.waitForFinished(2));
    EXPECT_TRUE(recorder.waitForRelease());
    EXPECT_EQ(recorder.count(), seen);
    EXPECT_EQ(shape(recorder.events()).find('N'), std::string::npos);
}

TEST_F(TraceTest, StopInsideTheStartedCallbackSendsNoProbe) {
    test::EventRecorder<TraceEvent> recorder;
    // The first session of a new engine has id 1.
    engine->startTrace("203.0.113.9", fast(0),
                       [this, record = recorder.callback()](const TraceEvent& event) {
                           record(event);
                           engine->stopTrace(1);
                       });
    EXPECT_TRUE(recorder.waitForRelease());
    EXPECT_EQ(shape(recorder.events()), "S");
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

TEST_F(TraceTest, UnknownHostGivesOnlyTheFailure) {
    const auto events = run(fast(1), "nowhere.test");
    ASSERT_EQ(shape(events), "X");
    EXPECT_EQ(std::get<TraceFailed>(events[0]).kind, 1);
    EXPECT_EQ(std::get<TraceFailed>(events[0]).message, "Name or service not known");
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

// ---- Through router namespaces, with the system's ICMP backend ----

TEST(SystemTrace, FindsEachHopThePathLengthAndTheNames) {
    CORVANE_REQUIRE_NETNS();
    // this host -- r1 -- r2 -- target; r2 forwards but never sends a time
    // exceeded (its rate limit allows none), so hop 2 stays silent.
    test::TestNetwork net;
    const std::string r1 = net.addHost("r1");
    const std::string r2 = net.addHost("r2");
    const std::string dst = net.addHost("dst");
    net.makeRouter(r1);
    net.makeRouter(r2);
    // Time exceeded (type 11) alone is limited, to none per 1000 s.
    net.exec(r2, "sysctl -qw net.ipv4.icmp_ratemask=2048 net.ipv4.icmp_ratelimit=1000000");
    net.link(test::TestNetwork::self, "uplink", {"198.51.100.1/30"}, r1, "eth0",
             {"198.51.100.2/30"});
    net.link(r1, "eth1", {"198.51.100.5/30"}, r2, "eth0", {"198.51.100.6/30"});
    net.link(r2, "eth1", {"203.0.113.1/30"}, dst, "eth0", {"203.0.113.2/30"});
    net.addRoute(test::TestNetwork::self, "default", "198.51.100.2");
    net.addRoute(r1, "203.0.113.0/30", "198.51.100.6");
    net.addRoute(r2, "198.51.100.0/30", "198.51.100.5");
    net.addRoute(dst, "default", "203.0.113.1");
    // Names come from this file only; the target has none.
    test::replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n"
                                       "198.51.100.2\tr1.example.test\n"
                                       "198.51.100.6\tr2.example.test\n");

    test::FakeBackends fakes;
    Engine engine = fakes.engine({.probe = net::createSystemBackend()});
    TraceOptions options = fast(2, 8);
    options.timeout = 300ms;
    test::EventRecorder<TraceEvent> recorder;
    engine.startTrace("203.0.113.2", options, recorder.callback());
    ASSERT_TRUE(recorder.waitForRelease(20s));
    const auto events = recorder.events();

    EXPECT_EQ(trail(events), (std::vector<Step>{{1, 0, 0, 8},
                                                {1, 1, 1, 8},
                                                {1, 2, 1, 8},
                                                {1, 2, 2, 8},
                                                {1, 2, 3, 8},
                                                {1, 3, 1, 3},
                                                {2, 0, 0, 3},
                                                {2, 1, 1, 3},
                                                {2, 2, 1, 3},
                                                {2, 2, 2, 3},
                                                {2, 2, 3, 3},
                                                {2, 3, 1, 3}}));
    for (const auto& event : events) {
        const auto* probe = std::get_if<TraceProbe>(&event);
        if (probe == nullptr) continue;
        SCOPED_TRACE("ttl " + std::to_string(probe->ttl));
        const net::ProbeResult& result = probe->result;
        switch (probe->ttl) {
        case 1:
            EXPECT_EQ(result.kind, Kind::TtlExpired);
            ASSERT_TRUE(result.responder);
            EXPECT_EQ(result.responder->toString(), "198.51.100.2");
            break;
        case 2:
            EXPECT_EQ(result.kind, Kind::Timeout);
            EXPECT_FALSE(result.responder);
            break;
        default:
            EXPECT_EQ(result.kind, Kind::Reply);
            ASSERT_TRUE(result.responder);
            EXPECT_EQ(result.responder->toString(), "203.0.113.2");
            EXPECT_GT(result.roundTripMs, 0.0);
            break;
        }
    }
    EXPECT_EQ(namesOf(events), (std::map<std::string, std::string>{
                                   {"198.51.100.2", "r1.example.test"}, {"203.0.113.2", ""}}));
    EXPECT_NE(shape(events).find('F'), std::string::npos);
}

TEST(SystemTrace, TheRouterOfADeadHostsLanEndsThePathAtTheHostsHop) {
    CORVANE_REQUIRE_NETNS();
    // this host -- r1 -- a LAN where 203.0.113.99 does not answer. r1 says
    // Host Unreachable for hop 2 only when its neighbour resolution gives up
    // (three solicitations 700 ms apart, about 2.1 s), after the three
    // attempts have timed out (600 ms each): hop 3 is being probed by then,
    // and r1 holds that probe too. The path ends at hop 2 all the same, as
    // tracepath shows it, and each time-out there is answered, as
    // tracepath's "!H" shows it for each probe.
    test::TestNetwork net;
    const std::string r1 = net.addHost("r1");
    const std::string lan = net.addHost("lan");
    net.makeRouter(r1);
    net.link(test::TestNetwork::self, "uplink", {"198.51.100.1/30"}, r1, "eth0",
             {"198.51.100.2/30"});
    net.link(r1, "eth1", {"203.0.113.1/24"}, lan, "eth0", {"203.0.113.2/24"});
    net.exec(r1, "sysctl -qw net.ipv4.neigh.eth1.retrans_time_ms=700 "
                 "net.ipv4.neigh.eth1.mcast_solicit=3");
    net.addRoute(test::TestNetwork::self, "default", "198.51.100.2");

    test::FakeBackends fakes;
    Engine engine = fakes.engine({.probe = net::createSystemBackend()});
    // One round ends while the late answers are still on their way; with
    // two, round 2 begins while they are.
    for (const int rounds : {1, 2}) {
        SCOPED_TRACE(std::to_string(rounds) + " rounds");
        TraceOptions options = fast(rounds, 8);
        options.timeout = 600ms;
        options.reverseDns = false;
        test::EventRecorder<TraceEvent> recorder;
        engine.startTrace("203.0.113.99", options, recorder.callback());
        ASSERT_TRUE(recorder.waitForRelease(30s));
        const auto events = recorder.events();

        // Per probe at hop 2, (round, attempt): its time-outs and answers.
        std::map<std::pair<int, int>, std::pair<int, int>> hop2;
        int beyond = 0;
        for (const auto& event : events) {
            if (const auto* round = std::get_if<TraceRound>(&event); round && round->round == 2) {
                EXPECT_EQ(round->hops, 2);
            }
            const auto* probe = std::get_if<TraceProbe>(&event);
            if (probe == nullptr) continue;
            SCOPED_TRACE("round " + std::to_string(probe->round) + " ttl " +
                         std::to_string(probe->ttl) + "#" + std::to_string(probe->attempt));
            if (probe->ttl == 1) {
                EXPECT_EQ(probe->result.kind, Kind::TtlExpired);
                continue;
            }
            if (probe->ttl == 3) {
                // Under way when the end of the path became known: it keeps
                // its own outcome (r1 answers it from the same failed
                // resolution), and nothing is probed past it.
                EXPECT_EQ(probe->round, 1);
                EXPECT_TRUE(probe->result.kind == Kind::Timeout ||
                            probe->result.kind == Kind::Unreachable);
                EXPECT_EQ(probe->hops, 2);
                ++beyond;
                continue;
            }
            ASSERT_EQ(probe->ttl, 2) << "probed past the end of the path";
            auto& [timeouts, answers] = hop2[{probe->round, probe->attempt}];
            if (probe->result.kind == Kind::Timeout) {
                EXPECT_FALSE(probe->late);
                EXPECT_EQ(answers, 0) << "a time-out after its answer";
                ++timeouts;
                continue;
            }
            ++answers;
            EXPECT_EQ(probe->result.kind, Kind::Unreachable);
            EXPECT_EQ(probe->result.unreachable, net::ProbeResult::Unreachable::Host);
            ASSERT_TRUE(probe->result.responder);
            EXPECT_EQ(probe->result.responder->toString(), "198.51.100.2");
            EXPECT_EQ(probe->hops, 2);
            EXPECT_TRUE(probe->late);
            EXPECT_GT(probe->result.roundTripMs, 600.0);
        }
        EXPECT_LE(beyond, 1);
        ASSERT_FALSE(hop2.empty());
        for (const auto& [probe, outcomes] : hop2) {
            SCOPED_TRACE("hop 2, round " + std::to_string(probe.first) + " attempt " +
                         std::to_string(probe.second));
            EXPECT_EQ(outcomes, std::make_pair(1, 1));
        }
        EXPECT_EQ(shape(events).back(), 'F');
    }
}

// this host -- r1 -- r2 -- r3 -- a LAN where the target does not answer, in
// either family. r3 holds every probe for the LAN while it resolves the
// target (1.5 s) and then answers them all at once, Host Unreachable: most
// after their 300 ms time-out, at hop 4 and past it.
class DeadLanTrace : public ::testing::TestWithParam<bool> {};

TEST_P(DeadLanTrace, EveryAnswerOfABurstTakesItsOwnProbesPlace) {
    CORVANE_REQUIRE_NETNS();
    const bool v6 = GetParam();
    const auto at = [v6](int net, int host) {
        return v6 ? "2001:db8:" + std::to_string(net) + "::" + std::to_string(host) + "/64"
                  : "198.51.100." + std::to_string(net * 4 + host) + "/30";
    };
    const auto bare = [](std::string cidr) { return cidr.substr(0, cidr.find('/')); };
    const std::string lan = v6 ? "2001:db8:99::/64" : "203.0.113.0/24";
    const std::string target = v6 ? "2001:db8:99::99" : "203.0.113.99";
    test::TestNetwork net;
    const std::string r1 = net.addHost("r1");
    const std::string r2 = net.addHost("r2");
    const std::string r3 = net.addHost("r3");
    const std::string peer = net.addHost("lan");
    for (const std::string& r : {r1, r2, r3})
        net.makeRouter(r);
    net.link(test::TestNetwork::self, "uplink", {at(0, 1)}, r1, "eth0", {at(0, 2)});
    net.link(r1, "eth1", {at(1, 1)}, r2, "eth0", {at(1, 2)});
    net.link(r2, "eth1", {at(2, 1)}, r3, "eth0", {at(2, 2)});
    net.link(r3, "eth1", {v6 ? "2001:db8:99::1/64" : "203.0.113.1/24"}, peer, "eth0",
             {v6 ? "2001:db8:99::2/64" : "203.0.113.2/24"});
    const std::string family = v6 ? "ipv6" : "ipv4";
    net.exec(r3, "sysctl -qw net." + family + ".neigh.eth1.retrans_time_ms=500 net." + family +
                     ".neigh.eth1.mcast_solicit=3");
    net.addRoute(test::TestNetwork::self, "default", bare(at(0, 2)));
    net.addRoute(r1, lan, bare(at(1, 2)));
    net.addRoute(r2, lan, bare(at(2, 2)));
    net.addRoute(r2, "default", bare(at(1, 1)));
    net.addRoute(r3, "default", bare(at(2, 1)));

    test::FakeBackends fakes;
    Engine engine(net::createSystemBackend(), fakes.dns, fakes.connect, fakes.neighbor,
                  fakes.socketTable, fakes.whois, fakes.interface, fakes.wifi);
    TraceOptions options = fast(1, 8);
    options.timeout = 300ms;
    options.reverseDns = false;
    options.family = v6 ? proto::IpAddress::Family::IPv6 : proto::IpAddress::Family::IPv4;
    test::EventRecorder<TraceEvent> recorder;
    engine.startTrace(target, options, recorder.callback());
    ASSERT_TRUE(recorder.waitForRelease(30s));
    const auto events = recorder.events();

    // Per probe, (ttl, attempt): what was told of it, in order.
    std::map<std::pair<int, int>, std::vector<const TraceProbe*>> told;
    for (const auto& event : events)
        if (const auto* probe = std::get_if<TraceProbe>(&event))
            told[{probe->ttl, probe->attempt}].push_back(probe);
    ASSERT_TRUE(told.contains({3, 1}));
    const auto r3Address = told[{3, 1}].front()->result.responder;
    ASSERT_TRUE(r3Address);
    int pastTheEnd = 0;
    for (const auto& [probe, outcomes] : told) {
        SCOPED_TRACE("ttl " + std::to_string(probe.first) + "#" + std::to_string(probe.second));
        if (probe.first < 4) {
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0]->result.kind, Kind::TtlExpired);
            continue;
        }
        if (probe.first > 4) ++pastTheEnd;
        // Its own outcome, and for a time-out one late answer in its place.
        const TraceProbe& last = *outcomes.back();
        EXPECT_EQ(last.result.kind, Kind::Unreachable);
        EXPECT_EQ(last.result.unreachable, net::ProbeResult::Unreachable::Host);
        ASSERT_TRUE(last.result.responder);
        EXPECT_EQ(proto::compareAddresses(*last.result.responder, *r3Address), 0);
        EXPECT_EQ(last.hops, 4);
        if (outcomes.size() == 2) {
            EXPECT_EQ(outcomes[0]->result.kind, Kind::Timeout);
            EXPECT_FALSE(outcomes[0]->late);
            EXPECT_TRUE(last.late);
            EXPECT_EQ(last.time, outcomes[0]->time);
            EXPECT_GT(last.result.roundTripMs, 300.0);
        } else {
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_FALSE(last.late);
        }
    }
    // The time-outs went on past hop 4 before the burst ended the path there.
    EXPECT_GE(pastTheEnd, 2);
    EXPECT_EQ(shape(events).back(), 'F');
}

INSTANTIATE_TEST_SUITE_P(Families, DeadLanTrace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "IPv6" : "IPv4"; });

} // namespace
} // namespace corvane::engine
