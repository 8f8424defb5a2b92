#pragma once
// Small responders for the names that machines on a LAN give themselves:
// unicast mDNS (UDP 5353: the PTR of a reverse name, the DNS-SD enumeration
// "_services._dns-sd._udp.local" and the instances of each service type),
// LLMNR (UDP 5355: the PTR of a reverse name) and NetBIOS node status (UDP
// 137), answered the way the usual implementations answer: mDNS and LLMNR echo
// the question, a node status answer has none. lanAnswer() gives the bytes, so
// that fake backends can answer like the real responder does.

#include "proto/ip_address.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace corvane::test {

inline constexpr uint16_t kMdnsPort = 5353;
inline constexpr uint16_t kLlmnrPort = 5355;
inline constexpr uint16_t kNetBiosPort = 137;

struct LanService {
    std::string type;                   // "_ipp._tcp"; ".local" is added
    std::vector<std::string> instances; // "Office"; none: an answer without records
};

// What one machine says about itself; an empty name leaves that question
// unanswered.
struct LanIdentity {
    // The addresses it listens on and whose reverse names it answers, e.g.
    // "198.51.100.2" or "fe80::1%eth0".
    std::vector<std::string> addresses{};
    std::string mdnsName{};  // "printer.local"
    std::string llmnrName{}; // "PRINTER"
    std::string netbiosName{};
    std::string workgroup{}; // a group name besides the computer name, when set
    std::vector<LanService> services{};
};

// The answer the machine gives to a query that reached it on this port; none
// when it stays silent.
std::optional<std::vector<uint8_t>> lanAnswer(const LanIdentity& identity, uint16_t port,
                                              std::span<const uint8_t> query);

// A node status answer (no question, one NBSTAT record) with these names, in
// order: {name, suffix, group}.
struct NetBiosEntry {
    std::string name;
    uint8_t suffix = 0;
    bool group = false;
};
std::vector<uint8_t> nodeStatusAnswer(uint16_t id, const std::vector<NetBiosEntry>& names);

enum class LanFault {
    None,
    WrongId,      // every answer carries another id
    OtherAddress, // every answer leaves from another of the machine's addresses, same port
};

struct LanQueryReceived {
    std::string to; // the address it was sent to
    uint16_t port = 0;
    std::vector<uint8_t> message;
};

// Listens on each of the identity's addresses, on the three ports, in the
// network namespace of the calling thread, until it goes. Throws
// std::runtime_error when it cannot listen.
class LanResponder {
public:
    explicit LanResponder(LanIdentity identity, LanFault fault = LanFault::None);
    ~LanResponder();
    LanResponder(const LanResponder&) = delete;
    LanResponder& operator=(const LanResponder&) = delete;

    std::vector<LanQueryReceived> received() const;

private:
    struct Socket {
        int fd = -1;
        proto::IpAddress address;
        uint16_t port = 0;
    };
    void serve();
    void answer(const Socket& socket, std::span<const uint8_t> query, const void* peer,
                unsigned peerLength);

    LanIdentity identity_;
    LanFault fault_;
    std::vector<Socket> sockets_;
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::vector<LanQueryReceived> received_;
    std::thread thread_;
};

} // namespace corvane::test
