// Whois over TCP in the RFC 3912 manner: connect, send the query line, read
// until the server closes. One thread and one connection per query, all under
// one deadline.

#include "net/whois_backend.h"

#include "net/backends.h"
#include "net/error_text.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"
#include "net/worker_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane::net {

std::string whoisQueryError(std::string_view query) {
    for (unsigned char c : query) {
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return "The query holds a line break or another control character.";
    }
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t readBufferSize = 16384;

// One exchange on its own thread; the result is filled in as it goes, so that a
// time-out or an error keeps whatever text came before it.
class Exchange {
public:
    explicit Exchange(const WhoisRequest& request)
        : request(request), start(Clock::now()), deadline(start + limited(request.timeoutMs)) {}

    WhoisResult run() {
        if (std::string problem = whoisQueryError(request.query); !problem.empty()) {
            fail(std::move(problem));
        } else {
            const SocketAddress address = toSocketAddress(request.server, request.port);
            // Close-on-exec so that no program the process starts inherits the
            // connection. Linux has no SO_NOSIGPIPE; every send passes
            // MSG_NOSIGNAL instead.
            fd.reset(::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
            if (!fd) {
                fail(errorText(errno));
            } else if (makeNonBlocking() && connect(address) && sendQuery()) {
                readAnswer();
            }
        }
        fd.reset();
        result.elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return std::move(result);
    }

private:
    // A time-out far beyond any use still gives a deadline in the future
    // rather than one that wrapped around into the past.
    static std::chrono::milliseconds limited(int64_t timeoutMs) {
        constexpr int64_t longest = int64_t{1} << 40; // about 35 years
        return std::chrono::milliseconds(std::min(timeoutMs, longest));
    }

    void fail(std::string message) {
        result.status = WhoisResult::Status::Error;
        result.message = std::move(message);
    }

    // Waits until fd is ready for events: false with the status set when the
    // deadline passes or poll fails.
    bool waitFor(short events) {
        for (;;) {
            const auto left = deadline - Clock::now();
            const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (remaining <= 0) {
                result.status = WhoisResult::Status::TimedOut;
                return false;
            }
            pollfd entry{fd.get(), events, 0};
            const int ready =
                ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(remaining, INT_MAX)));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) {
                fail(errorText(errno));
                return false;
            }
        }
    }

    bool makeNonBlocking() {
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) < 0) {
            fail(errorText(errno));
            return false;
        }
        return true;
    }

    bool connectFailed(int error) {
        if (error == ECONNREFUSED)
            result.status = WhoisResult::Status::Refused;
        else
            fail(errorText(error));
        return false;
    }

    bool connect(const SocketAddress& address) {
        if (::connect(fd.get(), address.get(), address.length) == 0) return true;
        if (errno != EINPROGRESS) return connectFailed(errno);
        if (!waitFor(POLLOUT)) return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        return error == 0 || connectFailed(error);
    }

    bool sendQuery() {
        std::string line;
        line.reserve(request.query.size() + 2);
        line.append(request.query).append("\r\n");
        size_t sent = 0;
        while (sent < line.size()) {
            const ssize_t n =
                ::send(fd.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n >= 0) {
                sent += static_cast<size_t>(n);
            } else if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitFor(POLLOUT)) return false;
            } else {
                fail(errorText(errno));
                return false;
            }
        }
        return true;
    }

    void readAnswer() {
        char buffer[readBufferSize];
        for (;;) {
            if (!waitFor(POLLIN)) return;
            const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
            if (n > 0) {
                const uint64_t space = request.maxBytes - result.text.size();
                const auto count = static_cast<uint64_t>(n);
                result.text.append(buffer, static_cast<size_t>(std::min(space, count)));
                if (space < count) {
                    // The rest of the answer is not read.
                    result.truncated = true;
                    result.status = WhoisResult::Status::Ok;
                    return;
                }
            } else if (n == 0) {
                result.status = WhoisResult::Status::Ok;
                return;
            } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                fail(errorText(errno));
                return;
            }
        }
    }

    const WhoisRequest& request;
    const Clock::time_point start;
    const Clock::time_point deadline;
    UniqueFd fd;
    WhoisResult result;
};

class SocketWhoisBackend final : public WhoisBackend {
public:
    void query(EventLoop& loop, const WhoisRequest& request,
               std::function<void(const WhoisResult&)> callback) override {
        runOnWorkerThread(
            loop, [request] { return Exchange(request).run(); }, std::move(callback));
    }
};

} // namespace

std::unique_ptr<WhoisBackend> createSystemWhoisBackend() {
    return std::make_unique<SocketWhoisBackend>();
}

} // namespace corvane::net
