// The neighbour backend against the kernel's own tables, on a bridged segment
// of test hosts.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/socket_address.h"
#include "proto/wake_on_lan.h"
#include "tests/support/test_lan.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using net::NeighborResult;

constexpr const char* kSelfMac = "02:00:00:00:00:01";
constexpr const char* kHostMac = "02:00:00:00:00:02";
constexpr const char* kOtherMac = "02:00:00:00:00:03";

class NeighborBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        lan = std::make_unique<TestLan>(
            network, kSelfMac,
            std::initializer_list<std::string>{"198.51.100.1/24", "2001:db8:1::1/64"});
        host = lan->addHost("h2", kHostMac, {"198.51.100.2/24", "2001:db8:1::2/64"});
        other = lan->addHost("h3", kOtherMac, {"198.51.100.3/24", "2001:db8:1::3/64"});
        backend = net::createSystemNeighborBackend();
    }

    NeighborResult resolve(const std::string& address, uint32_t index = 0) {
        return call<NeighborResult>([&](auto done) {
            backend->resolveNeighbor(loop, {addressOf(address), index ? index : lan->index()},
                                     done);
        });
    }
    net::AllNodesResult pingAllNodes(const proto::IpAddress& source) {
        return call<net::AllNodesResult>([&](auto done) {
            backend->pingAllNodes(loop, {lan->index(), source}, done);
        });
    }

    // Runs an asynchronous request and waits for its one result, which must
    // come on the loop thread.
    template <class Result, class Start> Result call(Start start) {
        std::promise<Result> promise;
        auto future = promise.get_future();
        std::atomic<int> calls{0};
        start([&](const Result& result) {
            EXPECT_TRUE(loop.isLoopThread());
            if (calls++ == 0) promise.set_value(result);
        });
        EXPECT_EQ(future.wait_for(10s), std::future_status::ready);
        return future.get();
    }

    std::optional<net::Neighbor> entryFor(const std::string& address) {
        const proto::IpAddress wanted = addressOf(address);
        for (const auto& entry : backend->neighbors())
            if (entry.address.family == wanted.family && entry.address.bytes == wanted.bytes)
                return entry;
        return std::nullopt;
    }

    TestNetwork network;
    std::unique_ptr<TestLan> lan;
    std::string host;
    std::string other;
    std::unique_ptr<net::NeighborBackend> backend;
    net::EventLoop loop;
};

TEST_F(NeighborBackendTest, TableListsOnlyUsableUnicastEntriesIpv4First) {
    const std::string dev = " dev eth0 nud permanent";
    network.exec(TestNetwork::self, "ip neigh add 198.51.100.50 lladdr 02:00:00:00:00:50" + dev);
    network.exec(TestNetwork::self, "ip neigh add 198.51.100.51 lladdr 01:00:5e:00:00:01" + dev);
    network.exec(TestNetwork::self, "ip neigh add 198.51.100.52 lladdr 00:00:00:00:00:00" + dev);
    network.exec(TestNetwork::self, "ip neigh add 224.0.0.9 lladdr 02:00:00:00:00:59" + dev);
    network.exec(TestNetwork::self,
                 "ip -6 neigh add fe80::5 lladdr 02:00:00:00:00:55" + dev + " router");
    network.exec(TestNetwork::self,
                 "ip -6 neigh add 2001:db8:1::56 lladdr 02:00:00:00:00:56" + dev);

    const std::vector<net::Neighbor> table = backend->neighbors();
    std::vector<std::string> listed;
    for (const auto& entry : table) {
        listed.push_back(entry.address.toString() + " " + entry.mac.toString());
        EXPECT_EQ(entry.state, 5);
        EXPECT_EQ(entry.interfaceIndex, lan->index());
        EXPECT_EQ(entry.flag, entry.address.toString().starts_with("fe80::5")) << listed.back();
    }
    // IPv4 first; within a family the kernel's (hash) order.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_TRUE(table[0].address.isV4());
    std::sort(listed.begin() + 1, listed.end());
    const std::string zone = std::to_string(lan->index());
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "198.51.100.50 02:00:00:00:00:50",
                          "2001:db8:1::56 02:00:00:00:00:56",
                          "fe80::5%" + zone + " 02:00:00:00:00:55",
                      }));
    for (const auto& entry : table) {
        if (entry.address.toString().starts_with("fe80")) {
            EXPECT_EQ(entry.address.zone, zone);
            EXPECT_EQ(entry.address.bytes[2], 0);
            EXPECT_EQ(entry.address.bytes[3], 0);
        }
    }
}

TEST_F(NeighborBackendTest, ResolvesEachFamilyToTheHostsMac) {
    struct Case {
        std::string address;
        const char* mac;
    };
    const std::string linkLocal = lan->linkLocalOf(kOtherMac).toString();
    for (const Case& c : {Case{"198.51.100.2", kHostMac}, Case{"2001:db8:1::3", kOtherMac},
                          Case{linkLocal, kOtherMac}}) {
        SCOPED_TRACE(c.address);
        const NeighborResult result = resolve(c.address);
        EXPECT_EQ(result.status, NeighborResult::Status::Found) << result.message;
        ASSERT_TRUE(result.mac.has_value());
        EXPECT_EQ(result.mac->toString(), c.mac);
        EXPECT_FALSE(result.flag);
        EXPECT_GT(result.elapsedMs, 0.0);
        EXPECT_LT(result.elapsedMs, 2000.0);
        EXPECT_TRUE(result.message.empty());
    }
    // The resolutions left their entries in the table.
    ASSERT_TRUE(entryFor("198.51.100.2").has_value());
    EXPECT_EQ(entryFor("198.51.100.2")->mac.toString(), kHostMac);
}

TEST_F(NeighborBackendTest, AddressAlreadyInTheTableIsFoundOnTheFirstLook) {
    network.exec(TestNetwork::self,
                 "ip neigh add 198.51.100.40 lladdr 02:00:00:00:00:40 dev eth0 nud permanent");
    const NeighborResult result = resolve("198.51.100.40");
    EXPECT_EQ(result.status, NeighborResult::Status::Found);
    EXPECT_EQ(result.mac->toString(), "02:00:00:00:00:40");
    EXPECT_LT(result.elapsedMs, 50.0); // no sleep between looks was needed
}

TEST_F(NeighborBackendTest, SilentAddressIsNotFoundAfterThreeSecondsAndNotListed) {
    const NeighborResult result = resolve("198.51.100.99");
    EXPECT_EQ(result.status, NeighborResult::Status::NotFound) << result.message;
    EXPECT_FALSE(result.mac.has_value());
    EXPECT_GE(result.elapsedMs, 3000.0);
    EXPECT_LT(result.elapsedMs, 3400.0);
    // The kernel's incomplete or failed entry has no hardware address.
    EXPECT_FALSE(entryFor("198.51.100.99").has_value());
}

TEST_F(NeighborBackendTest, ResolutionOnAMissingInterfaceFailsRatherThanLeaveElsewhere) {
    const NeighborResult result = resolve("198.51.100.2", 999999);
    EXPECT_EQ(result.status, NeighborResult::Status::Error);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(result.elapsedMs, 0.0);
    EXPECT_FALSE(entryFor("198.51.100.2").has_value()); // nothing was sent
}

TEST_F(NeighborBackendTest, AllNodesPingGathersEachResponderOnce) {
    const proto::IpAddress ownLinkLocal = lan->linkLocalOf(kSelfMac);
    const net::AllNodesResult fromLinkLocal = pingAllNodes(ownLinkLocal);
    EXPECT_TRUE(fromLinkLocal.message.empty()) << fromLinkLocal.message;
    std::vector<std::string> responders;
    for (const auto& responder : fromLinkLocal.responders)
        responders.push_back(responder.toString());
    std::sort(responders.begin(), responders.end());
    // Our own stack answers the group too; the engine leaves its own out.
    std::vector<std::string> expected{ownLinkLocal.toString(),
                                      lan->linkLocalOf(kHostMac).toString(),
                                      lan->linkLocalOf(kOtherMac).toString()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(responders, expected);

    const net::AllNodesResult fromGlobal = pingAllNodes(addressOf("2001:db8:1::1"));
    EXPECT_TRUE(fromGlobal.message.empty()) << fromGlobal.message;
    responders.clear();
    for (const auto& responder : fromGlobal.responders)
        responders.push_back(responder.toString());
    std::sort(responders.begin(), responders.end());
    EXPECT_EQ(responders,
              (std::vector<std::string>{"2001:db8:1::1", "2001:db8:1::2", "2001:db8:1::3"}));
}

TEST_F(NeighborBackendTest, AllNodesPingFromAForeignSourceReportsTheBindError) {
    const auto started = std::chrono::steady_clock::now();
    const net::AllNodesResult result = pingAllNodes(addressOf("2001:db8:9::1"));
    EXPECT_TRUE(result.responders.empty());
    EXPECT_EQ(result.message, net::errorText(EADDRNOTAVAIL));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

// Listens on UDP port 9 of both families inside a host and keeps what comes.
class DiscardListener {
public:
    DiscardListener(TestNetwork& network, const std::string& host) {
        thread = std::thread([this, &network, host] {
            network.runIn(host, [this] {
                int v4 = open(AF_INET), v6 = open(AF_INET6);
                {
                    std::lock_guard lock(mutex);
                    ready = true;
                }
                changed.notify_all();
                pollfd fds[2] = {{v4, POLLIN, 0}, {v6, POLLIN, 0}};
                const auto deadline = std::chrono::steady_clock::now() + 3s;
                while (!done && std::chrono::steady_clock::now() < deadline) {
                    if (::poll(fds, 2, 50) <= 0) continue;
                    for (auto& fd : fds) {
                        if (!(fd.revents & POLLIN)) continue;
                        std::vector<uint8_t> packet(2000);
                        const ssize_t got = ::recv(fd.fd, packet.data(), packet.size(), 0);
                        packet.resize(got > 0 ? size_t(got) : 0);
                        std::lock_guard lock(mutex);
                        packets.push_back({fd.fd == v6, std::move(packet)});
                    }
                    changed.notify_all();
                }
                ::close(v4);
                ::close(v6);
            });
        });
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ready; });
    }
    ~DiscardListener() {
        done = true;
        thread.join();
    }
    // Waits for n packets and returns what came by then.
    std::vector<std::pair<bool, std::vector<uint8_t>>> waitFor(size_t n) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 2s, [&] { return packets.size() >= n; });
        return packets;
    }

private:
    static int open(int family) {
        int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int on = 1;
        if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        const net::SocketAddress any =
            net::toSocketAddress(addressOf(family == AF_INET ? "0.0.0.0" : "::"), 9);
        EXPECT_EQ(::bind(fd, any.get(), any.length), 0);
        return fd;
    }

    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    std::atomic<bool> done{false};
    std::vector<std::pair<bool, std::vector<uint8_t>>> packets;
};

TEST_F(NeighborBackendTest, WakePacketsReachTheLinkAndTheLastErrorIsKept) {
    DiscardListener listener(network, host);
    net::WakeRequest request;
    request.interfaceIndex = lan->index();
    request.mac = macOf("02:00:00:00:00:77");
    const proto::IpAddress group = addressOf("ff02::1%" + std::to_string(lan->index()));
    request.targets = {
        {addressOf("198.51.100.255"), addressOf("203.0.113.9")}, // not ours: bind fails
        {addressOf("198.51.100.255"), addressOf("198.51.100.1")},
        {group, lan->linkLocalOf(kSelfMac)},
    };
    const net::WakeResult result = backend->sendWake(request);
    ASSERT_EQ(result.sent.size(), 2u);
    EXPECT_EQ(result.sent[0].toString(), "198.51.100.255");
    EXPECT_EQ(result.sent[1].toString(), group.toString());
    EXPECT_EQ(result.message, net::errorText(EADDRNOTAVAIL));

    const auto packets = listener.waitFor(2);
    const auto magic = proto::buildMagicPacket(request.mac);
    ASSERT_EQ(packets.size(), 2u);
    std::vector<bool> families;
    for (const auto& [v6, bytes] : packets) {
        families.push_back(v6);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), magic.begin(), magic.end()));
    }
    std::sort(families.begin(), families.end());
    EXPECT_EQ(families, (std::vector<bool>{false, true}));

    EXPECT_TRUE(backend->sendWake({lan->index(), request.mac, {}}).sent.empty());
}

TEST_F(NeighborBackendTest, ResultIsDroppedWhenTheLoopHasStopped) {
    auto called = std::make_shared<std::atomic<int>>(0);
    net::EventLoop stopped;
    stopped.stop();
    backend->resolveNeighbor(stopped, {addressOf("198.51.100.2"), lan->index()},
                             [called](const NeighborResult&) { ++*called; });
    backend->pingAllNodes(stopped, {lan->index(), lan->linkLocalOf(kSelfMac)},
                          [called](const net::AllNodesResult&) { ++*called; });
    std::this_thread::sleep_for(2500ms); // both have ended by then
    EXPECT_EQ(*called, 0);
}

} // namespace
} // namespace corvane::test
