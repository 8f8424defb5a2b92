// Raw ICMP and ICMPv6 sockets for the echo senders, the identifiers that keep
// this process's raw senders apart, and the text where no ICMP socket may be
// opened at all.

#include "net/icmp_raw.h"

#include "net/error_text.h"
#include "net/random_id.h"

#include <linux/icmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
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
constexpr size_t kIpv6Header = 40;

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
    if (withIpHeader) {
        if (bytes.size() < kIpv4MinHeader) return std::nullopt;
        bytes = bytes.subspan(std::min(bytes.size(), size_t{bytes[0] & 0x0Fu} * 4));
    }
    if (bytes.size() < kIcmpHeader) return std::nullopt;
    const std::span<const uint8_t> quoted = bytes.subspan(kIcmpHeader);
    if (v6) {
        if (quoted.size() < kIpv6Header) return std::nullopt;
        std::array<uint8_t, 16> destination{};
        std::memcpy(destination.data(), quoted.data() + 24, destination.size());
        return proto::IpAddress::v6(destination);
    }
    if (quoted.size() < kIpv4MinHeader) return std::nullopt;
    std::array<uint8_t, 4> destination{};
    std::memcpy(destination.data(), quoted.data() + 16, destination.size());
    return proto::IpAddress::v4(destination);
}

std::string icmpRefusedText(int error) {
    static const std::string binary = executablePath();
    return errorText(error) +
           ". Allow ping sockets (sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\") "
           "or give the program the raw-socket capability (sudo setcap cap_net_raw+ep " +
           binary + ").";
}

} // namespace corvane::net
