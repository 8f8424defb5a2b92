#pragma once
// The sockets of the scripted test servers: addresses from their text, bound
// sockets and their ports, and waits that the server's wake pipe cuts short
// when it goes.

#include "net/socket_address.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane::test {

// The socket address of an IP literal and a port. Throws std::runtime_error
// for any other text.
net::SocketAddress socketAddressOf(const std::string& address, uint16_t port);

// A close-on-exec socket of the type (SOCK_DGRAM, SOCK_STREAM) with
// SO_REUSEADDR, bound to the address and port (0: any free port). Throws
// std::runtime_error when it cannot be made or bound.
int boundSocket(const std::string& address, uint16_t port, int type);

// Room for `count` more descriptors, the soft limit raised where it is lower
// (1024 in a Debian session): empty, or why there is none.
std::string roomForDescriptors(size_t count);

// The port the socket is bound to.
uint16_t localPort(int fd);

// Waits until fd is ready for events; false once `wake` is readable, on a
// poll failure or after timeoutMs (-1: no limit).
bool waitUnlessWoken(int fd, short events, int wake, int timeoutMs = -1);

// A pipe whose read end every thread of a server polls beside its socket and
// that is written once, when the server goes.
class WakePipe {
public:
    // Throws std::runtime_error when there is no pipe to be had.
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int fd() const { return ends_[0]; }
    void fire();

private:
    int ends_[2] = {-1, -1};
};

} // namespace corvane::test
