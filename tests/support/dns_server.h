#pragma once
// A real authoritative DNS server for tests: BIND's named, run inside a test
// host with zones written by the test, and a small scripted responder (UDP and
// TCP on one port) for the answers a real server never gives.

#include "tests/support/dns_builder.h"
#include "tests/support/test_sockets.h"
#include "tests/support/testnet.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

struct NamedZone {
    std::string origin; // "example"
    std::string text;   // the zone file; relative names are under origin
};

struct NamedConfig {
    std::string address = "198.51.100.53"; // either family; named listens here on port 53
    std::vector<NamedZone> zones;
    std::string serverId; // sent in answer to NSID when not empty
};

// named serving the zones in `host`, ready once it answers the first zone's SOA
// from the calling thread's namespace (so the caller must reach the address).
// The log is printed when the current test has failed by the time it goes.
class NamedServer {
public:
    static constexpr const char* program = "/usr/sbin/named";
    // Empty when named can run here, else why not.
    static std::string unavailable();

    // Fails the current test (and throws std::runtime_error) when the server
    // does not come up.
    NamedServer(TestNetwork& net, const std::string& host, NamedConfig config);
    ~NamedServer();
    NamedServer(const NamedServer&) = delete;
    NamedServer& operator=(const NamedServer&) = delete;

    const std::string& address() const { return config_.address; }
    std::string log() const;

private:
    NamedConfig config_;
    std::filesystem::path dir_;
    Process process_;
};

// named serving the config on a host "ns" of its own, linked to the calling
// thread's namespace: 198.51.100.1/24 on this side, the server's address (an
// IPv4 address in 198.51.100.0/24) with /24 on the other.
std::unique_ptr<NamedServer> namedOnOwnHost(TestNetwork& net, NamedConfig config);

// A query as the responder received it.
struct ReceivedDnsQuery {
    std::vector<uint8_t> message; // without the TCP length
    bool tcp = false;
};

struct DnsReply {
    // UDP: one datagram each. TCP: one frame each, with its two-byte length,
    // or, with `raw`, the bytes as they are.
    std::vector<std::vector<uint8_t>> messages;
    bool raw = false;
    // UDP: sent from another socket, so from another source port.
    bool fromOtherPort = false;
    // TCP: keep the connection open and silent afterwards (else close it).
    bool stall = false;
};

using DnsScript = std::function<DnsReply(const ReceivedDnsQuery& query)>;

// Answers on address:port over UDP and TCP (one query per TCP connection) by
// the script, in the network namespace of the calling thread. Throws
// std::runtime_error when it cannot listen.
class DnsTestResponder {
public:
    // Port 0: a free port, the same for both transports.
    DnsTestResponder(const std::string& address, uint16_t port, DnsScript script);
    ~DnsTestResponder();
    DnsTestResponder(const DnsTestResponder&) = delete;
    DnsTestResponder& operator=(const DnsTestResponder&) = delete;

    uint16_t port() const { return port_; }
    std::vector<ReceivedDnsQuery> received() const;
    // Every byte each TCP connection sent, in the order the connections came.
    std::vector<std::vector<uint8_t>> tcpStreams() const;

private:
    void serveUdp();
    void acceptLoop();
    void serveTcp(int fd, size_t index);

    DnsScript script_;
    std::string address_;
    int udp_ = -1;
    int listener_ = -1;
    WakePipe wake_;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<ReceivedDnsQuery> received_;
    std::vector<std::vector<uint8_t>> streams_;
    std::vector<std::thread> workers_;
    std::thread udpThread_;
    std::thread acceptor_;
};

// This test program's own /run/systemd (its mount namespace is private) for as
// long as the object lives: empty, so that no systemd-resolved seems to run
// and the resolver configuration is /etc/resolv.conf alone, until
// startResolved puts a listening socket where resolved's would be and
// publishes the given upstream resolv.conf text.
class ResolvedRuntime {
public:
    ResolvedRuntime();
    ~ResolvedRuntime();
    ResolvedRuntime(const ResolvedRuntime&) = delete;
    ResolvedRuntime& operator=(const ResolvedRuntime&) = delete;

    // Empty when the directory is in place, else why not (the test skips).
    const std::string& failure() const { return failure_; }
    void startResolved(const std::string& upstream);

private:
    std::string failure_;
    bool mounted_ = false;
    int listener_ = -1;
};

// An answer to the query: its id, QR, its RD and its questions; the test adds
// flags and records.
DnsBuilder replyTo(std::span<const uint8_t> query);

} // namespace corvane::test
