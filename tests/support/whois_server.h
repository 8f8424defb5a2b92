#pragma once
// A small whois server for tests: a TCP listener on a given address and port
// whose thread answers each connection from a script. It reads the query line
// (up to CR LF), records the bytes the client sent and answers with the
// scripted text; an answer may also stall with the connection held open, or
// end with a reset instead of a close.

#include "tests/support/test_sockets.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

struct WhoisReply {
    std::string text;
    // After the text, keep the connection open and silent until the server
    // goes, so that the client runs into its deadline.
    bool stall = false;
    // End with a reset (RST) instead of an orderly close.
    bool reset = false;
};

using WhoisScript = std::function<WhoisReply(const std::string& query)>;

class WhoisTestServer {
public:
    // Listens on address (an IP literal) and port (0: any free port) in the
    // network namespace of the calling thread. Throws std::runtime_error when
    // it cannot listen.
    WhoisTestServer(const std::string& address, uint16_t port, WhoisScript script);
    // A server that gives every query the same answer.
    WhoisTestServer(const std::string& address, uint16_t port, std::string answer);
    ~WhoisTestServer();

    WhoisTestServer(const WhoisTestServer&) = delete;
    WhoisTestServer& operator=(const WhoisTestServer&) = delete;

    uint16_t port() const { return port_; }
    // The bytes each connection sent before it was answered, CR LF included,
    // in the order the connections came.
    std::vector<std::string> received() const;
    // The queries (without CR LF) seen so far.
    std::vector<std::string> queries() const;
    int connections() const { return connections_.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    WhoisScript script_;
    int listener_ = -1;
    WakePipe wake_;
    uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A TCP port on the address that nothing listens on (bound, then released).
uint16_t closedTcpPort(const std::string& address);

} // namespace corvane::test
