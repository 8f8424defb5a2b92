#include "net/sock_diag.h"

#include "net/error_text.h"
#include "net/netlink.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <linux/bpf.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <span>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace corvane::net {

namespace {

// The C library names the classic TCP states; the request-socket state that
// the kernel added later is named only beside the BPF interface, which mirrors
// the kernel's numbering.
static_assert(int{BPF_TCP_ESTABLISHED} == int{TCP_ESTABLISHED} &&
              int{BPF_TCP_LISTEN} == int{TCP_LISTEN} && int{BPF_TCP_CLOSING} == int{TCP_CLOSING});

using Bytes16 = std::array<uint8_t, 16>;

bool isV4Mapped(const Bytes16& bytes) {
    for (int i = 0; i < 10; ++i)
        if (bytes[i] != 0) return false;
    return bytes[10] == 0xff && bytes[11] == 0xff;
}

bool isLinkLocal(const Bytes16& bytes) {
    return bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80;
}

Bytes16 bytesOf(const __be32 (&words)[4]) {
    Bytes16 bytes;
    std::memcpy(bytes.data(), words, bytes.size());
    return bytes;
}

void setV4(proto::IpAddress& address, const uint8_t* octets) {
    address.family = proto::IpAddress::Family::IPv4;
    std::memcpy(address.bytes.data(), octets, 4);
}

void setV6(proto::IpAddress& address, const Bytes16& bytes, uint32_t interfaceIndex) {
    address.family = proto::IpAddress::Family::IPv6;
    address.bytes = bytes;
    if (interfaceIndex != 0 && isLinkLocal(bytes)) address.zone = std::to_string(interfaceIndex);
}

// makeSocketEntry into a fresh entry; false for families other than IPv4 and IPv6.
bool fillSocketEntry(const inet_diag_msg& record, SocketEntry::Protocol protocol,
                     SocketEntry& entry) {
    const uint16_t localPort = ntohs(record.id.idiag_sport);
    const uint16_t remotePort = ntohs(record.id.idiag_dport);
    const Bytes16 local = bytesOf(record.id.idiag_src);
    const Bytes16 remote = bytesOf(record.id.idiag_dst);

    entry.protocol = protocol;
    entry.localPort = localPort;
    if (record.idiag_family == AF_INET) {
        setV4(entry.localAddress, local.data());
        if (remotePort != 0) setV4(entry.remoteAddress.emplace(), remote.data());
    } else if (record.idiag_family == AF_INET6) {
        if (isV4Mapped(local) || (remotePort != 0 && isV4Mapped(remote))) {
            setV4(entry.localAddress, local.data() + 12);
            if (remotePort != 0) setV4(entry.remoteAddress.emplace(), remote.data() + 12);
        } else {
            setV6(entry.localAddress, local, record.id.idiag_if);
            if (remotePort != 0) setV6(entry.remoteAddress.emplace(), remote, record.id.idiag_if);
        }
    } else {
        return false;
    }
    entry.remotePort = remotePort;
    entry.state = protocol == SocketEntry::Protocol::Udp ? SocketEntry::State::None
                                                         : tcpSocketState(record.idiag_state);
    return true;
}

// Sends one dump request and appends the records of its answer. Returns 0 or
// the errno value of the failure; a repeated dump drops what the first gave.
template <class Request>
int dump(NetlinkSocket& socket, uint16_t type, const Request& body, SocketEntry::Protocol protocol,
         std::vector<SocketEntry>& entries, std::vector<uint32_t>& inodes,
         std::span<const inet_diag_bc_op> filter = {}) {
    NetlinkRequest request(type, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<Request>() = body;
    if (!filter.empty())
        request.addAttribute(INET_DIAG_REQ_BYTECODE, filter.data(), filter.size_bytes());
    const size_t entriesBefore = entries.size();
    const size_t inodesBefore = inodes.size();
    const int error = socket.exchange(
        request,
        [&](ByteView message) {
            if (netlinkMessageType(message) != type) return;
            const std::optional<inet_diag_msg> record = familyHeaderOf<inet_diag_msg>(message);
            if (!record) return;
            // Made where it is kept: a table of tens of thousands of entries
            // would otherwise be moved once more, entry by entry.
            if (fillSocketEntry(*record, protocol, entries.emplace_back()))
                inodes.push_back(record->idiag_inode);
            else
                entries.pop_back();
        },
        [&] {
            entries.resize(entriesBefore);
            inodes.resize(inodesBefore);
        });
    return error;
}

inet_diag_sockid anySocket() {
    inet_diag_sockid id{};
    id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    return id;
}

// One family's table of one protocol.
int dumpFamily(NetlinkSocket& socket, uint8_t family, SocketEntry::Protocol protocol,
               std::vector<SocketEntry>& entries, std::vector<uint32_t>& inodes) {
    inet_diag_req_v2 request{};
    request.sdiag_family = family;
    request.sdiag_protocol = protocol == SocketEntry::Protocol::Udp ? IPPROTO_UDP : IPPROTO_TCP;
    request.idiag_states = ~0u; // every state
    request.id = anySocket();
    return dump(socket, SOCK_DIAG_BY_FAMILY, request, protocol, entries, inodes);
}

// The whole TCP table, both families, in one walk of the kernel's tables: the
// older TCP request asks for no family. Where it is refused, each family is
// asked for on its own, which walks the tables once per family.
int dumpTcp(NetlinkSocket& socket, std::vector<SocketEntry>& entries, std::vector<uint32_t>& inodes,
            std::span<const inet_diag_bc_op> filter = {}) {
    const size_t entriesBefore = entries.size();
    inet_diag_req request{};
    request.idiag_states = ~0u;
    request.id = anySocket();
    const int error =
        dump(socket, TCPDIAG_GETSOCK, request, SocketEntry::Protocol::Tcp, entries, inodes, filter);
    if (error == 0 || entries.size() != entriesBefore) return error;
    return -1;
}

// The sockets of one part of the TCP table, in one walk of the kernel's
// tables, on a socket of its own, appended to `entries` and `inodes`; 0 or
// the errno value of the failure.
struct TcpPart {
    std::array<inet_diag_bc_op, 2> filter{};
    std::vector<SocketEntry>& entries;
    std::vector<uint32_t>& inodes;
    int error = 0;

    void read() {
        NetlinkSocket socket(NETLINK_SOCK_DIAG);
        error = socket.openError();
        if (error == 0) error = dumpTcp(socket, entries, inodes, filter);
    }
};

} // namespace

SocketEntry::State tcpSocketState(uint8_t kernelState) {
    using State = SocketEntry::State;
    switch (kernelState) {
    case TCP_ESTABLISHED:
        return State::Established;
    case TCP_SYN_SENT:
        return State::SynSent;
    case TCP_SYN_RECV:
    case BPF_TCP_NEW_SYN_RECV:
        return State::SynReceived;
    case TCP_FIN_WAIT1:
        return State::FinWait1;
    case TCP_FIN_WAIT2:
        return State::FinWait2;
    case TCP_TIME_WAIT:
        return State::TimeWait;
    case TCP_CLOSE:
        return State::Closed;
    case TCP_CLOSE_WAIT:
        return State::CloseWait;
    case TCP_LAST_ACK:
        return State::LastAck;
    case TCP_LISTEN:
        return State::Listen;
    case TCP_CLOSING:
        return State::Closing;
    default:
        return State::Unknown;
    }
}

std::optional<SocketEntry> makeSocketEntry(const inet_diag_msg& record,
                                           SocketEntry::Protocol protocol) {
    std::optional<SocketEntry> entry(std::in_place);
    if (!fillSocketEntry(record, protocol, *entry)) entry.reset();
    return entry;
}

bool readTcpSocketsInHalves(uint16_t split, std::vector<SocketEntry>& entries,
                            std::vector<uint32_t>& inodes) {
    if (split == 0xffff) return false;
    const size_t entriesBefore = entries.size();
    const size_t inodesBefore = inodes.size();
    // Local port at most `split`, and above it: the kernel's bytecode jumps
    // to the end of the program to take a socket, past it to leave it. The
    // lower half goes straight where it is kept; the upper one waits beside.
    std::vector<SocketEntry> highEntries;
    std::vector<uint32_t> highInodes;
    const size_t room = entries.capacity() > entriesBefore ? entries.capacity() - entriesBefore : 0;
    highEntries.reserve(room / 2);
    highInodes.reserve(room / 2);
    TcpPart low{
        {inet_diag_bc_op{INET_DIAG_BC_S_LE, 8, 12}, inet_diag_bc_op{0, 0, split}}, entries, inodes};
    TcpPart high{
        {inet_diag_bc_op{INET_DIAG_BC_S_GE, 8, 12}, inet_diag_bc_op{0, 0, uint16_t(split + 1)}},
        highEntries,
        highInodes};
    std::thread highReader;
    try {
        highReader = std::thread([&high] { high.read(); });
    } catch (const std::system_error&) {
        return false;
    }
    low.read();
    highReader.join();
    if (low.error != 0 || high.error != 0) {
        entries.erase(entries.begin() + std::ptrdiff_t(entriesBefore), entries.end());
        inodes.erase(inodes.begin() + std::ptrdiff_t(inodesBefore), inodes.end());
        return false;
    }
    entries.insert(entries.end(), std::make_move_iterator(highEntries.begin()),
                   std::make_move_iterator(highEntries.end()));
    inodes.insert(inodes.end(), highInodes.begin(), highInodes.end());
    return true;
}

std::string readInetSockets(SocketEntry::Protocol protocol, std::vector<SocketEntry>& entries,
                            std::vector<uint32_t>& inodes) {
    const size_t entriesBefore = entries.size();
    const size_t inodesBefore = inodes.size();
    NetlinkSocket socket(NETLINK_SOCK_DIAG);
    if (socket.openError() != 0) return errorText(socket.openError());
    int error = protocol == SocketEntry::Protocol::Tcp ? dumpTcp(socket, entries, inodes) : -1;
    if (error < 0) {
        error = dumpFamily(socket, AF_INET, protocol, entries, inodes);
        if (error == 0) {
            error = dumpFamily(socket, AF_INET6, protocol, entries, inodes);
            // A kernel without IPv6 has no handler for its table, and so no IPv6 sockets.
            if (error == ENOENT || error == EAFNOSUPPORT) error = 0;
        }
    }
    if (error == 0) return {};
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entriesBefore), entries.end());
    inodes.erase(inodes.begin() + static_cast<std::ptrdiff_t>(inodesBefore), inodes.end());
    return errorText(error);
}

} // namespace corvane::net
