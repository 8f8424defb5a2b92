#pragma once
// Request-and-answer exchanges with the kernel over netlink: a request
// builder, a socket that sends one request and gathers every message of its
// answer, and a reader for the attributes inside a message. The routing and
// interface readers use it for rtnetlink and generic netlink alike.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::net {

using ByteView = std::span<const uint8_t>;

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
    const std::vector<ByteView>& messages() const { return messages_; }
    // The kernel reported that the table changed during the dump.
    bool interrupted() const { return interrupted_; }

private:
    friend class NetlinkSocket;
    void clear();
    std::vector<std::vector<uint8_t>> datagrams_;
    std::vector<ByteView> messages_;
    bool interrupted_ = false;
};

class NetlinkSocket {
public:
    // Opens a socket of a netlink protocol (NETLINK_ROUTE, NETLINK_GENERIC).
    explicit NetlinkSocket(int protocol);
    ~NetlinkSocket();
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;

    // 0 when the socket is open, else the errno of the call that failed.
    int openError() const { return openError_; }

    // Sends the request and gathers its answer: every message up to the end
    // of a dump, or the one reply of a plain request. Returns 0, the errno the
    // kernel answered with, the errno of a failed system call, or ETIMEDOUT
    // when the kernel stays silent for timeoutMs. A dump that the kernel marks
    // as interrupted by a concurrent change is repeated, up to three times.
    int exchange(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs = 1000);

private:
    int exchangeOnce(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs);
    int fd_ = -1;
    int openError_ = 0;
    uint32_t sequence_ = 0;
};

// The attributes of one message part, by type (types of 64 and above are not
// kept). The views point into the message, which must outlive this.
class NetlinkAttributes {
public:
    NetlinkAttributes() = default;
    explicit NetlinkAttributes(ByteView data);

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
};

// The family header of a message and the attributes after it (aligned);
// nothing when the message is too short for the header.
template <typename T> std::optional<T> familyHeaderOf(ByteView message, ByteView* attributes) {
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

} // namespace corvane::net
