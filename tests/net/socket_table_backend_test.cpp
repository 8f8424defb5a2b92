// The socket table: records read by the kernel's rules, and live sockets of
// this process and of forked peers read back with states, endpoints and owners.
#include "net/backends.h"
#include "net/sock_diag.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"
#include "tests/support/forked_peer.h"
#include "tests/support/test_sockets.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/bpf.h>
#include <linux/inet_diag.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvane::net {
namespace {

using corvane::test::ForkedPeer;
using corvane::test::peerCheck;
using Protocol = SocketEntry::Protocol;
using State = SocketEntry::State;

// ---- records -------------------------------------------------------------

inet_diag_msg record(uint8_t family, const char* local, uint16_t localPort, const char* remote,
                     uint16_t remotePort, uint8_t state = TCP_ESTABLISHED,
                     uint32_t interfaceIndex = 0) {
    inet_diag_msg message{};
    message.idiag_family = family;
    message.idiag_state = state;
    message.id.idiag_sport = htons(localPort);
    message.id.idiag_dport = htons(remotePort);
    message.id.idiag_if = interfaceIndex;
    const int af = family == AF_INET6 ? AF_INET6 : AF_INET;
    if (local) {
        EXPECT_EQ(inet_pton(af, local, message.id.idiag_src), 1) << local;
    }
    if (remote) {
        EXPECT_EQ(inet_pton(af, remote, message.id.idiag_dst), 1) << remote;
    }
    return message;
}

std::string remoteText(const SocketEntry& entry) {
    return entry.remoteAddress ? entry.remoteAddress->toString() : "-";
}

TEST(SocketEntryRecord, FollowsTheReadingRules) {
    struct Case {
        const char* what;
        inet_diag_msg message;
        Protocol protocol;
        const char* local;
        bool localIsV4;
        const char* remote; // "-": no remote end
        uint16_t remotePort;
        State state;
    };
    const Case cases[] = {
        {"IPv4 listener", record(AF_INET, "127.0.0.1", 80, "0.0.0.0", 0, TCP_LISTEN), Protocol::Tcp,
         "127.0.0.1", true, "-", 0, State::Listen},
        {"dual-stack listener on ::", record(AF_INET6, "::", 80, "::", 0, TCP_LISTEN),
         Protocol::Tcp, "::", false, "-", 0, State::Listen},
        {"dual-stack socket with an IPv4 peer",
         record(AF_INET6, "::ffff:10.0.0.1", 80, "::ffff:10.0.0.2", 5000), Protocol::Tcp,
         "10.0.0.1", true, "10.0.0.2", 5000, State::Established},
        {"IPv6 socket bound to a mapped address",
         record(AF_INET6, "::ffff:127.0.0.1", 53, "::", 0, TCP_CLOSE), Protocol::Udp, "127.0.0.1",
         true, "-", 0, State::None},
        {"IPv6 connection", record(AF_INET6, "2001:db8::1", 443, "2001:db8::2", 6000),
         Protocol::Tcp, "2001:db8::1", false, "2001:db8::2", 6000, State::Established},
        {"connected UDP: a remote end but no state",
         record(AF_INET, "10.0.0.1", 5353, "10.0.0.9", 53, TCP_ESTABLISHED), Protocol::Udp,
         "10.0.0.1", true, "10.0.0.9", 53, State::None},
        {"UDP connected to port 0 has no remote end",
         record(AF_INET, "10.0.0.1", 5353, "10.0.0.9", 0, TCP_ESTABLISHED), Protocol::Udp,
         "10.0.0.1", true, "-", 0, State::None},
        {"link-local ends carry the interface index",
         record(AF_INET6, "fe80::1", 22, "fe80::2", 7000, TCP_ESTABLISHED, 4), Protocol::Tcp,
         "fe80::1%4", false, "fe80::2%4", 7000, State::Established},
        {"only link-local ends take a zone",
         record(AF_INET6, "fe80::1", 22, "2001:db8::2", 7000, TCP_ESTABLISHED, 4), Protocol::Tcp,
         "fe80::1%4", false, "2001:db8::2", 7000, State::Established},
        {"no interface, no zone", record(AF_INET6, "fe80::1", 22, "fe80::2", 7000), Protocol::Tcp,
         "fe80::1", false, "fe80::2", 7000, State::Established},
        {"a closed TCP socket", record(AF_INET, "0.0.0.0", 0, nullptr, 0, TCP_CLOSE), Protocol::Tcp,
         "0.0.0.0", true, "-", 0, State::Closed},
        {"an unknown TCP state", record(AF_INET, "0.0.0.0", 1, nullptr, 0, 200), Protocol::Tcp,
         "0.0.0.0", true, "-", 0, State::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto entry = makeSocketEntry(c.message, c.protocol);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->protocol, c.protocol);
        EXPECT_EQ(entry->localAddress.toString(), c.local);
        EXPECT_EQ(entry->localAddress.isV4(), c.localIsV4);
        EXPECT_EQ(entry->localPort, ntohs(c.message.id.idiag_sport));
        EXPECT_EQ(remoteText(*entry), c.remote);
        if (entry->remoteAddress) {
            EXPECT_EQ(entry->remoteAddress->isV4(), c.localIsV4);
        }
        EXPECT_EQ(entry->remotePort, c.remotePort);
        EXPECT_EQ(entry->state, c.state);
        EXPECT_EQ(entry->pid, 0);
        EXPECT_TRUE(entry->processName.empty() && entry->processPath.empty());
    }
    inet_diag_msg other{};
    other.idiag_family = AF_UNIX;
    EXPECT_FALSE(makeSocketEntry(other, Protocol::Tcp).has_value());
}

TEST(SocketEntryRecord, MapsKernelTcpStatesByName) {
    const std::pair<int, State> states[] = {
        {TCP_ESTABLISHED, State::Established},
        {TCP_SYN_SENT, State::SynSent},
        {TCP_SYN_RECV, State::SynReceived},
        {BPF_TCP_NEW_SYN_RECV, State::SynReceived},
        {TCP_FIN_WAIT1, State::FinWait1},
        {TCP_FIN_WAIT2, State::FinWait2},
        {TCP_TIME_WAIT, State::TimeWait},
        {TCP_CLOSE, State::Closed},
        {TCP_CLOSE_WAIT, State::CloseWait},
        {TCP_LAST_ACK, State::LastAck},
        {TCP_LISTEN, State::Listen},
        {TCP_CLOSING, State::Closing},
        {0, State::Unknown},
        {255, State::Unknown},
    };
    for (auto [kernel, state] : states)
        EXPECT_EQ(tcpSocketState(static_cast<uint8_t>(kernel)), state) << kernel;
}

// ---- live sockets --------------------------------------------------------

int openSocket(int type, const char* address, uint16_t port, bool v6only = true) {
    auto ip = proto::IpAddress::parse(address);
    if (!ip) return -1;
    int fd = ::socket(ip->isV6() ? AF_INET6 : AF_INET, type, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (ip->isV6()) {
        int only = v6only ? 1 : 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    }
    SocketAddress bound = toSocketAddress(*ip, port);
    if (::bind(fd, bound.get(), bound.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int listenOn(const char* address, uint16_t port, bool v6only = true) {
    int fd = openSocket(SOCK_STREAM, address, port, v6only);
    if (fd >= 0 && ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int udpOn(const char* address, uint16_t port) {
    return openSocket(SOCK_DGRAM, address, port);
}

bool connectTo(int fd, const char* address, uint16_t port) {
    SocketAddress peer = toSocketAddress(*proto::IpAddress::parse(address), port);
    return ::connect(fd, peer.get(), peer.length) == 0;
}

int tcpTo(const char* address, uint16_t port) {
    int fd =
        ::socket(proto::IpAddress::parse(address)->isV6() ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd >= 0 && !connectTo(fd, address, port)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint16_t localPortOf(int fd) {
    SocketAddress local;
    if (::getsockname(fd, local.get(), &local.length) != 0) return 0;
    return portOf(local);
}

std::string ownPath() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The entries with these endpoints (remote "-" for none).
std::vector<SocketEntry> matching(const SocketTable& table, Protocol protocol, const char* local,
                                  uint16_t localPort, const char* remote = "-",
                                  uint16_t remotePort = 0) {
    std::vector<SocketEntry> found;
    for (const SocketEntry& entry : table.sockets)
        if (entry.protocol == protocol && entry.localAddress.toString() == local &&
            entry.localPort == localPort && remoteText(entry) == remote &&
            entry.remotePort == remotePort)
            found.push_back(entry);
    return found;
}

// The one entry with these endpoints; a failure and an entry with pid -1 when
// there is none or more than one.
SocketEntry one(const SocketTable& table, Protocol protocol, const char* local, uint16_t localPort,
                const char* remote = "-", uint16_t remotePort = 0) {
    auto found = matching(table, protocol, local, localPort, remote, remotePort);
    EXPECT_EQ(found.size(), 1u) << local << ":" << localPort << " -> " << remote << ":"
                                << remotePort;
    if (found.size() == 1) return found[0];
    SocketEntry missing;
    missing.pid = -1;
    missing.state = State::Unknown;
    return missing;
}

// The owner's pid and, for a peer, its name and path (a forked child runs
// this program).
void expectOwner(const SocketEntry& entry, pid_t pid, const char* name) {
    EXPECT_EQ(entry.pid, pid);
    if (name) {
        EXPECT_EQ(entry.processName, name);
        EXPECT_EQ(entry.processPath, ownPath());
    }
}

class SocketTableBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = test::networkIsolationMissing(); !why.empty()) GTEST_SKIP() << why;
        backend = createSystemSocketTableBackend();
    }
    int keep(int fd) {
        EXPECT_GE(fd, 0) << std::strerror(errno);
        fds.emplace_back(fd);
        return fd;
    }

    std::unique_ptr<SocketTableBackend> backend;
    std::vector<UniqueFd> fds;
};

TEST_F(SocketTableBackendTest, ListsStatesEndpointsAndOwners) {
    int v4Listener = -1, v6Listener = -1, dualListener = -1, accepted4 = -1, acceptedDual = -1;
    ForkedPeer peer(
        "corvane-peer",
        {[&] {
             v4Listener = listenOn("127.0.0.1", 4101);
             v6Listener = listenOn("::1", 4102);
             dualListener = listenOn("::", 4103, false);
             peerCheck(v4Listener >= 0 && v6Listener >= 0 && dualListener >= 0, "listen");
             peerCheck(udpOn("127.0.0.1", 4104) >= 0, "udp bind");
             int connected = udpOn("::1", 4105);
             peerCheck(connected >= 0 && connectTo(connected, "::1", 4106), "udp connect");
         },
         [&] {
             accepted4 = ::accept(v4Listener, nullptr, nullptr);
             acceptedDual = ::accept(dualListener, nullptr, nullptr);
             peerCheck(accepted4 >= 0 && acceptedDual >= 0, "accept");
         }});
    ASSERT_TRUE(peer.ready());
    const int client4 = keep(tcpTo("127.0.0.1", 4101));
    const int clientDual = keep(tcpTo("127.0.0.1", 4103)); // IPv4 into the dual-stack listener
    const int client6 = keep(tcpTo("::1", 4102));          // stays in the accept queue
    ASSERT_TRUE(peer.run(1));
    const uint16_t port4 = localPortOf(client4);
    const uint16_t portDual = localPortOf(clientDual);
    const uint16_t port6 = localPortOf(client6);

    SocketTable table = backend->sockets();
    EXPECT_EQ(table.error, "");
    const pid_t self = ::getpid();
    const pid_t other = peer.pid();

    auto listener = one(table, Protocol::Tcp, "127.0.0.1", 4101);
    expectOwner(listener, other, "corvane-peer");
    EXPECT_EQ(listener.state, State::Listen);
    listener = one(table, Protocol::Tcp, "::1", 4102);
    expectOwner(listener, other, "corvane-peer");
    EXPECT_EQ(listener.state, State::Listen);
    listener = one(table, Protocol::Tcp, "::", 4103);
    expectOwner(listener, other, "corvane-peer");
    EXPECT_EQ(listener.state, State::Listen);
    EXPECT_TRUE(listener.localAddress.isV6());

    auto client = one(table, Protocol::Tcp, "127.0.0.1", port4, "127.0.0.1", 4101);
    expectOwner(client, self, nullptr);
    EXPECT_EQ(client.state, State::Established);
    auto server = one(table, Protocol::Tcp, "127.0.0.1", 4101, "127.0.0.1", port4);
    expectOwner(server, other, "corvane-peer");
    EXPECT_EQ(server.state, State::Established);

    // The dual-stack listener's IPv6 socket with its IPv4 peer reads as IPv4.
    server = one(table, Protocol::Tcp, "127.0.0.1", 4103, "127.0.0.1", portDual);
    expectOwner(server, other, "corvane-peer");
    EXPECT_TRUE(server.localAddress.isV4() && server.remoteAddress && server.remoteAddress->isV4());
    EXPECT_EQ(server.state, State::Established);

    // A connection the peer has not accepted yet is held by no descriptor.
    server = one(table, Protocol::Tcp, "::1", 4102, "::1", port6);
    expectOwner(server, 0, nullptr);
    EXPECT_TRUE(server.processName.empty() && server.processPath.empty());
    expectOwner(one(table, Protocol::Tcp, "::1", port6, "::1", 4102), self, nullptr);

    auto udp = one(table, Protocol::Udp, "127.0.0.1", 4104);
    expectOwner(udp, other, "corvane-peer");
    EXPECT_EQ(udp.state, State::None);
    udp = one(table, Protocol::Udp, "::1", 4105, "::1", 4106);
    expectOwner(udp, other, "corvane-peer");
    EXPECT_EQ(udp.state, State::None);

    // Every TCP entry comes before every UDP entry.
    auto firstUdp = std::find_if(table.sockets.begin(), table.sockets.end(),
                                 [](const SocketEntry& e) { return e.protocol == Protocol::Udp; });
    EXPECT_TRUE(std::all_of(firstUdp, table.sockets.end(),
                            [](const SocketEntry& e) { return e.protocol == Protocol::Udp; }));
}

// A socket as text for comparing whole tables: endpoints, state, inode, owner.
std::string recordOf(const SocketEntry& e, uint32_t inode) {
    return std::to_string(int(e.protocol)) + " " + e.localAddress.toString() + " " +
           std::to_string(e.localPort) + " " +
           (e.remoteAddress ? e.remoteAddress->toString() : std::string("-")) + " " +
           std::to_string(e.remotePort) + " " + std::to_string(int(e.state)) + " " +
           std::to_string(inode) + " " + std::to_string(e.pid);
}

std::vector<std::string> recordsOf(const std::vector<SocketEntry>& entries,
                                   const std::vector<uint32_t>& inodes) {
    std::vector<std::string> records;
    for (size_t i = 0; i < entries.size(); ++i)
        records.push_back(recordOf(entries[i], inodes[i]));
    std::sort(records.begin(), records.end());
    return records;
}

TEST_F(SocketTableBackendTest, TcpHalvesHoldTheWholeTable) {
    // Listeners, connections in both families, one waiting in an accept queue.
    const int listener4 = keep(listenOn("127.0.0.1", 4201));
    const int listener6 = keep(listenOn("::1", 4202));
    keep(tcpTo("127.0.0.1", 4201));
    keep(tcpTo("::1", 4202));
    keep(tcpTo("::1", 4202));
    keep(::accept(listener4, nullptr, nullptr));
    keep(::accept(listener6, nullptr, nullptr));

    std::vector<SocketEntry> whole;
    std::vector<uint32_t> wholeInodes;
    ASSERT_EQ(readInetSockets(Protocol::Tcp, whole, wholeInodes), "");
    // Earlier tests may have left time-wait sockets: the count is at least ours.
    ASSERT_GE(whole.size(), 7u);
    // Splits at the listeners' ports take each to the lower half.
    for (uint16_t split :
         {uint16_t(0), uint16_t(4200), uint16_t(4201), uint16_t(4202), uint16_t(0xfffe)}) {
        SCOPED_TRACE(split);
        std::vector<SocketEntry> halves;
        std::vector<uint32_t> inodes;
        ASSERT_TRUE(readTcpSocketsInHalves(split, halves, inodes));
        EXPECT_EQ(recordsOf(halves, inodes), recordsOf(whole, wholeInodes));
        EXPECT_TRUE(
            std::is_partitioned(halves.begin(), halves.end(),
                                [split](const SocketEntry& e) { return e.localPort <= split; }));
    }
    std::vector<SocketEntry> none;
    std::vector<uint32_t> noInodes;
    EXPECT_FALSE(readTcpSocketsInHalves(0xffff, none, noInodes));
    EXPECT_TRUE(none.empty() && noInodes.empty());
}

TEST_F(SocketTableBackendTest, ALargeTcpTableReadsTheSameInHalves) {
    // Past a few thousand TCP sockets the backend reads the table in halves,
    // split by the last read; both reads list the same sockets and owners.
    constexpr size_t kPairs = 4500;
    if (auto why = test::roomForDescriptors(2 * kPairs); !why.empty()) GTEST_SKIP() << why;
    const int listener = keep(listenOn("127.0.0.1", 4301));
    for (size_t i = 0; i < kPairs; ++i) {
        ASSERT_GE(keep(tcpTo("127.0.0.1", 4301)), 0);
        ASSERT_GE(keep(::accept(listener, nullptr, nullptr)), 0);
    }
    // This test's sockets, with their owners.
    const auto records = [](const SocketTable& table) {
        std::vector<std::string> list;
        for (const SocketEntry& e : table.sockets)
            if (e.protocol == Protocol::Tcp && (e.localPort == 4301 || e.remotePort == 4301))
                list.push_back(recordOf(e, 0));
        std::sort(list.begin(), list.end());
        return list;
    };
    const SocketTable first = backend->sockets(); // read whole: nothing to split by yet
    ASSERT_EQ(first.error, "");
    const std::vector<std::string> expected = records(first);
    ASSERT_EQ(expected.size(), 2 * kPairs + 1);
    const std::string self = " " + std::to_string(::getpid());
    EXPECT_TRUE(std::all_of(expected.begin(), expected.end(),
                            [&](const std::string& record) { return record.ends_with(self); }));
    for (int read = 0; read < 2; ++read) {
        const SocketTable again = backend->sockets();
        EXPECT_EQ(again.error, "");
        EXPECT_EQ(records(again), expected);
    }
}

TEST_F(SocketTableBackendTest, FollowsSocketsThatCloseAndOpenBetweenReads) {
    int first = -1;
    ForkedPeer peer("corvane-peer",
                    {[&] { peerCheck((first = udpOn("127.0.0.1", 4201)) >= 0, "bind"); },
                     [&] {
                         // The same descriptor number, and so the same count, for a new socket.
                         ::close(first);
                         peerCheck(udpOn("127.0.0.1", 4202) == first, "reuse the number");
                     },
                     [&] { peerCheck(udpOn("127.0.0.1", 4203) >= 0, "bind"); }});
    ASSERT_TRUE(peer.ready());

    SocketTable table = backend->sockets();
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4201), peer.pid(), "corvane-peer");

    ASSERT_TRUE(peer.run(1));
    table = backend->sockets();
    EXPECT_TRUE(matching(table, Protocol::Udp, "127.0.0.1", 4201).empty());
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4202), peer.pid(), "corvane-peer");

    ASSERT_TRUE(peer.run(2));
    keep(udpOn("127.0.0.1", 4204));
    table = backend->sockets();
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4202), peer.pid(), "corvane-peer");
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4203), peer.pid(), "corvane-peer");
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4204), ::getpid(), nullptr);

    // A connection closed by this side lingers in time-wait without owner.
    const int listener = keep(listenOn("127.0.0.1", 4205));
    int client = tcpTo("127.0.0.1", 4205);
    ASSERT_GE(client, 0);
    const uint16_t clientPort = localPortOf(client);
    const int server = keep(::accept(listener, nullptr, nullptr));
    table = backend->sockets();
    expectOwner(one(table, Protocol::Tcp, "127.0.0.1", clientPort, "127.0.0.1", 4205), ::getpid(),
                nullptr);
    ::close(client);
    ::close(server);
    fds.pop_back();
    table = backend->sockets();
    auto closed = matching(table, Protocol::Tcp, "127.0.0.1", clientPort, "127.0.0.1", 4205);
    for (const SocketEntry& entry : closed) {
        EXPECT_NE(entry.state, State::Established);
        EXPECT_EQ(entry.pid, 0);
    }
}

TEST_F(SocketTableBackendTest, ASharedSocketBelongsToTheLowestPid) {
    // Both inherited by the peer.
    const int first = udpOn("127.0.0.1", 4301);
    const int second = udpOn("127.0.0.1", 4302);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ForkedPeer peer("corvane-peer", {[] {},
                                     [&] {
                                         ::close(first);
                                         ::close(second);
                                     }});
    ASSERT_TRUE(peer.ready());
    const pid_t self = ::getpid();
    const pid_t lowest = std::min(self, peer.pid());
    SocketTable table = backend->sockets();
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4301), lowest, nullptr);
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4302), lowest, nullptr);

    ::close(first);
    table = backend->sockets();
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4301), peer.pid(), "corvane-peer");
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4302), lowest, nullptr);

    // The second one's number now holds a new socket: the same numbers, the
    // same count, and the old socket still alive in the peer.
    const int replacement = udpOn("127.0.0.1", 4303);
    ASSERT_GE(replacement, 0);
    ASSERT_EQ(::dup2(replacement, second), second);
    ::close(replacement);
    keep(second);
    table = backend->sockets();
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4302), peer.pid(), "corvane-peer");
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4303), self, nullptr);

    ASSERT_TRUE(peer.run(1));
    table = backend->sockets();
    EXPECT_TRUE(matching(table, Protocol::Udp, "127.0.0.1", 4301).empty());
    EXPECT_TRUE(matching(table, Protocol::Udp, "127.0.0.1", 4302).empty());
    expectOwner(one(table, Protocol::Udp, "127.0.0.1", 4303), self, nullptr);
}

TEST_F(SocketTableBackendTest, AnOwnerThatLetGoOfASharedSocketIsNoLongerItsOwner) {
    // This process listens and the peer inherits the listener; then this
    // process puts a file at the listener's number, by closing and opening
    // or by dup2: its descriptor count stays the same while the socket lives
    // on in the peer alone. Every read after that, of a backend that read
    // before, must name the peer.
    for (const bool byDup2 : {false, true}) {
        SCOPED_TRACE(byDup2 ? "dup2 over it" : "closed and opened again");
        const uint16_t port = byDup2 ? 4311 : 4312;
        const int listener = listenOn("127.0.0.1", port);
        ASSERT_GE(listener, 0);
        ForkedPeer peer("corvane-peer", {[] {}});
        ASSERT_TRUE(peer.ready());
        // A shared socket's owner is its holder with the lowest id; once the
        // ids have wrapped, the peer would be named from the start.
        if (peer.pid() < ::getpid())
            GTEST_SKIP() << "process ids wrapped: the peer's id is below this process's";
        const auto watch = createSystemSocketTableBackend(); // the running watch's
        expectOwner(one(watch->sockets(), Protocol::Tcp, "127.0.0.1", port), ::getpid(), nullptr);

        if (byDup2) {
            const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ASSERT_GE(file, 0);
            ASSERT_EQ(::dup2(file, listener), listener);
            ::close(file);
        } else {
            ::close(listener);
            ASSERT_EQ(::open("/dev/null", O_RDONLY | O_CLOEXEC), listener);
        }
        keep(listener);
        for (int read = 0; read < 2; ++read)
            expectOwner(one(watch->sockets(), Protocol::Tcp, "127.0.0.1", port), peer.pid(),
                        "corvane-peer");
        // A fresh backend says the same.
        expectOwner(
            one(createSystemSocketTableBackend()->sockets(), Protocol::Tcp, "127.0.0.1", port),
            peer.pid(), "corvane-peer");
    }
}

TEST_F(SocketTableBackendTest, LinkLocalEndpointsCarryTheInterfaceIndex) {
    test::TestNetwork net;
    const std::string host = net.addHost("peer");
    net.link(test::TestNetwork::self, "ll0", {"fe80::1/64"}, host, "eth0", {"fe80::2/64"});
    const unsigned index = if_nametoindex("ll0");
    ASSERT_NE(index, 0u);
    const std::string local = "fe80::1%" + std::to_string(index);
    const std::string remote = "fe80::2%" + std::to_string(index);
    const int fd = keep(udpOn(local.c_str(), 4501));
    ASSERT_TRUE(connectTo(fd, remote.c_str(), 9)) << std::strerror(errno);

    expectOwner(one(backend->sockets(), Protocol::Udp, local.c_str(), 4501, remote.c_str(), 9),
                ::getpid(), nullptr);
}

TEST_F(SocketTableBackendTest, ReadsFromTwoThreadsAtOnce) {
    keep(listenOn("127.0.0.1", 4601));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    auto reader = [&] {
        for (int i = 0; i < 40; ++i) {
            SocketTable table = backend->sockets();
            auto found = matching(table, Protocol::Tcp, "127.0.0.1", 4601);
            if (found.size() != 1 || found[0].pid != ::getpid() || !table.error.empty()) ++wrong;
        }
    };
    std::thread churn([&] {
        while (!done)
            ::close(udpOn("127.0.0.1", 0));
    });
    std::thread a(reader), b(reader);
    a.join();
    b.join();
    done = true;
    churn.join();
    EXPECT_EQ(wrong, 0);
}

// A process of another user, which this one may not inspect, owns sockets that
// are listed without owner; the read itself still works.
TEST_F(SocketTableBackendTest, SocketsOfUninspectableProcessesHaveNoOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a reader under another user";
    ForkedPeer peer("corvane-peer", {[] { peerCheck(udpOn("127.0.0.1", 4701) >= 0, "bind"); }});
    ASSERT_TRUE(peer.ready());
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        ::prctl(PR_SET_DUMPABLE, 1);
        const int mine = udpOn("127.0.0.1", 4702);
        SocketTable table = createSystemSocketTableBackend()->sockets();
        auto theirs = matching(table, Protocol::Udp, "127.0.0.1", 4701);
        auto own = matching(table, Protocol::Udp, "127.0.0.1", 4702);
        int code = 0;
        if (!table.error.empty())
            code = 1;
        else if (theirs.size() != 1 || theirs[0].pid != 0 || !theirs[0].processName.empty())
            code = 2;
        else if (mine < 0 || own.size() != 1 || own[0].pid != ::getpid())
            code = 3;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot change to another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read failed, 2: foreign owner shown, 3: own lost";
}

} // namespace
} // namespace corvane::net
