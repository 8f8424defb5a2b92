// Port scan sessions. On fake connects: the start grid and its catch-up bound,
// the worker limit, the 100 ms batches, the event sequence and stops. On the
// system's connect backend: exact open sets on loopback over the whole port
// range and over a list, connects that meet themselves or each other, no
// sockets left behind, and ports dropped or rejected by a router.
#include "engine/engine.h"
#include "engine/port_scan_types.h"
#include "net/backends.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Kind = net::ConnectResult::Kind;
using Unreachable = net::ProbeResult::Unreachable;
using Clock = std::chrono::steady_clock;

// How long a machine busy with other builds may hold one start back.
constexpr double kBusyMachineMs = 100.0;

double msBetween(test::SteadyTime from, test::SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

net::ConnectResult outcome(Kind kind, double elapsedMs = 0.5) {
    net::ConnectResult result;
    result.kind = kind;
    result.elapsedMs = elapsedMs;
    return result;
}

// An event with the moment it reached the callback.
struct Seen {
    test::SteadyTime at;
    PortScanEvent event;
};

// 'S'tarted, 'p'rogress, 'F'inished, 'X' failed.
std::string shape(const std::vector<Seen>& seen) {
    std::string result;
    for (const auto& s : seen)
        result += "SpFX"[s.event.index()];
    return result;
}

std::vector<PortProbe> probesOf(const std::vector<Seen>& seen) {
    std::vector<PortProbe> probes;
    for (const auto& s : seen)
        if (const auto* p = std::get_if<PortScanProgress>(&s.event))
            probes.insert(probes.end(), p->probes.begin(), p->probes.end());
    return probes;
}

bool ended(const std::vector<Seen>& seen) {
    return !seen.empty() && (std::holds_alternative<PortScanFinished>(seen.back().event) ||
                             std::holds_alternative<PortScanFailed>(seen.back().event));
}

// One session's events, with their arrival times.
class ScanRecorder {
public:
    std::function<void(const PortScanEvent&)>
    callback(std::function<void(const PortScanEvent&)> also = nullptr) const {
        return [inner = recorder.callback(), also = std::move(also)](const PortScanEvent& event) {
            inner(Seen{Clock::now(), event});
            if (also) also(event);
        };
    }
    // Waits for Finished or Failed.
    std::vector<Seen> waitForEnd(std::chrono::milliseconds timeout = 10s) const {
        const auto deadline = Clock::now() + timeout;
        for (size_t n = 1;; ++n) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (!recorder.waitForCount(n, std::max(left, 0ms))) {
                ADD_FAILURE() << "the scan did not end";
                return recorder.events();
            }
            auto events = recorder.events();
            if (ended(events)) return events;
        }
    }
    std::vector<Seen> events() const { return recorder.events(); }
    bool waitForRelease() const { return recorder.waitForRelease(); }

private:
    test::EventRecorder<Seen> recorder;
};

// ---- On fake connects ----

class PortScanTest : public ::testing::Test {
protected:
    std::vector<Seen> scan(const std::string& host, const std::vector<uint16_t>& ports,
                           const PortScanOptions& options = {}) {
        ScanRecorder recorder;
        engine->startPortScan(host, ports, options, recorder.callback());
        auto events = recorder.waitForEnd();
        EXPECT_TRUE(recorder.waitForRelease()) << "the session was not released";
        return events;
    }
    // Waits until n connects are held (a request is counted a moment before
    // it is held).
    bool waitForHeld(size_t n) const {
        const auto deadline = Clock::now() + 5s;
        while (fakes.connect->connects.heldCount() < n) {
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::vector<test::SteadyTime> startTimes() const {
        std::vector<test::SteadyTime> times;
        for (const auto& call : fakes.connect->connects.calls())
            times.push_back(call.at);
        return times;
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

std::vector<uint16_t> portsFrom(uint16_t first, size_t count) {
    std::vector<uint16_t> ports(count);
    for (size_t i = 0; i < count; ++i)
        ports[i] = static_cast<uint16_t>(first + i);
    return ports;
}

TEST_F(PortScanTest, EveryPortIsTriedInOrderAndReportedOnceWithItsOwnResult) {
    // Each port answers with a kind of its own, so a probe that is reported
    // under the wrong port or twice shows up.
    fakes.connect->connects.setScript([](const net::ConnectRequest& request, size_t) {
        net::ConnectResult result = outcome(static_cast<Kind>(request.port % 5));
        if (result.kind == Kind::Error) result.message = "port " + std::to_string(request.port);
        return test::FakeAnswer<net::ConnectResult>{result};
    });
    const std::vector<uint16_t> ports = {443, 22, 80, 22, 8080, 1, 65535};
    const auto events = scan("198.51.100.7", ports);

    ASSERT_FALSE(events.empty());
    EXPECT_EQ(shape(events).front(), 'S');
    EXPECT_EQ(shape(events).back(), 'F');
    EXPECT_EQ(std::get<PortScanStarted>(events.front().event).address.toString(), "198.51.100.7");

    const auto calls = fakes.connect->connects.calls();
    ASSERT_EQ(calls.size(), ports.size());
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(calls[i].request.port, ports[i]);
        EXPECT_EQ(calls[i].request.address.toString(), "198.51.100.7");
        EXPECT_EQ(calls[i].request.timeoutMs, 2000);
    }
    std::multiset<uint16_t> reported;
    for (const auto& probe : probesOf(events)) {
        reported.insert(probe.port);
        EXPECT_EQ(probe.result.kind, static_cast<Kind>(probe.port % 5)) << probe.port;
        if (probe.result.kind == Kind::Error) {
            EXPECT_EQ(probe.result.message, "port " + std::to_string(probe.port));
        }
    }
    EXPECT_EQ(reported, std::multiset<uint16_t>(ports.begin(), ports.end()));
}

TEST_F(PortScanTest, StartsSitOnTheDelayGridAndNeverComeEarly) {
    PortScanOptions options;
    options.delay = 10ms;
    const auto events = scan("198.51.100.7", portsFrom(1000, 40), options);
    const auto times = startTimes();
    ASSERT_EQ(times.size(), 40u);
    for (size_t i = 1; i < times.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        const double late = msBetween(times[0], times[i]) - 10.0 * i;
        EXPECT_GE(late, -0.5);
        // The grid's rate is the elapsed time below; one start may be held
        // back a while on a machine busy with other builds.
        EXPECT_LT(late, kBusyMachineMs);
    }
    // elapsed runs from the first start to the last result.
    const double elapsed = std::get<PortScanFinished>(events.back().event).elapsed;
    EXPECT_GE(elapsed, 390.0);
    EXPECT_LT(elapsed, 700.0); // room for a busy machine
}

// After the loop stalled, the grid catches up by at most floor(20 / delay) + 1
// starts back to back.
struct CatchUpCase {
    int delayMs;
    size_t backToBack;
};

class PortScanCatchUpTest : public PortScanTest,
                            public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(PortScanCatchUpTest, AfterAStallAtMostTheBoundStartsBackToBack) {
    const CatchUpCase c = GetParam();
    // The third connect holds the loop thread for 150 ms.
    fakes.connect->connects.setScript([](const net::ConnectRequest&, size_t index) {
        if (index == 2) std::this_thread::sleep_for(150ms);
        return test::FakeAnswer<net::ConnectResult>{outcome(Kind::Refused)};
    });
    PortScanOptions options;
    options.delay = std::chrono::milliseconds(c.delayMs);
    scan("198.51.100.7", portsFrom(1, 3 + c.backToBack + 3), options);

    const auto times = startTimes();
    ASSERT_EQ(times.size(), 6 + c.backToBack);
    // times[2] entered the stall; the ones after it came at its end.
    const test::SteadyTime resumed = times[3];
    EXPECT_GE(msBetween(times[2], resumed), 149.0);
    // Back to back: within half the gap to the first start on the grid again
    // of the first after the stall, room that a busy machine rarely uses up.
    const double gridGap = static_cast<double>(c.backToBack) * c.delayMs - 20.0;
    size_t burst = 0;
    while (3 + burst < times.size() && msBetween(resumed, times[3 + burst]) < gridGap / 2)
        ++burst;
    EXPECT_EQ(burst, c.backToBack);
    // Then the grid again, taken up 20 ms before the stall ended: start 3 + k
    // has its slot k delays after that, and never comes before it. The stall
    // ended no sooner than 150 ms after it began, though the first start
    // after it may have come later still.
    const test::SteadyTime stallEnd = times[2] + 150ms;
    for (size_t i = 3; i < times.size(); ++i) {
        const double slot = static_cast<double>(i - 3) * c.delayMs - 20.0;
        EXPECT_GE(msBetween(stallEnd, times[i]), slot - 0.5) << "start " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, PortScanCatchUpTest,
                         ::testing::Values(CatchUpCase{10, 3}, CatchUpCase{5, 5},
                                           CatchUpCase{30, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.delayMs) + "ms";
                         });

TEST_F(PortScanTest, NoMoreConnectsInFlightThanWorkers) {
    fakes.connect->connects.holdAll();
    PortScanOptions options;
    options.delay = 5ms;
    options.workers = 3;
    ScanRecorder recorder;
    engine->startPortScan("198.51.100.7", portsFrom(1, 6), options, recorder.callback());

    ASSERT_TRUE(waitForHeld(3));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fakes.connect->connects.count(), 3u);

    // Each answer frees one worker, whose port starts at once: its slot has
    // long come.
    ASSERT_TRUE(fakes.connect->connects.answerHeld(1, outcome(Kind::Open)));
    ASSERT_TRUE(fakes.connect->connects.waitForCount(4));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(fakes.connect->connects.count(), 4u);
    for (size_t i : {0, 2, 3, 4, 5}) {
        ASSERT_TRUE(waitForHeld(i + 1));
        ASSERT_TRUE(fakes.connect->connects.answerHeld(i, outcome(Kind::Refused)));
    }
    const auto events = recorder.waitForEnd();
    EXPECT_EQ(probesOf(events).size(), 6u);
    EXPECT_EQ(probesOf(events).front().port, 2); // results in the order they came
}

TEST_F(PortScanTest, OneWorkerWaitsForEachAnswerAndThenForTheSlot) {
    // Answers take 30 ms; the grid is 50 ms: the next start waits for the
    // answer and then for its slot, whichever is later.
    fakes.connect->connects.answerAll(outcome(Kind::Refused), 30ms);
    PortScanOptions options;
    options.workers = 1;
    options.delay = 50ms;
    scan("198.51.100.7", portsFrom(1, 4), options);
    auto times = startTimes();
    ASSERT_EQ(times.size(), 4u);
    // Never before the slot; the upper bounds leave room for a busy machine.
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(msBetween(times[0], times[i]), 50.0 * i - 10.0) << i;
        EXPECT_LT(msBetween(times[0], times[i]), 50.0 * i + 60.0) << i;
    }

    // Answers take 80 ms: each start follows the previous answer at once.
    fakes.connect->connects.answerAll(outcome(Kind::Refused), 80ms);
    const size_t before = times.size();
    scan("198.51.100.7", portsFrom(1, 4), options);
    times = startTimes();
    ASSERT_EQ(times.size(), before + 4);
    for (size_t i = before + 1; i < times.size(); ++i) {
        EXPECT_GE(msBetween(times[i - 1], times[i]), 80.0 - 10.0) << i;
        EXPECT_LT(msBetween(times[i - 1], times[i]), 80.0 + 60.0) << i;
    }
}

TEST_F(PortScanTest, ResultsComeInBatchesAtMostEveryHundredMilliseconds) {
    PortScanOptions options;
    options.delay = 5ms;
    const auto events = scan("198.51.100.7", portsFrom(1, 100), options); // about 500 ms

    const std::string s = shape(events);
    EXPECT_EQ(s.front(), 'S');
    EXPECT_EQ(s.back(), 'F');
    EXPECT_EQ(s.substr(1, s.size() - 2), std::string(s.size() - 2, 'p'));
    EXPECT_GE(s.size(), 2u + 4);
    EXPECT_LE(s.size(), 2u + 7);
    // Between two batches at least 100 ms, except for the last one, which
    // comes right before the end.
    for (size_t i = 2; i + 2 < events.size(); ++i)
        EXPECT_GE(msBetween(events[i - 1].at, events[i].at), 99.0) << "batch " << i;
    const auto probes = probesOf(events);
    ASSERT_EQ(probes.size(), 100u);
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i].port, i + 1);
}

// On a short grid a batch waits for the next pacing slot and goes out in
// that slot's wake-up, right before its connect, instead of waking the loop
// thread once more for itself.
TEST_F(PortScanTest, BatchesShareTheWakeUpOfAPacingSlot) {
    // Answers come 1 ms after their start, so 100 ms after one lies between
    // two slots of the 5 ms grid.
    fakes.connect->connects.answerAll(outcome(Kind::Refused), 1ms);
    PortScanOptions options;
    options.delay = 5ms;
    const auto events = scan("198.51.100.7", portsFrom(1, 100), options);
    const auto starts = startTimes();
    ASSERT_EQ(starts.size(), 100u);
    ASSERT_GE(events.size(), 2u + 4);
    // Every batch but the last, which comes with the end.
    for (size_t i = 1; i + 2 < events.size(); ++i) {
        const auto next = std::lower_bound(starts.begin(), starts.end(), events[i].at);
        ASSERT_NE(next, starts.end()) << "batch " << i;
        EXPECT_LT(msBetween(events[i].at, *next), 1.5) << "batch " << i;
    }
}

TEST_F(PortScanTest, AShortScanGivesOneBatch) {
    PortScanOptions options;
    options.delay = 5ms;
    const auto events = scan("198.51.100.7", {1, 2, 3, 4, 5}, options);
    EXPECT_EQ(shape(events), "SpF");
    EXPECT_EQ(probesOf(events).size(), 5u);
}

TEST_F(PortScanTest, EmptyListStartsAndFinishesWithoutConnecting) {
    const auto events = scan("198.51.100.7", {});
    EXPECT_EQ(shape(events), "SF");
    EXPECT_EQ(std::get<PortScanFinished>(events.back().event).elapsed, 0.0);
    EXPECT_EQ(fakes.connect->connects.count(), 0u);
}

TEST_F(PortScanTest, HostThatDoesNotResolveGivesOnlyTheFailure) {
    const auto events = scan("nowhere.test", {80});
    ASSERT_EQ(shape(events), "X");
    const auto& failed = std::get<PortScanFailed>(events[0].event);
    EXPECT_EQ(failed.kind, 1);
    EXPECT_EQ(failed.message, "Name or service not known");
    EXPECT_EQ(fakes.connect->connects.count(), 0u);
}

TEST_F(PortScanTest, AddressComesFromTheLiteralOrFromTheAskedFamily) {
    fakes.probe->addHost("both.test", ip("198.51.100.9"));
    fakes.probe->addHost("both.test", ip("2001:db8::9"));
    PortScanOptions v4;
    PortScanOptions v6;
    v6.family = proto::IpAddress::Family::IPv6;
    scan("2001:db8::1", {80}, v4);
    scan("both.test", {80}, v6);
    scan("both.test", {80}, v4);
    const auto calls = fakes.connect->connects.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].request.address.toString(), "2001:db8::1");
    EXPECT_EQ(calls[1].request.address.toString(), "2001:db8::9");
    EXPECT_EQ(calls[2].request.address.toString(), "198.51.100.9");
}

TEST_F(PortScanTest, OptionsAreClamped) {
    fakes.connect->connects.holdAll();
    PortScanOptions options;
    options.timeout = 50ms;
    options.delay = 0ms;
    options.workers = 0;
    ScanRecorder recorder;
    const uint64_t id = engine->startPortScan("198.51.100.7", {1, 2}, options, recorder.callback());
    ASSERT_TRUE(waitForHeld(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(fakes.connect->connects.count(), 1u); // one worker
    ASSERT_TRUE(fakes.connect->connects.answerHeld(0, outcome(Kind::Refused)));
    ASSERT_TRUE(fakes.connect->connects.waitForCount(2));
    const auto calls = fakes.connect->connects.calls();
    EXPECT_EQ(calls[0].request.timeoutMs, 100);
    EXPECT_GE(msBetween(calls[0].at, calls[1].at), 4.5); // a 5 ms grid
    engine->stopPortScan(id);

    fakes.connect->connects.answerAll(outcome(Kind::Refused));
    options.timeout = 90s;
    scan("198.51.100.7", {7}, options);
    EXPECT_EQ(fakes.connect->connects.calls().back().request.timeoutMs, 60000);
}

TEST_F(PortScanTest, StopDuringTheScanSendsNothingFurther) {
    fakes.connect->connects.holdAll();
    ScanRecorder recorder;
    const uint64_t id = engine->startPortScan("198.51.100.7", {1, 2, 3}, {}, recorder.callback());
    ASSERT_TRUE(waitForHeld(3));
    // One result waits in the batch when the stop comes.
    ASSERT_TRUE(fakes.connect->connects.answerHeld(0, outcome(Kind::Open)));
    std::this_thread::sleep_for(20ms);
    engine->stopPortScan(id);
    ASSERT_TRUE(fakes.connect->connects.answerHeld(1, outcome(Kind::Open)));
    ASSERT_TRUE(fakes.connect->connects.answerHeld(2, outcome(Kind::Open)));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(shape(recorder.events()), "S");
    EXPECT_TRUE(recorder.waitForRelease());
}

TEST_F(PortScanTest, StopInsideACallbackEndsTheScanThere) {
    // Ids are handed out from 1 on a new engine, so the callbacks know their
    // session's id before the start function has returned it.
    // From the Started callback: no connect at all.
    {
        ScanRecorder recorder;
        engine->startPortScan(
            "198.51.100.7", {1, 2}, {},
            recorder.callback([this](const PortScanEvent&) { engine->stopPortScan(1); }));
        EXPECT_TRUE(recorder.waitForRelease());
        EXPECT_EQ(shape(recorder.events()), "S");
        EXPECT_EQ(fakes.connect->connects.count(), 0u);
    }
    // From the first batch: no further batch, no Finished.
    {
        ScanRecorder recorder;
        PortScanOptions options;
        options.delay = 20ms;
        engine->startPortScan("198.51.100.7", portsFrom(1, 20), options,
                              recorder.callback([this](const PortScanEvent& event) {
                                  if (event.index() == 1) engine->stopPortScan(2);
                              }));
        EXPECT_TRUE(recorder.waitForRelease());
        EXPECT_EQ(shape(recorder.events()), "Sp");
        std::this_thread::sleep_for(50ms);
        EXPECT_LT(fakes.connect->connects.count(), 20u);
    }
}

TEST_F(PortScanTest, ConnectThatCannotStartItsThreadIsAnErrorResult) {
    fakes.connect->connects.setThreadStartFails(true);
    const auto events = scan("198.51.100.7", {1, 2, 3});
    EXPECT_EQ(shape(events), "SpF");
    const auto probes = probesOf(events);
    ASSERT_EQ(probes.size(), 3u);
    for (const auto& probe : probes) {
        EXPECT_EQ(probe.result.kind, Kind::Error);
        EXPECT_NE(probe.result.message.find("thread constructor failed"), std::string::npos);
    }
}

// ---- On the system's connect backend ----

// A TCP listener on a loopback port; it never accepts (the kernel completes
// the handshakes on its own).
class Listener {
public:
    Listener(const proto::IpAddress& address, uint16_t port) {
        const bool v6 = address.isV6();
        fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        int rc = -1;
        if (v6) {
            ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            sockaddr_in6 sa{};
            sa.sin6_family = AF_INET6;
            sa.sin6_port = htons(port);
            std::copy(address.bytes.begin(), address.bytes.end(), sa.sin6_addr.s6_addr);
            rc = ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        } else {
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            sa.sin_port = htons(port);
            std::copy_n(address.bytes.begin(), 4, reinterpret_cast<uint8_t*>(&sa.sin_addr));
            rc = ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        }
        ok_ = rc == 0 && ::listen(fd_, 64) == 0;
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// TCP sockets of the calling thread's namespace that are not listening, by
// state (the hex state of the tcp table: 01 established, 06 time-wait, ...).
std::map<std::string, int> nonListeningSockets() {
    std::map<std::string, int> states;
    for (const char* table : {"/proc/thread-self/net/tcp", "/proc/thread-self/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state != "0A") ++states[state];
        }
    }
    return states;
}

std::set<uint16_t> openPorts(const std::vector<PortProbe>& probes) {
    std::set<uint16_t> open;
    for (const auto& probe : probes)
        if (probe.result.kind == Kind::Open) open.insert(probe.port);
    return open;
}

class SystemPortScanTest : public ::testing::Test {
protected:
    void SetUp() override { CORVANE_REQUIRE_NETNS(); }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine =
        fakes.makeEngine({.connect = net::createSystemConnectBackend()});
};

// Where the listeners sit: both ends of the range, the well-known ports, the
// edges of the ephemeral range, and a few in between.
const std::set<uint16_t> kListening = {1,     2,     7,     22,    80,    443,   1023,
                                       1024,  5353,  8080,  20000, 32767, 32768, 40000,
                                       49151, 49152, 60999, 61000, 65534, 65535};

TEST_F(SystemPortScanTest, WholeRangeOnLoopbackFindsExactlyTheListeners) {
    const proto::IpAddress loopback = ip("127.0.0.1");
    std::vector<std::unique_ptr<Listener>> listeners;
    for (uint16_t port : kListening) {
        listeners.push_back(std::make_unique<Listener>(loopback, port));
        ASSERT_TRUE(listeners.back()->ok()) << "port " << port;
    }

    // The grid allows one start per 5 ms and session, so the range is split
    // over 64 sessions of 1024 ports that run side by side.
    constexpr size_t kSessions = 64;
    PortScanOptions options;
    options.delay = 5ms;
    std::vector<ScanRecorder> recorders(kSessions);
    for (size_t s = 0; s < kSessions; ++s) {
        std::vector<uint16_t> ports;
        for (uint32_t port = s * 1024 + 1; port <= std::min<uint32_t>((s + 1) * 1024, 65535);
             ++port)
            ports.push_back(static_cast<uint16_t>(port));
        engine->startPortScan("127.0.0.1", ports, options, recorders[s].callback());
    }
    std::vector<PortProbe> probes;
    for (auto& recorder : recorders) {
        const auto events = recorder.waitForEnd(240s);
        ASSERT_TRUE(ended(events));
        EXPECT_EQ(shape(events).back(), 'F');
        const auto some = probesOf(events);
        probes.insert(probes.end(), some.begin(), some.end());
    }

    ASSERT_EQ(probes.size(), 65535u);
    std::vector<int> seen(65536, 0);
    for (const auto& probe : probes) {
        ++seen[probe.port];
        // Nothing but listeners and closed ports on loopback.
        if (kListening.contains(probe.port))
            EXPECT_EQ(probe.result.kind, Kind::Open) << probe.port;
        else
            EXPECT_EQ(probe.result.kind, Kind::Refused)
                << probe.port << ": " << static_cast<int>(probe.result.kind) << " "
                << probe.result.message;
    }
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 65535);
    EXPECT_EQ(openPorts(probes), kListening);
    EXPECT_EQ(nonListeningSockets(), (std::map<std::string, int>{}));
}

TEST_F(SystemPortScanTest, ListOnEitherLoopbackFindsExactlyTheListeners) {
    for (const char* host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        std::vector<std::unique_ptr<Listener>> listeners;
        for (uint16_t port : {22, 443, 1050, 8443}) {
            listeners.push_back(std::make_unique<Listener>(ip(host), port));
            ASSERT_TRUE(listeners.back()->ok());
        }
        std::vector<uint16_t> ports = {22, 80, 443, 8443, 8443};
        for (uint16_t port = 1000; port <= 1100; ++port)
            ports.push_back(port);
        PortScanOptions options; // family IPv4: the IPv6 literal is still scanned at ::1
        options.delay = 5ms;
        ScanRecorder recorder;
        engine->startPortScan(host, ports, options, recorder.callback());
        const auto events = recorder.waitForEnd();
        ASSERT_EQ(shape(events).back(), 'F');
        EXPECT_EQ(std::get<PortScanStarted>(events.front().event).address.toString(), host);
        const auto probes = probesOf(events);
        ASSERT_EQ(probes.size(), ports.size());
        EXPECT_EQ(openPorts(probes), (std::set<uint16_t>{22, 443, 1050, 8443}));
        EXPECT_EQ(std::count_if(probes.begin(), probes.end(),
                                [](const PortProbe& p) { return p.result.kind == Kind::Open; }),
                  5);
        for (const auto& probe : probes)
            if (probe.result.kind == Kind::Refused) {
                EXPECT_GT(probe.result.elapsedMs, 0.0);
            }
        EXPECT_EQ(nonListeningSockets(), (std::map<std::string, int>{}));
    }
}

TEST(SystemPortScan, ConnectThatMeetsItselfIsClosedAndProbesLeaveNoTimeWait) {
    CORVANE_REQUIRE_NETNS();
    // With a single ephemeral port, 40000, a connect to 127.0.0.1:40000 comes
    // from 40000 itself and opens by meeting its own SYN; and every probe has
    // to use that one port again, which only works when the previous probe
    // left no TIME_WAIT behind.
    test::TestNetwork net;
    const std::string host = net.addHost("scanner");
    net.exec(host, "sysctl -qw net.ipv4.ip_local_port_range='40000 40000'");
    net.runIn(host, [&] {
        Listener listener(ip("127.0.0.1"), 40002);
        ASSERT_TRUE(listener.ok());
        test::FakeBackends fakes;
        auto engine = fakes.makeEngine({.connect = net::createSystemConnectBackend()});
        PortScanOptions options;
        options.workers = 1;
        options.delay = 5ms;
        ScanRecorder recorder;
        engine->startPortScan("127.0.0.1", {40000, 40000, 40002, 40002, 40000, 40001, 40002},
                              options, recorder.callback());
        const auto probes = probesOf(recorder.waitForEnd());
        ASSERT_EQ(probes.size(), 7u);
        for (const auto& probe : probes) {
            SCOPED_TRACE("port " + std::to_string(probe.port));
            EXPECT_EQ(probe.result.kind, probe.port == 40002 ? Kind::Open : Kind::Refused)
                << probe.result.message;
        }
        EXPECT_EQ(nonListeningSockets(), (std::map<std::string, int>{}));
    });
}

TEST(SystemPortScan, TwoProbesThatConnectToEachOtherFindNothingOpen) {
    CORVANE_REQUIRE_NETNS();
    // With the ephemeral ports 40000 and 40001 only, the probe for 40000 may
    // come from 40001 while the probe for 40001 comes from 40000: their SYNs
    // cross on a loopback slowed down enough to hold them, and the two
    // connect to each other (a simultaneous open) though nothing listens.
    test::TestNetwork net;
    const std::string host = net.addHost("scanner");
    net.exec(host, "sysctl -qw net.ipv4.ip_local_port_range='40000 40001'");
    net.exec(host, "tc qdisc add dev lo root tbf rate 120kbit burst 1600 latency 5s");
    net.runIn(host, [&] {
        test::FakeBackends fakes;
        auto engine = fakes.makeEngine({.connect = net::createSystemConnectBackend()});
        PortScanOptions options;
        options.workers = 500;
        options.delay = 5ms;
        std::vector<uint16_t> ports;
        for (int i = 0; i < 100; ++i)
            ports.insert(ports.end(), {40000, 40001});
        ScanRecorder recorder;
        engine->startPortScan("127.0.0.1", ports, options, recorder.callback());
        const auto events = recorder.waitForEnd(120s);
        ASSERT_TRUE(ended(events));
        const auto probes = probesOf(events);
        ASSERT_EQ(probes.size(), ports.size());
        std::map<Kind, int> kinds;
        for (const auto& probe : probes)
            ++kinds[probe.result.kind];
        EXPECT_EQ(kinds[Kind::Open], 0);
        // Most probes find the port closed; the rest wait in vain or find no
        // local port free.
        EXPECT_GT(kinds[Kind::Refused], 0);
    });
}

TEST(SystemPortScan, DroppedAndRejectedPortsAreToldApart) {
    CORVANE_REQUIRE_NETNS();
    // A router drops 203.0.113.64/28 (blackhole), rejects .80/28 (host
    // unreachable) and .96/28 (administratively prohibited), and has no route
    // at all to .128/28 (network unreachable). A router sends such errors to
    // one source at most about five at a time, so each rejected block is
    // reached from an address of its own.
    test::TestNetwork net;
    const std::string router = net.addHost("router");
    net.makeRouter(router);
    net.link(test::TestNetwork::self, "uplink", {"198.51.100.1/24"}, router, "eth0",
             {"198.51.100.2/24"});
    net.addAddress(test::TestNetwork::self, "uplink", "198.51.100.3/24");
    net.addAddress(test::TestNetwork::self, "uplink", "198.51.100.4/24");
    net.exec(test::TestNetwork::self, "ip route add 203.0.113.64/28 via 198.51.100.2");
    net.exec(test::TestNetwork::self,
             "ip route add 203.0.113.80/28 via 198.51.100.2 src 198.51.100.1");
    net.exec(test::TestNetwork::self,
             "ip route add 203.0.113.96/28 via 198.51.100.2 src 198.51.100.3");
    net.exec(test::TestNetwork::self,
             "ip route add 203.0.113.128/28 via 198.51.100.2 src 198.51.100.4");
    net.exec(router, "ip route add blackhole 203.0.113.64/28");
    net.exec(router, "ip route add unreachable 203.0.113.80/28");
    net.exec(router, "ip route add prohibit 203.0.113.96/28");

    test::FakeBackends fakes;
    auto engine = fakes.makeEngine({.connect = net::createSystemConnectBackend()});
    PortScanOptions options;
    options.timeout = 300ms;
    options.delay = 5ms;
    struct Target {
        const char* host;
        Kind kind;
        Unreachable unreachable;
    };
    const std::vector<Target> targets = {
        {"203.0.113.70", Kind::TimedOut, Unreachable::None},
        {"203.0.113.90", Kind::Unreachable, Unreachable::Host},
        {"203.0.113.100", Kind::Unreachable, Unreachable::Host},
        {"203.0.113.130", Kind::Unreachable, Unreachable::Network},
    };
    std::vector<ScanRecorder> recorders(targets.size());
    for (size_t i = 0; i < targets.size(); ++i)
        engine->startPortScan(targets[i].host, {22, 80, 443}, options, recorders[i].callback());
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].host);
        const auto events = recorders[i].waitForEnd();
        const auto probes = probesOf(events);
        ASSERT_EQ(probes.size(), 3u);
        for (const auto& probe : probes) {
            EXPECT_EQ(probe.result.kind, targets[i].kind) << probe.result.message;
            EXPECT_EQ(probe.result.unreachable, targets[i].unreachable);
            if (probe.result.kind == Kind::TimedOut) {
                EXPECT_EQ(probe.result.elapsedMs, 0.0);
            }
        }
        if (targets[i].kind == Kind::TimedOut) {
            const double elapsed = std::get<PortScanFinished>(events.back().event).elapsed;
            EXPECT_GE(elapsed, 300.0);
            EXPECT_LT(elapsed, 1000.0);
        }
    }
}

} // namespace
} // namespace corvane::engine
