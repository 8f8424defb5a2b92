// The probe backend: ICMP and ICMPv6 echoes over the unprivileged datagram
// ("ping") sockets of Linux, and name resolution through the C library.
//
// A ping socket's echo identifier is its local port: the kernel writes it into
// every request and hands the socket only the replies and ICMP errors that
// carry it. Each family therefore keeps one socket bound to the identifier of
// its current number block; when the sequence passes 65535 and the identifier
// moves on, a socket bound to the new identifier takes over and the old one is
// closed by the receiver once none of its echoes is pending. Replies arrive
// without their IP header (the TTL comes as a control message), and ICMP
// errors arrive only on the error queue, quoting our request.
//
// Where the system refuses ping sockets (Debian's ping_group_range) but the
// process holds CAP_NET_RAW, that family uses one raw socket instead: the
// identifier is then ours to write, drawn at random and drawn again when the
// sequence wraps, and the socket sees every ICMP message of the host, so
// replies and errors alike are matched by identifier, sequence and address
// against the table, errors through the request they quote.
//
// The thread that sends reads what came during its sendto, which is every
// answer from this host; the receiver thread polls the sockets only while
// echoes are pending beyond that, and is woken when one is handed to it.
//
// Round trips run from a clock reading just before sendto to the kernel's
// receive time stamp of the answer (SO_TIMESTAMPNS, given for the error queue
// too), so the receiver's wake-up and the hand-offs are not counted.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/icmp_raw.h"
#include "net/socket_address.h"
#include "proto/icmp_echo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <random>
#include <span>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace corvane::net {

namespace {

using Family = proto::IpAddress::Family;
using TimePoint = EventLoop::TimePoint;
using Callback = std::function<void(const ProbeResult&)>;
using EchoKind = proto::EchoResponse::Kind;

constexpr size_t kV4 = 0;
constexpr size_t kV6 = 1;
constexpr int kMaxPayload = 65500;
constexpr size_t kSequenceCount = 65536;
constexpr size_t kReceiveBufferSize = 65536;
constexpr uint64_t kIdentifierStep = 65536;
// Identifiers tried when the wanted one is held by another ping socket.
constexpr int kBindAttempts = 64;
// Datagrams read from one socket per wake-up before the others get a turn.
constexpr int kReadsPerWake = 64;
// Sends per echo at most: a failed send may report an error that an earlier
// echo's ICMP error left pending on the socket (see sendOnce).
constexpr int kSendAttempts = 8;
constexpr int kReceiveBufferBytes = 1 << 20;
constexpr auto kLongestTimeout = std::chrono::hours(24 * 365);
constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoRequestV6 = 128;

TimePoint steadyNow() {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now());
}

// The kernel stamps with the wall clock, so the send is read on it too.
int64_t wallNowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// When an answer arrived: the kernel's stamp (0 when none came) and, should
// the wall clock have stepped in between, the receiver's own reading.
struct Arrival {
    int64_t kernelWallNs = 0;
    TimePoint steady{};
};

// The kernel's receive stamp among a received message's control messages.
int64_t kernelStampOf(msghdr& message) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS &&
            c->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
            timespec stamp{};
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            return int64_t{stamp.tv_sec} * 1'000'000'000 + stamp.tv_nsec;
        }
    }
    return 0;
}

uint16_t identifierOf(uint64_t counter) {
    return static_cast<uint16_t>(counter >> 16);
}
uint16_t sequenceOf(uint64_t counter) {
    return static_cast<uint16_t>(counter);
}

// 'a' to 'w', repeated: the payload of every echo is a prefix of this.
const std::array<uint8_t, kMaxPayload>& payloadPattern() {
    static const auto pattern = [] {
        std::array<uint8_t, kMaxPayload> bytes{};
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>('a' + i % 23);
        return bytes;
    }();
    return pattern;
}

ProbeResult errorResult(std::string message) {
    ProbeResult result;
    result.message = std::move(message);
    return result;
}

ProbeResult timeoutResult() {
    ProbeResult result;
    result.kind = ProbeResult::Kind::Timeout;
    return result;
}

// The probe outcome of a received message.
ProbeResult resultOf(EchoKind kind) {
    using K = ProbeResult::Kind;
    using U = ProbeResult::Unreachable;
    ProbeResult result;
    auto set = [&](K k, U u) {
        result.kind = k;
        result.unreachable = u;
    };
    switch (kind) {
    case EchoKind::Reply:
        set(K::Reply, U::None);
        break;
    case EchoKind::TimeExceeded:
        set(K::TtlExpired, U::None);
        break;
    case EchoKind::NetworkUnreachable:
        set(K::Unreachable, U::Network);
        break;
    case EchoKind::HostUnreachable:
        set(K::Unreachable, U::Host);
        break;
    case EchoKind::ProtocolUnreachable:
        set(K::Unreachable, U::Protocol);
        break;
    case EchoKind::PortUnreachable:
        set(K::Unreachable, U::Port);
        break;
    case EchoKind::Prohibited:
        set(K::Unreachable, U::Prohibited);
        break;
    case EchoKind::OtherUnreachable:
        set(K::Unreachable, U::None);
        break;
    case EchoKind::TooBig:
        set(K::PacketTooBig, U::None);
        break;
    }
    return result;
}

// The outcome of a send that failed with errno e.
ProbeResult sendFailureResult(int e) {
    ProbeResult result;
    switch (e) {
    case EHOSTUNREACH:
        result.kind = ProbeResult::Kind::Unreachable;
        result.unreachable = ProbeResult::Unreachable::Host;
        break;
    case ENETUNREACH:
        result.kind = ProbeResult::Kind::Unreachable;
        result.unreachable = ProbeResult::Unreachable::Network;
        break;
    case EMSGSIZE:
        result.kind = ProbeResult::Kind::PacketTooBig;
        break;
    default:
        result.message = errorText(e);
        break;
    }
    return result;
}

// Hands the result to the callback on the loop thread; dropped when the loop
// has stopped.
void deliver(EventLoop& loop, Callback callback, ProbeResult result) {
    loop.post([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

int setIntOption(int fd, int level, int name, int value) {
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0 ? 0 : errno;
}

// A ping socket of the family bound to the identifier; none with the errno in
// error when it cannot be made.
UniqueFd openEchoSocket(size_t family, uint16_t identifier, int& error) {
    const bool v6 = family == kV6;
    const int protocol = v6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP};
    UniqueFd socket(::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, protocol));
    if (!socket) {
        error = errno;
        return {};
    }
    const int fd = socket.get();
    int bound;
    if (v6) {
        sockaddr_in6 local{};
        local.sin6_family = AF_INET6;
        local.sin6_addr = in6addr_any;
        local.sin6_port = htons(identifier);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    } else {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(identifier);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    error = bound == 0 ? 0 : errno;
    if (error == 0) {
        error = v6 ? setIntOption(fd, IPPROTO_IPV6, IPV6_RECVERR, 1)
                   : setIntOption(fd, IPPROTO_IP, IP_RECVERR, 1);
    }
    if (error == 0) {
        error = v6 ? setIntOption(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, 1)
                   : setIntOption(fd, IPPROTO_IP, IP_RECVTTL, 1);
    }
    if (error != 0) return {};
    // Room for bursts of answers (a traceroute sends many echoes at once); the
    // system may grant less, which is fine.
    setIntOption(fd, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
    // Without stamps the receiver's own clock reading stands in.
    setIntOption(fd, SOL_SOCKET, SO_TIMESTAMPNS, 1);
    return socket;
}

// A raw socket of the family, ready to receive; none with the errno in error.
// No IP_RECVERR: errors come in as messages, and an unconnected raw socket
// then keeps no pending errno that a later send would trip over.
UniqueFd openRawEchoSocket(size_t family, int& error) {
    UniqueFd socket = openRawIcmpSocket(family == kV6, error);
    if (!socket) return {};
    const int fd = socket.get();
    // An IPv4 reply brings its TTL in its header.
    if (family == kV6) error = setIntOption(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, 1);
    if (error != 0) return {};
    // Every ICMP message of the host lands here, not only ours.
    setIntOption(fd, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
    setIntOption(fd, SOL_SOCKET, SO_TIMESTAMPNS, 1);
    return socket;
}

class DatagramIcmpBackend final : public ProbeBackend {
public:
    DatagramIcmpBackend();
    ~DatagramIcmpBackend() override;

    DatagramIcmpBackend(const DatagramIcmpBackend&) = delete;
    DatagramIcmpBackend& operator=(const DatagramIcmpBackend&) = delete;

    ResolveResult resolveHost(const std::string& host, Family family) override;
    std::string reverseName(const proto::IpAddress& address) override;
    void sendEcho(EventLoop& loop, const ProbeRequest& request, Callback callback) override;

private:
    // When an echo left, on both clocks. Its own allocation, shared by the
    // sender and the table, so that the sender writes it without the table's
    // lock: an unlock between the clock and sendto can wake the receiver
    // there, and that wake then counts in the round trip.
    struct SendStamp {
        std::atomic<int64_t> steadyNs{0};
        std::atomic<int64_t> wallNs{0};
    };

    struct PendingEcho {
        uint64_t counter = 0; // identifier = bits 16 to 31, sequence = bits 0 to 15
        EventLoop* loop = nullptr;
        EventLoop::Poster poster;
        Callback callback;
        std::shared_ptr<SendStamp> stamp; // read again just before each sendto
        uint64_t timerId = 0;
        proto::IpAddress target; // only answers about this address count
    };

    // A ping socket and the number of pending echoes sent through it.
    struct EchoSocket {
        UniqueFd fd;
        uint16_t identifier = 0;
        size_t outstanding = 0;
    };

    struct EchoTable {
        // Held for a whole send: one echo's options, number and socket never
        // mix with another's, whichever loop thread sends.
        std::mutex sendMutex;
        // A raw socket in place of ping sockets; fixed once constructed.
        bool raw = false;
        // ICMP errors the receiver has taken from the error queues so far.
        std::atomic<uint64_t> errorsRead{0};
        int currentFd = -1; // the socket sends go to; under sendMutex
        uint16_t currentIdentifier = 0;
        int optionTtl = -1; // what is set on currentFd; -1 unknown
        int optionDontFragment = -1;

        // Where the sender reads answers that came during its own sendto;
        // under sendMutex.
        std::vector<uint8_t> sendBuffer;

        std::mutex mutex; // guards everything below
        // Whether the receiver polls the sockets; it leaves them alone while
        // no echo is pending (see takeAnswerOrHandOver).
        bool receiverWatching = false;
        uint64_t counter = 0;
        std::unordered_map<uint16_t, PendingEcho> pending;
        // Every open socket; the last is the current one, earlier ones are
        // closed by the receiver once nothing sent through them is pending.
        std::vector<EchoSocket> sockets;
    };

    // What was taken and whether the address of the answer is checked.
    struct Match {
        uint16_t identifier = 0;
        uint16_t sequence = 0;
        std::optional<uint64_t> exactCounter;     // time-outs and send failures
        const proto::IpAddress* target = nullptr; // answers: who they are about
    };

    std::optional<PendingEcho> takePending(EchoTable& table, const Match& match);
    std::optional<std::string> applyOptions(size_t family, int ttl, bool dontFragment);
    int switchSocket(size_t family, uint64_t& next);
    void redrawIdentifier(size_t family, uint64_t& next);
    static void stampSend(SendStamp& stamp);
    void onTimeout(size_t family, uint64_t counter);
    void complete(size_t family, const Match& match, const Arrival& arrival, ProbeResult result);
    void receive();
    void readReplies(size_t family, int fd, std::vector<uint8_t>& buffer);
    void readErrors(size_t family, int fd, std::vector<uint8_t>& buffer);
    void readWaiting(size_t family, int fd, std::vector<uint8_t>& buffer);
    void wakeReceiver();
    void takeAnswerOrHandOver(size_t family, uint64_t counter);
    static bool receiverWatches(EchoTable& table);

    // Why the family's socket could not be opened; empty when it is open.
    std::array<std::string, 2> openFailures;
    std::array<UniqueFd, 2> wakePipe;
    std::array<EchoTable, 2> tables;
    std::atomic<bool> stopping{false};
    std::thread receiver;
};

DatagramIcmpBackend::DatagramIcmpBackend() {
    std::random_device random("/dev/urandom");
    for (size_t f : {kV4, kV6}) {
        EchoTable& table = tables[f];
        // The first echo of a family has sequence 1 and the identifier R; an
        // identifier that another ping socket holds (or 0, which would let the
        // system choose) is drawn again.
        int error = 0;
        UniqueFd fd;
        for (int attempt = 0; attempt < kBindAttempts && !fd; ++attempt) {
            table.counter = static_cast<uint32_t>(random()) << 16;
            const uint16_t identifier = identifierOf(table.counter + 1);
            if (identifier == 0) continue;
            fd = openEchoSocket(f, identifier, error);
            if (!fd && error != EADDRINUSE) break;
        }
        if (!fd && pingSocketRefused(error)) {
            int rawError = 0;
            fd = openRawEchoSocket(f, rawError);
            if (fd) {
                table.raw = true;
                table.counter = static_cast<uint64_t>(reserveRawIdentifier(f == kV6)) << 16;
            } else {
                openFailures[f] =
                    "Couldn't open an ICMP socket: " +
                    (pingSocketRefused(rawError) ? icmpRefusedText(error) : errorText(rawError));
                continue;
            }
        }
        if (!fd) {
            openFailures[f] =
                "Couldn't open an ICMP socket: " + errorText(error != 0 ? error : EADDRINUSE);
            continue;
        }
        table.currentFd = fd.get();
        table.sendBuffer.resize(kReceiveBufferSize);
        table.sockets.push_back({std::move(fd), identifierOf(table.counter + 1), 0});
        table.currentIdentifier = identifierOf(table.counter + 1);
    }

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        for (size_t f : {kV4, kV6}) {
            tables[f].sockets.clear();
            tables[f].currentFd = -1;
            openFailures[f] = "Couldn't open an ICMP socket: " + errorText(error);
        }
        return;
    }
    wakePipe[0].reset(ends[0]);
    wakePipe[1].reset(ends[1]);
    try {
        receiver = std::thread([this] { receive(); });
    } catch (const std::system_error& e) {
        // The sockets and the pipe close with the members.
        for (size_t f : {kV4, kV6})
            if (tables[f].raw) releaseRawIdentifier(f == kV6, tables[f].currentIdentifier);
        throw std::system_error(e.code(), "thread constructor failed");
    }
}

DatagramIcmpBackend::~DatagramIcmpBackend() {
    stopping = true;
    if (receiver.joinable()) {
        wakeReceiver();
        receiver.join();
    }
    for (size_t f : {kV4, kV6}) {
        EchoTable& table = tables[f];
        table.pending.clear();
        table.sockets.clear();
        if (table.raw) releaseRawIdentifier(f == kV6, table.currentIdentifier);
    }
}

void DatagramIcmpBackend::wakeReceiver() {
    const uint8_t byte = 0;
    // A full pipe already wakes the receiver.
    [[maybe_unused]] ssize_t written = ::write(wakePipe[1].get(), &byte, 1);
}

ResolveResult DatagramIcmpBackend::resolveHost(const std::string& host, Family family) {
    ResolveResult result;
    // The C library would stop at a NUL and look up only the part before it.
    if (host.find('\0') != std::string::npos) {
        result.status = ResolveResult::Status::NoSuchName;
        result.message = ::gai_strerror(EAI_NONAME);
        return result;
    }
    addrinfo hints{};
    hints.ai_family = family == Family::IPv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        switch (rc) {
        case EAI_NONAME:
            result.status = ResolveResult::Status::NoSuchName;
            break;
#ifdef EAI_NODATA
        case EAI_NODATA:
            result.status = ResolveResult::Status::NoAddress;
            break;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
            result.status = ResolveResult::Status::NoAddress;
            break;
#endif
        case EAI_AGAIN:
            result.status = ResolveResult::Status::TryAgain;
            break;
        default:
            result.status = ResolveResult::Status::Failed;
            break;
        }
        result.message = ::gai_strerror(rc);
        return result;
    }
    result.status = ResolveResult::Status::NoAddress;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        const socklen_t length = std::min<socklen_t>(entry->ai_addrlen, 128);
        if (auto address = ipAddressOf(entry->ai_addr, length)) {
            result.address = std::move(address);
            result.status = ResolveResult::Status::Ok;
        }
        break;
    }
    ::freeaddrinfo(list);
    return result;
}

std::string DatagramIcmpBackend::reverseName(const proto::IpAddress& address) {
    const SocketAddress socketAddress = toSocketAddress(address, 0);
    char host[1025] = {};
    if (::getnameinfo(socketAddress.get(), socketAddress.length, host, sizeof host, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return {};
    return host;
}

std::optional<DatagramIcmpBackend::PendingEcho>
DatagramIcmpBackend::takePending(EchoTable& table, const Match& match) {
    std::lock_guard lock(table.mutex);
    auto it = table.pending.find(match.sequence);
    if (it == table.pending.end()) return std::nullopt;
    const PendingEcho& echo = it->second;
    if (identifierOf(echo.counter) != match.identifier) return std::nullopt;
    if (match.exactCounter && echo.counter != *match.exactCounter) return std::nullopt;
    if (match.target && proto::compareAddresses(echo.target, *match.target) != 0)
        return std::nullopt;
    std::optional<PendingEcho> taken(std::move(it->second));
    table.pending.erase(it);
    for (auto& socket : table.sockets) {
        if (socket.identifier == match.identifier && socket.outstanding > 0) {
            --socket.outstanding;
            break;
        }
    }
    return taken;
}

// Sets the TTL and the fragmentation options on the family's current socket
// where they differ from what was last set there. Under the send mutex.
std::optional<std::string> DatagramIcmpBackend::applyOptions(size_t family, int ttl,
                                                             bool dontFragment) {
    EchoTable& table = tables[family];
    const int fd = table.currentFd;
    const bool v6 = family == kV6;
    if (table.optionTtl != ttl) {
        if (int e = v6 ? setIntOption(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, ttl)
                       : setIntOption(fd, IPPROTO_IP, IP_TTL, ttl);
            e != 0) {
            table.optionTtl = -1;
            return (v6 ? "Couldn't set the hop limit: " : "Couldn't set the TTL: ") + errorText(e);
        }
        table.optionTtl = ttl;
    }
    if (table.optionDontFragment != static_cast<int>(dontFragment)) {
        // With Don't Fragment the probe goes out at the interface's size
        // whatever path MTU is cached, so a search keeps asking the path
        // itself; without it the system fragments as needed (Linux would set
        // the bit by default).
        int e;
        if (v6) {
            e = setIntOption(fd, IPPROTO_IPV6, IPV6_MTU_DISCOVER,
                             dontFragment ? IPV6_PMTUDISC_PROBE : IPV6_PMTUDISC_WANT);
            if (e == 0) e = setIntOption(fd, IPPROTO_IPV6, IPV6_DONTFRAG, dontFragment ? 1 : 0);
        } else {
            e = setIntOption(fd, IPPROTO_IP, IP_MTU_DISCOVER,
                             dontFragment ? IP_PMTUDISC_PROBE : IP_PMTUDISC_DONT);
        }
        if (e != 0) {
            table.optionDontFragment = -1;
            if (dontFragment) return "Don't Fragment isn't available: " + errorText(e);
        } else {
            table.optionDontFragment = dontFragment;
        }
    }
    return std::nullopt;
}

// Makes a socket bound to the identifier of next the current one. When
// another ping socket holds that identifier, the next ones are tried and next
// moves with them (same sequence). Under the send mutex; 0 or the errno.
int DatagramIcmpBackend::switchSocket(size_t family, uint64_t& next) {
    EchoTable& table = tables[family];
    int error = EADDRINUSE;
    UniqueFd fd;
    uint64_t candidate = next;
    for (int attempt = 0; attempt < kBindAttempts; ++attempt, candidate += kIdentifierStep) {
        if (identifierOf(candidate) == 0) continue;
        fd = openEchoSocket(family, identifierOf(candidate), error);
        if (fd || error != EADDRINUSE) break;
    }
    if (!fd) return error;
    next = candidate;
    const int current = fd.get();
    {
        std::lock_guard lock(table.mutex);
        table.counter = std::max(table.counter, next);
        table.sockets.push_back({std::move(fd), identifierOf(next), 0});
        table.receiverWatching = false; // not the new socket until it looks again
    }
    table.currentFd = current;
    table.currentIdentifier = identifierOf(next);
    table.optionTtl = -1;
    table.optionDontFragment = -1;
    // The receiver starts watching the new socket and lets the old one go.
    wakeReceiver();
    return 0;
}

// Moves a raw socket's echoes to a fresh random identifier when the sequence
// wraps; the next identifier up could be another program's. The sequence goes
// on, and the bits above the identifier keep the counter rising. Under the
// send mutex.
void DatagramIcmpBackend::redrawIdentifier(size_t family, uint64_t& next) {
    EchoTable& table = tables[family];
    const uint16_t identifier = reserveRawIdentifier(family == kV6);
    releaseRawIdentifier(family == kV6, table.currentIdentifier);
    next = ((next >> 32) + 1) << 32 | static_cast<uint64_t>(identifier) << 16 | sequenceOf(next);
    {
        std::lock_guard lock(table.mutex);
        table.counter = std::max(table.counter, next);
        table.sockets.front().identifier = identifier;
    }
    table.currentIdentifier = identifier;
}

void DatagramIcmpBackend::sendEcho(EventLoop& loop, const ProbeRequest& request,
                                   Callback callback) {
    const Family familyId = request.target.isV6() ? Family::IPv6 : Family::IPv4;
    const size_t family = request.target.isV6() ? kV6 : kV4;
    EchoTable& table = tables[family];
    if (!openFailures[family].empty()) {
        deliver(loop, std::move(callback), errorResult(openFailures[family]));
        return;
    }
    const int ttl = std::clamp(request.ttl, 1, 255);

    std::lock_guard sendLock(table.sendMutex);
    if (auto failure = applyOptions(family, ttl, request.dontFragment)) {
        deliver(loop, std::move(callback), errorResult(std::move(*failure)));
        return;
    }

    uint64_t next;
    {
        std::lock_guard lock(table.mutex);
        if (table.pending.size() >= kSequenceCount) {
            deliver(loop, std::move(callback), errorResult("All ICMP sequence numbers are in use"));
            return;
        }
        next = table.counter + 1;
        while (table.pending.contains(sequenceOf(next)))
            ++next;
        table.counter = next;
    }
    if (identifierOf(next) != table.currentIdentifier && table.raw) {
        redrawIdentifier(family, next);
    } else if (identifierOf(next) != table.currentIdentifier) {
        if (int e = switchSocket(family, next); e != 0) {
            deliver(loop, std::move(callback),
                    errorResult("Couldn't open an ICMP socket: " + errorText(e)));
            return;
        }
        if (auto failure = applyOptions(family, ttl, request.dontFragment)) {
            deliver(loop, std::move(callback), errorResult(std::move(*failure)));
            return;
        }
    }
    const uint16_t identifier = identifierOf(next);
    const uint16_t sequence = sequenceOf(next);

    const size_t payloadSize = static_cast<size_t>(std::clamp(request.payloadSize, 0, kMaxPayload));
    const std::vector<uint8_t> message = proto::buildEchoRequest(
        familyId, identifier, sequence, std::span(payloadPattern().data(), payloadSize));
    const SocketAddress destination = toSocketAddress(request.target, 0);

    const auto timeout = std::chrono::milliseconds(std::clamp<int64_t>(
        request.timeoutMs, 0, std::chrono::milliseconds(kLongestTimeout).count()));
    const uint64_t timerId =
        loop.startTimer(steadyNow() + timeout, [this, family, next] { onTimeout(family, next); });
    auto stamp = std::make_shared<SendStamp>();
    stamp->steadyNs.store(steadyNow().time_since_epoch().count(), std::memory_order_relaxed);
    {
        PendingEcho echo{next,  &loop,   loop.poster(), std::move(callback),
                         stamp, timerId, request.target};
        std::lock_guard lock(table.mutex);
        table.pending.emplace(sequence, std::move(echo));
        for (auto& socket : table.sockets)
            if (socket.identifier == identifier) ++socket.outstanding;
    }

    // An ICMP error about an earlier echo leaves its errno pending on the
    // socket, and the next send returns that errno instead of sending. The
    // error itself is read from the error queue and belongs to the earlier
    // echo, so the pending errno is cleared before each try; one that still
    // slips in between makes the send fail and it is tried again. A failure
    // counts as this send's own once it repeats with no ICMP error waiting
    // in the queue or read from it meanwhile.
    // Unwatched, a raw socket gathers the host's other ICMP traffic; what
    // waits goes before the send so that the answer finds room.
    if (table.raw && !receiverWatches(table))
        readWaiting(family, table.currentFd, table.sendBuffer);

    int error = 0;
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        const uint64_t errorsBefore = table.errorsRead.load();
        int pending = 0;
        socklen_t length = sizeof pending;
        ::getsockopt(table.currentFd, SOL_SOCKET, SO_ERROR, &pending, &length);
        stampSend(*stamp);
        if (::sendto(table.currentFd, message.data(), message.size(), 0, destination.get(),
                     destination.length) >= 0) {
            takeAnswerOrHandOver(family, next);
            return;
        }
        const int e = errno;
        // POLLERR: an ICMP error still waits in the queue (the failed send
        // took the pending errno). The error queue cannot be peeked at.
        pollfd check{table.currentFd, 0, 0};
        const bool errorArrived = (::poll(&check, 1, 0) > 0 && (check.revents & POLLERR)) ||
                                  table.errorsRead.load() != errorsBefore;
        if (e == error && !errorArrived) break;
        error = e;
    }
    loop.cancelTimer(timerId);
    if (auto echo = takePending(table, {identifier, sequence, next, nullptr}))
        deliver(loop, std::move(echo->callback), sendFailureResult(error));
}

// An answer from this host (loopback, a local namespace) is queued before
// sendto returns, so the sending thread reads it, as a one-threaded ping
// would, and the receiver is woken to wait for the echo only when none came
// yet. A receiver polling the socket from another CPU meanwhile would slow
// the next send down, which counts in its round trip.
void DatagramIcmpBackend::takeAnswerOrHandOver(size_t family, uint64_t counter) {
    EchoTable& table = tables[family];
    readWaiting(family, table.currentFd, table.sendBuffer);
    bool wake;
    {
        std::lock_guard lock(table.mutex);
        const auto it = table.pending.find(sequenceOf(counter));
        wake =
            !table.receiverWatching && it != table.pending.end() && it->second.counter == counter;
    }
    if (wake) wakeReceiver();
}

bool DatagramIcmpBackend::receiverWatches(EchoTable& table) {
    std::lock_guard lock(table.mutex);
    return table.receiverWatching;
}

// Marks the echo as sent now, just before its sendto; an answer cannot come
// before it, since the echo is not yet on the wire. The wall clock, which the
// kernel's receive stamp is on, is read last, so the steady reading does not
// count in a stamped round trip.
void DatagramIcmpBackend::stampSend(SendStamp& stamp) {
    const int64_t steadyNs = steadyNow().time_since_epoch().count();
    stamp.wallNs.store(wallNowNs(), std::memory_order_relaxed);
    stamp.steadyNs.store(steadyNs, std::memory_order_release);
}

void DatagramIcmpBackend::onTimeout(size_t family, uint64_t counter) {
    if (auto echo =
            takePending(tables[family], {identifierOf(counter), sequenceOf(counter), counter}))
        echo->callback(timeoutResult());
}

void DatagramIcmpBackend::complete(size_t family, const Match& match, const Arrival& arrival,
                                   ProbeResult result) {
    auto echo = takePending(tables[family], match);
    if (!echo) return; // late, duplicate, foreign, or about another address
    const int64_t sentSteadyNs = echo->stamp->steadyNs.load(std::memory_order_acquire);
    const int64_t sentWallNs = echo->stamp->wallNs.load(std::memory_order_relaxed);
    const int64_t steadyNs = arrival.steady.time_since_epoch().count() - sentSteadyNs;
    const int64_t kernelNs = arrival.kernelWallNs - sentWallNs;
    // The kernel stamps before the receiver reads, so a stamped round trip
    // outside [0, steady] means the wall clock stepped between the two.
    const bool stamped =
        arrival.kernelWallNs != 0 && sentWallNs != 0 && kernelNs >= 0 && kernelNs <= steadyNs;
    result.roundTripMs = static_cast<double>(stamped ? kernelNs : steadyNs) / 1e6;
    echo->poster.post([loop = echo->loop, timerId = echo->timerId,
                       callback = std::move(echo->callback), result = std::move(result)] {
        loop->cancelTimer(timerId);
        callback(result);
    });
}

void DatagramIcmpBackend::receive() {
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    struct Watched {
        size_t family;
        int fd;
    };
    std::vector<pollfd> polled;
    std::vector<Watched> watched;
    std::vector<UniqueFd> drained;
    for (;;) {
        polled.clear();
        watched.clear();
        polled.push_back({wakePipe[0].get(), POLLIN, 0});
        for (size_t f : {kV4, kV6}) {
            EchoTable& table = tables[f];
            std::lock_guard lock(table.mutex);
            auto& sockets = table.sockets;
            table.receiverWatching = !table.pending.empty();
            for (size_t i = 0; i < sockets.size();) {
                if (i + 1 < sockets.size() && sockets[i].outstanding == 0) {
                    drained.push_back(std::move(sockets[i].fd));
                    sockets.erase(sockets.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                if (!table.receiverWatching) {
                    ++i;
                    continue;
                }
                polled.push_back({sockets[i].fd.get(), POLLIN, 0});
                watched.push_back({f, sockets[i].fd.get()});
                ++i;
            }
        }
        // Only this thread reads retired sockets, and nothing sends on them.
        drained.clear();

        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (polled[0].revents != 0) {
            uint8_t bytes[64];
            while (::read(wakePipe[0].get(), bytes, sizeof bytes) > 0) {
            }
            if (stopping) return;
        }
        for (size_t i = 0; i < watched.size(); ++i) {
            const short events = polled[i + 1].revents;
            if (events & POLLERR) readErrors(watched[i].family, watched[i].fd, buffer);
            if (events & POLLIN) readReplies(watched[i].family, watched[i].fd, buffer);
        }
    }
}

// Reads the errors and answers that wait on the socket, without waiting.
void DatagramIcmpBackend::readWaiting(size_t family, int fd, std::vector<uint8_t>& buffer) {
    pollfd check{fd, POLLIN, 0};
    if (::poll(&check, 1, 0) <= 0) return;
    if (check.revents & POLLERR) readErrors(family, fd, buffer);
    if (check.revents & POLLIN) readReplies(family, fd, buffer);
}

void DatagramIcmpBackend::readReplies(size_t family, int fd, std::vector<uint8_t>& buffer) {
    const bool v6 = family == kV6;
    const Family familyId = v6 ? Family::IPv6 : Family::IPv4;
    const bool raw = tables[family].raw;
    // Ping sockets hand over the ICMP message alone; a raw IPv4 socket the
    // whole datagram, its TTL in the header.
    const bool withHeader = raw && !v6;
    for (int read = 0; read < kReadsPerWake; ++read) {
        SocketAddress sender;
        alignas(cmsghdr) unsigned char control[256];
        iovec data{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_name = sender.get();
        message.msg_namelen = sender.length;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(fd, &message, MSG_DONTWAIT);
        const Arrival arrival{size > 0 ? kernelStampOf(message) : 0, steadyNow()};
        if (size < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            continue; // a pending socket error reported in place of data; now cleared
        }
        if (size == 0) continue;
        sender.length = message.msg_namelen;

        int ttl = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            const bool isTtl = (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) ||
                               (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT);
            if (isTtl && c->cmsg_len >= CMSG_LEN(sizeof(int)))
                std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
        }
        const std::span<const uint8_t> bytes(buffer.data(), static_cast<size_t>(size));
        const auto response = proto::parseEchoResponse(familyId, bytes, withHeader);
        if (!response) continue;
        if (response->kind != EchoKind::Reply && !raw) continue; // errors: the error queue
        const auto from = ipAddressOf(sender);
        if (!from) continue;
        if (response->kind != EchoKind::Reply) {
            // On a raw socket an error is a message of its own, about
            // whichever echo it quotes: it counts only for that echo's target.
            const auto destination = quotedDestination(v6, bytes, withHeader);
            if (!destination) continue;
            ProbeResult result = resultOf(response->kind);
            result.responder = from;
            result.mtu = response->mtu;
            complete(family,
                     {response->identifier, response->sequence, std::nullopt, &*destination},
                     arrival, std::move(result));
            continue;
        }
        ProbeResult result = resultOf(EchoKind::Reply);
        result.responder = from;
        result.replyTtl = withHeader ? response->ttl : ttl;
        complete(family, {response->identifier, response->sequence, std::nullopt, &*from}, arrival,
                 std::move(result));
    }
}

void DatagramIcmpBackend::readErrors(size_t family, int fd, std::vector<uint8_t>& buffer) {
    const bool v6 = family == kV6;
    const Family familyId = v6 ? Family::IPv6 : Family::IPv4;
    for (int read = 0; read < kReadsPerWake; ++read) {
        SocketAddress original; // where the request that the error quotes went
        alignas(cmsghdr) unsigned char control[512];
        iovec data{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_name = original.get();
        message.msg_namelen = original.length;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
        const Arrival arrival{size >= 0 ? kernelStampOf(message) : 0, steadyNow()};
        if (size < 0) {
            if (errno == EINTR) continue;
            break;
        }
        tables[family].errorsRead.fetch_add(1);
        original.length = message.msg_namelen;

        const sock_extended_err* found = nullptr;
        sock_extended_err error{};
        SocketAddress offender;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            const bool isError = v6 ? c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR
                                    : c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR;
            if (!isError || c->cmsg_len < CMSG_LEN(sizeof error)) continue;
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            // The router that sent the error follows the record.
            const size_t extra = c->cmsg_len - CMSG_LEN(sizeof error);
            offender.length = static_cast<socklen_t>(std::min(extra, sizeof offender.storage));
            std::memcpy(&offender.storage, CMSG_DATA(c) + sizeof error, offender.length);
            found = &error;
        }
        // Local errors (a send that was too big) were the send's own result.
        if (found == nullptr || error.ee_origin != (v6 ? SO_EE_ORIGIN_ICMP6 : SO_EE_ORIGIN_ICMP))
            continue;
        const auto kind = proto::icmpErrorKind(familyId, error.ee_type, error.ee_code);
        if (!kind) continue;
        // The data is the quoted request, from its ICMP header on.
        if (size < 8 || buffer[0] != (v6 ? kEchoRequestV6 : kEchoRequestV4)) continue;
        const auto destination = ipAddressOf(original);
        if (!destination) continue;
        ProbeResult result = resultOf(*kind);
        result.responder = ipAddressOf(offender);
        if (*kind == EchoKind::TooBig)
            result.mtu = static_cast<int32_t>(std::min<uint32_t>(error.ee_info, 65535));
        const auto identifier = static_cast<uint16_t>(buffer[4] << 8 | buffer[5]);
        const auto sequence = static_cast<uint16_t>(buffer[6] << 8 | buffer[7]);
        complete(family, {identifier, sequence, std::nullopt, &*destination}, arrival,
                 std::move(result));
    }
    // An error that could not be queued still leaves its errno on the socket,
    // which keeps poll reporting POLLERR; reading it clears it.
    int pending = 0;
    socklen_t length = sizeof pending;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length);
}

} // namespace

std::unique_ptr<ProbeBackend> createSystemBackend() {
    return std::make_unique<DatagramIcmpBackend>();
}

} // namespace corvane::net
