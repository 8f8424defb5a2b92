// What a read of the socket owners costs when little changed, and how soon an
// owner that let go of its socket unseen is corrected, also by a process that
// has been idle since.
#include "net/sock_diag.h"
#include "net/socket_owners.h"
#include "net/unique_fd.h"
#include "tests/support/forked_peer.h"
#include "tests/support/test_sockets.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>

namespace corvane::net {
namespace {

using Protocol = SocketEntry::Protocol;

// The UDP table with its owners, as one read of `owners` finds them.
struct Read {
    std::vector<SocketEntry> entries;
    std::vector<uint32_t> inodes;
};

// With `ahead`, the owners due for a check are checked first, as the
// backend does beside the kernel's dump.
Read readUdp(SocketOwners& owners, bool ahead = false) {
    if (ahead) owners.checkAhead();
    Read read;
    EXPECT_EQ(readInetSockets(Protocol::Udp, read.entries, read.inodes), "");
    owners.assign(read.inodes, read.entries);
    return read;
}

int32_t ownerOfPort(const Read& read, uint16_t port) {
    for (const SocketEntry& entry : read.entries)
        if (entry.localPort == port) return entry.pid;
    ADD_FAILURE() << "no socket on port " << port;
    return -1;
}

// A UDP socket on loopback at the port (0: any free one).
int udpOnLoopback(uint16_t port) {
    return test::boundSocket("127.0.0.1", port, SOCK_DGRAM);
}

// Puts the sockets in flight through `via` (one end of a socket pair) and
// gives each number to `file`: the descriptor count stays the same, no
// process holds the sockets and they stay in the table.
bool letGoUnseen(int via, const std::vector<int>& sockets, int file) {
    char byte = 0;
    iovec data{&byte, 1};
    std::vector<char> control(CMSG_SPACE(sizeof(int) * sockets.size()));
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int) * sockets.size());
    std::memcpy(CMSG_DATA(rights), sockets.data(), sizeof(int) * sockets.size());
    if (::sendmsg(via, &message, 0) != 1) return false;
    for (int socket : sockets)
        if (::dup2(file, socket) != socket) return false;
    return true;
}

size_t ownedBy(const Read& read, pid_t pid) {
    return size_t(std::count_if(read.entries.begin(), read.entries.end(),
                                [pid](const SocketEntry& entry) { return entry.pid == pid; }));
}

// The fewest descriptors that one of 2 × kCheckEvery reads followed, each
// finding `sockets` sockets of `owner`. Every process of the user is
// followed, and on a busy machine other test programs open thousands of
// sockets while this one reads; so the quietest read tells.
uint64_t fewestFollowed(SocketOwners& owners, pid_t owner, size_t sockets) {
    uint64_t fewest = UINT64_MAX;
    for (uint32_t read = 0; read < 2 * SocketOwners::kCheckEvery; ++read) {
        SCOPED_TRACE(read);
        const uint64_t before = owners.descriptorsFollowed();
        const Read again = readUdp(owners);
        fewest = std::min(fewest, owners.descriptorsFollowed() - before);
        EXPECT_EQ(ownedBy(again, owner), sockets);
    }
    return fewest;
}

class SocketOwnersTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = test::networkIsolationMissing(); !why.empty()) GTEST_SKIP() << why;
    }
    int keep(int fd) {
        EXPECT_GE(fd, 0) << std::strerror(errno);
        fds.emplace_back(fd);
        return fd;
    }

    // Keeps `count` UDP sockets on loopback; why not, when there is no room.
    std::string keepSockets(size_t count) {
        if (auto why = test::roomForDescriptors(count); !why.empty()) return why;
        for (size_t i = 0; i < count; ++i)
            keep(udpOnLoopback(0));
        return {};
    }

    std::vector<UniqueFd> fds;
};

TEST_F(SocketOwnersTest, AReadOfAnUnchangedTableFollowsNoFullPass) {
    constexpr size_t sockets = 2000;
    if (auto why = keepSockets(sockets); !why.empty()) GTEST_SKIP() << why;
    SocketOwners owners;
    Read first = readUdp(owners);
    ASSERT_EQ(first.entries.size(), sockets);
    const pid_t self = ::getpid();
    for (const SocketEntry& entry : first.entries)
        ASSERT_EQ(entry.pid, self);
    EXPECT_GE(owners.descriptorsFollowed(), sockets);

    // A full pass would follow all of this process's descriptors.
    EXPECT_LT(fewestFollowed(owners, self, sockets), sockets / 2);
}

// Owners checked ahead are not checked again by the read that follows.
TEST_F(SocketOwnersTest, OwnersCheckedAheadAreNotCheckedAgain) {
    constexpr size_t sockets = 2000;
    if (auto why = keepSockets(sockets); !why.empty()) GTEST_SKIP() << why;
    SocketOwners owners;
    readUdp(owners);
    // This process runs between reads, so none of its checks is left out.
    uint64_t mostAhead = 0;
    uint64_t fewestAfter = UINT64_MAX;
    for (uint32_t read = 0; read < 2 * SocketOwners::kCheckEvery; ++read) {
        const uint64_t start = owners.descriptorsFollowed();
        owners.checkAhead();
        const uint64_t checked = owners.descriptorsFollowed();
        const Read again = readUdp(owners);
        mostAhead = std::max(mostAhead, checked - start);
        fewestAfter = std::min(fewestAfter, owners.descriptorsFollowed() - checked);
        EXPECT_EQ(ownedBy(again, ::getpid()), sockets);
    }
    EXPECT_GE(mostAhead, sockets / SocketOwners::kCheckEvery / 2);
    EXPECT_LT(fewestAfter, sockets / SocketOwners::kCheckEvery / 4);
}

// With many sockets, a read's checks at the descriptors run on several
// threads; with or without the checks made ahead.
class SocketOwnersRotationTest : public SocketOwnersTest,
                                 public ::testing::WithParamInterface<std::tuple<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(Company, SocketOwnersRotationTest,
                         ::testing::Combine(::testing::Values(50, 12000), ::testing::Bool()));

TEST_P(SocketOwnersRotationTest, AnOwnerThatLetGoUnseenIsCorrectedWithinTheRotation) {
    const auto [company, ahead] = GetParam();
    if (auto why = test::roomForDescriptors(size_t(company)); !why.empty()) GTEST_SKIP() << why;
    // The socket goes in flight to a socket pair and its number is given to
    // /dev/null: the descriptor count stays the same and no process holds
    // the socket, which stays in the table.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
    keep(pair[0]);
    keep(pair[1]);
    const int null = keep(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    constexpr uint16_t port = 4801;
    const int socket = keep(udpOnLoopback(port));
    for (int i = 0; i < company; ++i) // company of the same age that stays put
        keep(udpOnLoopback(0));

    SocketOwners owners;
    const Read first = readUdp(owners);
    ASSERT_EQ(first.entries.size(), size_t(company) + 1);
    ASSERT_EQ(ownerOfPort(first, port), ::getpid());

    ASSERT_TRUE(letGoUnseen(pair[0], {socket}, null)) << std::strerror(errno);

    uint32_t corrected = 0;
    for (uint32_t read = 1; read <= SocketOwners::kCheckEvery && corrected == 0; ++read)
        if (ownerOfPort(readUdp(owners, ahead), port) == 0) corrected = read;
    EXPECT_NE(corrected, 0u) << "still owned after " << SocketOwners::kCheckEvery << " reads";
    for (int read = 0; read < 3; ++read) {
        const Read again = readUdp(owners, ahead);
        EXPECT_EQ(ownerOfPort(again, port), 0);
        // The company kept its owner through every check.
        EXPECT_EQ(ownedBy(again, ::getpid()), size_t(company));
    }
    SocketOwners fresh;
    EXPECT_EQ(ownerOfPort(readUdp(fresh), port), 0);
}

// A process that has used no CPU time since its descriptors were looked at
// cannot have changed them: their checks are left out.
TEST_F(SocketOwnersTest, AnIdleProcessIsNotCheckedAgain) {
    constexpr size_t sockets = 2000;
    if (auto why = test::roomForDescriptors(sockets); !why.empty()) GTEST_SKIP() << why;
    test::ForkedPeer peer("corvane-idle", {[] {
                              for (size_t i = 0; i < sockets; ++i)
                                  test::peerCheck(udpOnLoopback(0) >= 0, "bind");
                          }});
    ASSERT_TRUE(peer.ready());
    SocketOwners owners;
    ASSERT_EQ(ownedBy(readUdp(owners), peer.pid()), sockets);

    // A read that checks the idle process's owners in turn checks a tenth.
    EXPECT_LT(fewestFollowed(owners, peer.pid(), sockets), sockets / SocketOwners::kCheckEvery / 4);
}

// An owner's CPU time moves with the change: each socket let go is corrected
// within the rotation, though its owner is idle from then on and only one
// read in kCheckEvery checks that socket.
TEST_F(SocketOwnersTest, AnOwnerIdleSinceItLetGoUnseenIsCorrectedWithinTheRotation) {
    constexpr uint16_t firstPort = 4821;
    constexpr int company = 5;
    // One owner a socket, so that no owner found stale for one socket is
    // listed afresh for all; their sockets' inodes fall on every turn.
    std::vector<std::unique_ptr<test::ForkedPeer>> peers;
    for (uint32_t i = 0; i < SocketOwners::kCheckEvery; ++i) {
        int pair[2] = {-1, -1};
        int null = -1;
        int socket = -1;
        peers.push_back(std::make_unique<test::ForkedPeer>(
            "corvane-idle",
            std::vector<std::function<void()>>{
                [&, i] {
                    test::peerCheck(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) == 0,
                                    "socketpair");
                    null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                    test::peerCheck(null >= 0, "open /dev/null");
                    socket = udpOnLoopback(uint16_t(firstPort + i));
                    for (int c = 0; c < company; ++c)
                        udpOnLoopback(0);
                },
                [&] { test::peerCheck(letGoUnseen(pair[0], {socket}, null), "let go"); }}));
        ASSERT_TRUE(peers.back()->ready());
    }
    SocketOwners owners;
    for (uint32_t read = 0; read < SocketOwners::kCheckEvery; ++read) {
        const Read settled = readUdp(owners);
        for (const auto& peer : peers)
            ASSERT_EQ(ownedBy(settled, peer->pid()), size_t(company + 1));
    }

    for (const auto& peer : peers)
        ASSERT_TRUE(peer->run(1));
    // Half the turns check ahead, as the backend does at tens of thousands of sockets.
    Read read;
    for (uint32_t turn = 0; turn < SocketOwners::kCheckEvery; ++turn)
        read = readUdp(owners, turn % 2 == 1);
    for (uint32_t i = 0; i < SocketOwners::kCheckEvery; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ownerOfPort(read, uint16_t(firstPort + i)), 0);
        EXPECT_EQ(ownedBy(read, peers[i]->pid()), size_t(company));
    }
}

} // namespace
} // namespace corvane::net
