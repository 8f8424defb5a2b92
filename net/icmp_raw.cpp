// Raw ICMP and ICMPv6 sockets for the echo senders, the identifiers that keep
// this process's raw senders apart, and the text where no ICMP socket may be
// opened at all.

#include "net/icmp_raw.h"

#include "net/error_text.h"
#include "net/random_id.h"
#include "proto/byte_reader.h"

#include <linux/icmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <mutex>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_set>

namespace corvane::net {

namespace {

constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kUnreachableV4 = 3;
constexpr uint8_t kTimeExceededV4 = 11;
constexpr size_t kIcmpHeader = 8;
constexpr size_t kIpv4MinHeader = 20;
// Where an IP header holds its destination address.
constexpr size_t kIpv4Destination = 16;
constexpr size_t kIpv6Destination = 24;

struct Reserved {
    std::mutex mutex;
    std::array<std::unordered_set<uint16_t>, 2> identifiers; // [IPv4, IPv6]
};

Reserved& reserved() {
    static Reserved instance;
    return instance;
}

std::string executablePath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "corvane";
    return std::string(path, static_cast<size_t>(length));
}

} // namespace

bool pingSocketRefused(int error) {
    return error == EACCES || error == EPERM;
}

UniqueFd openRawIcmpSocket(bool v6, int& error) {
    UniqueFd socket(::socket(v6 ? AF_INET6 : AF_INET, SOCK_RAW | SOCK_CLOEXEC,
                             v6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP}));
    if (!socket) {
        error = errno;
        return {};
    }
    const int fd = socket.get();
    // The socket gets a copy of every ICMP message the host receives; the
    // kernel drops what can never be an answer to an echo before it is queued.
    int set;
    if (v6) {
        icmp6_filter filter;
        ICMP6_FILTER_SETBLOCKALL(&filter);
        ICMP6_FILTER_SETPASS(ICMP6_ECHO_REPLY, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_DST_UNREACH, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_PACKET_TOO_BIG, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_TIME_EXCEEDED, &filter);
        set = ::setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
    } else {
        icmp_filter filter{};
        filter.data =
            ~((1u << kEchoReplyV4) | (1u << kUnreachableV4) | (1u << kTimeExceededV4)); // blocked
        set = ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
    if (set != 0) {
        error = errno;
        return {};
    }
    error = 0;
    return socket;
}

uint16_t reserveRawIdentifier(bool v6) {
    Reserved& all = reserved();
    std::lock_guard lock(all.mutex);
    auto& held = all.identifiers[v6 ? 1 : 0];
    for (;;) {
        // 0 stays out: the datagram sockets read it as "let the system choose".
        const uint16_t identifier = randomQueryId();
        if (identifier != 0 && held.insert(identifier).second) return identifier;
    }
}

void releaseRawIdentifier(bool v6, uint16_t identifier) {
    Reserved& all = reserved();
    std::lock_guard lock(all.mutex);
    all.identifiers[v6 ? 1 : 0].erase(identifier);
}

std::optional<proto::IpAddress> quotedDestination(bool v6, std::span<const uint8_t> bytes,
                                                  bool withIpHeader) {
    proto::ByteReader reader(bytes);
    if (withIpHeader) {
        uint8_t versionAndLength = 0;
        if (!proto::ByteReader(bytes).u8(versionAndLength)) return std::nullopt;
        const size_t length = size_t{versionAndLength & 0x0Fu} * 4;
        if (length < kIpv4MinHeader || !reader.skip(length)) return std::nullopt;
    }
    // The ICMP header, then the quoted IP header up to its destination.
    std::span<const uint8_t> destination;
    if (!reader.skip(kIcmpHeader) || !reader.skip(v6 ? kIpv6Destination : kIpv4Destination) ||
        !reader.bytes(v6 ? 16 : 4, destination))
        return std::nullopt;
    if (v6) {
        std::array<uint8_t, 16> address{};
        std::copy(destination.begin(), destination.end(), address.begin());
        return proto::IpAddress::v6(address);
    }
    std::array<uint8_t, 4> address{};
    std::copy(destination.begin(), destination.end(), address.begin());
    return proto::IpAddress::v4(address);
}

std::string icmpRefusedText(int error) {
    static const std::string binary = executablePath();
    return errorText(error) +
           ". Allow ping sockets (sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\") "
           "or give the program the raw-socket capability (sudo setcap cap_net_raw+ep " +
           binary + ").";
}

} // namespace corvane::net
