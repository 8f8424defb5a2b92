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
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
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

// The endpoint as a key: family, address bytes (the zone left out) and port.
std::string endpointKey(const proto::IpAddress& address, uint16_t port) {
    std::string key(1, static_cast<char>(address.family));
    key.append(reinterpret_cast<const char*>(address.bytes.data()), address.bytes.size());
    key.push_back(static_cast<char>(port >> 8));
    key.push_back(static_cast<char>(port));
    return key;
}

std::optional<std::string> endpointKeyOf(const SocketAddress& address) {
    const auto ip = ipAddressOf(address);
    if (!ip) return std::nullopt;
    return endpointKey(*ip, portOf(address));
}

// The connects of this process in flight, by their local endpoints. A probe
// to a port of this machine can meet one of them instead of a listener: its
// own SYN when the ephemeral port chosen is the one asked for, or, in a TCP
// simultaneous open, the probe whose local port it targets while that probe
// targets its own. Either opens though nothing listens there.
class OwnConnects {
public:
    struct Entry {
        std::string target;
        bool metOwn = false; // connected to another of these, found by that one
    };
    using Handle = std::multimap<std::string, Entry>::iterator;

    // The lock is held across connect() and the registration, so a connect
    // that completes (even inside its own connect()) finds every probe whose
    // SYN could have reached it already registered.
    std::mutex mutex;

    // Registers the socket just connected toward target; empty when its
    // local endpoint cannot be read.
    std::optional<Handle> add(int fd, const std::string& target) {
        SocketAddress local;
        if (::getsockname(fd, local.get(), &local.length) != 0) return std::nullopt;
        const auto key = endpointKeyOf(local);
        if (!key) return std::nullopt;
        return byLocal.emplace(*key, Entry{target});
    }

    // Whether the socket is connected to one of this process's probes (itself
    // included); marks that one too, so it knows when it looks after this
    // socket has gone.
    bool metOwn(int fd, Handle self) {
        if (self->second.metOwn) return true;
        SocketAddress peer;
        if (::getpeername(fd, peer.get(), &peer.length) != 0) return false;
        const auto peerKey = endpointKeyOf(peer);
        if (!peerKey) return false;
        const auto [first, last] = byLocal.equal_range(*peerKey);
        for (auto other = first; other != last; ++other) {
            if (other->second.target != self->first) continue;
            other->second.metOwn = true;
            self->second.metOwn = true;
            return true;
        }
        return false;
    }

    void remove(Handle self) { byLocal.erase(self); }

private:
    std::multimap<std::string, Entry> byLocal;
};

// Never destroyed: detached probe threads may still use it at exit.
OwnConnects& ownConnects() {
    static OwnConnects* connects = new OwnConnects;
    return *connects;
}

ConnectResult attempt(const ConnectRequest& request) {
    const SocketAddress address = toSocketAddress(request.address, request.port);
    // Close-on-exec, so that no program the process starts inherits a probe.
    // No data is ever written, so nothing here can raise SIGPIPE.
    const int fd = ::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return failure(errno);

    OwnConnects& own = ownConnects();
    std::optional<OwnConnects::Handle> registered;
    ConnectResult result;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        result = failure(errno);
    } else {
        const auto start = Clock::now();
        int error = 0;
        {
            std::lock_guard lock(own.mutex);
            if (::connect(fd, address.get(), address.length) != 0) error = errno;
            if (error == 0 || error == EINPROGRESS)
                registered = own.add(fd, endpointKey(request.address, request.port));
        }
        if (error == EINPROGRESS)
            result = awaitConnect(
                fd, start,
                start + std::min(std::chrono::milliseconds(request.timeoutMs), kLongestWait));
        else
            result = classify(error, start);
    }
    bool connected = result.kind == ConnectResult::Kind::Open;
    if (registered) {
        std::lock_guard lock(own.mutex);
        // Asked whatever the result, so that a partner still waiting learns of it.
        if (own.metOwn(fd, *registered)) {
            // Nothing listens on a port reached by meeting one's own probe.
            if (result.kind == ConnectResult::Kind::Open)
                result.kind = ConnectResult::Kind::Refused;
            connected = true;
        }
        own.remove(*registered);
    }
    if (connected) {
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
