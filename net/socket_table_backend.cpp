// The socket table of Linux: the TCP and UDP tables from netlink sock_diag,
// and each socket's owner from the processes' descriptor tables.

#include "net/backends.h"
#include "net/sock_diag.h"
#include "net/socket_owners.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace corvane::net {

namespace {

// From this many TCP sockets on, the TCP table is read in two halves at once.
constexpr size_t kSplitFrom = 8192;
// A split where the smaller half holds less than this share of the last
// read's sockets is not worth its second walk of the kernel's tables.
constexpr size_t kSmallerHalfAtLeastOneIn = 4;
constexpr uint32_t kNoSplit = 0xffff;
// From this many sockets on, owners are checked beside the TCP table's read.
constexpr size_t kCheckAheadFrom = 8192;

// The local port that splits the TCP sockets of a read into two halves of
// about the same size, or kNoSplit when the read is small or no port does
// (most sockets on one port, as on a busy server's).
uint32_t splitPortOf(const std::vector<SocketEntry>& sockets, size_t tcpCount) {
    if (tcpCount < kSplitFrom) return kNoSplit;
    std::vector<uint16_t> ports;
    ports.reserve(tcpCount);
    for (size_t i = 0; i < tcpCount; ++i)
        ports.push_back(sockets[i].localPort);
    auto middle = ports.begin() + std::ptrdiff_t(ports.size() / 2);
    std::nth_element(ports.begin(), middle, ports.end());
    const uint16_t split = *middle;
    if (split == 0xffff) return kNoSplit;
    const size_t low = size_t(std::count_if(ports.begin(), ports.end(),
                                            [split](uint16_t port) { return port <= split; }));
    const size_t smaller = std::min(low, ports.size() - low);
    return smaller * kSmallerHalfAtLeastOneIn >= ports.size() ? split : kNoSplit;
}

class SockDiagSocketTableBackend final : public SocketTableBackend {
public:
    SocketTable sockets() override {
        SocketTable table;
        std::vector<uint32_t> inodes;
        const size_t expected = lastCount.load(std::memory_order_relaxed);
        table.sockets.reserve(expected);
        inodes.reserve(expected);
        // The owners due for a check this read are checked while the
        // kernel fills the TCP table, on threads of their own.
        std::thread checker;
        if (expected >= kCheckAheadFrom) {
            try {
                checker = std::thread([this] { owners.checkAhead(); });
            } catch (const std::system_error&) {
                // Then assign checks them.
            }
        }
        // The last read's sockets tell where to split this one's TCP table.
        const uint32_t split = splitPort.load(std::memory_order_relaxed);
        if (split == kNoSplit || !readTcpSocketsInHalves(uint16_t(split), table.sockets, inodes))
            table.error = readInetSockets(SocketEntry::Protocol::Tcp, table.sockets, inodes);
        if (checker.joinable()) checker.join();
        const size_t tcpCount = table.sockets.size();
        std::string error = readInetSockets(SocketEntry::Protocol::Udp, table.sockets, inodes);
        if (table.error.empty()) table.error = std::move(error);
        lastCount.store(table.sockets.size() + table.sockets.size() / 8, std::memory_order_relaxed);
        splitPort.store(splitPortOf(table.sockets, tcpCount), std::memory_order_relaxed);
        owners.assign(inodes, table.sockets);
        return table;
    }

private:
    SocketOwners owners;
    std::atomic<size_t> lastCount{0}; // room to reserve for the next read
    std::atomic<uint32_t> splitPort{kNoSplit};
};

} // namespace

std::unique_ptr<SocketTableBackend> createSystemSocketTableBackend() {
    return std::make_unique<SockDiagSocketTableBackend>();
}

} // namespace corvane::net
