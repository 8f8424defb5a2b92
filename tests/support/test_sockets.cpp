#include "tests/support/test_sockets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace corvane::test {

namespace {

std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

std::string roomForDescriptors(size_t count) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::strerror(errno);
    const rlim_t wanted = rlim_t(count) + 256;
    if (limit.rlim_cur >= wanted) return {};
    limit.rlim_cur = wanted;
    limit.rlim_max = std::max(limit.rlim_max, wanted);
    if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return {};
    return "cannot hold " + std::to_string(count) + " more descriptors: " + std::strerror(errno);
}

net::SocketAddress socketAddressOf(const std::string& address, uint16_t port) {
    const std::optional<proto::IpAddress> parsed = proto::IpAddress::parse(address);
    if (!parsed) throw std::runtime_error("not an IP address: " + address);
    return net::toSocketAddress(*parsed, port);
}

int boundSocket(const std::string& address, uint16_t port, int type) {
    const net::SocketAddress local = socketAddressOf(address, port);
    const int fd = ::socket(local.family(), type | SOCK_CLOEXEC, 0);
    if (fd < 0) throw systemError("socket");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, local.get(), local.length) != 0) {
        const auto error = systemError("bind " + address + " port " + std::to_string(port));
        ::close(fd);
        throw error;
    }
    return fd;
}

uint16_t localPort(int fd) {
    net::SocketAddress local;
    ::getsockname(fd, local.get(), &local.length);
    return net::portOf(local);
}

bool waitUnlessWoken(int fd, short events, int wake, int timeoutMs) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && fds[1].revents == 0;
    }
}

WakePipe::WakePipe() {
    if (::pipe2(ends_, O_CLOEXEC) != 0) throw systemError("pipe");
}

WakePipe::~WakePipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
}

void WakePipe::fire() {
    const char byte = 1;
    while (::write(ends_[1], &byte, 1) < 0 && errno == EINTR) {
    }
}

} // namespace corvane::test
