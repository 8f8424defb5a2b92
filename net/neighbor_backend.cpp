// The neighbour backend: the kernel's ARP and NDP tables over rtnetlink, the
// resolution of one address by sending it a datagram and watching its table
// entry appear, the echo to the IPv6 all-nodes group of one link, and
// Wake-on-LAN packets.
//
// Every request leaves on the interface it names: unicast datagrams are pinned
// with IP_UNICAST_IF / IPV6_UNICAST_IF and multicast ones with
// IPV6_MULTICAST_IF; when pinning fails the request fails instead of leaving
// on whatever interface the routes pick. Both unicast options take the index
// in network byte order (the kernel reads them with ntohl).
//
// The all-nodes echo goes out on a ping socket, or on a raw ICMPv6 socket
// where the system refuses ping sockets and the process holds CAP_NET_RAW.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/icmp_raw.h"
#include "net/neighbor_table.h"
#include "net/random_id.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"
#include "proto/wake_on_lan.h"

#include <linux/netlink.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint16_t kDiscardPort = 9;
constexpr auto kResolveFor = std::chrono::nanoseconds(3'000'000'000);
constexpr milliseconds kResolvePollEvery{50};
constexpr milliseconds kAllNodesCollectFor{2000};
constexpr size_t kReceiveBytes = 1500;
constexpr int kBindAttempts = 16;
constexpr uint8_t kEchoRequest = 128;
constexpr uint8_t kEchoReply = 129;
constexpr char kEchoData[] = "kestralo";

double millisecondsSince(Clock::time_point start) {
    return double(
               std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()) /
           1'000'000.0;
}

// An IPv6 link-local address carries the interface as zone, other IPv6
// addresses none; IPv4 stays as it is. Without an index the zone is kept.
proto::IpAddress scoped(proto::IpAddress address, uint32_t interfaceIndex) {
    if (!address.isV6()) return address;
    const bool linkLocal = address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80;
    if (!linkLocal)
        address.zone.clear();
    else if (interfaceIndex != 0)
        address.zone = std::to_string(interfaceIndex);
    return address;
}

// 0, or the errno of the failed option.
int setIntOption(int fd, int level, int name, int value) {
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0 ? 0 : errno;
}

// Pins unicast traffic of a socket to an interface.
int pinUnicast(int fd, bool v6, uint32_t interfaceIndex) {
    const int value = int(htonl(interfaceIndex));
    return v6 ? setIntOption(fd, IPPROTO_IPV6, IPV6_UNICAST_IF, value)
              : setIntOption(fd, IPPROTO_IP, IP_UNICAST_IF, value);
}

ssize_t sendTo(int fd, const void* data, size_t size, const SocketAddress& to) {
    ssize_t sent;
    do {
        sent = ::sendto(fd, data, size, 0, to.get(), to.length);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

NeighborResult resolveOnThisThread(const NeighborRequest& request) {
    const Clock::time_point start = Clock::now();
    NeighborResult result;
    auto fail = [&](int error) {
        result.status = NeighborResult::Status::Error;
        result.message = errorText(error);
        result.elapsedMs = 0;
        return result;
    };

    const proto::IpAddress target = scoped(request.address, request.interfaceIndex);
    const bool v6 = target.isV6();
    const SocketAddress to = toSocketAddress(target, kDiscardPort);

    UniqueFd udp(::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!udp) return fail(errno);
    if (request.interfaceIndex != 0) {
        if (int error = pinUnicast(udp.get(), v6, request.interfaceIndex)) return fail(error);
    }
    NetlinkSocket table(NETLINK_ROUTE);
    if (table.openError() != 0) return fail(table.openError());

    const uint8_t zero = 0;
    if (sendTo(udp.get(), &zero, 1, to) < 0 && errno != EHOSTDOWN && errno != EHOSTUNREACH)
        return fail(errno);

    bool singleUnsupported = false;
    for (;;) {
        const NeighborLookup lookup =
            lookupNeighbor(table, target, request.interfaceIndex, singleUnsupported);
        if (lookup.entry) {
            result.status = NeighborResult::Status::Found;
            result.mac = lookup.entry->mac;
            result.flag = lookup.entry->flag;
            result.elapsedMs = millisecondsSince(start);
            return result;
        }
        if (Clock::now() - start >= kResolveFor) {
            result.status = NeighborResult::Status::NotFound;
            result.elapsedMs = millisecondsSince(start);
            return result;
        }
        std::this_thread::sleep_for(kResolvePollEvery);
    }
}

// An ICMPv6 ping socket bound to the source with a random echo identifier:
// the kernel writes the socket's port into every request as its identifier
// and hands the socket only the replies that carry it. Gives the identifier
// actually bound, or the errno.
int bindEchoSocket(int fd, const proto::IpAddress& source, uint16_t& identifier) {
    int error = 0;
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        uint16_t wanted = randomQueryId();
        if (wanted == 0) continue; // 0 would let the kernel pick one
        const SocketAddress local = toSocketAddress(source, wanted);
        if (::bind(fd, local.get(), local.length) == 0) {
            error = 0;
            break;
        }
        error = errno;
        if (error != EADDRINUSE) return error;
    }
    if (error != 0) return error;
    SocketAddress bound;
    if (::getsockname(fd, bound.get(), &bound.length) != 0) return errno;
    identifier = portOf(bound);
    return 0;
}

// An echo identifier reserved for a raw socket, released when the echo's
// collection ends.
class RawIdentifier {
public:
    RawIdentifier() : value(reserveRawIdentifier(true)) {}
    ~RawIdentifier() { releaseRawIdentifier(true, value); }
    RawIdentifier(const RawIdentifier&) = delete;
    RawIdentifier& operator=(const RawIdentifier&) = delete;
    const uint16_t value;
};

AllNodesResult pingAllNodesOnThisThread(const AllNodesRequest& request) {
    AllNodesResult result;
    UniqueFd datagram(::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMPV6));
    const int datagramError = datagram ? 0 : errno;
    int rawError = 0;
    UniqueFd raw = datagram || !pingSocketRefused(datagramError)
                       ? UniqueFd()
                       : openRawIcmpSocket(true, rawError);
    if (!datagram && !raw) {
        result.message = !pingSocketRefused(datagramError) ? errorText(datagramError)
                         : pingSocketRefused(rawError)     ? icmpRefusedText(datagramError)
                                                           : errorText(rawError);
        return result;
    }
    const UniqueFd& icmp = datagram ? datagram : raw;
    const proto::IpAddress source = scoped(request.source, request.interfaceIndex);
    uint16_t identifier = 0;
    std::optional<RawIdentifier> reserved;
    if (raw) {
        // A raw socket takes the identifier written into the request and sees
        // every echo reply to the source; the kernel fills in the checksum.
        reserved.emplace();
        identifier = reserved->value;
        const SocketAddress local = toSocketAddress(source, 0);
        if (::bind(icmp.get(), local.get(), local.length) != 0) {
            result.message = errorText(errno);
            return result;
        }
    } else if (int error = bindEchoSocket(icmp.get(), source, identifier)) {
        result.message = errorText(error);
        return result;
    }
    if (int error = setIntOption(icmp.get(), IPPROTO_IPV6, IPV6_MULTICAST_IF,
                                 int(request.interfaceIndex))) {
        result.message = errorText(error);
        return result;
    }

    std::array<uint8_t, 16> packet{};
    packet[0] = kEchoRequest;
    packet[4] = uint8_t(identifier >> 8);
    packet[5] = uint8_t(identifier);
    packet[7] = 1; // sequence number 1
    std::memcpy(packet.data() + 8, kEchoData, 8);

    const auto group = proto::IpAddress::parse("ff02::1%" + std::to_string(request.interfaceIndex));
    const SocketAddress to = toSocketAddress(*group, 0);
    if (sendTo(icmp.get(), packet.data(), packet.size(), to) < 0) {
        result.message = errorText(errno);
        return result;
    }

    const Clock::time_point deadline = Clock::now() + kAllNodesCollectFor;
    std::array<uint8_t, kReceiveBytes> buffer;
    for (;;) {
        const auto left = deadline - Clock::now();
        const auto wait = std::chrono::ceil<milliseconds>(left).count();
        if (wait <= 0) break;
        pollfd ready{icmp.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(wait));
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) break;
        if (polled == 0) continue;

        SocketAddress from;
        const ssize_t got =
            ::recvfrom(icmp.get(), buffer.data(), buffer.size(), 0, from.get(), &from.length);
        if (got < 8 || buffer[0] != kEchoReply || buffer[4] != packet[4] || buffer[5] != packet[5])
            continue;
        const std::optional<proto::IpAddress> sender = ipAddressOf(from);
        if (!sender || !sender->isV6()) continue;
        proto::IpAddress responder = scoped(*sender, request.interfaceIndex);
        const bool known = std::any_of(
            result.responders.begin(), result.responders.end(), [&](const proto::IpAddress& seen) {
                return seen.family == responder.family && seen.bytes == responder.bytes &&
                       seen.zone == responder.zone;
            });
        if (!known) result.responders.push_back(std::move(responder));
    }
    return result;
}

// Sends the packet to one target; the errno of the step that failed, or 0.
int wakeOne(const WakeTarget& target, uint32_t interfaceIndex,
            const std::array<uint8_t, 102>& packet) {
    const bool v6 = target.target.isV6();
    UniqueFd udp(::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!udp) return errno;
    if (!v6) {
        if (int error = setIntOption(udp.get(), SOL_SOCKET, SO_BROADCAST, 1)) return error;
    }
    const SocketAddress local = toSocketAddress(target.source, 0);
    if (::bind(udp.get(), local.get(), local.length) != 0) return errno;
    if (interfaceIndex != 0) {
        const bool multicast = v6 && target.target.bytes[0] == 0xff;
        const int error = multicast ? setIntOption(udp.get(), IPPROTO_IPV6, IPV6_MULTICAST_IF,
                                                   int(interfaceIndex))
                                    : pinUnicast(udp.get(), v6, interfaceIndex);
        if (error != 0) return error;
    }
    const SocketAddress to = toSocketAddress(target.target, kDiscardPort);
    const ssize_t sent = sendTo(udp.get(), packet.data(), packet.size(), to);
    if (sent == ssize_t(packet.size())) return 0;
    return sent < 0 ? errno : EMSGSIZE;
}

class NetlinkNeighborBackend final : public NeighborBackend {
public:
    std::vector<Neighbor> neighbors() override {
        std::vector<Neighbor> entries = readNeighborTable(AF_INET);
        std::vector<Neighbor> v6 = readNeighborTable(AF_INET6);
        entries.insert(entries.end(), std::make_move_iterator(v6.begin()),
                       std::make_move_iterator(v6.end()));
        return entries;
    }

    void resolveNeighbor(EventLoop& loop, const NeighborRequest& request,
                         std::function<void(const NeighborResult&)> callback) override {
        std::thread([poster = loop.poster(), request, callback = std::move(callback)]() mutable {
            NeighborResult result = resolveOnThisThread(request);
            poster.post(
                [callback = std::move(callback), result = std::move(result)] { callback(result); });
        }).detach();
    }

    void pingAllNodes(EventLoop& loop, const AllNodesRequest& request,
                      std::function<void(const AllNodesResult&)> callback) override {
        std::thread([poster = loop.poster(), request, callback = std::move(callback)]() mutable {
            AllNodesResult result = pingAllNodesOnThisThread(request);
            poster.post(
                [callback = std::move(callback), result = std::move(result)] { callback(result); });
        }).detach();
    }

    WakeResult sendWake(const WakeRequest& request) override {
        WakeResult result;
        if (request.targets.empty()) return result;
        const std::array<uint8_t, 102> packet = proto::buildMagicPacket(request.mac);
        for (const WakeTarget& target : request.targets) {
            if (int error = wakeOne(target, request.interfaceIndex, packet))
                result.message = errorText(error);
            else
                result.sent.push_back(target.target);
        }
        return result;
    }
};

} // namespace

std::unique_ptr<NeighborBackend> createSystemNeighborBackend() {
    return std::make_unique<NetlinkNeighborBackend>();
}

} // namespace corvane::net
