// The ICMP probe backend against real hosts: loopback, a scripted peer that
// answers with raw sockets, and routers that drop, refuse or shrink echoes.
#include "net/backends.h"
#include "net/event_loop.h"
#include "proto/icmp_echo.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::net {
namespace {

using test::ip;
using namespace std::chrono_literals;
using proto::IpAddress;
using Kind = ProbeResult::Kind;
using Unreachable = ProbeResult::Unreachable;
using test::TestNetwork;

ProbeRequest request(const char* target, int64_t timeoutMs = 2000) {
    ProbeRequest r;
    r.target = ip(target);
    r.timeoutMs = timeoutMs;
    return r;
}

// Every result one echo's callback was given.
struct Outcome {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ProbeResult> results;

    bool waitFor(size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return results.size() >= count; });
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return results.size();
    }
};

// A backend made in the calling thread's namespace with a loop of its own;
// the loop goes first, as in the engine.
class Prober {
public:
    Prober() : backend(createSystemBackend()), loop(std::make_unique<EventLoop>()) {}

    std::shared_ptr<Outcome> send(const ProbeRequest& r) {
        auto outcome = std::make_shared<Outcome>();
        loop->runAndWait([&] { backend->sendEcho(*loop, r, recorder(outcome)); });
        return outcome;
    }

    // Sends many echoes from one loop callable, so that all are pending at once.
    std::vector<std::shared_ptr<Outcome>> sendAll(const std::vector<ProbeRequest>& requests) {
        std::vector<std::shared_ptr<Outcome>> outcomes;
        for (size_t i = 0; i < requests.size(); ++i)
            outcomes.push_back(std::make_shared<Outcome>());
        loop->runAndWait([&] {
            for (size_t i = 0; i < requests.size(); ++i)
                backend->sendEcho(*loop, requests[i], recorder(outcomes[i]));
        });
        return outcomes;
    }

    // The one result of an echo; a second result within a moment fails.
    ProbeResult probe(const ProbeRequest& r) {
        auto outcome = send(r);
        const auto limit = std::chrono::milliseconds(r.timeoutMs) + 3s;
        if (!outcome->waitFor(1, limit)) {
            ADD_FAILURE() << "no result for the echo to " << r.target.toString();
            return {};
        }
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(outcome->count(), 1u) << "more than one result";
        return outcome->results.front();
    }

    std::unique_ptr<ProbeBackend> backend;
    std::unique_ptr<EventLoop> loop;

private:
    static std::function<void(const ProbeResult&)> recorder(std::shared_ptr<Outcome> outcome) {
        return [outcome = std::move(outcome)](const ProbeResult& result) {
            std::lock_guard lock(outcome->mutex);
            outcome->results.push_back(result);
            outcome->changed.notify_all();
        };
    }
};

// Set by the harness for the second run of this program (tools/netns-run.sh):
// ping sockets are refused, so every backend made here uses raw sockets.
bool rawMode() {
    const char* value = std::getenv("CORVANE_TEST_PING_SOCKETS");
    return value != nullptr && std::string(value) == "refused";
}

// Probes and checks that the round trip is positive and no longer than the
// whole probe took: it is read from the kernel's stamps, not the receiver.
ProbeResult probeTimed(Prober& prober, const ProbeRequest& r) {
    const auto before = std::chrono::steady_clock::now();
    ProbeResult result = prober.probe(r);
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    EXPECT_GT(result.roundTripMs, 0.0);
    EXPECT_LE(result.roundTripMs, elapsedMs);
    return result;
}

std::string text(const std::optional<IpAddress>& address) {
    return address ? address->toString() : "(none)";
}

void expectResult(const ProbeResult& r, Kind kind, Unreachable unreachable, const char* responder) {
    EXPECT_EQ(r.kind, kind) << r.message;
    EXPECT_EQ(r.unreachable, unreachable);
    EXPECT_EQ(text(r.responder), responder ? responder : "(none)");
}

// ---------------------------------------------------------------------------
// Loopback

struct LoopbackCase {
    const char* target;
    int payloadSize;
};

class LoopbackEcho : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(LoopbackEcho, RepliesWithTtlAndRoundTrip) {
    CORVANE_REQUIRE_NETNS();
    Prober prober;
    ProbeRequest r = request(GetParam().target);
    r.payloadSize = GetParam().payloadSize;
    const ProbeResult result = probeTimed(prober, r);
    expectResult(result, Kind::Reply, Unreachable::None, GetParam().target);
    EXPECT_EQ(result.replyTtl, 64);
    EXPECT_GT(result.roundTripMs, 0.0);
    EXPECT_LT(result.roundTripMs, 1000.0);
    EXPECT_EQ(result.mtu, 0);
    EXPECT_EQ(result.message, "");
}

INSTANTIATE_TEST_SUITE_P(Families, LoopbackEcho,
                         ::testing::Values(LoopbackCase{"127.0.0.1", 56},
                                           LoopbackCase{"127.0.0.1", 70000}, LoopbackCase{"::1", 0},
                                           LoopbackCase{"::1", 70000}));

// ---------------------------------------------------------------------------
// A peer whose kernel does not answer echoes; the test reads each request from
// a raw socket there and answers as it likes, from either of two addresses.

uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

struct SeenRequest {
    std::vector<uint8_t> packet; // with its IPv4 header
    size_t headerLength = 0;
    int ttl() const { return packet[8]; }
    bool dontFragment() const { return (packet[6] & 0x40) != 0; }
    uint16_t identifier() const { return read16(packet, headerLength + 4); }
    uint16_t sequence() const { return read16(packet, headerLength + 6); }
    std::string payload() const {
        return std::string(packet.begin() + static_cast<std::ptrdiff_t>(headerLength + 8),
                           packet.end());
    }
};

class ScriptedPeer : public ::testing::Test {
protected:
    static constexpr const char* kPeer = "198.51.100.2";
    static constexpr const char* kOther = "198.51.100.3";

    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        peer = net.addHost("peer");
        net.link(TestNetwork::self, "to-peer", {"198.51.100.1/24"}, peer, "eth0",
                 {"198.51.100.2/24", "198.51.100.3/24"});
        net.exec(peer, "sysctl -qw net.ipv4.icmp_echo_ignore_all=1");
        net.runIn(peer, [&] {
            listener = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            int size = 4 << 20;
            ::setsockopt(listener, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size);
            fromPeer = boundRawSocket(kPeer);
            fromOther = boundRawSocket(kOther);
        });
        ASSERT_GE(listener, 0);
        ASSERT_GE(fromPeer, 0);
        ASSERT_GE(fromOther, 0);
        prober = std::make_unique<Prober>();
    }

    void TearDown() override {
        prober.reset();
        for (int fd : {listener, fromPeer, fromOther})
            if (fd >= 0) ::close(fd);
    }

    static int boundRawSocket(const char* address) {
        int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &local.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The next echo request that reached the peer.
    std::optional<SeenRequest> nextRequest(int timeoutMs = 2000) {
        std::vector<uint8_t> buffer(70000);
        for (;;) {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
            ssize_t n = ::recv(listener, buffer.data(), buffer.size(), 0);
            if (n < 28) continue;
            SeenRequest seen;
            seen.packet.assign(buffer.begin(), buffer.begin() + n);
            seen.headerLength = size_t{buffer[0] & 0x0Fu} * 4;
            if (seen.packet[seen.headerLength] == 8) return seen;
        }
    }

    void sendIcmp(int fd, std::vector<uint8_t> message) {
        message[2] = message[3] = 0;
        const uint16_t checksum = proto::internetChecksum(message);
        message[2] = static_cast<uint8_t>(checksum >> 8);
        message[3] = static_cast<uint8_t>(checksum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        ::inet_pton(AF_INET, "198.51.100.1", &to.sin_addr);
        ASSERT_EQ(::sendto(fd, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&to),
                           sizeof to),
                  static_cast<ssize_t>(message.size()));
    }

    // An echo reply to the request, with the identifier and sequence given.
    void reply(const SeenRequest& seen, uint16_t identifier, uint16_t sequence, int fd) {
        std::vector<uint8_t> message(seen.packet.begin() +
                                         static_cast<std::ptrdiff_t>(seen.headerLength),
                                     seen.packet.end());
        message[0] = 0;
        message[4] = static_cast<uint8_t>(identifier >> 8);
        message[5] = static_cast<uint8_t>(identifier);
        message[6] = static_cast<uint8_t>(sequence >> 8);
        message[7] = static_cast<uint8_t>(sequence);
        sendIcmp(fd, std::move(message));
    }
    void reply(const SeenRequest& seen) {
        reply(seen, seen.identifier(), seen.sequence(), fromPeer);
    }

    // A time exceeded that quotes the request, its destination rewritten.
    void timeExceeded(const SeenRequest& seen, const char* quotedDestination) {
        std::vector<uint8_t> message = {11, 0, 0, 0, 0, 0, 0, 0};
        std::vector<uint8_t> quoted(seen.packet.begin(),
                                    seen.packet.begin() +
                                        static_cast<std::ptrdiff_t>(seen.headerLength + 8));
        ::inet_pton(AF_INET, quotedDestination, quoted.data() + 16);
        message.insert(message.end(), quoted.begin(), quoted.end());
        sendIcmp(fromPeer, std::move(message));
    }

    TestNetwork net;
    std::string peer;
    int listener = -1;
    int fromPeer = -1;
    int fromOther = -1;
    std::unique_ptr<Prober> prober;
};

TEST_F(ScriptedPeer, RequestCarriesClampedTtlPatternAndDontFragmentAsAsked) {
    struct Case {
        int ttl;
        int payloadSize;
        bool dontFragment;
        int wireTtl;
        size_t wirePayload;
    };
    const Case cases[] = {
        {0, 23, false, 1, 23},       {300, 0, true, 255, 0},    {64, -5, false, 64, 0},
        {2, 70000, false, 2, 65500}, {-1, 1400, true, 1, 1400},
    };
    std::string pattern;
    for (int i = 0; i < 65500; ++i)
        pattern += static_cast<char>('a' + i % 23);
    for (const Case& c : cases) {
        SCOPED_TRACE("ttl " + std::to_string(c.ttl) + ", payload " + std::to_string(c.payloadSize));
        // Time enough for the peer's reply on a busy machine: the case is the
        // request's shape, not its time-out.
        ProbeRequest r = request(kPeer, 2000);
        r.ttl = c.ttl;
        r.payloadSize = c.payloadSize;
        r.dontFragment = c.dontFragment;
        auto outcome = prober->send(r);
        auto seen = nextRequest();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->ttl(), c.wireTtl);
        EXPECT_EQ(seen->dontFragment(), c.dontFragment);
        EXPECT_EQ(seen->payload(), pattern.substr(0, c.wirePayload));
        reply(*seen);
        ASSERT_TRUE(outcome->waitFor(1, 2s));
        EXPECT_EQ(outcome->results[0].kind, Kind::Reply);
    }
}

TEST_F(ScriptedPeer, TakesOnlyTheMatchingReplyFromTheTargetOnce) {
    auto outcome = prober->send(request(kPeer, 3000));
    auto seen = nextRequest();
    ASSERT_TRUE(seen);
    const uint16_t id = seen->identifier();
    const uint16_t seq = seen->sequence();
    // Other sequence numbers, another identifier (a ping socket is not even
    // handed it, a raw one is), and the right numbers from another address.
    reply(*seen, id, static_cast<uint16_t>(seq + 1), fromPeer);
    reply(*seen, id, static_cast<uint16_t>(seq - 1), fromPeer);
    reply(*seen, static_cast<uint16_t>(id + 1), seq, fromPeer);
    reply(*seen, id, seq, fromOther);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(outcome->count(), 0u);

    reply(*seen);
    reply(*seen); // a duplicate
    ASSERT_TRUE(outcome->waitFor(1, 2s));
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(outcome->count(), 1u);
    const ProbeResult& result = outcome->results[0];
    expectResult(result, Kind::Reply, Unreachable::None, kPeer);
    EXPECT_EQ(result.replyTtl, 64);
    EXPECT_GE(result.roundTripMs, 200.0);
}

TEST_F(ScriptedPeer, ReplyAfterTheTimeOutIsIgnored) {
    auto outcome = prober->send(request(kPeer, 200));
    auto seen = nextRequest();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(outcome->waitFor(1, 2s));
    expectResult(outcome->results[0], Kind::Timeout, Unreachable::None, nullptr);
    EXPECT_EQ(outcome->results[0].roundTripMs, 0.0);
    reply(*seen);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(outcome->count(), 1u);

    // The backend goes on: the next echo still gets its reply.
    auto next = prober->send(request(kPeer));
    auto nextSeen = nextRequest();
    ASSERT_TRUE(nextSeen);
    EXPECT_NE(nextSeen->sequence(), seen->sequence());
    reply(*nextSeen);
    ASSERT_TRUE(next->waitFor(1, 2s));
    EXPECT_EQ(next->results[0].kind, Kind::Reply);
}

// A raw socket is handed every ICMP message of the host, also while no echo
// of ours is pending; the answer to the next echo still has to find room.
TEST_F(ScriptedPeer, AnswerAfterAnIdleSpellFullOfOtherProgramsRepliesIsTaken) {
    auto first = prober->send(request(kPeer));
    auto seen = nextRequest();
    ASSERT_TRUE(seen);
    reply(*seen);
    ASSERT_TRUE(first->waitFor(1, 2s));
    // Replies to another identifier's echoes, more than the socket holds.
    const auto other = static_cast<uint16_t>(seen->identifier() + 1);
    for (int i = 0; i < 6000; ++i)
        reply(*seen, other, static_cast<uint16_t>(i), fromPeer);
    std::this_thread::sleep_for(200ms);

    // This host answers at once, while the echo is being sent.
    for (const char* target : {"198.51.100.1", kPeer}) {
        auto next = prober->send(request(target));
        if (target == kPeer) {
            auto nextSeen = nextRequest();
            ASSERT_TRUE(nextSeen);
            reply(*nextSeen);
        }
        ASSERT_TRUE(next->waitFor(1, 3s)) << target;
        EXPECT_EQ(next->results[0].kind, Kind::Reply) << target;
    }
}

TEST_F(ScriptedPeer, ErrorCountsOnlyWhenItsQuotedRequestWentToTheTarget) {
    auto outcome = prober->send(request(kPeer, 3000));
    auto seen = nextRequest();
    ASSERT_TRUE(seen);
    timeExceeded(*seen, "198.51.100.77");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(outcome->count(), 0u);

    timeExceeded(*seen, kPeer);
    ASSERT_TRUE(outcome->waitFor(1, 2s));
    const ProbeResult& result = outcome->results[0];
    expectResult(result, Kind::TtlExpired, Unreachable::None, kPeer);
    EXPECT_EQ(result.replyTtl, -1);
    EXPECT_GT(result.roundTripMs, 0.0);
}

TEST_F(ScriptedPeer, EchoesInFlightHaveDistinctSequencesAndEachGetsItsOwnReply) {
    std::vector<ProbeRequest> requests(50, request(kPeer, 3000));
    auto outcomes = prober->sendAll(requests);
    std::vector<SeenRequest> seen;
    for (size_t i = 0; i < requests.size(); ++i) {
        auto s = nextRequest();
        ASSERT_TRUE(s);
        seen.push_back(*s);
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].sequence(), static_cast<uint16_t>(seen[0].sequence() + i));
    // Answered backwards, each with its payload.
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        reply(*it);
    for (auto& outcome : outcomes) {
        ASSERT_TRUE(outcome->waitFor(1, 2s));
        EXPECT_EQ(outcome->results[0].kind, Kind::Reply);
    }
}

TEST_F(ScriptedPeer, SequenceWrapsToZeroWithTheNextIdentifier) {
    auto first = prober->send(request(kPeer));
    auto seen = nextRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->sequence(), 1);
    const uint16_t identifier = seen->identifier();
    reply(*seen);
    ASSERT_TRUE(first->waitFor(1, 2s));

    // Sequences 2 to 65534, never answered.
    auto rest = prober->sendAll(std::vector<ProbeRequest>(65533, request(kPeer, 0)));
    for (auto& outcome : rest)
        ASSERT_TRUE(outcome->waitFor(1, 10s));
    EXPECT_EQ(rest.back()->results[0].kind, Kind::Timeout);
    while (nextRequest(300)) {
    }

    // The identifier moves on with the wrap; 0 is never used, as it would
    // leave the choice to the system. A raw socket draws a new one at random,
    // as the next one up may be another program's.
    const uint16_t nextIdentifier = identifier == 0xFFFF ? 1 : identifier + 1;
    std::optional<uint16_t> drawn;
    const std::pair<uint16_t, uint16_t> expected[] = {
        {identifier, 65535}, {nextIdentifier, 0}, {nextIdentifier, 1}};
    for (auto [id, seq] : expected) {
        auto outcome = prober->send(request(kPeer));
        auto s = nextRequest();
        ASSERT_TRUE(s);
        if (rawMode() && seq != 65535) {
            EXPECT_NE(s->identifier(), identifier);
            EXPECT_NE(s->identifier(), 0);
            EXPECT_EQ(s->identifier(), drawn.value_or(s->identifier()));
            drawn = s->identifier();
        } else {
            EXPECT_EQ(s->identifier(), id);
        }
        EXPECT_EQ(s->sequence(), seq);
        reply(*s);
        ASSERT_TRUE(outcome->waitFor(1, 2s));
        EXPECT_EQ(outcome->results[0].kind, Kind::Reply) << "sequence " << seq;
    }
}

TEST_F(ScriptedPeer, AllSequenceNumbersInUseRefusesThatFamilyOnly) {
    auto pending = prober->sendAll(std::vector<ProbeRequest>(65536, request(kPeer, 60000)));
    const ProbeResult refused = prober->probe(request(kPeer));
    expectResult(refused, Kind::Error, Unreachable::None, nullptr);
    EXPECT_EQ(refused.message, "All ICMP sequence numbers are in use");
    EXPECT_EQ(prober->probe(request("::1")).kind, Kind::Reply);
    size_t finished = 0;
    for (auto& outcome : pending)
        finished += outcome->count();
    EXPECT_EQ(finished, 0u);
}

// Ping sockets refused in the test's own namespace while this lives; backends
// made meanwhile use raw sockets for good.
class PingSocketsRefused {
public:
    PingSocketsRefused() {
        std::getline(std::ifstream(kRange), saved);
        std::ofstream(kRange) << "1 0\n";
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        held = fd < 0 && errno == EACCES;
        if (fd >= 0) ::close(fd);
    }
    ~PingSocketsRefused() { std::ofstream(kRange) << saved << "\n"; }

    // False in a user namespace that maps one group where they were open: the
    // kernel takes no range without that group, so there ping sockets can be
    // refused only from the start.
    bool held = false;

private:
    static constexpr const char* kRange = "/proc/sys/net/ipv4/ping_group_range";
    std::string saved;
};

TEST_F(ScriptedPeer, TwoRawBackendsAtOnceEachTakeOnlyTheRepliesToTheirOwnEchoes) {
    std::unique_ptr<Prober> first, second;
    {
        PingSocketsRefused refused;
        if (!refused.held)
            GTEST_SKIP() << "ping sockets cannot be refused here; the run with them refused "
                            "from the start covers this";
        first = std::make_unique<Prober>();
        second = std::make_unique<Prober>();
    }
    constexpr size_t kEchoes = 20;
    const std::vector<ProbeRequest> requests(kEchoes, request(kPeer, 4000));
    auto seenAll = [&] {
        std::vector<SeenRequest> seen;
        while (seen.size() < kEchoes) {
            auto s = nextRequest();
            if (!s) break;
            seen.push_back(*s);
        }
        return seen;
    };
    auto firstOutcomes = first->sendAll(requests);
    const std::vector<SeenRequest> firstSeen = seenAll();
    auto secondOutcomes = second->sendAll(requests);
    const std::vector<SeenRequest> secondSeen = seenAll();
    ASSERT_EQ(firstSeen.size(), kEchoes);
    ASSERT_EQ(secondSeen.size(), kEchoes);
    // Both count from sequence 1 towards the same target, and each raw socket
    // sees the other's replies: only the identifier tells them apart.
    for (size_t i = 0; i < kEchoes; ++i) {
        EXPECT_EQ(firstSeen[i].sequence(), i + 1);
        EXPECT_EQ(secondSeen[i].sequence(), i + 1);
        EXPECT_EQ(firstSeen[i].identifier(), firstSeen[0].identifier());
        EXPECT_EQ(secondSeen[i].identifier(), secondSeen[0].identifier());
    }
    ASSERT_NE(firstSeen[0].identifier(), secondSeen[0].identifier());

    for (const auto& seen : firstSeen)
        reply(seen);
    for (auto& outcome : firstOutcomes) {
        ASSERT_TRUE(outcome->waitFor(1, 2s));
        EXPECT_EQ(outcome->results[0].kind, Kind::Reply);
    }
    std::this_thread::sleep_for(200ms);
    for (auto& outcome : secondOutcomes)
        EXPECT_EQ(outcome->count(), 0u);

    for (const auto& seen : secondSeen)
        reply(seen);
    for (auto& outcome : secondOutcomes) {
        ASSERT_TRUE(outcome->waitFor(1, 2s));
        EXPECT_EQ(outcome->results[0].kind, Kind::Reply);
    }
    std::this_thread::sleep_for(200ms);
    for (auto& outcome : firstOutcomes)
        EXPECT_EQ(outcome->count(), 1u);
    for (auto& outcome : secondOutcomes)
        EXPECT_EQ(outcome->count(), 1u);
}

// ---------------------------------------------------------------------------
// This host - router - far host. The router's far link has MTU 1280; it has
// unreachable, prohibit and blackhole routes and no route at all for
// 198.51.100.128/25 and 2001:db8:6::/64. This host itself refuses a few
// addresses with local routes.

class RoutedNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        router = net.addHost("router");
        far = net.addHost("far");
        net.makeRouter(router);
        // Out of the global ICMP error budget too (50 at once, 1000 a second).
        net.exec(router, "sysctl -qw net.ipv4.icmp_ratemask=0 net.ipv6.icmp.ratemask=");
        // Tentative link-local addresses would hold up neighbour discovery on
        // the fresh links for a second or two.
        for (const std::string& host : {TestNetwork::self, router, far})
            net.exec(host, "sysctl -qw net.ipv6.conf.default.accept_dad=0");
        net.link(TestNetwork::self, "to-router", {"198.51.100.1/25", "2001:db8:1::1/64"}, router,
                 "eth0", {"198.51.100.2/25", "2001:db8:1::2/64"});
        net.link(router, "eth1", {"203.0.113.1/26", "2001:db8:2::1/64"}, far, "eth0",
                 {"203.0.113.2/26", "2001:db8:2::2/64"}, 1280);
        net.addRoute(TestNetwork::self, "203.0.113.0/24", "198.51.100.2");
        net.addRoute(TestNetwork::self, "198.51.100.128/25", "198.51.100.2");
        net.addRoute(TestNetwork::self, "2001:db8::/32", "2001:db8:1::2");
        net.addRoute(far, "default", "203.0.113.1");
        net.addRoute(far, "default", "2001:db8:2::1");
        const std::string r = net.ip(router);
        test::mustRun(r + " route add unreachable 203.0.113.64/26");
        test::mustRun(r + " route add prohibit 203.0.113.128/26");
        test::mustRun(r + " route add blackhole 203.0.113.192/26");
        test::mustRun(r + " -6 route add unreachable 2001:db8:3::/64");
        test::mustRun(r + " -6 route add prohibit 2001:db8:4::/64");
        test::mustRun(r + " -6 route add blackhole 2001:db8:5::/64");
        // Local refusals, removed with the link.
        test::mustRun("ip route add unreachable 203.0.113.250/32");
        test::mustRun("ip route add prohibit 203.0.113.251/32");
        test::mustRun("ip route add throw 203.0.113.252/32");
        test::mustRun("ip -6 route add unreachable 2001:db8:7::/64");
        localRoutes = true;
        prober = std::make_unique<Prober>();
    }

    void TearDown() override {
        prober.reset();
        if (localRoutes) {
            test::shell("ip route del 203.0.113.250/32; ip route del 203.0.113.251/32; "
                        "ip route del 203.0.113.252/32; ip -6 route del 2001:db8:7::/64");
        }
    }

    TestNetwork net;
    std::string router;
    std::string far;
    bool localRoutes = false;
    std::unique_ptr<Prober> prober;
};

TEST_F(RoutedNetwork, TtlOneExpiresAtTheRouterAndTtlTwoReachesTheFarHost) {
    struct Case {
        const char* target;
        const char* router;
    };
    for (const Case c :
         {Case{"203.0.113.2", "198.51.100.2"}, Case{"2001:db8:2::2", "2001:db8:1::2"}}) {
        SCOPED_TRACE(c.target);
        ProbeRequest r = request(c.target);
        r.ttl = 1;
        const ProbeResult expired = probeTimed(*prober, r);
        expectResult(expired, Kind::TtlExpired, Unreachable::None, c.router);
        EXPECT_EQ(expired.replyTtl, -1);
        EXPECT_GT(expired.roundTripMs, 0.0);

        r.ttl = 2;
        const ProbeResult reply = prober->probe(r);
        expectResult(reply, Kind::Reply, Unreachable::None, c.target);
        EXPECT_EQ(reply.replyTtl, 63); // one hop back
    }
}

TEST_F(RoutedNetwork, LinkLocalTargetIsReachedThroughItsZone) {
    test::mustRun(net.ip(router) + " addr add fe80::2/64 dev eth0 nodad");
    // A fresh link gets its own link-local address and its carrier a moment
    // after it is made, later still on a busy machine; the echo waits for both.
    ASSERT_EQ(test::shell("for i in $(seq 50); do ip -6 addr show dev to-router scope link "
                          "| grep -q 'scope link' && ! ip -6 addr show dev to-router tentative "
                          "| grep -q inet6 && exit 0; sleep 0.1; done; exit 1"),
              0);
    const ProbeResult result = prober->probe(request("fe80::2%to-router", 5000));
    // The answer names the interface by its index.
    const std::string zone = std::to_string(if_nametoindex("to-router"));
    expectResult(result, Kind::Reply, Unreachable::None, ("fe80::2%" + zone).c_str());
    EXPECT_EQ(result.replyTtl, 64);
}

TEST_F(RoutedNetwork, RouterAndLocalRefusalsMapToTheirKinds) {
    struct Case {
        const char* target;
        Kind kind;
        Unreachable unreachable;
        const char* responder;
        const char* message;
    };
    const Case cases[] = {
        {"203.0.113.70", Kind::Unreachable, Unreachable::Host, "198.51.100.2", ""},
        {"203.0.113.130", Kind::Unreachable, Unreachable::Prohibited, "198.51.100.2", ""},
        {"198.51.100.200", Kind::Unreachable, Unreachable::Network, "198.51.100.2", ""},
        {"2001:db8:3::1", Kind::Unreachable, Unreachable::Network, "2001:db8:1::2", ""},
        {"2001:db8:4::1", Kind::Unreachable, Unreachable::Prohibited, "2001:db8:1::2", ""},
        {"2001:db8:6::1", Kind::Unreachable, Unreachable::Network, "2001:db8:1::2", ""},
        // Refused by this host's own routes: the send fails.
        {"203.0.113.250", Kind::Unreachable, Unreachable::Host, nullptr, ""},
        {"203.0.113.251", Kind::Error, Unreachable::None, nullptr, "Permission denied"},
        {"203.0.113.252", Kind::Unreachable, Unreachable::Network, nullptr, ""},
        {"2001:db8:7::1", Kind::Unreachable, Unreachable::Host, nullptr, ""},
        // Dropped without a word.
        {"203.0.113.200", Kind::Timeout, Unreachable::None, nullptr, ""},
        {"2001:db8:5::1", Kind::Timeout, Unreachable::None, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const ProbeResult result = prober->probe(request(c.target, 300));
        expectResult(result, c.kind, c.unreachable, c.responder);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.replyTtl, -1);
        EXPECT_EQ(result.mtu, 0);
        if (!c.responder) {
            EXPECT_EQ(result.roundTripMs, 0.0);
        }
    }
}

TEST_F(RoutedNetwork, DontFragmentMeetsTheSmallerLinkEveryTime) {
    struct Case {
        const char* target;
        const char* router;
    };
    for (const Case c :
         {Case{"203.0.113.2", "198.51.100.2"}, Case{"2001:db8:2::2", "2001:db8:1::2"}}) {
        SCOPED_TRACE(c.target);
        ProbeRequest r = request(c.target);
        r.payloadSize = 1400;
        r.dontFragment = true;
        // The second probe is sent at full size again although the path MTU
        // is known by then: a path MTU search asks the path every time.
        for (int round = 0; round < 2; ++round) {
            const ProbeResult tooBig = prober->probe(r);
            expectResult(tooBig, Kind::PacketTooBig, Unreachable::None, c.router);
            EXPECT_EQ(tooBig.mtu, 1280);
            EXPECT_EQ(tooBig.replyTtl, -1);
        }
        r.payloadSize = 1280 - (r.target.isV6() ? 48 : 28);
        EXPECT_EQ(prober->probe(r).kind, Kind::Reply);

        // Bigger than this host's own link: the send itself fails.
        r.payloadSize = 1600;
        const ProbeResult local = prober->probe(r);
        expectResult(local, Kind::PacketTooBig, Unreachable::None, nullptr);
        EXPECT_EQ(local.mtu, 0);

        // Without Don't Fragment the echo is fragmented and answered.
        r.dontFragment = false;
        r.payloadSize = 1400;
        ProbeResult fragmented = prober->probe(r);
        if (fragmented.kind == Kind::PacketTooBig) fragmented = prober->probe(r);
        expectResult(fragmented, Kind::Reply, Unreachable::None, c.target);
    }
}

TEST_F(RoutedNetwork, AnErrorAboutOneEchoNeverFailsAnotherEchosSend) {
    // Each expired echo leaves an error on the shared socket just while the
    // next echo is being sent.
    std::vector<std::shared_ptr<Outcome>> expired;
    std::vector<std::shared_ptr<Outcome>> answered;
    ProbeRequest once = request("203.0.113.2");
    once.ttl = 1;
    for (int i = 0; i < 300; ++i) {
        expired.push_back(prober->send(once));
        std::this_thread::sleep_for(std::chrono::microseconds(i % 40 * 3));
        answered.push_back(prober->send(request("203.0.113.2")));
    }
    for (size_t i = 0; i < expired.size(); ++i) {
        ASSERT_TRUE(expired[i]->waitFor(1, 3s));
        ASSERT_TRUE(answered[i]->waitFor(1, 3s));
        EXPECT_EQ(expired[i]->results[0].kind, Kind::TtlExpired)
            << i << ": " << expired[i]->results[0].message;
        EXPECT_EQ(answered[i]->results[0].kind, Kind::Reply)
            << i << ": " << answered[i]->results[0].message;
    }
}

// ---------------------------------------------------------------------------
// Opening the sockets and resolving names

TEST(IcmpSockets, ThisRunAllowsOrRefusesPingSocketsAsTheHarnessSays) {
    CORVANE_REQUIRE_NETNS();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(error, rawMode() ? EACCES : 0);
}

// As on a stock Debian: ping sockets refused to everyone, root included.
TEST(IcmpSockets, RefusedPingSocketsFallBackToRawOnesWithTheSameAnswers) {
    CORVANE_REQUIRE_NETNS();
    TestNetwork net;
    const std::string host = net.addHost("closed", TestNetwork::PingSockets::Refused);
    std::unique_ptr<Prober> prober;
    net.runIn(host, [&] { prober = std::make_unique<Prober>(); });
    for (const char* target : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(target);
        ProbeRequest r = request(target);
        r.payloadSize = 56;
        const ProbeResult result = prober->probe(r);
        expectResult(result, Kind::Reply, Unreachable::None, target);
        EXPECT_EQ(result.replyTtl, 64);
        EXPECT_GT(result.roundTripMs, 0.0);
        EXPECT_EQ(result.message, "");
    }
}

std::string ownExecutable() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Run by the next test in a process without CAP_NET_RAW where ping sockets
// are refused: every ICMP sender fails with both remedies in its text.
TEST(IcmpSocketsWithoutRawCapability, DISABLED_EveryEchoNamesBothRemedies) {
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    ASSERT_LT(raw, 0) << "this process may open raw sockets";
    ASSERT_EQ(errno, EPERM);
    const std::string refused =
        "Permission denied. Allow ping sockets (sudo sysctl -w "
        "net.ipv4.ping_group_range=\"0 2147483647\") or give the program the raw-socket "
        "capability (sudo setcap cap_net_raw+ep " +
        ownExecutable() + ").";

    auto backend = createSystemBackend();
    auto neighbors = createSystemNeighborBackend();
    EventLoop loop;
    for (const char* target : {"127.0.0.1", "::1"}) {
        auto outcome = std::make_shared<Outcome>();
        loop.runAndWait([&] {
            backend->sendEcho(loop, request(target), [outcome](const ProbeResult& r) {
                std::lock_guard lock(outcome->mutex);
                outcome->results.push_back(r);
                outcome->changed.notify_all();
            });
            // Never inside the call.
            EXPECT_EQ(outcome->count(), 0u);
        });
        ASSERT_TRUE(outcome->waitFor(1, 2s)) << target;
        expectResult(outcome->results[0], Kind::Error, Unreachable::None, nullptr);
        EXPECT_EQ(outcome->results[0].message, "Couldn't open an ICMP socket: " + refused);
    }

    std::promise<AllNodesResult> allNodes;
    loop.runAndWait([&] {
        neighbors->pingAllNodes(loop, {if_nametoindex("lo"), ip("::1")},
                                [&](const AllNodesResult& r) { allNodes.set_value(r); });
    });
    auto answer = allNodes.get_future();
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    const AllNodesResult result = answer.get();
    EXPECT_TRUE(result.responders.empty());
    EXPECT_EQ(result.message, refused);
    loop.stop();
}

TEST(IcmpSockets, WithoutTheRawCapabilityEveryEchoNamesBothRemedies) {
    CORVANE_REQUIRE_NETNS();
    TestNetwork net;
    const std::string host = net.addHost("closed", TestNetwork::PingSockets::Refused);
    char log[] = "/tmp/corvane-nocap-XXXXXX";
    const int fd = ::mkstemp(log);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The capability leaves the bounding set, so not even root gets it back
    // when the program starts.
    const int status =
        test::shell("ip netns exec " + host +
                    " setpriv --inh-caps=-net_raw --bounding-set=-net_raw " + ownExecutable() +
                    " --gtest_also_run_disabled_tests "
                    "--gtest_filter=IcmpSocketsWithoutRawCapability.* >" +
                    log + " 2>&1");
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ::unlink(log);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// Run by the next test as an ordinary user, from a copy of this program that
// holds the raw-socket capability, where ping sockets are refused.
TEST(IcmpSocketsWithTheFileCapability, DISABLED_EchoesAreAnswered) {
    ASSERT_NE(::geteuid(), 0u);
    Prober prober;
    for (const char* target : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(target);
        const ProbeResult result = prober.probe(request(target));
        expectResult(result, Kind::Reply, Unreachable::None, target);
        EXPECT_EQ(result.replyTtl, 64);
    }
}

TEST(IcmpSockets, WithTheFileCapabilityAnOrdinaryUserGetsTheSameAnswers) {
    CORVANE_REQUIRE_NETNS();
    // The copy runs as another user, who exists only outside a user namespace.
    CORVANE_REQUIRE_REAL_ROOT();
    TestNetwork net;
    const std::string host = net.addHost("closed", TestNetwork::PingSockets::Refused);
    char folder[] = "/tmp/corvane-cap-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::chmod(folder, 0755);
    const std::string copy = std::string(folder) + "/icmp_backend_test";
    const std::string log = std::string(folder) + "/log";
    auto removeFolder = [&] { test::shell(std::string("rm -rf ") + folder); };
    if (test::shell("cp " + ownExecutable() + " " + copy + " && setcap cap_net_raw+ep " + copy +
                    " 2>/dev/null") != 0) {
        removeFolder();
        GTEST_SKIP() << "files cannot be given capabilities here";
    }
    const int status = test::shell("ip netns exec " + host +
                                   " setpriv --reuid=65534 --regid=65534 --clear-groups " + copy +
                                   " --gtest_also_run_disabled_tests "
                                   "--gtest_filter=IcmpSocketsWithTheFileCapability.* >" +
                                   log + " 2>&1");
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    removeFolder();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

class Names : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::networkIsolationMissing().empty()) return;
        // Nothing answers DNS at 127.0.0.1 here, so names outside this file
        // fail as temporary failures.
        test::replaceEtcFile("/etc/hosts", "127.0.0.1 localhost\n"
                                           "198.51.100.7 alpha.test\n"
                                           "2001:db8::7 beta.test\n"
                                           "198.51.100.8 gamma.test\n"
                                           "2001:db8::8 gamma.test\n");
    }
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        backend = createSystemBackend();
    }
    std::unique_ptr<ProbeBackend> backend;
};

TEST_F(Names, ResolveHostGivesTheFirstAddressOfTheFamilyOrWhyNot) {
    using Status = ResolveResult::Status;
    struct Case {
        std::string host;
        IpAddress::Family family;
        Status status;
        const char* address;
        const char* message;
    };
    const Case cases[] = {
        {"alpha.test", IpAddress::Family::IPv4, Status::Ok, "198.51.100.7", ""},
        {"gamma.test", IpAddress::Family::IPv4, Status::Ok, "198.51.100.8", ""},
        {"gamma.test", IpAddress::Family::IPv6, Status::Ok, "2001:db8::8", ""},
        {"198.51.100.9", IpAddress::Family::IPv4, Status::Ok, "198.51.100.9", ""},
        {"127.0.0.1", IpAddress::Family::IPv6, Status::NoAddress, nullptr,
         "Address family for hostname not supported"},
        {"missing.test", IpAddress::Family::IPv4, Status::TryAgain, nullptr,
         "Temporary failure in name resolution"},
        {"beta.test", IpAddress::Family::IPv4, Status::TryAgain, nullptr,
         "Temporary failure in name resolution"},
        {"", IpAddress::Family::IPv4, Status::NoSuchName, nullptr, "Name or service not known"},
        // Not "alpha.test": the name is looked up whole or not at all.
        {std::string("alpha.test\0.evil", 16), IpAddress::Family::IPv4, Status::NoSuchName, nullptr,
         "Name or service not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const ResolveResult result = backend->resolveHost(c.host, c.family);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(text(result.address), c.address ? c.address : "(none)");
        EXPECT_EQ(result.message, c.message);
    }
}

TEST_F(Names, ReverseNameComesFromTheHostsFileOrIsEmpty) {
    EXPECT_EQ(backend->reverseName(ip("198.51.100.7")), "alpha.test");
    EXPECT_EQ(backend->reverseName(ip("2001:db8::8")), "gamma.test");
    EXPECT_EQ(backend->reverseName(ip("203.0.113.99")), "");
}

} // namespace
} // namespace corvane::net
