#pragma once
// The one owner of a file descriptor in net/: move-only, closes what it holds
// when it goes, so that no early return leaks a socket or a file.

#include <unistd.h>
#include <utility>

namespace corvane::net {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes ownership of fd; a negative value (a failed open) holds nothing.
    explicit UniqueFd(int fd) : fd_(fd < 0 ? -1 : fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Hands the descriptor to the caller, who closes it from now on.
    [[nodiscard]] int release() { return std::exchange(fd_, -1); }

    // Closes what is held and takes fd instead. close() is not retried on
    // EINTR: on Linux the descriptor is gone either way.
    void reset(int fd = -1) {
        const int old = std::exchange(fd_, fd < 0 ? -1 : fd);
        if (old >= 0) ::close(old);
    }

private:
    int fd_ = -1;
};

} // namespace corvane::net
