// TCP connect probes: one non-blocking connection attempt per request, on a
// thread of its own, closed again at once without sending anything.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/socket_address.h"
#include "net/worker_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;

// The kernel gives up on a connect after a few minutes of SYN retries, so a
// longer deadline changes nothing; capping it keeps the arithmetic in range.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(24);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The outcome of a finished attempt, from the errno it ended with (0: connected).
ConnectResult classify(int error, Clock::time_point start) {
    ConnectResult result;
    switch (error) {
    case 0:
        result.kind = ConnectResult::Kind::Open;
        result.elapsedMs = millisecondsSince(start);
        break;
    case ECONNREFUSED:
        result.kind = ConnectResult::Kind::Refused;
        result.elapsedMs = millisecondsSince(start);
        break;
    case ETIMEDOUT:
        result.kind = ConnectResult::Kind::TimedOut;
        break;
    case ENETDOWN:
    case ENETUNREACH:
        result.kind = ConnectResult::Kind::Unreachable;
        result.unreachable = ProbeResult::Unreachable::Network;
        result.elapsedMs = millisecondsSince(start);
        break;
    case EHOSTDOWN:
    case EHOSTUNREACH:
        result.kind = ConnectResult::Kind::Unreachable;
        result.unreachable = ProbeResult::Unreachable::Host;
        result.elapsedMs = millisecondsSince(start);
        break;
    default:
        result.message = errorText(error);
        break;
    }
    return result;
}

ConnectResult failure(int error) {
    ConnectResult result;
    result.message = errorText(error);
    return result;
}

// Waits for the connect in progress on fd to finish, or for the deadline.
ConnectResult awaitConnect(int fd, Clock::time_point start, Clock::time_point deadline) {
    for (;;) {
        const auto left = deadline - Clock::now();
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (remaining <= 0) {
            ConnectResult result;
            result.kind = ConnectResult::Kind::TimedOut;
            return result;
        }
        pollfd entry{fd, POLLOUT, 0};
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(remaining, INT_MAX)));
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return failure(errno);
            return classify(error, start);
        }
        if (ready < 0 && errno != EINTR) return failure(errno);
    }
}

// A connect to a port of this machine can come from that very port (the
// ephemeral port chosen equals the one asked for); it then meets its own SYN
// and opens although nothing listens there.
bool connectedToItself(int fd) {
    SocketAddress local;
    SocketAddress peer;
    if (::getsockname(fd, local.get(), &local.length) != 0 ||
        ::getpeername(fd, peer.get(), &peer.length) != 0)
        return false;
    const auto localAddress = ipAddressOf(local);
    const auto peerAddress = ipAddressOf(peer);
    return localAddress && peerAddress && portOf(local) == portOf(peer) &&
           proto::compareAddresses(*localAddress, *peerAddress) == 0;
}

ConnectResult attempt(const ConnectRequest& request) {
    const SocketAddress address = toSocketAddress(request.address, request.port);
    // Close-on-exec, so that no program the process starts inherits a probe.
    // No data is ever written, so nothing here can raise SIGPIPE.
    const int fd = ::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return failure(errno);

    ConnectResult result;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        result = failure(errno);
    } else {
        const auto start = Clock::now();
        if (::connect(fd, address.get(), address.length) == 0)
            result = classify(0, start);
        else if (errno == EINPROGRESS)
            result = awaitConnect(
                fd, start,
                start + std::min(std::chrono::milliseconds(request.timeoutMs), kLongestWait));
        else
            result = classify(errno, start);
    }
    if (result.kind == ConnectResult::Kind::Open) {
        // Nothing listens on a port reached by meeting oneself: it is closed.
        if (connectedToItself(fd)) result.kind = ConnectResult::Kind::Refused;
        // Closed by a reset, so that no TIME_WAIT holds the local port: a scan
        // would otherwise run out of ephemeral ports.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    ::close(fd);
    return result;
}

// Each attempt in flight holds a descriptor; a port scan keeps hundreds open,
// more than the usual soft limit of 1024 allows.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

class SocketConnectBackend final : public ConnectBackend {
public:
    void connect(EventLoop& loop, const ConnectRequest& request,
                 std::function<void(const ConnectResult&)> callback) override {
        runOnWorkerThread(
            loop, [request] { return attempt(request); }, std::move(callback));
    }
};

} // namespace

std::unique_ptr<ConnectBackend> createSystemConnectBackend() {
    raiseDescriptorLimit();
    return std::make_unique<SocketConnectBackend>();
}

} // namespace corvane::net
