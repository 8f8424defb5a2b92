// Wake sessions. On fake backends: which destinations an interface's addresses
// give and from which source each is sent, the three failures of the engine's
// own, and the backend's outcome passed on. Over a veth link into a test host:
// the magic packet arrives at each IPv4 directed broadcast and at ff02::1.
#include "engine/engine.h"
#include "engine/wake_types.h"
#include "net/backends.h"
#include "proto/wake_on_lan.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::engine {
namespace {

using test::addr;
using test::ip;
using namespace std::chrono_literals;
using State = net::InterfaceAddress::State;
using test::texts;

const proto::MacAddress kMac = *proto::MacAddress::parse("52:54:00:12:34:56");

net::NetworkInterface interfaceWith(uint32_t index, std::vector<net::InterfaceAddress> addresses,
                                    bool up = true) {
    net::NetworkInterface interface;
    interface.index = index;
    interface.name = "eth" + std::to_string(index);
    interface.type = net::NetworkInterface::Type::Ethernet;
    interface.up = up;
    interface.mac = kMac;
    interface.addresses = std::move(addresses);
    return interface;
}

// "target<-source" per target, in request order.
std::vector<std::string> targetsOf(const net::WakeRequest& request) {
    std::vector<std::string> texts;
    for (const auto& target : request.targets)
        texts.push_back(target.target.toString() + "<-" + target.source.toString());
    return texts;
}

class WakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every target takes the packet unless a test says otherwise.
        fakes.neighbor->wakes.setScript([](const net::WakeRequest& request) {
            net::WakeResult result;
            for (const auto& target : request.targets)
                result.sent.push_back(target.target);
            return result;
        });
    }

    // Runs one session to its end; the one event it sent.
    WakeSent wake(uint32_t index) {
        test::EventRecorder<WakeSent> events;
        engine->startWake(index, kMac, events.callback());
        EXPECT_TRUE(events.waitForCount(1));
        EXPECT_TRUE(events.waitForRelease()); // the session ended by itself
        const std::vector<WakeSent> got = events.events();
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? WakeSent{} : got.front();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(WakeTest, DestinationsFollowTheInterfaceAddresses) {
    struct Case {
        const char* name;
        std::vector<net::InterfaceAddress> addresses;
        std::vector<std::string> targets; // "target<-source"
    };
    const Case cases[] = {
        {"two addresses of one network give one broadcast, from the first",
         {addr("192.168.1.10", 24), addr("192.168.1.20", 24)},
         {"192.168.1.255<-192.168.1.10"}},
        {"a /31 and a /32 have no broadcast",
         {addr("10.0.0.5", 8), addr("172.16.0.2", 31), addr("172.16.9.9", 32)},
         {"10.255.255.255<-10.0.0.5"}},
        {"a /30 still has one, a /0 none",
         {addr("198.51.100.1", 30), addr("203.0.113.7", 0)},
         {"198.51.100.3<-198.51.100.1"}},
        {"each network its own broadcast, IPv6 after them",
         {addr("2001:db8::5", 64), addr("198.51.100.7", 24), addr("203.0.113.9", 28)},
         {"198.51.100.255<-198.51.100.7", "203.0.113.15<-203.0.113.9", "ff02::1%7<-2001:db8::5"}},
        {"the link-local source wins over an earlier global one",
         {addr("2001:db8::5", 64), addr("fe80::1%7", 64), addr("fe80::2%7", 64)},
         {"ff02::1%7<-fe80::1%7"}},
        {"without link-local the first usable IPv6 address",
         {addr("fd00::1", 64, State::Tentative), addr("2001:db8::9", 64, State::Deprecated),
          addr("2001:db8::a", 64)},
         {"ff02::1%7<-2001:db8::9"}},
        {"tentative, duplicate and detached addresses count for neither family",
         {addr("198.51.100.1", 24, State::Tentative), addr("203.0.113.1", 24, State::Duplicate),
          addr("192.0.2.1", 24, State::Detached), addr("fe80::1%7", 64, State::Tentative),
          addr("fe80::2%7", 64, State::Duplicate), addr("192.0.2.200", 24, State::Deprecated),
          addr("fe80::3%7", 64, State::Detached), addr("2001:db8::1", 64)},
         {"192.0.2.255<-192.0.2.200", "ff02::1%7<-2001:db8::1"}},
    };
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.interface->interfaceList.returns(
            {interfaceWith(3, {addr("198.51.100.99", 24)}), interfaceWith(7, c.addresses)});
        const WakeSent sent = wake(7);
        ASSERT_EQ(fakes.neighbor->wakes.count(), ++requests);
        const net::WakeRequest request = std::get<0>(fakes.neighbor->wakes.calls().back().args);
        EXPECT_EQ(request.interfaceIndex, 7u);
        EXPECT_EQ(request.mac, kMac);
        EXPECT_EQ(targetsOf(request), c.targets);

        EXPECT_EQ(sent.interfaceIndex, 7u);
        EXPECT_EQ(sent.mac, kMac);
        EXPECT_EQ(sent.error, "");
        std::vector<std::string> expected;
        for (const auto& target : c.targets)
            expected.push_back(target.substr(0, target.find("<-")));
        EXPECT_EQ(texts(sent.destinations), expected);
    }
}

TEST_F(WakeTest, EngineFailuresSendNothing) {
    fakes.interface->interfaceList.returns({
        interfaceWith(2, {addr("198.51.100.1", 24)}, /*up=*/false),
        interfaceWith(3, {addr("198.51.100.2", 32), addr("fe80::1%3", 64, State::Tentative)}),
        interfaceWith(4, {}),
    });
    const std::map<uint32_t, std::string> cases = {
        {9, "There's no such network interface"},
        {2, "The network interface is down"},
        {3, "The interface has no addresses to send the packet from"},
        {4, "The interface has no addresses to send the packet from"},
    };
    for (const auto& [index, text] : cases) {
        SCOPED_TRACE(index);
        const auto before = std::chrono::system_clock::now();
        const WakeSent sent = wake(index);
        EXPECT_EQ(sent.interfaceIndex, index);
        EXPECT_EQ(sent.mac, kMac);
        EXPECT_EQ(sent.error, text);
        EXPECT_TRUE(sent.destinations.empty());
        EXPECT_GE(sent.time, std::chrono::time_point_cast<std::chrono::microseconds>(before));
    }
    EXPECT_EQ(fakes.neighbor->wakes.count(), 0u);
}

TEST_F(WakeTest, BackendOutcomeIsPassedOn) {
    fakes.interface->interfaceList.returns(
        {interfaceWith(5, {addr("198.51.100.7", 24), addr("2001:db8::7", 64)})});
    fakes.neighbor->wakes.setScript([](const net::WakeRequest& request) {
        net::WakeResult result;
        result.sent.push_back(request.targets.back().target);
        result.message = "Network is unreachable";
        return result;
    });
    const WakeSent sent = wake(5);
    EXPECT_EQ(texts(sent.destinations), std::vector<std::string>{"ff02::1%5"});
    EXPECT_EQ(sent.error, "Network is unreachable");
}

TEST_F(WakeTest, StopWhileTheWorkerSendsDropsTheEventButNotThePacket) {
    fakes.interface->interfaceList.returns({interfaceWith(5, {addr("198.51.100.7", 24)})});
    fakes.neighbor->wakes.hold();
    test::EventRecorder<WakeSent> events;
    const uint64_t id = engine->startWake(5, kMac, events.callback());
    ASSERT_TRUE(fakes.neighbor->wakes.waitForCount(1));
    engine->stopWake(id);
    engine->stopWake(id); // a second stop of an ended session does nothing
    EXPECT_TRUE(events.waitForRelease());
    fakes.neighbor->wakes.release();
    ASSERT_TRUE(fakes.neighbor->wakes.waitForFinished(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine->runAndWait([] {});
    EXPECT_EQ(events.count(), 0u);
    EXPECT_EQ(fakes.neighbor->wakes.count(), 1u);
}

// A UDP socket on port 9 in a test host that reports each datagram with the
// destination address of its header.
class WakeListener {
public:
    explicit WakeListener(int family) {
        fd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(fd_, 0) << std::strerror(errno);
        const int on = 1;
        sockaddr_storage local{};
        socklen_t length = 0;
        if (family == AF_INET) {
            ::setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
            auto* in = reinterpret_cast<sockaddr_in*>(&local);
            in->sin_family = AF_INET;
            in->sin_port = htons(9);
            length = sizeof *in;
        } else {
            ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            ::setsockopt(fd_, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&local);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(9);
            length = sizeof *in6;
        }
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), length), 0)
            << std::strerror(errno);
    }
    ~WakeListener() {
        if (fd_ >= 0) ::close(fd_);
    }

    struct Datagram {
        std::string destination;
        std::vector<uint8_t> bytes;
    };
    // What arrives within the wait.
    std::vector<Datagram> receive(std::chrono::milliseconds wait) {
        std::vector<Datagram> got;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0) break;
            uint8_t buffer[2048];
            alignas(cmsghdr) char control[256];
            iovec io{buffer, sizeof buffer};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(fd_, &message, 0);
            if (n < 0) continue;
            Datagram datagram;
            datagram.bytes.assign(buffer, buffer + n);
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                char text[INET6_ADDRSTRLEN] = {};
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    ::inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
                } else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO) {
                    in6_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    ::inet_ntop(AF_INET6, &info.ipi6_addr, text, sizeof text);
                }
                if (text[0]) datagram.destination = text;
            }
            got.push_back(std::move(datagram));
        }
        return got;
    }

private:
    int fd_ = -1;
};

TEST(WakeNetwork, MagicPacketReachesEachBroadcastAndAllNodes) {
    CORVANE_REQUIRE_NETNS();
    test::TestNetwork network;
    const std::string peer = network.addHost("sleeper");
    network.link(test::TestNetwork::self, "cvw0",
                 {"198.51.100.1/24", "198.51.100.2/24", "203.0.113.1/28", "2001:db8:5::1/64"}, peer,
                 "eth0", {"198.51.100.20/24", "203.0.113.2/28", "2001:db8:5::20/64"});
    std::unique_ptr<WakeListener> v4, v6;
    network.runIn(peer, [&] {
        v4 = std::make_unique<WakeListener>(AF_INET);
        v6 = std::make_unique<WakeListener>(AF_INET6);
    });

    test::FakeBackends fakes;
    Engine engine = fakes.engine({.neighbor = net::createSystemNeighborBackend(),
                                  .interface = net::createSystemInterfaceBackend(),
                                  .wifi = nullptr});
    const uint32_t index = if_nametoindex("cvw0");
    ASSERT_NE(index, 0u);
    test::EventRecorder<WakeSent> events;
    engine.startWake(index, kMac, events.callback());
    ASSERT_TRUE(events.waitForCount(1));
    const WakeSent sent = events.events()[0];
    EXPECT_EQ(sent.error, "");
    const std::string allNodes = "ff02::1%" + std::to_string(index);
    EXPECT_EQ(texts(sent.destinations),
              (std::vector<std::string>{"198.51.100.255", "203.0.113.15", allNodes}));

    const auto magic = proto::buildMagicPacket(kMac);
    const std::vector<uint8_t> packet(magic.begin(), magic.end());
    std::multiset<std::string> arrived;
    for (auto* listener : {v4.get(), v6.get()})
        for (const auto& datagram : listener->receive(500ms)) {
            EXPECT_EQ(datagram.bytes, packet) << "to " << datagram.destination;
            arrived.insert(datagram.destination);
        }
    EXPECT_EQ(arrived, (std::multiset<std::string>{"198.51.100.255", "203.0.113.15", "ff02::1"}));
}

} // namespace
} // namespace corvane::engine
