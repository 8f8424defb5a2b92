#pragma once
// Request-and-answer exchanges with the kernel over netlink: a request
// builder, a socket that sends one request and reads every message of its
// answer, and a reader for the attributes inside a message. Every rtnetlink,
// sock_diag and generic netlink read of net/ goes through it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/unique_fd.h"

namespace corvane::net {

using ByteView = std::span<const uint8_t>;

// How long an exchange waits for the next datagram of its answer by default.
constexpr int kNetlinkTimeoutMs = 1000;

// One request message: the netlink header, a family header (rtmsg, ifaddrmsg,
// genlmsghdr, ...) and attributes, laid out with netlink's 4-byte alignment.
class NetlinkRequest {
public:
    NetlinkRequest(uint16_t type, uint16_t flags);

    // Appends a zeroed family header and returns it for filling; call once,
    // before adding attributes.
    template <typename T> T& familyHeader() {
        const size_t offset = append(sizeof(T));
        return *reinterpret_cast<T*>(bytes_.data() + offset);
    }
    void addAttribute(uint16_t type, const void* data, size_t length);
    void addU32(uint16_t type, uint32_t value) { addAttribute(type, &value, sizeof value); }
    void addU16(uint16_t type, uint16_t value) { addAttribute(type, &value, sizeof value); }
    void addString(uint16_t type, std::string_view text); // with its terminating NUL

    // The whole message; the socket fills in the sequence number.
    std::span<uint8_t> bytes() { return bytes_; }
    bool isDump() const;

private:
    size_t append(size_t length);
    std::vector<uint8_t> bytes_;
};

// The messages of one answer, each a complete netlink message (header,
// family header, attributes), in the order the kernel sent them. Errors and
// the end-of-dump marker are not among them.
class NetlinkAnswer {
public:
    NetlinkAnswer() = default;
    // The views point into the answer's own bytes: a copy would share them.
    NetlinkAnswer(const NetlinkAnswer&) = delete;
    NetlinkAnswer& operator=(const NetlinkAnswer&) = delete;
    NetlinkAnswer(NetlinkAnswer&&) = default;
    NetlinkAnswer& operator=(NetlinkAnswer&&) = default;

    const std::vector<ByteView>& messages() const { return messages_; }

private:
    friend class NetlinkSocket;
    std::vector<uint8_t> bytes_; // the messages one after another
    std::vector<ByteView> messages_;
};

class NetlinkSocket {
public:
    // Opens a socket of a netlink protocol (NETLINK_ROUTE, NETLINK_SOCK_DIAG,
    // NETLINK_GENERIC).
    explicit NetlinkSocket(int protocol);
    // Talks over a connected datagram or packet socket whose peer plays the
    // kernel, such as one end of a socketpair.
    explicit NetlinkSocket(UniqueFd connected);
    NetlinkSocket(NetlinkSocket&&) = default;
    NetlinkSocket& operator=(NetlinkSocket&&) = default;

    // 0 when the socket is open, else the errno of the call that failed.
    int openError() const { return openError_; }

    // Sends the request and gathers its answer: every message up to the end
    // of a dump, or the one reply of a plain request. Returns 0, the errno the
    // kernel answered with, the errno of a failed system call, ETIMEDOUT when
    // no datagram comes for timeoutMs (or the whole answer takes longer than
    // a generous bound), EBADMSG for a message cut short, EMSGSIZE for a
    // datagram cut short. Messages of other sequence numbers (late answers to
    // earlier requests) are dropped. A dump that the kernel marks as
    // interrupted by a concurrent change is repeated, up to three times in
    // all; the last one stands even when it was interrupted too.
    int exchange(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs = kNetlinkTimeoutMs);

    // The same exchange, handing each message of the answer to onMessage as
    // it arrives instead of keeping it; the view is valid during the call
    // only. Before a repeated dump, onRestart is called so that the caller
    // drops what the interrupted one gave.
    int exchange(NetlinkRequest& request, const std::function<void(ByteView)>& onMessage,
                 const std::function<void()>& onRestart, int timeoutMs = kNetlinkTimeoutMs);

    // Joins a multicast group (a generic netlink family's group id), so that
    // its notifications arrive on this socket; 0 or the errno. A peer that
    // plays the kernel sends what it likes: nothing to join there.
    int joinGroup(uint32_t group);
    // Waits up to timeoutMs for one datagram of notifications and hands each
    // of its messages to onMessage (the view is valid during the call only).
    // Returns 0 after a datagram, ETIMEDOUT when none came, ENOBUFS when the
    // kernel dropped notifications for want of room (later ones still come),
    // EBADMSG or EMSGSIZE for damage, else the errno of the failed call.
    int receive(const std::function<void(ByteView)>& onMessage, int timeoutMs);

private:
    int exchangeOnce(NetlinkRequest& request, const std::function<void(ByteView)>& onMessage,
                     int timeoutMs, bool& interrupted);
    int send(std::span<const uint8_t> bytes);
    // Reads one datagram, waiting up to waitMs; EAGAIN when the wait ended
    // without one worth reading (a signal, another program's datagram).
    int readDatagram(int waitMs, ByteView& datagram);
    UniqueFd fd_;
    int openError_ = 0;
    bool kernel_ = true; // an AF_NETLINK socket: only the kernel is heard
    uint32_t sequence_ = 0;
    std::vector<uint8_t> buffer_;
};

// Calls fn(type, payload) for each attribute of a stream, in order, the type
// without its nested and byte-order flags. False when an attribute claims less
// than its own header or more than is left, or bytes too few for a header
// trail; the attributes before the damage were handed on.
template <typename Fn> bool forEachNetlinkAttribute(ByteView data, Fn&& fn) {
    constexpr size_t kHeader = 4; // NLA_HDRLEN
    while (!data.empty()) {
        if (data.size() < kHeader) return false;
        uint16_t length, type;
        std::memcpy(&length, data.data(), 2);
        std::memcpy(&type, data.data() + 2, 2);
        if (length < kHeader || length > data.size()) return false;
        fn(uint16_t(type & 0x3fff), data.subspan(kHeader, length - kHeader)); // NLA_TYPE_MASK
        // The last attribute may lack its padding.
        data = data.subspan(std::min<size_t>((size_t(length) + 3) & ~size_t(3), data.size()));
    }
    return true;
}

// The attributes of one message part, by type (types of 64 and above are not
// kept; of a repeated type the last counts). The views point into the message,
// which must outlive this. Damage ends the reading: what came before stays.
class NetlinkAttributes {
public:
    NetlinkAttributes() = default;
    explicit NetlinkAttributes(ByteView data);

    // False when the attributes ran past their end or were cut short.
    bool intact() const { return intact_; }
    // The attributes nested inside one attribute.
    NetlinkAttributes nested(uint16_t type) const { return NetlinkAttributes(get(type)); }

    bool has(uint16_t type) const { return type < kSlots && present_[type]; }
    ByteView get(uint16_t type) const { return has(type) ? values_[type] : ByteView{}; }
    template <typename T> std::optional<T> value(uint16_t type) const {
        const ByteView data = get(type);
        if (!has(type) || data.size() < sizeof(T)) return std::nullopt;
        T result;
        std::memcpy(&result, data.data(), sizeof result);
        return result;
    }
    // A string attribute, up to its first NUL.
    std::string text(uint16_t type) const;

private:
    static constexpr uint16_t kSlots = 64;
    ByteView values_[kSlots];
    bool present_[kSlots] = {};
    bool intact_ = true;
};

// The type of a message (at least a netlink header long).
inline uint16_t netlinkMessageType(ByteView message) {
    uint16_t type;
    std::memcpy(&type, message.data() + 4, sizeof type); // nlmsg_type
    return type;
}

// The family header of a message and the attributes after it (aligned);
// nothing when the message is too short for the header.
template <typename T>
std::optional<T> familyHeaderOf(ByteView message, ByteView* attributes = nullptr) {
    constexpr size_t kHeader = 16; // NLMSG_HDRLEN
    constexpr size_t kFamily = (sizeof(T) + 3) & ~size_t(3);
    if (message.size() < kHeader + sizeof(T)) return std::nullopt;
    T result;
    std::memcpy(&result, message.data() + kHeader, sizeof result);
    if (attributes != nullptr)
        *attributes =
            message.size() >= kHeader + kFamily ? message.subspan(kHeader + kFamily) : ByteView{};
    return result;
}

// A generic netlink family as the kernel's family list gives it.
struct GenericNetlinkFamily {
    uint16_t id = 0;
    std::vector<std::pair<std::string, uint32_t>> groups; // multicast groups: name, id
};

// Looks a generic netlink family up by name in the kernel's family list: 0
// with `family` set, 0 with it empty when the kernel has no such family, or
// the errno of the exchange. The list rather than a lookup by name: a lookup
// of a family the kernel lacks makes it try to load a module, on every call.
int findGenericNetlinkFamily(NetlinkSocket& socket, std::string_view name,
                             std::optional<GenericNetlinkFamily>& family);

} // namespace corvane::net
