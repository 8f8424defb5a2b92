// The socket watch: its read schedule, the snapshots, the reverse lookups (once
// per address, at most four at a time) and stops at every step. The first
// group runs on fake backends; the last test watches the system's own table
// with the system's resolver, /etc/hosts replaced.
#include "engine/engine.h"
#include "engine/socket_watch_types.h"
#include "net/backends.h"
#include "net/socket_address.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/forked_peer.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using net::SocketEntry;
using test::EventRecorder;
using Recorder = EventRecorder<SocketWatchEvent>;

SocketEntry entry(const char* local, uint16_t localPort, const char* remote = nullptr,
                  uint16_t remotePort = 0) {
    SocketEntry e;
    e.protocol = SocketEntry::Protocol::Tcp;
    e.localAddress = ip(local);
    e.localPort = localPort;
    if (remote) e.remoteAddress = ip(remote);
    e.remotePort = remotePort;
    e.state = remote ? SocketEntry::State::Established : SocketEntry::State::Listen;
    return e;
}

net::SocketTable tableOf(std::vector<SocketEntry> sockets, std::string error = {}) {
    return net::SocketTable{std::move(sockets), std::move(error)};
}

std::vector<SocketSnapshot> snapshots(const Recorder& recorder) {
    std::vector<SocketSnapshot> result;
    for (const auto& event : recorder.events())
        if (auto* snapshot = std::get_if<SocketSnapshot>(&event)) result.push_back(*snapshot);
    return result;
}

std::map<std::string, int> names(const Recorder& recorder) {
    std::map<std::string, int> result;
    for (const auto& event : recorder.events())
        if (auto* name = std::get_if<SocketName>(&event))
            ++result[name->address.toString() + "=" + name->name];
    return result;
}

// Waits until n distinct names came.
bool waitForNames(const Recorder& recorder, size_t n) {
    for (int i = 0; i < 2500; ++i) {
        if (names(recorder).size() >= n) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

std::multiset<std::string> lookedUp(const test::FakeProbeBackend& probe) {
    std::multiset<std::string> result;
    for (const auto& call : probe.reverseNames.calls())
        result.insert(std::get<0>(call.args).toString());
    return result;
}

double msBetween(test::SteadyTime a, test::SteadyTime b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reverse lookups that block until the test opens their address.
class NameGates {
public:
    void install(test::FakeProbeBackend& probe) {
        probe.reverseNames.setScript([state = state](const proto::IpAddress& address) {
            std::unique_lock lock(state->mutex);
            const std::string text = address.toString();
            state->changed.wait(lock, [&] { return state->all || state->open.contains(text); });
            return "name-of-" + text;
        });
    }
    void open(const std::string& address) {
        {
            std::lock_guard lock(state->mutex);
            state->open.insert(address);
        }
        state->changed.notify_all();
    }
    void openAll() {
        {
            std::lock_guard lock(state->mutex);
            state->all = true;
        }
        state->changed.notify_all();
    }
    ~NameGates() { openAll(); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> open;
        bool all = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

class SocketWatchTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine.reset();
        gates.openAll();
    }

    // Starts a watch and waits for `reads` table reads.
    uint64_t watch(const SocketWatchOptions& options, size_t reads = 1) {
        const uint64_t id = engine->startSocketWatch(options, recorder.callback());
        EXPECT_TRUE(fakes.socketTable->table.waitForFinished(reads));
        return id;
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
    Recorder recorder;
    NameGates gates;
};

TEST_F(SocketWatchTest, ReadsOnAFixedScheduleWithTheIntervalClamped) {
    struct Case {
        std::chrono::milliseconds asked;
        double expected;
    };
    for (Case c : {Case{0ms, 200}, Case{100ms, 200}, Case{300ms, 300}}) {
        SCOPED_TRACE(c.asked.count());
        test::FakeBackends local;
        auto watcher = local.makeEngine();
        Recorder events;
        const uint64_t id = watcher->startSocketWatch({c.asked, false}, events.callback());
        ASSERT_TRUE(local.socketTable->table.waitForCount(4, 3000ms));
        watcher->stopSocketWatch(id);
        const auto calls = local.socketTable->table.calls();
        for (size_t i = 1; i < 4; ++i)
            EXPECT_GE(msBetween(calls[i - 1].at, calls[i].at), c.expected * 0.75) << i;
        // start + n × interval: no drift from one read to the next.
        const double third = msBetween(calls[0].at, calls[3].at);
        EXPECT_GE(third, 3 * c.expected - 5);
        EXPECT_LT(third, 3 * c.expected + 120);
        EXPECT_GE(events.count(), 3u);
    }
}

TEST_F(SocketWatchTest, ASlowReadIsFollowedAtOnceWithoutCatchingUp) {
    std::atomic<int> reads{0};
    fakes.socketTable->table.setScript([&] {
        if (reads++ == 0) std::this_thread::sleep_for(450ms);
        return net::SocketTable{};
    });
    const uint64_t id = engine->startSocketWatch({200ms, false}, recorder.callback());
    ASSERT_TRUE(fakes.socketTable->table.waitForCount(3, 3000ms));
    engine->stopSocketWatch(id);
    const auto calls = fakes.socketTable->table.calls();
    // The second read comes as soon as the slow first one ended, the third one
    // interval later: the slots missed meanwhile are not made up.
    EXPECT_GE(msBetween(calls[0].at, calls[1].at), 445);
    EXPECT_LT(msBetween(calls[0].at, calls[1].at), 550);
    EXPECT_GE(msBetween(calls[1].at, calls[2].at), 190);
}

TEST_F(SocketWatchTest, SnapshotsCarryEachReadWithItsError) {
    std::vector<SocketEntry> sockets = {entry("127.0.0.1", 80), entry("::1", 22, "::1", 5000)};
    sockets[1].pid = 42;
    sockets[1].processName = "sshd";
    sockets[1].processPath = "/usr/sbin/sshd";
    std::atomic<int> reads{0};
    fakes.socketTable->table.setScript([&] {
        return reads++ == 0 ? tableOf({sockets[1]}, "Permission denied") : tableOf(sockets);
    });
    const EventTime before = eventTimeNow();
    const uint64_t id = engine->startSocketWatch({200ms, false}, recorder.callback());
    ASSERT_TRUE(recorder.waitForCount(2));
    engine->stopSocketWatch(id);
    const auto got = snapshots(recorder);
    ASSERT_GE(got.size(), 2u);

    EXPECT_EQ(got[0].error, "Permission denied");
    ASSERT_EQ(got[0].sockets.size(), 1u);
    EXPECT_EQ(got[0].sockets[0].processName, "sshd");
    EXPECT_EQ(got[1].error, "");
    ASSERT_EQ(got[1].sockets.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const SocketEntry& e = got[1].sockets[i];
        EXPECT_EQ(e.localAddress.toString(), sockets[i].localAddress.toString());
        EXPECT_EQ(e.localPort, sockets[i].localPort);
        EXPECT_EQ(e.remoteAddress.has_value(), sockets[i].remoteAddress.has_value());
        EXPECT_EQ(e.state, sockets[i].state);
        EXPECT_EQ(e.pid, sockets[i].pid);
        EXPECT_EQ(e.processPath, sockets[i].processPath);
    }
    EXPECT_GE(got[0].time, before);
    EXPECT_LE(got[0].time, got[1].time);
    EXPECT_LE(got[1].time, eventTimeNow());
}

TEST_F(SocketWatchTest, LooksUpEachUsefulRemoteAddressOnce) {
    const std::vector<SocketEntry> first = {
        entry("0.0.0.0", 80),                          // a listener
        entry("10.0.0.1", 5353, "0.0.0.0", 53),        // unspecified peers
        entry("::", 5353, "::", 53),                   //
        entry("fe80::1%2", 22, "fe80::2%2", 5000),     // link-local peers
        entry("fe80::1%2", 22, "febf::2%2", 5001),     //
        entry("10.0.0.1", 1000, "169.254.7.7", 80),    // IPv4 link-local: looked up
        entry("10.0.0.1", 1001, "192.0.2.1", 443),     // the same peer twice
        entry("10.0.0.1", 1002, "192.0.2.1", 443),     //
        entry("2001:db8::1", 1003, "2001:db8::9", 80), //
        entry("10.0.0.1", 1004, "198.51.100.1", 80),   // has no name
    };
    std::vector<SocketEntry> second = first;
    second.push_back(entry("10.0.0.1", 1005, "203.0.113.5", 80));
    std::atomic<int> reads{0};
    fakes.socketTable->table.setScript([&] { return tableOf(reads++ == 0 ? first : second); });
    fakes.probe->reverseNames.setScript([](const proto::IpAddress& address) {
        return address.toString() == "198.51.100.1" ? std::string() : "n-" + address.toString();
    });

    const uint64_t id = watch({200ms, true}, 4);
    ASSERT_TRUE(fakes.probe->reverseNames.waitForFinished(5));
    ASSERT_TRUE(waitForNames(recorder, 4));
    engine->stopSocketWatch(id);

    EXPECT_EQ(lookedUp(*fakes.probe),
              (std::multiset<std::string>{"169.254.7.7", "192.0.2.1", "2001:db8::9", "198.51.100.1",
                                          "203.0.113.5"}));
    EXPECT_EQ(names(recorder), (std::map<std::string, int>{{"169.254.7.7=n-169.254.7.7", 1},
                                                           {"192.0.2.1=n-192.0.2.1", 1},
                                                           {"2001:db8::9=n-2001:db8::9", 1},
                                                           {"203.0.113.5=n-203.0.113.5", 1}}));
}

TEST_F(SocketWatchTest, RunsAtMostFourLookupsAtOnce) {
    gates.install(*fakes.probe);
    fakes.socketTable->table.returns(tableOf({
        entry("10.0.0.1", 1, "192.0.2.1", 80),
        entry("10.0.0.1", 2, "192.0.2.2", 80),
        entry("10.0.0.1", 3, "192.0.2.3", 80),
        entry("10.0.0.1", 4, "192.0.2.4", 80),
        entry("10.0.0.1", 5, "192.0.2.5", 80),
    }));
    const uint64_t id = watch({1000ms, true});
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(4));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fakes.probe->reverseNames.count(), 4u);

    gates.open("192.0.2.3");
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(5));
    EXPECT_EQ(lookedUp(*fakes.probe).count("192.0.2.5"), 1u);
    gates.openAll();
    ASSERT_TRUE(waitForNames(recorder, 5));
    engine->stopSocketWatch(id);
    const auto events = recorder.events();
    // The first name is the one let through first.
    ASSERT_TRUE(std::holds_alternative<SocketName>(events[1]));
    EXPECT_EQ(std::get<SocketName>(events[1]).name, "name-of-192.0.2.3");
}

TEST_F(SocketWatchTest, AQueueOutgrowingItsBoundDropsTheOldestWaitingAddresses) {
    // Every read until the fifth brings 2000 new peers while the lookups hang:
    // what waits stays bounded, and the newest peers are the ones kept.
    constexpr int kPeers = 2000;
    auto peer = [](int block, int i) {
        return "10." + std::to_string(block) + "." + std::to_string(i / 256) + "." +
               std::to_string(i % 256);
    };
    std::vector<std::vector<SocketEntry>> blocks(5);
    std::vector<std::string> texts[5];
    for (int block = 0; block < 5; ++block)
        for (int i = 0; i < kPeers; ++i) {
            texts[block].push_back(peer(block, i));
            blocks[block].push_back(entry("10.9.0.1", static_cast<uint16_t>(1000 + i),
                                          texts[block].back().c_str(), 80));
        }
    std::atomic<int> reads{0};
    fakes.socketTable->table.setScript([&] { return tableOf(blocks[std::min(reads++, 4)]); });
    gates.install(*fakes.probe);

    const uint64_t id = watch({200ms, true}, 6);
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(4));
    gates.openAll();
    ASSERT_TRUE(fakes.probe->reverseNames.waitForFinished(60));
    engine->stopSocketWatch(id);

    std::map<int, int> byBlock; // lookups per block
    for (const auto& text : lookedUp(*fakes.probe))
        ++byBlock[text[3] - '0'];
    EXPECT_EQ(byBlock[0], 4);                           // only those already running
    EXPECT_EQ(byBlock[1] + byBlock[2] + byBlock[3], 0); // pushed out unasked
    EXPECT_GE(byBlock[4], 56);
    for (const auto& [text, count] : names(recorder))
        EXPECT_EQ(count, 1) << text; // no name twice while it stays in the table
}

TEST_F(SocketWatchTest, WithoutReverseNamesNothingIsLookedUp) {
    fakes.socketTable->table.returns(tableOf({entry("10.0.0.1", 1, "192.0.2.1", 80)}));
    const uint64_t id = watch({200ms, false}, 3);
    engine->stopSocketWatch(id);
    EXPECT_EQ(fakes.probe->reverseNames.count(), 0u);
    EXPECT_TRUE(names(recorder).empty());
}

TEST_F(SocketWatchTest, NoEventAfterAStopWhileLookupsRun) {
    gates.install(*fakes.probe);
    fakes.socketTable->table.returns(
        tableOf({entry("10.0.0.1", 1, "192.0.2.1", 80), entry("10.0.0.1", 2, "192.0.2.2", 80)}));
    const uint64_t id = watch({200ms, true});
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(2));
    engine->stopSocketWatch(id);
    const size_t eventsAtStop = recorder.count();
    const size_t readsAtStop = fakes.socketTable->table.count();
    gates.openAll();
    ASSERT_TRUE(fakes.probe->reverseNames.waitForFinished(2));
    // The session, and the callback with it, goes once the last result is dropped.
    for (int i = 0; i < 500 && recorder.callbacksAlive() > 0; ++i)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(recorder.callbacksAlive(), 0);
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(recorder.count(), eventsAtStop);
    EXPECT_EQ(fakes.socketTable->table.count(), readsAtStop);
}

TEST_F(SocketWatchTest, AStopInsideTheSnapshotCallbackEndsEverything) {
    fakes.socketTable->table.returns(tableOf({entry("10.0.0.1", 1, "192.0.2.1", 80)}));
    fakes.socketTable->table.hold(); // until the id is known
    std::atomic<uint64_t> id{0};
    std::atomic<int> events{0};
    id = engine->startSocketWatch({200ms, true}, [&](const SocketWatchEvent&) {
        ++events;
        engine->stopSocketWatch(id);
    });
    fakes.socketTable->table.release();
    ASSERT_TRUE(fakes.socketTable->table.waitForFinished(1));
    std::this_thread::sleep_for(450ms);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(fakes.socketTable->table.count(), 1u);
    EXPECT_EQ(fakes.probe->reverseNames.count(), 0u);
}

// ---- The system's socket table and resolver ----

int loopbackSocket(int type, const char* address, uint16_t port) {
    auto ip = proto::IpAddress::parse(address);
    int fd = ::socket(ip->isV6() ? AF_INET6 : AF_INET, type, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    net::SocketAddress bound = net::toSocketAddress(*ip, port);
    if (::bind(fd, bound.get(), bound.length) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connectedTo(const char* address, uint16_t port) {
    auto ip = proto::IpAddress::parse(address);
    int fd = ::socket(ip->isV6() ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    net::SocketAddress peer = net::toSocketAddress(*ip, port);
    if (fd >= 0 && ::connect(fd, peer.get(), peer.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool hasEntry(const SocketSnapshot& snapshot, SocketEntry::Protocol protocol,
              const std::string& local, uint16_t localPort, pid_t owner) {
    return std::any_of(snapshot.sockets.begin(), snapshot.sockets.end(), [&](const auto& e) {
        return e.protocol == protocol && e.localAddress.toString() == local &&
               e.localPort == localPort && e.pid == owner;
    });
}

TEST(SocketWatchSystem, WatchesTheTableWithOwnersAndNames) {
    CORVANE_REQUIRE_NETNS();
    test::replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n127.0.0.5\twatch-peer.test\n"
                                       "::1\twatch6.test\n");
    int udp = -1;
    auto open = [&] {
        test::peerCheck(loopbackSocket(SOCK_STREAM, "127.0.0.5", 4801) >= 0, "listen");
        test::peerCheck(loopbackSocket(SOCK_STREAM, "::1", 4802) >= 0, "listen");
        test::peerCheck((udp = loopbackSocket(SOCK_DGRAM, "127.0.0.1", 4803)) >= 0, "bind");
    };
    test::ForkedPeer peer("corvane-peer", {open, [&] { ::close(udp); }});
    ASSERT_TRUE(peer.ready());
    const int to4 = connectedTo("127.0.0.5", 4801);
    const int to6 = connectedTo("::1", 4802);
    ASSERT_GE(to4, 0);
    ASSERT_GE(to6, 0);

    test::FakeBackends fakes;
    Engine engine = fakes.engine({.probe = net::createSystemBackend(),
                                  .socketTable = net::createSystemSocketTableBackend()});
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SocketSnapshot> seen;
    std::map<std::string, std::string> found;
    const uint64_t id = engine.startSocketWatch({200ms, true}, [&](const SocketWatchEvent& event) {
        std::lock_guard lock(mutex);
        if (auto* snapshot = std::get_if<SocketSnapshot>(&event)) seen.push_back(*snapshot);
        if (auto* name = std::get_if<SocketName>(&event))
            found[name->address.toString()] = name->name;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return found.size() >= 3 && !seen.empty(); }))
            << found.size();
        const SocketSnapshot& first = seen.front();
        EXPECT_EQ(first.error, "");
        EXPECT_TRUE(hasEntry(first, SocketEntry::Protocol::Tcp, "127.0.0.5", 4801, peer.pid()));
        EXPECT_TRUE(hasEntry(first, SocketEntry::Protocol::Tcp, "::1", 4802, peer.pid()));
        EXPECT_TRUE(hasEntry(first, SocketEntry::Protocol::Udp, "127.0.0.1", 4803, peer.pid()));
        net::SocketAddress local;
        ::getsockname(to4, local.get(), &local.length);
        EXPECT_TRUE(hasEntry(first, SocketEntry::Protocol::Tcp, "127.0.0.1", net::portOf(local),
                             ::getpid()));
        EXPECT_EQ(found["127.0.0.5"], "watch-peer.test");
        EXPECT_EQ(found["127.0.0.1"], "localhost");
        EXPECT_EQ(found["::1"], "watch6.test");
    }
    ASSERT_TRUE(peer.run(1)); // the UDP socket closes between two reads
    {
        std::unique_lock lock(mutex);
        const size_t after = seen.size() + 1; // the read under way may predate the close
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return seen.size() > after; }));
        EXPECT_FALSE(
            hasEntry(seen.back(), SocketEntry::Protocol::Udp, "127.0.0.1", 4803, peer.pid()));
        EXPECT_TRUE(hasEntry(seen.back(), SocketEntry::Protocol::Tcp, "::1", 4802, peer.pid()));
    }
    engine.stopSocketWatch(id);
    ::close(to4);
    ::close(to6);
}

} // namespace
} // namespace corvane::engine
