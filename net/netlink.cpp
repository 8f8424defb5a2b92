#include "net/netlink.h"

#include <linux/netlink.h>

#include <cerrno>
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

void NetlinkAnswer::clear() {
    datagrams_.clear();
    messages_.clear();
    interrupted_ = false;
}

NetlinkSocket::NetlinkSocket(int protocol) {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol);
    if (fd_ < 0) {
        openError_ = errno;
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        openError_ = errno;
        ::close(fd_);
        fd_ = -1;
    }
}

NetlinkSocket::~NetlinkSocket() {
    if (fd_ >= 0) ::close(fd_);
}

int NetlinkSocket::exchange(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs) {
    int error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        error = exchangeOnce(request, answer, timeoutMs);
        if (error != 0 || !answer.interrupted()) break;
    }
    return error;
}

int NetlinkSocket::exchangeOnce(NetlinkRequest& request, NetlinkAnswer& answer, int timeoutMs) {
    answer.clear();
    if (fd_ < 0) return openError_;

    const uint32_t sequence = ++sequence_;
    std::span<uint8_t> bytes = request.bytes();
    std::memcpy(bytes.data() + offsetof(nlmsghdr, nlmsg_seq), &sequence, sizeof sequence);
    const bool dump = request.isDump();

    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do {
        sent = ::sendto(fd_, bytes.data(), bytes.size(), 0,
                        reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) return errno;

    for (;;) {
        pollfd wait{fd_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return errno;
        if (ready == 0) return ETIMEDOUT;

        // Learn the datagram's size first, so that nothing is cut off.
        const ssize_t size = ::recv(fd_, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (size < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        std::vector<uint8_t> datagram(size_t(size) == 0 ? 1 : size_t(size));
        sockaddr_nl from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd_, datagram.data(), datagram.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (from.nl_pid != 0) continue; // not from the kernel
        datagram.resize(size_t(got));

        bool finished = false;
        int error = 0;
        size_t offset = 0;
        std::vector<ByteView> found;
        while (offset + NLMSG_HDRLEN <= datagram.size()) {
            const nlmsghdr header = headerAt(datagram.data() + offset);
            if (header.nlmsg_len < NLMSG_HDRLEN || offset + header.nlmsg_len > datagram.size())
                break;
            const ByteView message(datagram.data() + offset, header.nlmsg_len);
            offset += NLMSG_ALIGN(header.nlmsg_len);
            if (header.nlmsg_seq != sequence) continue; // an answer to an earlier request
            if (header.nlmsg_flags & NLM_F_DUMP_INTR) answer.interrupted_ = true;
            if (header.nlmsg_type == NLMSG_ERROR) {
                nlmsgerr report{};
                if (message.size() >= NLMSG_HDRLEN + sizeof(int))
                    std::memcpy(&report.error, message.data() + NLMSG_HDRLEN, sizeof(int));
                error = -report.error;
                finished = true;
                break;
            }
            if (header.nlmsg_type == NLMSG_DONE) {
                int status = 0;
                if (message.size() >= NLMSG_HDRLEN + sizeof(int))
                    std::memcpy(&status, message.data() + NLMSG_HDRLEN, sizeof(int));
                if (status < 0) error = -status;
                finished = true;
                break;
            }
            if (header.nlmsg_type == NLMSG_NOOP) continue;
            found.push_back(message);
            if (!dump) {
                finished = true;
                break;
            }
        }
        if (!found.empty()) {
            // The views stay valid: moving the vector keeps its storage.
            answer.messages_.insert(answer.messages_.end(), found.begin(), found.end());
            answer.datagrams_.push_back(std::move(datagram));
        }
        if (finished) return error;
    }
}

NetlinkAttributes::NetlinkAttributes(ByteView data) {
    while (data.size() >= NLA_HDRLEN) {
        nlattr header;
        std::memcpy(&header, data.data(), sizeof header);
        if (header.nla_len < NLA_HDRLEN || header.nla_len > data.size()) break;
        const uint16_t type = header.nla_type & NLA_TYPE_MASK;
        if (type < kSlots) {
            values_[type] = data.subspan(NLA_HDRLEN, header.nla_len - NLA_HDRLEN);
            present_[type] = true;
        }
        data = data.subspan(std::min<size_t>(NLA_ALIGN(header.nla_len), data.size()));
    }
}

std::string NetlinkAttributes::text(uint16_t type) const {
    const ByteView data = get(type);
    const auto* begin = reinterpret_cast<const char*>(data.data());
    size_t length = 0;
    while (length < data.size() && begin[length] != '\0')
        ++length;
    return std::string(begin, length);
}

} // namespace corvane::net
