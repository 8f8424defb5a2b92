// TCP connect probes: one non-blocking connection attempt per request, all of
// them watched by one poller thread, closed again at once without sending anything.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;

// The kernel gives up on a connect after a few minutes of SYN retries, so a
// longer deadline changes nothing; capping it keeps the arithmetic in range.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(24);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where the errno of an attempt came from: connect() itself, before anything
// was sent, or the socket's error once the SYN was under way.
enum class Stage { Connect, AfterSyn };

// The outcome of a finished attempt, from the errno it ended with (0: connected).
ConnectResult classify(int error, Clock::time_point start, Stage stage = Stage::Connect) {
    ConnectResult result;
    // An ICMPv6 administratively-prohibited answer (or a reject route's or
    // a failed source policy's) to the SYN arrives as EACCES, the same errno
    // a local refusal gives connect() itself: only the stage tells them apart.
    if (error == EACCES && stage == Stage::AfterSyn) {
        result.kind = ConnectResult::Kind::Unreachable;
        result.unreachable = ProbeResult::Unreachable::Prohibited;
        result.elapsedMs = millisecondsSince(start);
        return result;
    }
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

// The connects of this process in flight, by their targets. A probe to a
// port of this machine can meet one of them instead of a listener: its own
// SYN when the ephemeral port chosen is the one asked for, or, in a TCP
// simultaneous open, the probe whose local port it targets while that probe
// targets its own. Either opens though nothing listens there. Local
// endpoints are read only once a probe has a peer, so a refused or silent
// port costs no look at its socket.
class OwnConnects {
public:
    struct Entry {
        int fd = -1;         // open while registered: it is removed before it is closed
        bool metOwn = false; // connected to another of these, found by that one
    };
    using Handle = std::multimap<std::string, Entry>::iterator;

    // The lock is held across connect() and the registration, so a connect
    // that completes (even inside its own connect()) finds every probe whose
    // SYN could have reached it already registered.
    std::mutex mutex;

    Handle add(int fd, std::string target) {
        return byTarget.emplace(std::move(target), Entry{fd});
    }

    // Whether the socket is connected to one of this process's probes (itself
    // included): one whose target is this socket's local endpoint and whose
    // local endpoint is this socket's peer. Marks that one too, so it knows
    // when it looks after this socket has gone. The peer is read from the
    // socket unless given.
    bool metOwn(Handle self, const SocketAddress* knownPeer) {
        if (self->second.metOwn) return true;
        SocketAddress peer;
        if (knownPeer != nullptr)
            peer = *knownPeer;
        else if (::getpeername(self->second.fd, peer.get(), &peer.length) != 0)
            return false;
        const auto peerKey = endpointKeyOf(peer);
        const auto localKey = localKeyOf(self->second.fd);
        if (!peerKey || !localKey) return false;
        const auto [first, last] = byTarget.equal_range(*localKey);
        for (auto other = first; other != last; ++other) {
            if (localKeyOf(other->second.fd) != peerKey) continue;
            other->second.metOwn = true;
            self->second.metOwn = true;
            return true;
        }
        return false;
    }

    void remove(Handle self) { byTarget.erase(self); }

private:
    static std::optional<std::string> localKeyOf(int fd) {
        SocketAddress local;
        if (::getsockname(fd, local.get(), &local.length) != 0) return std::nullopt;
        return endpointKeyOf(local);
    }

    std::multimap<std::string, Entry> byTarget;
};

// Never destroyed: a poller thread may still use it at exit.
OwnConnects& ownConnects() {
    static OwnConnects* connects = new OwnConnects;
    return *connects;
}

using Callback = std::function<void(const ConnectResult&)>;

// One attempt from its connect() to its result.
struct Attempt {
    UniqueFd fd;
    Clock::time_point start;
    std::optional<OwnConnects::Handle> registered;
    EventLoop::Poster poster;
    Callback callback;
};

// What is known of an ended attempt's peer. A socket whose pending error
// ended the attempt is closed and never had one, so it needs no look.
struct Peer {
    enum class Known { Unknown, None, Address } known = Known::Unknown;
    SocketAddress address;
};

// Ends an attempt whose outcome is known: applies the rule on meeting one's
// own probes, closes the socket and posts the result.
void finish(Attempt& attempt, ConnectResult result, const Peer& peer = {}) {
    bool connected = result.kind == ConnectResult::Kind::Open;
    if (attempt.registered) {
        OwnConnects& own = ownConnects();
        std::lock_guard lock(own.mutex);
        // Asked whatever the result, so that a partner still waiting learns of it.
        if (peer.known != Peer::Known::None &&
            own.metOwn(*attempt.registered,
                       peer.known == Peer::Known::Address ? &peer.address : nullptr)) {
            // Nothing listens on a port reached by meeting one's own probe.
            if (result.kind == ConnectResult::Kind::Open)
                result.kind = ConnectResult::Kind::Refused;
            connected = true;
        }
        own.remove(*attempt.registered);
    }
    if (connected) {
        // Closed by a reset, so that no TIME_WAIT holds the local port: a scan
        // would otherwise run out of ephemeral ports.
        const linger reset{1, 0};
        ::setsockopt(attempt.fd.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    attempt.fd.reset();
    attempt.poster.post(
        [callback = std::move(attempt.callback), result = std::move(result)] { callback(result); });
}

// The connects in progress of one backend, watched by one thread with epoll.
// The thread starts with the first request, holds the poller while it runs and
// ends once the backend is gone and its last attempt has ended, so a result
// still comes after the backend was destroyed.
class Poller : public std::enable_shared_from_this<Poller> {
public:
    Poller()
        : epollFd(::epoll_create1(EPOLL_CLOEXEC)),
          wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (epollFd && wakeFd) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = 0;
            if (::epoll_ctl(epollFd.get(), EPOLL_CTL_ADD, wakeFd.get(), &event) != 0)
                setupError = errno;
        } else {
            setupError = errno;
        }
    }

    void connect(EventLoop& loop, const ConnectRequest& request, Callback callback) {
        Attempt attempt;
        attempt.poster = loop.poster();
        attempt.callback = std::move(callback);
        std::unique_lock lock(mutex, std::defer_lock);
        // Once running, the thread stays until the backend is gone, so a set
        // flag needs no lock.
        if (!threadRunning.load(std::memory_order_acquire)) {
            lock.lock();
            if (!threadRunning.load(std::memory_order_relaxed)) {
                try {
                    std::thread([self = shared_from_this()] { self->run(); }).detach();
                    threadRunning.store(true, std::memory_order_release);
                } catch (const std::system_error& error) {
                    lock.unlock();
                    ConnectResult result;
                    result.message = threadFailureText(error);
                    post(attempt, std::move(result));
                    return;
                }
            }
            lock.unlock();
        }
        if (setupError != 0) return post(attempt, failure(setupError));

        const SocketAddress address = toSocketAddress(request.address, request.port);
        // Close-on-exec, so that no program the process starts inherits a
        // probe. No data is ever written, so nothing here can raise SIGPIPE.
        attempt.fd.reset(
            ::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
        if (!attempt.fd) return post(attempt, failure(errno));

        OwnConnects& own = ownConnects();
        attempt.start = Clock::now();
        int error = 0;
        // A connect within this machine has mostly ended by now; taking its
        // outcome at once spares the poller a wake-up. A pending error ends
        // it; a peer means it is connected; neither, and it is still going.
        int pending = 0;
        int pendingReadError = 0;
        {
            std::lock_guard ownLock(own.mutex);
            if (::connect(attempt.fd.get(), address.get(), address.length) != 0) error = errno;
            if (error == EINPROGRESS) {
                socklen_t length = sizeof pending;
                if (::getsockopt(attempt.fd.get(), SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
                    pendingReadError = errno;
            }
            // One that ended with an error while the lock was held never had
            // a peer and was never seen by another probe: it needs no entry.
            if (error == 0 || (error == EINPROGRESS && (pending == 0 || pendingReadError != 0)))
                attempt.registered =
                    own.add(attempt.fd.get(), endpointKey(request.address, request.port));
        }
        const auto deadline =
            attempt.start + std::min(std::chrono::milliseconds(request.timeoutMs), kLongestWait);
        if (error != EINPROGRESS) return finish(attempt, classify(error, attempt.start));
        if (deadline <= Clock::now()) return finish(attempt, timedOut());
        if (pendingReadError != 0) return finish(attempt, failure(pendingReadError));
        if (pending != 0)
            return finish(attempt, classify(pending, attempt.start, Stage::AfterSyn),
                          {Peer::Known::None, {}});
        Peer peer{Peer::Known::Address, {}};
        if (::getpeername(attempt.fd.get(), peer.address.get(), &peer.address.length) == 0)
            return finish(attempt, classify(0, attempt.start), peer);

        lock.lock();
        const uint64_t id = nextId++;
        epoll_event event{};
        event.events = EPOLLOUT | EPOLLONESHOT;
        event.data.u64 = id;
        if (::epoll_ctl(epollFd.get(), EPOLL_CTL_ADD, attempt.fd.get(), &event) != 0) {
            const int failed = errno;
            lock.unlock();
            return finish(attempt, failure(failed));
        }
        inFlight.emplace(id, Entry{std::move(attempt), deadlines.emplace(deadline, id)});
        // The thread only needs waking when it sleeps past the new deadline.
        if (deadline < wakeAt) {
            wakeAt = deadline;
            wake();
        }
    }

    // From the backend's destructor: the thread ends once nothing is in flight.
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        wake();
    }

private:
    struct Entry {
        Attempt attempt;
        std::multimap<Clock::time_point, uint64_t>::iterator deadline;
    };

    static ConnectResult timedOut() {
        ConnectResult result;
        result.kind = ConnectResult::Kind::TimedOut;
        return result;
    }

    // The result of an attempt whose socket is ready, and whether it may
    // have a peer.
    static std::pair<ConnectResult, Peer> outcome(const Attempt& attempt) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(attempt.fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return {failure(errno), Peer{}};
        return {classify(error, attempt.start, Stage::AfterSyn),
                Peer{error == 0 ? Peer::Known::Unknown : Peer::Known::None, {}}};
    }

    static void post(Attempt& attempt, ConnectResult result) {
        attempt.poster.post([callback = std::move(attempt.callback), result = std::move(result)] {
            callback(result);
        });
    }

    void wake() {
        const uint64_t one = 1;
        if (wakeFd) (void)!::write(wakeFd.get(), &one, sizeof one);
    }

    void run() {
        epoll_event events[256];
        struct Ended {
            Attempt attempt;
            ConnectResult result;
            Peer peer;
        };
        std::vector<Ended> ended;
        for (;;) {
            int timeout = -1;
            {
                std::lock_guard lock(mutex);
                if (released && inFlight.empty()) {
                    threadRunning.store(false, std::memory_order_relaxed);
                    return;
                }
                wakeAt = Clock::time_point::max();
                if (!deadlines.empty()) {
                    wakeAt = deadlines.begin()->first;
                    const auto left =
                        std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
                    timeout = static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
                }
            }
            const int count = ::epoll_wait(epollFd.get(), events, std::size(events), timeout);
            if (count < 0 && errno != EINTR) {
                // Cannot watch any longer: every attempt in flight ends with the reason.
                const int failed = errno;
                std::lock_guard lock(mutex);
                for (auto& [id, entry] : inFlight)
                    ended.push_back({std::move(entry.attempt), failure(failed), Peer{}});
                inFlight.clear();
                deadlines.clear();
            } else {
                std::lock_guard lock(mutex);
                for (int i = 0; i < count; ++i) {
                    const uint64_t id = events[i].data.u64;
                    if (id == 0) {
                        uint64_t drained;
                        (void)!::read(wakeFd.get(), &drained, sizeof drained);
                        continue;
                    }
                    const auto found = inFlight.find(id);
                    if (found == inFlight.end()) continue;
                    Attempt& attempt = found->second.attempt;
                    auto [result, peer] = outcome(attempt);
                    ended.push_back({std::move(attempt), std::move(result), peer});
                    deadlines.erase(found->second.deadline);
                    inFlight.erase(found);
                }
                const auto now = Clock::now();
                while (!deadlines.empty() && deadlines.begin()->first <= now) {
                    const auto found = inFlight.find(deadlines.begin()->second);
                    ended.push_back({std::move(found->second.attempt), timedOut(), Peer{}});
                    inFlight.erase(found);
                    deadlines.erase(deadlines.begin());
                }
            }
            for (auto& [attempt, result, peer] : ended)
                finish(attempt, std::move(result), peer);
            ended.clear();
        }
    }

    UniqueFd epollFd;
    UniqueFd wakeFd;
    int setupError = 0;

    std::mutex mutex; // guards everything below; threadRunning is only written under it
    std::atomic<bool> threadRunning{false};
    bool released = false;
    uint64_t nextId = 1; // 0 is the wake-up descriptor
    std::unordered_map<uint64_t, Entry> inFlight;
    std::multimap<Clock::time_point, uint64_t> deadlines;
    // When the thread's wait ends at the latest.
    Clock::time_point wakeAt = Clock::time_point::max();
};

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
    ~SocketConnectBackend() override { poller->release(); }

    void connect(EventLoop& loop, const ConnectRequest& request,
                 std::function<void(const ConnectResult&)> callback) override {
        poller->connect(loop, request, std::move(callback));
    }

private:
    std::shared_ptr<Poller> poller = std::make_shared<Poller>();
};

} // namespace

std::unique_ptr<ConnectBackend> createSystemConnectBackend() {
    raiseDescriptorLimit();
    return std::make_unique<SocketConnectBackend>();
}

} // namespace corvane::net
