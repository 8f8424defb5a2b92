#include "tests/support/dns_server.h"

#include "proto/dns_message.h"
#include "tests/support/test_sockets.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane::test {

namespace {

bool isIpv6(const std::string& address) {
    return address.find(':') != std::string::npos;
}

std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// One UDP question and its answer, or nothing after timeoutMs.
std::vector<uint8_t> askUdp(const std::string& address, const std::vector<uint8_t>& query,
                            int timeoutMs) {
    const net::SocketAddress to = socketAddressOf(address, 53);
    const int fd = ::socket(to.family(), SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    std::vector<uint8_t> answer;
    if (::connect(fd, to.get(), to.length) == 0 &&
        ::send(fd, query.data(), query.size(), 0) == static_cast<ssize_t>(query.size())) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            answer.resize(65535);
            const ssize_t n = ::recv(fd, answer.data(), answer.size(), 0);
            answer.resize(n > 0 ? static_cast<size_t>(n) : 0);
        }
    }
    ::close(fd);
    return answer;
}

} // namespace

std::string NamedServer::unavailable() {
    if (::access(program, X_OK) != 0) return std::string(program) + " is not installed";
    return {};
}

NamedServer::NamedServer(TestNetwork& net, const std::string& host, NamedConfig config)
    : config_(std::move(config)) {
    if (config_.zones.empty()) throw std::runtime_error("named needs a zone");
    char dir[] = "/tmp/corvane-named-XXXXXX";
    if (::mkdtemp(dir) == nullptr) throw systemError("mkdtemp");
    dir_ = dir;

    const bool v6 = isIpv6(config_.address);
    std::ostringstream conf;
    conf << "options {\n directory \"" << dir_.string() << "\";\n"
         << " pid-file none;\n session-keyfile none;\n";
    if (v6)
        conf << " listen-on { none; };\n listen-on-v6 { " << config_.address << "; };\n";
    else
        conf << " listen-on { " << config_.address << "; };\n listen-on-v6 { none; };\n";
    conf << " recursion no;\n dnssec-validation no;\n";
    if (!config_.serverId.empty()) conf << " server-id \"" << config_.serverId << "\";\n";
    conf << "};\ncontrols { };\n";
    for (size_t i = 0; i < config_.zones.size(); ++i) {
        const std::string file = "zone" + std::to_string(i) + ".db";
        std::ofstream(dir_ / file) << config_.zones[i].text;
        conf << "zone \"" << config_.zones[i].origin << "\" { type primary; file \"" << file
             << "\"; };\n";
    }
    std::ofstream(dir_ / "named.conf") << conf.str();

    // Its log goes to a file, shown when a test fails.
    process_ = net.spawn(host, {"sh", "-c",
                                std::string("exec ") + program + (v6 ? " -g -6" : " -g -4") +
                                    " -n 1 -c " + (dir_ / "named.conf").string() + " 2>" +
                                    (dir_ / "named.log").string()});

    // Ready once it answers.
    const auto probe =
        DnsBuilder(0x4242).question(WireName(std::string_view(config_.zones[0].origin)), 6).build();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (askUdp(config_.address, probe, 100).empty()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "named did not come up on " << config_.address << ":\n" << log();
            throw std::runtime_error("named did not come up");
        }
    }
}

NamedServer::~NamedServer() {
    process_.stop();
    if (::testing::Test::HasFailure()) std::cerr << "named's log:\n" << log();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::unique_ptr<NamedServer> namedOnOwnHost(TestNetwork& net, NamedConfig config) {
    const std::string host = net.addHost("ns");
    net.link(TestNetwork::self, "to-ns", {"198.51.100.1/24"}, host, "eth0",
             {config.address + "/24"});
    return std::make_unique<NamedServer>(net, host, std::move(config));
}

std::string NamedServer::log() const {
    std::ifstream in(dir_ / "named.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DnsTestResponder::DnsTestResponder(const std::string& address, uint16_t port, DnsScript script)
    : script_(std::move(script)), address_(address) {
    // With port 0 the UDP socket picks the port and TCP must get the same;
    // try again on the rare clash.
    for (int attempt = 0;; ++attempt) {
        udp_ = boundSocket(address, port, SOCK_DGRAM);
        port_ = localPort(udp_);
        try {
            listener_ = boundSocket(address, port_, SOCK_STREAM);
            break;
        } catch (const std::runtime_error&) {
            ::close(udp_);
            udp_ = -1;
            if (port != 0 || attempt == 20) throw;
        }
    }
    if (::listen(listener_, 64) != 0) {
        const auto error = systemError("listen");
        ::close(listener_);
        ::close(udp_);
        throw error;
    }
    udpThread_ = std::thread([this] { serveUdp(); });
    acceptor_ = std::thread([this] { acceptLoop(); });
}

DnsTestResponder::~DnsTestResponder() {
    wake_.fire();
    udpThread_.join();
    acceptor_.join();
    for (auto& worker : workers_)
        worker.join();
    ::close(listener_);
    ::close(udp_);
}

std::vector<ReceivedDnsQuery> DnsTestResponder::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::vector<uint8_t>> DnsTestResponder::tcpStreams() const {
    std::lock_guard lock(mutex_);
    return streams_;
}

void DnsTestResponder::serveUdp() {
    std::vector<uint8_t> buffer(65536);
    while (waitUnlessWoken(udp_, POLLIN, wake_.fd())) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(udp_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) continue;
        ReceivedDnsQuery query{{buffer.begin(), buffer.begin() + n}, false};
        {
            std::lock_guard lock(mutex_);
            received_.push_back(query);
        }
        const DnsReply reply = script_(query);
        const int out = reply.fromOtherPort ? boundSocket(address_, 0, SOCK_DGRAM) : udp_;
        for (const auto& message : reply.messages)
            ::sendto(out, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&from),
                     fromLength);
        if (out != udp_) ::close(out);
    }
}

void DnsTestResponder::acceptLoop() {
    while (waitUnlessWoken(listener_, POLLIN, wake_.fd())) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        size_t index;
        {
            std::lock_guard lock(mutex_);
            index = streams_.size();
            streams_.emplace_back();
        }
        workers_.emplace_back([this, fd, index] { serveTcp(fd, index); });
    }
}

void DnsTestResponder::serveTcp(int fd, size_t index) {
    // Reads until one whole frame is in, keeping every byte.
    std::vector<uint8_t> data;
    uint8_t buffer[4096];
    bool open = true;
    auto complete = [&] {
        return data.size() >= 2 && data.size() >= 2u + (data[0] << 8 | data[1]);
    };
    while (!complete()) {
        if (!waitUnlessWoken(fd, POLLIN, wake_.fd())) {
            open = false;
            break;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            data.insert(data.end(), buffer, buffer + n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            open = false;
            break;
        }
    }
    DnsReply reply;
    {
        std::lock_guard lock(mutex_);
        streams_[index] = data;
        if (complete()) received_.push_back({{data.begin() + 2, data.end()}, true});
    }
    if (open && complete()) reply = script_({{data.begin() + 2, data.end()}, true});

    std::vector<uint8_t> out;
    for (const auto& message : reply.messages) {
        if (!reply.raw) {
            out.push_back(static_cast<uint8_t>(message.size() >> 8));
            out.push_back(static_cast<uint8_t>(message.size()));
        }
        out.insert(out.end(), message.begin(), message.end());
    }
    size_t sent = 0;
    while (open && sent < out.size()) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && (errno == EINTR || errno == EAGAIN))
            open = waitUnlessWoken(fd, POLLOUT, wake_.fd());
        else
            open = false;
    }
    if (open && !reply.stall) {
        // An orderly close that lets the client read to the end first.
        ::shutdown(fd, SHUT_WR);
    }
    // Hold the connection until the client closes or the responder goes.
    while (open && waitUnlessWoken(fd, POLLIN, wake_.fd(), reply.stall ? -1 : 2000)) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
    }
    ::close(fd);
}

ResolvedRuntime::ResolvedRuntime() {
    if (::mount("tmpfs", "/run/systemd", "tmpfs", 0, "mode=0755") != 0)
        failure_ = std::string("cannot mount a /run/systemd of its own: ") + std::strerror(errno);
    else
        mounted_ = true;
}

ResolvedRuntime::~ResolvedRuntime() {
    if (listener_ >= 0) ::close(listener_);
    if (mounted_) ::umount2("/run/systemd", MNT_DETACH);
}

void ResolvedRuntime::startResolved(const std::string& upstream) {
    ASSERT_TRUE(mounted_) << failure_;
    ASSERT_EQ(::mkdir("/run/systemd/resolve", 0755), 0) << std::strerror(errno);
    std::ofstream("/run/systemd/resolve/resolv.conf") << upstream;
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener_, 0) << std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const char path[] = "/run/systemd/resolve/io.systemd.Resolve";
    static_assert(sizeof path <= sizeof address.sun_path);
    std::memcpy(address.sun_path, path, sizeof path);
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ASSERT_EQ(::listen(listener_, 4), 0) << std::strerror(errno);
}

DnsBuilder replyTo(std::span<const uint8_t> query) {
    DnsBuilder reply(query.size() >= 2 ? static_cast<uint16_t>(query[0] << 8 | query[1]) : 0);
    reply.qr();
    const auto parsed = proto::parseDnsMessage(query);
    if (!parsed) return reply;
    reply.rd(parsed->rd);
    for (const auto& q : parsed->questions)
        reply.question(WireName(q.name.labels), static_cast<uint16_t>(q.type),
                       static_cast<uint16_t>(q.dnsClass));
    return reply;
}

} // namespace corvane::test
