#include "tests/support/whois_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

constexpr size_t maxQueryBytes = 65536;

struct Endpoint {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

Endpoint endpointOf(const std::string& address, uint16_t port) {
    Endpoint e;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&e.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&e.storage);
    if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        e.length = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        e.length = sizeof(sockaddr_in6);
    } else {
        throw std::runtime_error("not an IP address: " + address);
    }
    return e;
}

int boundSocket(const std::string& address, uint16_t port) {
    Endpoint e = endpointOf(address, port);
    int fd = ::socket(e.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&e.storage), e.length) != 0) {
        int error = errno;
        ::close(fd);
        throw std::runtime_error("bind " + address + ":" + std::to_string(port) + ": " +
                                 std::strerror(error));
    }
    return fd;
}

uint16_t localPort(int fd) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length);
    if (storage.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

// Waits until fd is ready for events or the wake pipe fires; false on the
// latter (or on a poll failure).
bool waitFor(int fd, short events, int wake, int timeoutMs = -1) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (fds[1].revents != 0) return false;
        return true;
    }
}

} // namespace

WhoisTestServer::WhoisTestServer(const std::string& address, uint16_t port, WhoisScript script)
    : script_(std::move(script)) {
    listener_ = boundSocket(address, port);
    if (::listen(listener_, 64) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        int error = errno;
        ::close(listener_);
        throw std::runtime_error(std::string("listen: ") + std::strerror(error));
    }
    port_ = localPort(listener_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

WhoisTestServer::WhoisTestServer(const std::string& address, uint16_t port, std::string answer)
    : WhoisTestServer(address, port, [answer = std::move(answer)](const std::string&) {
          return WhoisReply{answer};
      }) {}

WhoisTestServer::~WhoisTestServer() {
    char byte = 1;
    while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    acceptor_.join();
    for (auto& worker : workers_)
        worker.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::vector<std::string> WhoisTestServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> WhoisTestServer::queries() const {
    std::vector<std::string> result = received();
    for (auto& q : result)
        if (auto end = q.find("\r\n"); end != std::string::npos) q.resize(end);
    return result;
}

void WhoisTestServer::acceptLoop() {
    while (waitFor(listener_, POLLIN, wake_[0])) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        ++connections_;
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void WhoisTestServer::serve(int fd) {
    std::string data;
    char buffer[4096];
    bool open = true;
    while (data.find("\r\n") == std::string::npos && data.size() < maxQueryBytes) {
        if (!waitFor(fd, POLLIN, wake_[0])) {
            open = false;
            break;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            data.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    {
        std::lock_guard lock(mutex_);
        received_.push_back(data);
    }
    WhoisReply reply;
    if (open) {
        std::string query = data.substr(0, data.find("\r\n"));
        reply = script_(query);
    }

    size_t sent = 0;
    while (open && sent < reply.text.size()) {
        ssize_t n = ::send(fd, reply.text.data() + sent, reply.text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            open = waitFor(fd, POLLOUT, wake_[0]);
        } else {
            open = false; // the client went away
        }
    }

    if (open && reply.stall) {
        // Hold the connection until the server goes or the client closes.
        while (waitFor(fd, POLLIN, wake_[0])) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
    } else if (open && reply.reset) {
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else if (open) {
        // An orderly close: send FIN, then let the client read to the end and
        // close first, so that no unread byte turns the close into a reset.
        ::shutdown(fd, SHUT_WR);
        while (waitFor(fd, POLLIN, wake_[0], 2000)) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
    }
    ::close(fd);
}

uint16_t closedTcpPort(const std::string& address) {
    int fd = boundSocket(address, 0);
    uint16_t port = localPort(fd);
    ::close(fd);
    return port;
}

} // namespace corvane::test
