#include "net/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace corvane::net {
namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesExactlyOnceWhereverOwnershipEnds) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    {
        UniqueFd first(readEnd);
        UniqueFd moved(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(moved.get(), readEnd);

        UniqueFd assigned(writeEnd);
        assigned = std::move(moved); // closes the write end, takes the read end
        EXPECT_FALSE(isOpen(writeEnd));
        EXPECT_TRUE(isOpen(readEnd));
    }
    EXPECT_FALSE(isOpen(readEnd));

    ASSERT_EQ(::pipe(ends), 0);
    UniqueFd kept(ends[0]);
    const int handedOver = UniqueFd(ends[1]).release();
    EXPECT_TRUE(isOpen(handedOver));
    ::close(handedOver);
    kept.reset();
    EXPECT_FALSE(isOpen(ends[0]));
    EXPECT_FALSE(UniqueFd(-1).valid());
}

} // namespace
} // namespace corvane::net
