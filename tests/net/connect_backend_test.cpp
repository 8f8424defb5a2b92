// TCP connect probes against real sockets: a listener and a closed port on
// loopback, and a router namespace that drops, refuses or rejects the SYN.
#include "net/backends.h"
#include "net/event_loop.h"
#include "tests/support/testnet.h"
#include "tests/support/thread_limit.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <future>
#include <limits>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Every getsockname of this program, counted while asked: a probe's cost is
// its system calls, and a refused port needs none beyond the connect.
namespace {
std::atomic<bool> countingLocalReads{false};
std::atomic<int> localReads{0};
} // namespace

extern "C" int getsockname(int fd, __SOCKADDR_ARG address, socklen_t* __restrict length) noexcept {
    using Real = int (*)(int, __SOCKADDR_ARG, socklen_t*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getsockname"));
    if (countingLocalReads) ++localReads;
    return real(fd, address, length);
}

namespace corvane::net {
namespace {

using test::ip;
using namespace std::chrono_literals;
using Kind = ConnectResult::Kind;
using Unreachable = ProbeResult::Unreachable;

// A TCP socket bound to a free port of the address; listening when asked.
struct TcpPort {
    int fd = -1;
    uint16_t port = 0;

    TcpPort(const proto::IpAddress& at, bool listening) {
        const int family = at.isV6() ? AF_INET6 : AF_INET;
        fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (at.isV6()) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            std::memcpy(&in6->sin6_addr, at.bytes.data(), 16);
            length = sizeof *in6;
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
            in4->sin_family = AF_INET;
            std::memcpy(&in4->sin_addr, at.bytes.data(), 4);
            length = sizeof *in4;
        }
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&storage), length), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length), 0);
        port = ntohs(at.isV6() ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                               : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
        if (listening) {
            EXPECT_EQ(::listen(fd, 16), 0);
        }
    }
    ~TcpPort() { ::close(fd); }
};

int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return 0;
}

struct Outcome {
    ConnectResult result;
    std::chrono::milliseconds took{};
    bool onLoopThread = false;
};

Outcome connectAndWait(ConnectBackend& backend, EventLoop& loop, const ConnectRequest& request) {
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto future = promise->get_future();
    const auto start = std::chrono::steady_clock::now();
    loop.post([&, promise] {
        backend.connect(loop, request, [&loop, promise, start](const ConnectResult& result) {
            promise->set_value({result,
                                std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start),
                                loop.isLoopThread()});
        });
    });
    if (future.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "no answer to the connect";
        return {};
    }
    return future.get();
}

class ConnectBackendTest : public ::testing::Test {
protected:
    EventLoop loop;
    std::unique_ptr<ConnectBackend> backend = createSystemConnectBackend();
};

TEST_F(ConnectBackendTest, LoopbackListenerIsOpenAndClosedPortRefused) {
    CORVANE_REQUIRE_NETNS();
    for (const char* text : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(text);
        const proto::IpAddress at = ip(text);
        TcpPort listener(at, true);
        TcpPort closed(at, false);

        ConnectRequest open;
        open.address = at;
        open.port = listener.port;
        Outcome o = connectAndWait(*backend, loop, open);
        EXPECT_TRUE(o.onLoopThread);
        EXPECT_EQ(o.result.kind, Kind::Open);
        EXPECT_EQ(o.result.unreachable, Unreachable::None);
        EXPECT_GT(o.result.elapsedMs, 0.0);
        EXPECT_FALSE(o.result.responder);
        EXPECT_EQ(o.result.message, "");

        ConnectRequest refused = open;
        refused.port = closed.port;
        refused.timeoutMs = std::numeric_limits<int64_t>::max(); // no deadline to speak of
        o = connectAndWait(*backend, loop, refused);
        EXPECT_EQ(o.result.kind, Kind::Refused);
        EXPECT_GT(o.result.elapsedMs, 0.0);
        EXPECT_EQ(o.result.message, "");

        // A zero time-out gives up though the refusal is already known.
        refused.timeoutMs = 0;
        o = connectAndWait(*backend, loop, refused);
        EXPECT_EQ(o.result.kind, Kind::TimedOut);
        EXPECT_EQ(o.result.elapsedMs, 0.0);
    }
}

TEST_F(ConnectBackendTest, RefusedAndOpenPortsReadTheLocalEndpointOnlyWhenConnected) {
    CORVANE_REQUIRE_NETNS();
    const proto::IpAddress at = ip("127.0.0.1");
    TcpPort listener(at, true);
    TcpPort closed(at, false);
    ConnectRequest request;
    request.address = at;
    localReads = 0;
    countingLocalReads = true;
    for (int i = 0; i < 50; ++i) {
        request.port = closed.port;
        ASSERT_EQ(connectAndWait(*backend, loop, request).result.kind, Kind::Refused);
    }
    const int whileRefused = localReads.exchange(0);
    request.port = listener.port;
    ASSERT_EQ(connectAndWait(*backend, loop, request).result.kind, Kind::Open);
    countingLocalReads = false;
    EXPECT_EQ(whileRefused, 0);
    // A connected probe still checks whether it met one of its own.
    EXPECT_GE(localReads.load(), 1);
}

TEST_F(ConnectBackendTest, NoRouteIsNetworkUnreachable) {
    CORVANE_REQUIRE_NETNS();
    // This namespace has no IPv6 route beyond loopback.
    ConnectRequest request;
    request.address = ip("2001:db8:ff::1");
    request.port = 80;
    Outcome o = connectAndWait(*backend, loop, request);
    EXPECT_EQ(o.result.kind, Kind::Unreachable);
    EXPECT_EQ(o.result.unreachable, Unreachable::Network);
    EXPECT_EQ(o.result.message, "");
}

TEST_F(ConnectBackendTest, ThreadThatCannotStartIsReportedAsError) {
    const int code = test::runInChild([] {
        EventLoop loop;
        auto backend = createSystemConnectBackend();
        if (!test::forbidNewThreads()) return test::kCannotForbidThreads;
        std::promise<ConnectResult> promise;
        auto future = promise.get_future();
        ConnectRequest request;
        request.address = *proto::IpAddress::parse("127.0.0.1");
        request.port = 9;
        loop.post([&] {
            backend->connect(loop, request,
                             [&](const ConnectResult& result) { promise.set_value(result); });
        });
        if (future.wait_for(5s) != std::future_status::ready) return 1;
        ConnectResult result = future.get();
        if (result.kind != Kind::Error) return 2;
        if (result.message.rfind("thread constructor failed: ", 0) != 0) return 3;
        return 0;
    });
    if (code == test::kCannotForbidThreads) GTEST_SKIP() << "thread starts cannot be refused here";
    EXPECT_EQ(code, 0);
}

// This namespace reaches 203.0.113.0/24 through a router that drops, rejects
// or refuses one address each.
class RoutedConnectTest : public ConnectBackendTest {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        router = net.addHost("router");
        net.makeRouter(router);
        net.link(test::TestNetwork::self, "to-router", {"198.51.100.1/24"}, router, "eth0",
                 {"198.51.100.2/24"});
        net.addRoute(test::TestNetwork::self, "default", "198.51.100.2");
        net.exec(router, "ip route add blackhole 203.0.113.7/32");
        net.exec(router, "ip route add unreachable 203.0.113.8/32");
        net.exec(router, "ip route add prohibit 203.0.113.9/32");
    }

    test::TestNetwork net;
    std::string router;
};

TEST_F(RoutedConnectTest, RouterOutcomesAreClassified) {
    struct Case {
        const char* target;
        int64_t timeoutMs;
        Kind kind;
        Unreachable unreachable;
        std::chrono::milliseconds atLeast;
        std::chrono::milliseconds atMost;
    };
    const Case cases[] = {
        // Dropped silently: the deadline ends it, without an elapsed time.
        {"203.0.113.7", 300, Kind::TimedOut, Unreachable::None, 300ms, 900ms},
        // A zero time-out gives up without waiting.
        {"203.0.113.7", 0, Kind::TimedOut, Unreachable::None, 0ms, 100ms},
        // ICMP host unreachable from the router.
        {"203.0.113.8", 2000, Kind::Unreachable, Unreachable::Host, 0ms, 1000ms},
        // Administratively prohibited, which the system reports as host
        // unreachable.
        {"203.0.113.9", 2000, Kind::Unreachable, Unreachable::Host, 0ms, 1000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " within " + std::to_string(c.timeoutMs) + " ms");
        ConnectRequest request;
        request.address = ip(c.target);
        request.port = 443;
        request.timeoutMs = c.timeoutMs;
        Outcome o = connectAndWait(*backend, loop, request);
        EXPECT_EQ(o.result.kind, c.kind);
        EXPECT_EQ(o.result.unreachable, c.unreachable);
        EXPECT_EQ(o.result.message, "");
        EXPECT_GE(o.took, c.atLeast);
        EXPECT_LE(o.took, c.atMost);
        if (c.kind == Kind::TimedOut) {
            EXPECT_EQ(o.result.elapsedMs, 0.0);
        } else {
            EXPECT_GT(o.result.elapsedMs, 0.0);
        }
    }
}

TEST_F(RoutedConnectTest, AProhibitedAnswerIsUnreachableButALocalRefusalIsAnError) {
    // Linux reports both as EACCES: an ICMPv6 administratively-prohibited
    // answer to the SYN through the socket's error, and a local prohibit
    // route from connect() itself.
    net.addAddress(test::TestNetwork::self, "to-router", "2001:db8:1::1/64");
    net.addAddress(router, "eth0", "2001:db8:1::2/64");
    net.exec(test::TestNetwork::self, "ip -6 route add default via 2001:db8:1::2");
    net.exec(router, "ip -6 route add prohibit 2001:db8:9::9/128");
    net.exec(test::TestNetwork::self, "ip -6 route add prohibit 2001:db8:5::5/128");
    net.exec(test::TestNetwork::self, "ip route add prohibit 192.0.2.5/32");
    struct Case {
        const char* target;
        Kind kind;
        Unreachable unreachable;
        const char* message;
    };
    const Case cases[] = {
        {"2001:db8:9::9", Kind::Unreachable, Unreachable::Prohibited, ""},
        {"2001:db8:5::5", Kind::Error, Unreachable::None, "Permission denied"},
        {"192.0.2.5", Kind::Error, Unreachable::None, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ConnectRequest request;
        request.address = ip(c.target);
        request.port = 25;
        request.timeoutMs = 3000;
        const Outcome o = connectAndWait(*backend, loop, request);
        EXPECT_EQ(o.result.kind, c.kind);
        EXPECT_EQ(o.result.unreachable, c.unreachable);
        EXPECT_EQ(o.result.message, c.message);
        EXPECT_LE(o.took, 2000ms);
        EXPECT_EQ(o.result.elapsedMs > 0, c.kind == Kind::Unreachable);
    }
}

TEST_F(RoutedConnectTest, ResultIsDroppedWhenTheLoopStoppedFirst) {
    std::atomic<int> calls{0};
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        EventLoop shortLived;
        shortLived.runAndWait([&] {
            ConnectRequest request;
            request.address = ip("203.0.113.7");
            request.port = 443;
            request.timeoutMs = 200;
            backend->connect(shortLived, request,
                             [&calls, token](const ConnectResult&) { calls.fetch_add(1); });
        });
    }
    token.reset();
    // The attempt's thread lets go of the callback once its post is refused.
    for (int i = 0; i < 1000 && !watch.expired(); ++i)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(RoutedConnectTest, HundredsInFlightDoNotRunOutOfDescriptors) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 1024) GTEST_SKIP() << "hard descriptor limit is only " << limit.rlim_max;
    rlimit low = limit;
    low.rlim_cur = 128;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    backend = createSystemConnectBackend();
    rlimit raised{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, limit.rlim_max);

    // 300 attempts that all stay open until their deadline.
    constexpr int kCount = 300;
    std::atomic<int> timedOut{0}, other{0};
    std::promise<void> allDone;
    std::atomic<int> left{kCount};
    loop.post([&] {
        for (int i = 0; i < kCount; ++i) {
            ConnectRequest request;
            request.address = ip("203.0.113.7");
            request.port = static_cast<uint16_t>(1000 + i);
            request.timeoutMs = 500;
            backend->connect(loop, request, [&](const ConnectResult& result) {
                (result.kind == Kind::TimedOut ? timedOut : other).fetch_add(1);
                if (left.fetch_sub(1) == 1) allDone.set_value();
            });
        }
    });
    // All of them wait on one poller, not on a thread each.
    int threadsInFlight = 0;
    loop.runAndWait([&] { threadsInFlight = threadCount(); });
    EXPECT_LT(threadsInFlight, 10);
    ASSERT_EQ(allDone.get_future().wait_for(10s), std::future_status::ready);
    EXPECT_EQ(timedOut.load(), kCount);
    EXPECT_EQ(other.load(), 0);
}

TEST_F(RoutedConnectTest, ResultStillComesWhenTheBackendIsGone) {
    std::promise<ConnectResult> promise;
    auto future = promise.get_future();
    loop.runAndWait([&] {
        ConnectRequest request;
        request.address = ip("203.0.113.7");
        request.port = 443;
        request.timeoutMs = 200;
        backend->connect(loop, request,
                         [&](const ConnectResult& result) { promise.set_value(result); });
    });
    backend.reset();
    ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(future.get().kind, Kind::TimedOut);
}

} // namespace
} // namespace corvane::net
