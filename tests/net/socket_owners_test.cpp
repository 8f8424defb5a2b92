// What a read of the socket owners costs when little changed, and how soon an
// owner that let go of its socket unseen is corrected.
#include "net/sock_diag.h"
#include "net/socket_owners.h"
#include "net/unique_fd.h"
#include "tests/support/test_sockets.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::net {
namespace {

using Protocol = SocketEntry::Protocol;

// The UDP table with its owners, as one read of `owners` finds them.
struct Read {
    std::vector<SocketEntry> entries;
    std::vector<uint32_t> inodes;
};

Read readUdp(SocketOwners& owners) {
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

    std::vector<UniqueFd> fds;
};

TEST_F(SocketOwnersTest, AReadOfAnUnchangedTableFollowsNoFullPass) {
    constexpr size_t sockets = 2000;
    if (auto why = test::roomForDescriptors(sockets); !why.empty()) GTEST_SKIP() << why;
    for (size_t i = 0; i < sockets; ++i)
        keep(udpOnLoopback(0));
    SocketOwners owners;
    Read first = readUdp(owners);
    ASSERT_EQ(first.entries.size(), sockets);
    const pid_t self = ::getpid();
    for (const SocketEntry& entry : first.entries)
        ASSERT_EQ(entry.pid, self);
    EXPECT_GE(owners.descriptorsFollowed(), sockets);

    // Every process of the user is followed, and on a busy machine other
    // test programs open thousands of sockets while this one reads; so the
    // quietest read tells: a full pass would follow all of this one's.
    uint64_t fewest = UINT64_MAX;
    for (uint32_t read = 0; read < 2 * SocketOwners::kCheckEvery; ++read) {
        SCOPED_TRACE(read);
        const uint64_t before = owners.descriptorsFollowed();
        const Read again = readUdp(owners);
        fewest = std::min(fewest, owners.descriptorsFollowed() - before);
        for (const SocketEntry& entry : again.entries)
            ASSERT_EQ(entry.pid, self);
    }
    EXPECT_LT(fewest, sockets / 2);
}

// With many sockets, a read's checks at the descriptors run on several threads.
class SocketOwnersRotationTest : public SocketOwnersTest,
                                 public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Company, SocketOwnersRotationTest, ::testing::Values(50, 12000));

TEST_P(SocketOwnersRotationTest, AnOwnerThatLetGoUnseenIsCorrectedWithinTheRotation) {
    const int company = GetParam();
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

    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &socket, sizeof socket);
    ASSERT_EQ(::sendmsg(pair[0], &message, 0), 1) << std::strerror(errno);
    ASSERT_EQ(::dup2(null, socket), socket);

    uint32_t corrected = 0;
    for (uint32_t read = 1; read <= SocketOwners::kCheckEvery && corrected == 0; ++read)
        if (ownerOfPort(readUdp(owners), port) == 0) corrected = read;
    EXPECT_NE(corrected, 0u) << "still owned after " << SocketOwners::kCheckEvery << " reads";
    for (int read = 0; read < 3; ++read) {
        const Read again = readUdp(owners);
        EXPECT_EQ(ownerOfPort(again, port), 0);
        // The company kept its owner through every check.
        EXPECT_EQ(std::count_if(again.entries.begin(), again.entries.end(),
                                [](const SocketEntry& entry) { return entry.pid == ::getpid(); }),
                  company);
    }
    SocketOwners fresh;
    EXPECT_EQ(ownerOfPort(readUdp(fresh), port), 0);
}

} // namespace
} // namespace corvane::net
