// The socket table of Linux: the TCP and UDP tables from netlink sock_diag,
// and each socket's owner from the processes' descriptor tables.

#include "net/backends.h"
#include "net/sock_diag.h"
#include "net/socket_owners.h"

#include <atomic>
#include <memory>

namespace corvane::net {

namespace {

class SockDiagSocketTableBackend final : public SocketTableBackend {
public:
    SocketTable sockets() override {
        SocketTable table;
        std::vector<uint32_t> inodes;
        const size_t expected = lastCount.load(std::memory_order_relaxed);
        table.sockets.reserve(expected);
        inodes.reserve(expected);
        for (auto protocol : {SocketEntry::Protocol::Tcp, SocketEntry::Protocol::Udp}) {
            std::string error = readInetSockets(protocol, table.sockets, inodes);
            if (table.error.empty()) table.error = std::move(error);
        }
        lastCount.store(table.sockets.size() + table.sockets.size() / 8, std::memory_order_relaxed);
        owners.assign(inodes, table.sockets);
        return table;
    }

private:
    SocketOwners owners;
    std::atomic<size_t> lastCount{0}; // room to reserve for the next read
};

} // namespace

std::unique_ptr<SocketTableBackend> createSystemSocketTableBackend() {
    return std::make_unique<SockDiagSocketTableBackend>();
}

} // namespace corvane::net
