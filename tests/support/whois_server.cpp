#include "tests/support/whois_server.h"

#include "tests/support/test_sockets.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

constexpr size_t maxQueryBytes = 65536;

} // namespace

WhoisTestServer::WhoisTestServer(const std::string& address, uint16_t port, WhoisScript script)
    : script_(std::move(script)) {
    listener_ = boundSocket(address, port, SOCK_STREAM);
    if (::listen(listener_, 64) != 0) {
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
    wake_.fire();
    acceptor_.join();
    for (auto& worker : workers_)
        worker.join();
    ::close(listener_);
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
    while (waitUnlessWoken(listener_, POLLIN, wake_.fd())) {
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
        if (!waitUnlessWoken(fd, POLLIN, wake_.fd())) {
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
            open = waitUnlessWoken(fd, POLLOUT, wake_.fd());
        } else {
            open = false; // the client went away
        }
    }

    if (open && reply.stall) {
        // Hold the connection until the server goes or the client closes.
        while (waitUnlessWoken(fd, POLLIN, wake_.fd())) {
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
        while (waitUnlessWoken(fd, POLLIN, wake_.fd(), 2000)) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
    }
    ::close(fd);
}

uint16_t closedTcpPort(const std::string& address) {
    int fd = boundSocket(address, 0, SOCK_STREAM);
    uint16_t port = localPort(fd);
    ::close(fd);
    return port;
}

} // namespace corvane::test
