#include "tests/support/lan_responders.h"

#include "net/socket_address.h"
#include "proto/dns_message.h"
#include "proto/dns_name.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

constexpr uint16_t kPtr = 12;
constexpr uint16_t kNbstat = 0x21;
constexpr uint32_t kTtl = 120;

std::vector<std::string> labelsOf(const std::string& text) {
    std::vector<std::string> labels;
    size_t start = 0;
    while (start < text.size()) {
        size_t dot = text.find('.', start);
        if (dot == std::string::npos) dot = text.size();
        if (dot > start) labels.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    return labels;
}

// "_ipp._tcp" as "_ipp._tcp.local", with a further label in front if given.
WireName serviceName(const std::string& type, const std::string& instance = {}) {
    std::vector<std::string> labels;
    if (!instance.empty()) labels.push_back(instance);
    for (std::string& label : labelsOf(type))
        labels.push_back(std::move(label));
    labels.push_back("local");
    return WireName(std::move(labels));
}

bool sameName(const proto::DnsName& name, const WireName& wire) {
    auto other = proto::DnsName::fromLabels(wire.labels);
    return other && name.sameAs(*other);
}

std::optional<std::vector<uint8_t>> netbiosAnswer(const LanIdentity& identity,
                                                  std::span<const uint8_t> query) {
    // A node status query: 12 header bytes, the 34-byte name of "*", NBSTAT.
    if (identity.netbiosName.empty() || query.size() < 50 || (query[2] & 0x80) != 0 ||
        query[12] != 0x20 || (query[46] << 8 | query[47]) != kNbstat)
        return std::nullopt;
    std::vector<NetBiosEntry> names = {{identity.netbiosName, 0x00, false},
                                       {identity.netbiosName, 0x20, false}};
    if (!identity.workgroup.empty()) names.push_back({identity.workgroup, 0x00, true});
    return nodeStatusAnswer(static_cast<uint16_t>(query[0] << 8 | query[1]), names);
}

std::optional<std::vector<uint8_t>> dnsAnswer(const LanIdentity& identity, uint16_t port,
                                              std::span<const uint8_t> query) {
    const auto parsed = proto::parseDnsMessage(query);
    if (!parsed || parsed->qr || parsed->questions.size() != 1 ||
        parsed->questions[0].type != proto::DnsType::PTR)
        return std::nullopt;
    const proto::DnsName& asked = parsed->questions[0].name;
    const WireName owner(asked.labels);
    DnsBuilder reply = replyTo(query);
    if (port == kMdnsPort) reply.aa();

    for (const std::string& text : identity.addresses) {
        const auto address = proto::IpAddress::parse(text);
        if (!address || !asked.sameAs(proto::DnsName::reverse(*address))) continue;
        const std::string& name = port == kMdnsPort ? identity.mdnsName : identity.llmnrName;
        if (name.empty()) return std::nullopt;
        return reply.answer(owner, kPtr, kTtl, rdataName(WireName(labelsOf(name)))).build();
    }
    if (port != kMdnsPort || identity.services.empty()) return std::nullopt;
    if (sameName(asked,
                 WireName(std::vector<std::string>{"_services", "_dns-sd", "_udp", "local"}))) {
        for (const LanService& service : identity.services)
            reply.answer(owner, kPtr, kTtl, rdataName(serviceName(service.type)));
        return reply.build();
    }
    for (const LanService& service : identity.services) {
        if (!sameName(asked, serviceName(service.type))) continue;
        for (const std::string& instance : service.instances)
            reply.answer(owner, kPtr, kTtl, rdataName(serviceName(service.type, instance)));
        return reply.build();
    }
    return std::nullopt;
}

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

} // namespace

std::optional<std::vector<uint8_t>> lanAnswer(const LanIdentity& identity, uint16_t port,
                                              std::span<const uint8_t> query) {
    if (port == kNetBiosPort) return netbiosAnswer(identity, query);
    return dnsAnswer(identity, port, query);
}

std::vector<uint8_t> nodeStatusAnswer(uint16_t id, const std::vector<NetBiosEntry>& names) {
    std::vector<uint8_t> out;
    put16(out, id);
    put16(out, 0x8400); // a response, authoritative
    put16(out, 0);      // no question
    put16(out, 1);      // one answer
    put16(out, 0);
    put16(out, 0);
    // The name "*", first-level encoded, as in the query.
    out.push_back(0x20);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), 30, 'A');
    out.push_back(0);
    put16(out, kNbstat);
    put16(out, 1); // IN
    out.insert(out.end(), 4, 0);
    std::vector<uint8_t> data;
    data.push_back(static_cast<uint8_t>(names.size()));
    for (const NetBiosEntry& entry : names) {
        std::string field = entry.name.substr(0, 15);
        field.resize(15, ' ');
        data.insert(data.end(), field.begin(), field.end());
        data.push_back(entry.suffix);
        data.push_back(entry.group ? 0x84 : 0x04); // group bit, active
        data.push_back(0);
    }
    const uint8_t unitId[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x99};
    data.insert(data.end(), unitId, unitId + 6);
    data.insert(data.end(), 40, 0); // statistics
    put16(out, static_cast<uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

LanResponder::LanResponder(LanIdentity identity, LanFault fault)
    : identity_(std::move(identity)), fault_(fault) {
    const auto fail = [this](const std::string& what) {
        for (const Socket& socket : sockets_)
            ::close(socket.fd);
        sockets_.clear();
        throw std::runtime_error(what);
    };
    for (const std::string& text : identity_.addresses) {
        const auto address = proto::IpAddress::parse(text);
        if (!address) fail("bad responder address " + text);
        for (uint16_t port : {kMdnsPort, kLlmnrPort, kNetBiosPort}) {
            const net::SocketAddress local = net::toSocketAddress(*address, port);
            const int fd = ::socket(local.family(), SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
            if (fd < 0) fail(std::string("socket: ") + std::strerror(errno));
            sockets_.push_back({fd, *address, port});
            if (address->isV6()) {
                const int on = 1;
                ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            }
            // A fresh address may need a moment before it can be bound.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (::bind(fd, local.get(), local.length) != 0) {
                if (errno != EADDRNOTAVAIL || std::chrono::steady_clock::now() > deadline)
                    fail("bind " + text + " port " + std::to_string(port) + ": " +
                         std::strerror(errno));
                ::usleep(10000);
            }
        }
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) fail(std::string("pipe: ") + std::strerror(errno));
    thread_ = std::thread([this] { serve(); });
}

LanResponder::~LanResponder() {
    // The closed write end wakes the thread's poll.
    ::close(wake_[1]);
    thread_.join();
    ::close(wake_[0]);
    for (const Socket& socket : sockets_)
        ::close(socket.fd);
}

std::vector<LanQueryReceived> LanResponder::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LanResponder::serve() {
    std::vector<pollfd> fds;
    for (const Socket& socket : sockets_)
        fds.push_back({socket.fd, POLLIN, 0});
    fds.push_back({wake_[0], POLLIN, 0});
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds.back().revents != 0) return;
        for (size_t i = 0; i < sockets_.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            sockaddr_storage peer{};
            socklen_t peerLength = sizeof peer;
            const ssize_t n = ::recvfrom(sockets_[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (n < 0) continue;
            const std::span<const uint8_t> query(buffer.data(), static_cast<size_t>(n));
            {
                std::lock_guard lock(mutex_);
                received_.push_back({sockets_[i].address.toString(), sockets_[i].port,
                                     std::vector<uint8_t>(query.begin(), query.end())});
            }
            answer(sockets_[i], query, &peer, peerLength);
        }
    }
}

void LanResponder::answer(const Socket& socket, std::span<const uint8_t> query, const void* peer,
                          unsigned peerLength) {
    std::optional<std::vector<uint8_t>> reply = lanAnswer(identity_, socket.port, query);
    if (!reply || reply->size() < 2) return;
    const Socket* from = &socket;
    switch (fault_) {
    case LanFault::None:
        break;
    case LanFault::WrongId:
        (*reply)[1] = static_cast<uint8_t>((*reply)[1] + 1);
        break;
    case LanFault::OtherAddress:
        for (const Socket& other : sockets_) {
            if (other.port == socket.port && other.address.family == socket.address.family &&
                proto::compareAddresses(other.address, socket.address) != 0) {
                from = &other;
                break;
            }
        }
        break;
    }
    ::sendto(from->fd, reply->data(), reply->size(), 0, static_cast<const sockaddr*>(peer),
             peerLength);
}

} // namespace corvane::test
