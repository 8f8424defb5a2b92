// Ping sessions on fake backends (schedule, events, failures, options), and
// against loopback with the system's ICMP backend and in TCP mode.
#include "engine/engine.h"
#include "engine/ping_types.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Kind = net::ProbeResult::Kind;
using Unreachable = net::ProbeResult::Unreachable;

PingOptions every(std::chrono::milliseconds interval) {
    PingOptions options;
    options.interval = interval;
    return options;
}

std::vector<PingProbe> probesOf(const std::vector<PingEvent>& events) {
    std::vector<PingProbe> probes;
    for (const auto& e : events)
        if (const auto* p = std::get_if<PingProbe>(&e)) probes.push_back(*p);
    return probes;
}

double msBetween(test::SteadyTime from, test::SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class PingTest : public ::testing::Test {
protected:
    // Runs one session until the backend has seen `probes` more requests and
    // their answers had a moment to come, then stops it; returns its events.
    std::vector<PingEvent> run(const std::string& host, const PingOptions& options, size_t probes) {
        test::EventRecorder<PingEvent> events;
        const size_t before = sent(options);
        const uint64_t id = engine->startPing(host, options, events.callback());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (sent(options) < before + probes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        events.waitForCount(probes + 1, 2s);
        engine->stopPing(id);
        EXPECT_TRUE(events.waitForRelease());
        return events.events();
    }
    size_t sent(const PingOptions& options) const {
        return options.protocol == 1 ? fakes.connect->connects.count()
                                     : fakes.probe->echoes.count();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(PingTest, EachProbeLeavesAtItsPlannedMomentEvenWhenTheLoopIsSlow) {
    // Every send keeps the loop busy for 50 ms and no answer comes before the
    // next probe is due: a schedule taken from the previous send would fall
    // 50 ms further behind with every probe.
    fakes.probe->echoes.setScript([](const net::ProbeRequest&, size_t) {
        std::this_thread::sleep_for(50ms);
        net::ProbeResult timeout;
        timeout.kind = Kind::Timeout;
        return test::FakeAnswer<net::ProbeResult>{timeout, 500ms};
    });
    PingOptions options = every(200ms);
    options.timeout = 500ms;
    run("198.51.100.1", options, 8);

    const auto calls = fakes.probe->echoes.calls();
    ASSERT_GE(calls.size(), 8u);
    // The plan's grid as the sends show it: the first send itself may leave a
    // little after its moment on a busy machine, and the others still on theirs.
    double start = 0;
    for (size_t n = 1; n < 8; ++n)
        start = std::min(start, msBetween(calls[0].at, calls[n].at) - 200.0 * n);
    for (size_t n = 0; n < 8; ++n) {
        SCOPED_TRACE("probe " + std::to_string(n + 1));
        const double late = msBetween(calls[0].at, calls[n].at) - 200.0 * n - start;
        EXPECT_LT(late, 25.0);
    }
}

TEST_F(PingTest, ProbesMissedWhileTheLoopStalledGoOutBackToBack) {
    // The second send blocks the loop for 700 ms: probes 3 to 5 (due at 400,
    // 600 and 800 ms) leave at once after it, and the sixth on its plan.
    fakes.probe->echoes.setScript([](const net::ProbeRequest& request, size_t index) {
        if (index == 1) std::this_thread::sleep_for(700ms);
        return test::FakeAnswer<net::ProbeResult>{
            test::FakeProbeBackend::replyFrom(request.target)};
    });
    const auto events = run("198.51.100.1", every(200ms), 7);

    const auto calls = fakes.probe->echoes.calls();
    ASSERT_GE(calls.size(), 7u);
    const double stallEnd = msBetween(calls[0].at, calls[1].at) + 700.0;
    for (size_t n = 2; n <= 4; ++n) {
        SCOPED_TRACE("probe " + std::to_string(n + 1));
        // Never before the stall ends; the upper bounds leave room for a busy machine.
        EXPECT_GE(msBetween(calls[0].at, calls[n].at), stallEnd - 20.0);
        EXPECT_LT(msBetween(calls[0].at, calls[n].at), stallEnd + 100.0);
    }
    EXPECT_GE(msBetween(calls[0].at, calls[5].at), 1000.0 - 25.0);
    EXPECT_LT(msBetween(calls[0].at, calls[5].at), 1000.0 + 100.0);
    EXPECT_GE(msBetween(calls[0].at, calls[6].at), 1200.0 - 25.0);
    EXPECT_LT(msBetween(calls[0].at, calls[6].at), 1200.0 + 100.0);

    // None was skipped.
    const auto probes = probesOf(events);
    ASSERT_GE(probes.size(), 7u);
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i].sequence, int(i + 1));
}

TEST_F(PingTest, StartedComesFirstThenOneProbeEventPerRequest) {
    const auto before = eventTimeNow();
    const auto events = run("198.51.100.1", every(200ms), 4);
    const auto after = eventTimeNow();

    ASSERT_FALSE(events.empty());
    ASSERT_TRUE(std::holds_alternative<PingStarted>(events[0]));
    EXPECT_EQ(std::get<PingStarted>(events[0]).address.toString(), "198.51.100.1");
    const auto probes = probesOf(events);
    const auto calls = fakes.probe->echoes.calls();
    EXPECT_EQ(probes.size() + 1, events.size());
    ASSERT_EQ(probes.size(), calls.size());
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probes[i].sequence, int(i + 1));
        EXPECT_GE(probes[i].time, before);
        EXPECT_LE(probes[i].time, after);
        EXPECT_EQ(probes[i].result.kind, Kind::Reply);
        ASSERT_TRUE(probes[i].result.responder);
        EXPECT_EQ(probes[i].result.responder->toString(), "198.51.100.1");
        EXPECT_EQ(probes[i].result.replyTtl, 64);
        // The request carries the default options.
        const net::ProbeRequest& r = calls[i].request;
        EXPECT_EQ(r.target.toString(), "198.51.100.1");
        EXPECT_EQ(r.ttl, 64);
        EXPECT_EQ(r.payloadSize, 56);
        EXPECT_FALSE(r.dontFragment);
        EXPECT_EQ(r.timeoutMs, 2000);
    }
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
}

TEST_F(PingTest, FailedProbesAreReportedAsGivenAndTheSessionGoesOn) {
    std::vector<net::ProbeResult> script(4);
    script[0].kind = Kind::Unreachable;
    script[0].unreachable = Unreachable::Prohibited;
    script[0].responder = ip("198.51.100.254");
    script[0].roundTripMs = 3.5;
    script[1].kind = Kind::PacketTooBig;
    script[1].responder = ip("198.51.100.254");
    script[1].mtu = 1400;
    script[2].kind = Kind::Error;
    script[2].message = "No buffer space available";
    script[3].kind = Kind::TtlExpired;
    script[3].responder = ip("198.51.100.253");
    fakes.probe->echoes.setScript([&script](const net::ProbeRequest&, size_t index) {
        return test::FakeAnswer<net::ProbeResult>{script[index % script.size()]};
    });
    const auto probes = probesOf(run("198.51.100.1", every(200ms), 5));

    ASSERT_GE(probes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const net::ProbeResult& want = script[i % script.size()];
        const net::ProbeResult& got = probes[i].result;
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.unreachable, want.unreachable);
        EXPECT_EQ(got.responder.has_value(), want.responder.has_value());
        if (got.responder && want.responder) {
            EXPECT_EQ(got.responder->toString(), want.responder->toString());
        }
        EXPECT_EQ(got.roundTripMs, want.roundTripMs);
        EXPECT_EQ(got.mtu, want.mtu);
        EXPECT_EQ(got.message, want.message);
    }
}

TEST_F(PingTest, OptionsAreClamped) {
    struct Case {
        const char* name;
        PingOptions options;
        int ttl, payloadSize;
        int64_t timeoutMs;
    };
    auto with = [](auto change) {
        PingOptions o = every(200ms);
        change(o);
        return o;
    };
    const Case cases[] = {
        {"low", with([](PingOptions& o) {
             o.ttl = 0;
             o.payloadSize = -1;
             o.timeout = 50ms;
         }),
         1, 0, 100},
        {"high", with([](PingOptions& o) {
             o.ttl = 300;
             o.payloadSize = 70000;
             o.timeout = 90000ms;
             o.dontFragment = true;
         }),
         255, 65500, 60000},
        {"protocol 2 is ICMP", with([](PingOptions& o) { o.protocol = 2; }), 64, 56, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = fakes.probe->echoes.count();
        test::EventRecorder<PingEvent> events;
        const uint64_t id = engine->startPing("198.51.100.1", c.options, events.callback());
        ASSERT_TRUE(fakes.probe->echoes.waitForCount(before + 1));
        engine->stopPing(id);
        const net::ProbeRequest r = fakes.probe->echoes.calls()[before].request;
        EXPECT_EQ(r.ttl, c.ttl);
        EXPECT_EQ(r.payloadSize, c.payloadSize);
        EXPECT_EQ(r.timeoutMs, c.timeoutMs);
        EXPECT_EQ(r.dontFragment, c.options.dontFragment);
    }

    // An interval of 50 ms runs as 200 ms.
    run("198.51.100.1", every(50ms), 3);
    auto calls = fakes.probe->echoes.calls();
    ASSERT_GE(calls.size(), 3u);
    const size_t last = calls.size() - 1;
    EXPECT_GE(msBetween(calls[last - 1].at, calls[last].at), 190.0);

    // An interval without bound sends the first probe and then waits.
    test::EventRecorder<PingEvent> slow;
    const size_t before = fakes.probe->echoes.count();
    const uint64_t id =
        engine->startPing("198.51.100.1", every(std::chrono::milliseconds::max()), slow.callback());
    ASSERT_TRUE(slow.waitForCount(2));
    std::this_thread::sleep_for(300ms);
    engine->stopPing(id);
    EXPECT_EQ(fakes.probe->echoes.count(), before + 1);

    // TCP: port 0 is taken as 1, and the time-out is clamped alike.
    PingOptions tcp = every(200ms);
    tcp.protocol = 1;
    tcp.port = 0;
    tcp.timeout = 90000ms;
    run("198.51.100.1", tcp, 1);
    ASSERT_GE(fakes.connect->connects.count(), 1u);
    const net::ConnectRequest r = fakes.connect->connects.calls()[0].request;
    EXPECT_EQ(r.port, 1);
    EXPECT_EQ(r.timeoutMs, 60000);
    EXPECT_EQ(r.address.toString(), "198.51.100.1");
}

TEST_F(PingTest, TargetFamilyComesFromTheLiteralOrTheOption) {
    fakes.probe->addHost("dual.test", ip("198.51.100.20"));
    fakes.probe->addHost("dual.test", ip("2001:db8::20"));
    struct Case {
        const char* host;
        proto::IpAddress::Family family;
        const char* target;
        size_t lookups;
    };
    const Case cases[] = {
        {"2001:db8::7", proto::IpAddress::Family::IPv4, "2001:db8::7", 0},
        {"198.51.100.7", proto::IpAddress::Family::IPv6, "198.51.100.7", 0},
        {"dual.test", proto::IpAddress::Family::IPv6, "2001:db8::20", 1},
        {"dual.test", proto::IpAddress::Family::IPv4, "198.51.100.20", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const size_t lookups = fakes.probe->resolves.count();
        const size_t echoes = fakes.probe->echoes.count();
        PingOptions options = every(200ms);
        options.family = c.family;
        const auto events = run(c.host, options, 1);
        ASSERT_FALSE(events.empty());
        ASSERT_TRUE(std::holds_alternative<PingStarted>(events[0]));
        EXPECT_EQ(std::get<PingStarted>(events[0]).address.toString(), c.target);
        EXPECT_EQ(fakes.probe->echoes.calls()[echoes].request.target.toString(), c.target);
        ASSERT_EQ(fakes.probe->resolves.count(), lookups + c.lookups);
        if (c.lookups) {
            EXPECT_EQ(std::get<1>(fakes.probe->resolves.calls()[lookups].args), c.family);
        }
    }
}

TEST_F(PingTest, UnknownHostGivesOneFailureAndEndsTheSession) {
    test::EventRecorder<PingEvent> events;
    engine->startPing("nowhere.test", every(200ms), events.callback());
    ASSERT_TRUE(events.waitForCount(1));
    // The ended session lets go of its callback without a stop.
    EXPECT_TRUE(events.waitForRelease());
    const auto seen = events.events();
    ASSERT_EQ(seen.size(), 1u);
    const auto* failed = std::get_if<PingFailed>(&seen[0]);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->kind, 1);
    EXPECT_EQ(failed->message, "Name or service not known");
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

TEST_F(PingTest, StopInsideTheStartedCallbackSendsNoProbe) {
    test::EventRecorder<PingEvent> events;
    auto record = events.callback();
    std::promise<uint64_t> idKnown;
    std::shared_future<uint64_t> id = idKnown.get_future().share();
    idKnown.set_value(
        engine->startPing("198.51.100.1", every(200ms), [&, record](const PingEvent& event) {
            record(event);
            engine->stopPing(id.get());
        }));
    ASSERT_TRUE(events.waitForCount(1));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(events.count(), 1u);
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

TEST_F(PingTest, TcpOutcomesBecomeProbeResults) {
    struct Case {
        net::ConnectResult connect;
        Kind kind;
        bool targetResponds;
        double roundTripMs;
        Unreachable unreachable;
        const char* message;
    };
    auto connect = [](net::ConnectResult::Kind kind, double elapsed, const char* message = "",
                      Unreachable unreachable = Unreachable::None) {
        net::ConnectResult r;
        r.kind = kind;
        r.elapsedMs = elapsed;
        r.message = message;
        r.unreachable = unreachable;
        return r;
    };
    using CK = net::ConnectResult::Kind;
    const std::vector<Case> cases = {
        {connect(CK::Open, 1.25), Kind::Reply, true, 1.25, Unreachable::None, ""},
        {connect(CK::Refused, 0.5), Kind::Refused, true, 0.5, Unreachable::None, ""},
        {connect(CK::TimedOut, 0), Kind::Timeout, false, 0, Unreachable::None, ""},
        {connect(CK::Unreachable, 7.0, "", Unreachable::Host), Kind::Unreachable, false, 7.0,
         Unreachable::Host, ""},
        {connect(CK::Error, 0, "Too many open files"), Kind::Error, false, 0, Unreachable::None,
         "Too many open files"},
    };
    fakes.connect->connects.setScript([&cases](const net::ConnectRequest&, size_t index) {
        return test::FakeAnswer<net::ConnectResult>{cases[index % cases.size()].connect};
    });
    PingOptions options = every(200ms);
    options.protocol = 1;
    options.port = 8443;
    const auto probes = probesOf(run("198.51.100.1", options, cases.size()));

    ASSERT_GE(probes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const net::ProbeResult& got = probes[i].result;
        EXPECT_EQ(got.kind, cases[i].kind);
        EXPECT_EQ(got.responder.has_value(), cases[i].targetResponds);
        if (got.responder) {
            EXPECT_EQ(got.responder->toString(), "198.51.100.1");
        }
        EXPECT_EQ(got.roundTripMs, cases[i].roundTripMs);
        EXPECT_EQ(got.unreachable, cases[i].unreachable);
        EXPECT_EQ(got.message, cases[i].message);
        EXPECT_EQ(got.replyTtl, -1);
        EXPECT_EQ(got.mtu, 0);
    }
    EXPECT_EQ(fakes.connect->connects.calls()[0].request.port, 8443);
    EXPECT_EQ(fakes.probe->echoes.count(), 0u);
}

TEST_F(PingTest, ConnectThatCannotStartItsThreadIsAnErrorProbe) {
    fakes.connect->connects.setThreadStartFails(true);
    PingOptions options = every(200ms);
    options.protocol = 1;
    const auto probes = probesOf(run("198.51.100.1", options, 2));
    ASSERT_GE(probes.size(), 2u); // the session went on
    for (const auto& p : probes) {
        EXPECT_EQ(p.result.kind, Kind::Error);
        EXPECT_EQ(p.result.message.rfind("thread constructor failed: ", 0), 0u) << p.result.message;
    }
}

// A TCP socket on a free loopback port; listening when asked.
struct LoopbackPort {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    uint16_t port = 0;

    explicit LoopbackPort(bool listening) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), length), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length), 0);
        port = ntohs(addr.sin_port);
        if (listening) {
            EXPECT_EQ(::listen(fd, 16), 0);
        }
    }
    ~LoopbackPort() { ::close(fd); }
};

TEST(PingOverTcp, LoopbackListenerRepliesAndClosedPortRefuses) {
    test::FakeBackends fakes;
    auto engine = fakes.makeEngine({.connect = net::createSystemConnectBackend()});
    LoopbackPort listener(true), closed(false);
    struct Case {
        uint16_t port;
        Kind kind;
    };
    for (const Case& c : {Case{listener.port, Kind::Reply}, Case{closed.port, Kind::Refused}}) {
        SCOPED_TRACE(c.port);
        test::EventRecorder<PingEvent> events;
        PingOptions options = every(200ms);
        options.protocol = 1;
        options.port = c.port;
        const uint64_t id = engine->startPing("127.0.0.1", options, events.callback());
        ASSERT_TRUE(events.waitForCount(3));
        engine->stopPing(id);
        const auto probes = probesOf(events.events());
        ASSERT_GE(probes.size(), 2u);
        for (const auto& p : probes) {
            EXPECT_EQ(p.result.kind, c.kind);
            ASSERT_TRUE(p.result.responder);
            EXPECT_EQ(p.result.responder->toString(), "127.0.0.1");
            EXPECT_GT(p.result.roundTripMs, 0.0);
            EXPECT_EQ(p.result.replyTtl, -1);
        }
    }
}

// Through ping sockets, or raw ones where the harness refuses ping sockets.
TEST(PingOverIcmp, LoopbackAnswersEveryEchoOfBothFamilies) {
    CORVANE_REQUIRE_NETNS();
    test::FakeBackends fakes;
    Engine engine = fakes.engine({.probe = net::createSystemBackend()});
    for (const char* target : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(target);
        test::EventRecorder<PingEvent> events;
        const uint64_t id = engine.startPing(target, every(200ms), events.callback());
        ASSERT_TRUE(events.waitForCount(4));
        engine.stopPing(id);
        const auto probes = probesOf(events.events());
        ASSERT_GE(probes.size(), 3u);
        for (size_t i = 0; i < probes.size(); ++i) {
            const net::ProbeResult& r = probes[i].result;
            EXPECT_EQ(probes[i].sequence, int(i) + 1);
            EXPECT_EQ(r.kind, Kind::Reply) << r.message;
            ASSERT_TRUE(r.responder);
            EXPECT_EQ(r.responder->toString(), target);
            EXPECT_EQ(r.replyTtl, 64);
            EXPECT_GT(r.roundTripMs, 0.0);
        }
    }
}

} // namespace
} // namespace corvane::engine
