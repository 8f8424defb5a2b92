#include "net/netlink.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::net {

namespace {

nlmsghdr headerAt(const uint8_t* data) {
    nlmsghdr header;
    std::memcpy(&header, data, sizeof header);
    return header;
}

} // namespace

NetlinkRequest::NetlinkRequest(uint16_t type, uint16_t flags) : bytes_(NLMSG_HDRLEN, 0) {
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_HDRLEN;
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    std::memcpy(bytes_.data(), &header, sizeof header);
}

size_t NetlinkRequest::append(size_t length) {
    const size_t offset = bytes_.size();
    bytes_.resize(offset + NLMSG_ALIGN(length), 0);
    const uint32_t total = uint32_t(bytes_.size());
    if (offset != 0) std::memcpy(bytes_.data() + offsetof(nlmsghdr, nlmsg_len), &total, 4);
    return offset;
}

void NetlinkRequest::addAttribute(uint16_t type, const void* data, size_t length) {
    const size_t offset = append(NLA_HDRLEN + length);
    nlattr header{};
    header.nla_len = uint16_t(NLA_HDRLEN + length);
    header.nla_type = type;
    std::memcpy(bytes_.data() + offset, &header, sizeof header);
    if (length != 0) std::memcpy(bytes_.data() + offset + NLA_HDRLEN, data, length);
}

void NetlinkRequest::addString(uint16_t type, std::string_view text) {
    std::string terminated(text);
    addAttribute(type, terminated.c_str(), terminated.size() + 1);
}

bool NetlinkRequest::isDump() const {
    return (headerAt(bytes_.data()).nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP;
}

namespace {

// Bounds a whole answer however steadily its datagrams come.
constexpr int kWholeAnswerFactor = 30;
constexpr int kDumpAttempts = 3;

} // namespace

NetlinkSocket::NetlinkSocket(int protocol)
    : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol)) {
    if (!fd_) {
        openError_ = errno;
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    if (::bind(fd_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        openError_ = errno;
        fd_.reset();
    }
}

NetlinkSocket::NetlinkSocket(UniqueFd connected) : fd_(std::move(connected)), kernel_(false) {
    if (!fd_) openError_ = EBADF;
}

int NetlinkSocket::exchange(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs) {
    std::vector<std::pair<size_t, size_t>> ranges;
    answer.bytes_.clear();
    answer.messages_.clear();
    const int error = exchange(
        request,
        [&](ByteView message) {
            ranges.emplace_back(answer.bytes_.size(), message.size());
            answer.bytes_.insert(answer.bytes_.end(), message.begin(), message.end());
        },
        [&] {
            ranges.clear();
            answer.bytes_.clear();
        },
        timeoutMs);
    if (error != 0) {
        answer.bytes_.clear();
        return error;
    }
    for (const auto& [offset, length] : ranges)
        answer.messages_.emplace_back(answer.bytes_.data() + offset, length);
    return 0;
}

int NetlinkSocket::exchange(NetlinkRequest& request, const std::function<void(ByteView)>& onMessage,
                            const std::function<void()>& onRestart, int timeoutMs) {
    for (int attempt = 1;; ++attempt) {
        bool interrupted = false;
        const int error = exchangeOnce(request, onMessage, timeoutMs, interrupted);
        if (error != 0 || !interrupted || attempt == kDumpAttempts) return error;
        if (onRestart) onRestart();
    }
}

int NetlinkSocket::send(std::span<const uint8_t> bytes) {
    ssize_t sent;
    do {
        if (kernel_) {
            sockaddr_nl kernel{};
            kernel.nl_family = AF_NETLINK;
            sent = ::sendto(fd_.get(), bytes.data(), bytes.size(), 0,
                            reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
        } else {
            sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? errno : 0;
}

namespace {

// What a message callback of forEachMessage returns to go on to the next one.
constexpr int kGoOn = -1;

// Calls fn(header, message) for each message of a datagram until fn returns
// anything but kGoOn, which is then returned; EBADMSG for a message cut short.
template <typename Fn> int forEachMessage(ByteView datagram, Fn&& fn) {
    size_t offset = 0;
    while (offset < datagram.size()) {
        if (datagram.size() - offset < NLMSG_HDRLEN) return EBADMSG;
        const nlmsghdr header = headerAt(datagram.data() + offset);
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > datagram.size() - offset)
            return EBADMSG;
        const ByteView part = datagram.subspan(offset, header.nlmsg_len);
        offset += std::min<size_t>(NLMSG_ALIGN(header.nlmsg_len), datagram.size() - offset);
        if (const int result = fn(header, part); result != kGoOn) return result;
    }
    return kGoOn;
}

} // namespace

int NetlinkSocket::readDatagram(int waitMs, ByteView& datagram) {
    pollfd wait{fd_.get(), POLLIN, 0};
    const int ready = ::poll(&wait, 1, waitMs);
    if (ready < 0) return errno == EINTR ? EAGAIN : errno;
    if (ready == 0) return ETIMEDOUT;

    // Learn the datagram's size first, so that nothing is cut off.
    const ssize_t size = ::recv(fd_.get(), nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0) return errno == EINTR ? EAGAIN : errno;
    if (buffer_.size() < size_t(size) || buffer_.empty())
        buffer_.resize(std::max<size_t>(size_t(size), 16 * 1024));
    sockaddr_nl from{};
    iovec part{buffer_.data(), buffer_.size()};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t got = ::recvmsg(fd_.get(), &message, MSG_DONTWAIT);
    if (got < 0) return errno == EINTR ? EAGAIN : errno;
    if (got == 0 && !kernel_) return EPIPE; // the peer closed its end
    if (message.msg_flags & MSG_TRUNC) return EMSGSIZE;
    // Other programs may send to our port; only the kernel answers.
    if (kernel_ && (message.msg_namelen < sizeof from || from.nl_pid != 0)) return EAGAIN;
    datagram = ByteView(buffer_.data(), size_t(got));
    return 0;
}

int NetlinkSocket::exchangeOnce(NetlinkRequest& request,
                                const std::function<void(ByteView)>& onMessage, int timeoutMs,
                                bool& interrupted) {
    if (!fd_) return openError_;

    // Sequence 0 is what unsolicited notifications carry; never ask with it.
    if (++sequence_ == 0) ++sequence_;
    const uint32_t sequence = sequence_;
    std::span<uint8_t> bytes = request.bytes();
    std::memcpy(bytes.data() + offsetof(nlmsghdr, nlmsg_seq), &sequence, sizeof sequence);
    const bool dump = request.isDump();
    if (const int error = send(bytes)) return error;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(int64_t(timeoutMs) * kWholeAnswerFactor);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return ETIMEDOUT;
        ByteView datagram;
        const int error = readDatagram(int(std::min<int64_t>(timeoutMs, left.count())), datagram);
        if (error == EAGAIN) continue;
        if (error != 0) return error;

        const int result = forEachMessage(datagram, [&](const nlmsghdr& header, ByteView part) {
            if (header.nlmsg_seq != sequence) return kGoOn; // an answer to an earlier request
            if (header.nlmsg_flags & NLM_F_DUMP_INTR) interrupted = true;
            if (header.nlmsg_type == NLMSG_ERROR || header.nlmsg_type == NLMSG_DONE) {
                // An error carries the negative errno (0 for an acknowledgement); the
                // end of a dump may carry one too, or nothing on old kernels.
                const bool error = header.nlmsg_type == NLMSG_ERROR;
                int status = 0;
                if (part.size() >= NLMSG_HDRLEN + sizeof(int))
                    std::memcpy(&status, part.data() + NLMSG_HDRLEN, sizeof(int));
                else if (error)
                    return EBADMSG;
                if (error && status > 0) return EBADMSG;
                return status < 0 ? -status : 0;
            }
            if (header.nlmsg_type == NLMSG_NOOP || header.nlmsg_type == NLMSG_OVERRUN) return kGoOn;
            onMessage(part);
            return dump ? kGoOn : 0;
        });
        if (result != kGoOn) return result;
    }
}

int NetlinkSocket::joinGroup(uint32_t group) {
    if (!fd_) return openError_;
    if (!kernel_) return 0;
    if (::setsockopt(fd_.get(), SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof group) != 0)
        return errno;
    return 0;
}

int NetlinkSocket::receive(const std::function<void(ByteView)>& onMessage, int timeoutMs) {
    if (!fd_) return openError_;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        ByteView datagram;
        const int error = readDatagram(int(std::max<int64_t>(left.count(), 0)), datagram);
        if (error == EAGAIN && left.count() > 0) continue;
        if (error == EAGAIN) return ETIMEDOUT;
        if (error != 0) return error;
        const int result = forEachMessage(datagram, [&](const nlmsghdr& header, ByteView part) {
            if (header.nlmsg_type >= NLMSG_MIN_TYPE) onMessage(part);
            return kGoOn;
        });
        return result == kGoOn ? 0 : result;
    }
}

NetlinkAttributes::NetlinkAttributes(ByteView data) {
    static_assert(NLA_HDRLEN == 4 && (NLA_TYPE_MASK & 0xffff) == 0x3fff);
    intact_ = forEachNetlinkAttribute(data, [this](uint16_t type, ByteView payload) {
        if (type >= kSlots) return;
        values_[type] = payload;
        present_[type] = true;
    });
}

std::string NetlinkAttributes::text(uint16_t type) const {
    const ByteView data = get(type);
    const auto* begin = reinterpret_cast<const char*>(data.data());
    size_t length = 0;
    while (length < data.size() && begin[length] != '\0')
        ++length;
    return std::string(begin, length);
}

int findGenericNetlinkFamily(NetlinkSocket& socket, std::string_view name,
                             std::optional<GenericNetlinkFamily>& family) {
    family.reset();
    NetlinkRequest request(GENL_ID_CTRL, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<genlmsghdr>() = genlmsghdr{CTRL_CMD_GETFAMILY, 1, 0};
    return socket.exchange(
        request,
        [&](ByteView message) {
            ByteView rest;
            if (family || !familyHeaderOf<genlmsghdr>(message, &rest)) return;
            const NetlinkAttributes attributes(rest);
            const std::optional<uint16_t> id = attributes.value<uint16_t>(CTRL_ATTR_FAMILY_ID);
            if (attributes.text(CTRL_ATTR_FAMILY_NAME) != name || !id) return;
            GenericNetlinkFamily& found = family.emplace();
            found.id = *id;
            // Groups are numbered from 1 with no bound, past what NetlinkAttributes keeps.
            forEachNetlinkAttribute(
                attributes.get(CTRL_ATTR_MCAST_GROUPS), [&](uint16_t, ByteView group) {
                    const NetlinkAttributes fields(group);
                    const auto groupId = fields.value<uint32_t>(CTRL_ATTR_MCAST_GRP_ID);
                    if (groupId)
                        found.groups.emplace_back(fields.text(CTRL_ATTR_MCAST_GRP_NAME), *groupId);
                });
        },
        [&] { family.reset(); });
}

} // namespace corvane::net
