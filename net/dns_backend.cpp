// DNS exchanges: one query carried to one server over UDP or TCP (with the
// two-byte length of RFC 1035), on a thread of its own and under one deadline,
// and the system resolver's server list.
//
// The server list comes from the resolver configuration files (see
// net/resolver_config.h), the same reading the interface backend shows.
//
// An answer counts only when it carries the query's id, has QR set and asks
// the query's question (or, for an error answer, no question at all). Anything
// else that arrives is passed over and the wait goes on, so that a sender off
// the path has to guess a random id and a random source port and still cannot
// slip in an answer to another question. When the wait then ends without an
// answer, what was passed over goes with the result, so that the caller can
// tell a server that answers wrongly from one that stays silent.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/resolver_config.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"
#include "net/worker_thread.h"

#include "proto/byte_order.h"
#include "proto/byte_reader.h"
#include "proto/dns_message.h"
#include "proto/dns_name.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t headerSize = 12;
constexpr size_t udpBufferSize = 65536;
constexpr size_t maxTcpMessage = 65535;
constexpr uint8_t qrBit = 0x80;     // in the third header byte
constexpr uint8_t rcodeBits = 0x0F; // in the fourth header byte

using proto::read16;
using Question = proto::DnsQuestion;

// The question section of a message, read without rendering anything else.
std::optional<std::vector<Question>> readQuestions(std::span<const uint8_t> message) {
    proto::ByteReader reader(message);
    uint16_t count = 0;
    if (!reader.skip(4) || !reader.u16(count) || !reader.skip(headerSize - 6)) return std::nullopt;
    std::vector<Question> questions;
    // Each question takes at least five bytes.
    questions.reserve(std::min<size_t>(count, reader.remaining() / 5));
    for (uint16_t i = 0; i < count; ++i)
        if (!proto::readDnsQuestion(reader, questions.emplace_back())) return std::nullopt;
    return questions;
}

// What an answer must match: the query's id and, when they can be read, its
// questions.
struct QueryKey {
    explicit QueryKey(std::span<const uint8_t> query)
        : id{query[0], query[1]}, questions(readQuestions(query)) {}

    bool answeredBy(std::span<const uint8_t> reply) const {
        if (reply.size() < headerSize || reply[0] != id[0] || reply[1] != id[1]) return false;
        if ((reply[2] & qrBit) == 0) return false;
        // A query whose questions cannot be read has only its id to go by.
        if (!questions) return true;
        const uint16_t count = read16(reply, 4);
        if (count == 0) {
            if (questions->empty()) return true;
            // Some servers leave the question out of an error answer. The
            // extended part of the code sits in the OPT record.
            if ((reply[3] & rcodeBits) != 0) return true;
            const auto parsed = proto::parseDnsMessage(reply);
            if (!parsed) return false;
            if (parsed->rcode != 0) return true;
            // NetBIOS node status answers never repeat the question; such an
            // answer counts only when its first record is about the asked
            // name, type and class.
            if (questions->size() != 1 || parsed->answers.empty()) return false;
            const proto::DnsRecord& record = parsed->answers.front();
            const Question& q = questions->front();
            return record.type == q.type && record.dnsClass == q.dnsClass &&
                   record.name.sameAs(q.name);
        }
        if (count != questions->size()) return false;
        const auto asked = readQuestions(reply);
        if (!asked) return false;
        for (size_t i = 0; i < asked->size(); ++i) {
            const Question& a = (*asked)[i];
            const Question& q = (*questions)[i];
            if (a.type != q.type || a.dnsClass != q.dnsClass || !a.name.sameAs(q.name))
                return false;
        }
        return true;
    }

    std::array<uint8_t, 2> id;
    std::optional<std::vector<Question>> questions;
};

// One exchange on its own thread.
class Exchange {
public:
    explicit Exchange(const DnsExchange& request)
        : request(request), key(request.message), start(Clock::now()),
          deadline(start + limited(request.timeoutMs)) {}

    DnsExchangeResult run() {
        const SocketAddress address = toSocketAddress(request.server, request.port);
        if (request.transport == DnsExchange::Transport::Tcp)
            runTcp(address);
        else
            runUdp(address);
        // The socket is closed before the result is handed on.
        fd.reset();
        return std::move(result);
    }

private:
    // A time-out far beyond any use still gives a deadline in the future
    // rather than one that wrapped around into the past.
    static std::chrono::milliseconds limited(int64_t timeoutMs) {
        constexpr int64_t longest = int64_t{1} << 40; // about 35 years
        return std::chrono::milliseconds(std::min(timeoutMs, longest));
    }

    void finish(DnsExchangeResult::Status status, std::string message = {}) {
        result.status = status;
        result.message = std::move(message);
        result.elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    bool fail(int error) {
        finish(DnsExchangeResult::Status::Error, errorText(error));
        return false;
    }
    bool refusedOr(int error) {
        if (error == ECONNREFUSED)
            finish(DnsExchangeResult::Status::Refused);
        else
            fail(error);
        return false;
    }
    void answered(std::vector<uint8_t> reply) {
        result.reply = std::move(reply);
        finish(DnsExchangeResult::Status::Answered);
    }

    // A message that answers nothing: the first one with the query's id is
    // kept, else the first of all.
    void passOver(std::span<const uint8_t> message) {
        const bool withId =
            message.size() >= 2 && message[0] == key.id[0] && message[1] == key.id[1];
        if (passedOver && (passedWithId || !withId)) return;
        passedOver.emplace(message.begin(), message.end());
        passedWithId = withId;
    }
    // The exchange ended without an answer: by the deadline, or because the
    // server closed.
    void unanswered(DnsExchangeResult::Status status, std::string message = {}) {
        finish(status, std::move(message));
        result.ignored = std::move(passedOver);
    }

    // Waits until the socket is ready for events: false with the outcome
    // decided when the deadline passes or poll fails.
    bool waitFor(short events) {
        for (;;) {
            const auto left = deadline - Clock::now();
            const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (remaining <= 0) {
                unanswered(DnsExchangeResult::Status::TimedOut);
                return false;
            }
            pollfd entry{fd.get(), events, 0};
            const int ready =
                ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(remaining, INT_MAX)));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return fail(errno);
        }
    }

    // A connected socket takes datagrams from the server's address and port
    // only, and reports an ICMP port unreachable as ECONNREFUSED.
    void runUdp(const SocketAddress& address) {
        fd.reset(
            ::socket(address.family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP));
        if (!fd) {
            fail(errno);
            return;
        }
        if (::connect(fd.get(), address.get(), address.length) != 0) {
            fail(errno);
            return;
        }
        // Sent once: retries are the caller's business.
        if (::send(fd.get(), request.message.data(), request.message.size(), MSG_NOSIGNAL) < 0) {
            refusedOr(errno);
            return;
        }
        std::vector<uint8_t> buffer(udpBufferSize);
        for (;;) {
            if (!waitFor(POLLIN)) return;
            const ssize_t n = ::recv(fd.get(), buffer.data(), buffer.size(), 0);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                refusedOr(errno);
                return;
            }
            const std::span<const uint8_t> datagram(buffer.data(), static_cast<size_t>(n));
            if (key.answeredBy(datagram)) {
                buffer.resize(static_cast<size_t>(n));
                answered(std::move(buffer));
                return;
            }
            passOver(datagram);
        }
    }

    void runTcp(const SocketAddress& address) {
        // The two-byte length cannot say more; a cut length would send the
        // server the rest of the query as a message of its own.
        if (request.message.size() > maxTcpMessage) {
            fail(EMSGSIZE);
            return;
        }
        // Linux has no SO_NOSIGPIPE; every send passes MSG_NOSIGNAL instead.
        fd.reset(
            ::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
        if (!fd) {
            fail(errno);
            return;
        }
        if (!connect(address) || !sendFrame()) return;
        // The server may send other messages before the answer to this query.
        for (;;) {
            uint8_t prefix[2];
            if (!readExactly(prefix, sizeof prefix)) return;
            std::vector<uint8_t> reply(static_cast<size_t>(prefix[0] << 8 | prefix[1]));
            if (!readExactly(reply.data(), reply.size())) return;
            if (key.answeredBy(reply)) {
                answered(std::move(reply));
                return;
            }
            passOver(reply);
        }
    }

    bool connect(const SocketAddress& address) {
        if (::connect(fd.get(), address.get(), address.length) == 0) return true;
        if (errno != EINPROGRESS) return refusedOr(errno);
        if (!waitFor(POLLOUT)) return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return fail(errno);
        return error == 0 || refusedOr(error);
    }

    bool sendFrame() {
        const size_t size = request.message.size();
        std::vector<uint8_t> frame;
        frame.reserve(size + 2);
        frame.push_back(static_cast<uint8_t>(size >> 8));
        frame.push_back(static_cast<uint8_t>(size));
        frame.insert(frame.end(), request.message.begin(), request.message.end());
        size_t sent = 0;
        while (sent < frame.size()) {
            const ssize_t n =
                ::send(fd.get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n >= 0) {
                sent += static_cast<size_t>(n);
            } else if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitFor(POLLOUT)) return false;
            } else {
                return fail(errno);
            }
        }
        return true;
    }

    bool readExactly(uint8_t* out, size_t size) {
        size_t done = 0;
        while (done < size) {
            if (!waitFor(POLLIN)) return false;
            const ssize_t n = ::recv(fd.get(), out + done, size - done, 0);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n == 0) {
                unanswered(DnsExchangeResult::Status::Error,
                           "The server closed the connection before it answered.");
                return false;
            } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                return fail(errno);
            }
        }
        return true;
    }

    const DnsExchange& request;
    const QueryKey key;
    const Clock::time_point start;
    const Clock::time_point deadline;
    UniqueFd fd;
    DnsExchangeResult result;
    std::optional<std::vector<uint8_t>> passedOver;
    bool passedWithId = false;
};

class SocketDnsBackend final : public DnsBackend {
public:
    // The servers systemd-resolved forwards to where it runs, else those of
    // resolv.conf, in their order; entries that are no address are skipped.
    std::vector<SystemDnsServer> systemServers() override {
        SystemResolverConfig config = readSystemResolverConfig();
        std::vector<proto::IpAddress>& addresses =
            config.resolved && !config.upstream.servers.empty() ? config.upstream.servers
                                                                : config.global.servers;
        std::vector<SystemDnsServer> servers;
        servers.reserve(addresses.size());
        for (proto::IpAddress& address : addresses)
            servers.push_back({std::move(address), {}});
        return servers;
    }

    void exchange(EventLoop& loop, const DnsExchange& request,
                  std::function<void(const DnsExchangeResult&)> callback) override {
        if (request.message.size() < 2) {
            DnsExchangeResult result;
            result.message = "Not a DNS message";
            loop.post(
                [callback = std::move(callback), result = std::move(result)] { callback(result); });
            return;
        }
        runOnWorkerThread(
            loop, [request] { return Exchange(request).run(); }, std::move(callback));
    }
};

} // namespace

std::unique_ptr<DnsBackend> createSystemDnsBackend() {
    return std::make_unique<SocketDnsBackend>();
}

} // namespace corvane::net
