#pragma once
// The kernel's TCP and UDP socket tables, read through netlink sock_diag.

#include "net/system_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct inet_diag_msg;

namespace corvane::net {

// The entry state of a kernel TCP state number; Unknown for numbers that name
// no TCP state.
SocketEntry::State tcpSocketState(uint8_t kernelState);

// One record of a sock_diag answer as an entry without owner. An IPv6 socket
// whose local address, or whose peer (when it has a port), is IPv4-mapped is
// an IPv4 socket of a dual-stack socket and is listed with IPv4 addresses; a
// dual-stack socket without peer, such as a listener on ::, stays IPv6. The
// remote end is set only for a non-zero peer port. IPv6 link-local addresses
// carry the socket's interface index as zone. Empty for families other than
// IPv4 and IPv6.
std::optional<SocketEntry> makeSocketEntry(const inet_diag_msg& record,
                                           SocketEntry::Protocol protocol);

// Appends every socket of the protocol in the kernel's order (IPv4 and IPv6
// sockets as the kernel's tables hold them; where the kernel can only give one
// family at a time, the IPv4 ones first), with its socket inode (0 for sockets
// no descriptor holds, such as time-wait ones) at the same index in `inodes`.
// Returns the error text of a failed read, empty when it worked; after a
// failure nothing of this protocol is appended.
std::string readInetSockets(SocketEntry::Protocol protocol, std::vector<SocketEntry>& entries,
                            std::vector<uint32_t>& inodes);

// Appends the TCP sockets as readInetSockets does, read in two dumps at once:
// those whose local port is at most `split`, then those above it. The kernel
// fills a dump, the longest part of reading a large table, on the thread
// that reads it: two halves read at once end sooner than the whole. False
// when that could not be done (no thread could start, a read failed, the
// kernel refused the filter); then nothing is appended.
bool readTcpSocketsInHalves(uint16_t split, std::vector<SocketEntry>& entries,
                            std::vector<uint32_t>& inodes);

} // namespace corvane::net
