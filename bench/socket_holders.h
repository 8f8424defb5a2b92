#pragma once
// Loopback TCP sockets for the benchmarks that read large socket tables: child
// processes hold connected pairs (and a listener each), at most 16,000 sockets
// apiece, so that no process needs a descriptor limit above what it may have.
// The holders sleep until told to keep running (waking every millisecond, as
// a busy server's threads would), which a reader of their owners can tell.
// Call inside the benchmark's own network namespace.

#include "bench/bench_support.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane::bench {

class SocketHolders {
public:
    static constexpr size_t kSocketsPerHolder = 16000;

    // Raises this process's descriptor limit (inherited by the holders) and
    // widens the namespace's port range for the client ends.
    explicit SocketHolders(const char* program) : program_(program) {
        const rlim_t wanted = kSocketsPerHolder + 256;
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_cur < wanted) {
            limit.rlim_cur = wanted;
            limit.rlim_max = std::max(limit.rlim_max, wanted);
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                failWithErrno(program_, "cannot raise RLIMIT_NOFILE");
        }
        const int fd = ::open("/proc/sys/net/ipv4/ip_local_port_range", O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            const char range[] = "10000 65000";
            if (::write(fd, range, sizeof range - 1) < 0)
                failWithErrno(program_, "cannot widen the port range");
            ::close(fd);
        }
    }
    SocketHolders(const SocketHolders&) = delete;
    SocketHolders& operator=(const SocketHolders&) = delete;
    ~SocketHolders() {
        for (pid_t holder : pids_) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
    }

    // Starts holders until `sockets` are open in all.
    void growTo(size_t sockets) {
        while (open_ < sockets) {
            const size_t share = std::min(kSocketsPerHolder, sockets - open_);
            pids_.push_back(start(static_cast<uint16_t>(5000 + pids_.size()), share));
            open_ += share;
        }
    }

    // Every holder sleeps until killed (the default), or wakes every
    // millisecond.
    void setRunning(bool running) {
        for (pid_t holder : pids_)
            ::kill(holder, running ? SIGUSR1 : SIGUSR2);
        ::usleep(50000); // for each holder to take it
    }

    size_t open() const { return open_; }
    const std::vector<pid_t>& pids() const { return pids_; }

private:
    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // A child that holds a listener and connected pairs, `sockets` in all,
    // until it is killed.
    pid_t start(uint16_t port, size_t sockets) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) failWithErrno(program_, "cannot make a pipe");
        const pid_t pid = ::fork();
        if (pid < 0) failWithErrno(program_, "cannot fork");
        if (pid == 0) {
            // Told to run or sleep by signals, taken only where it waits.
            sigset_t told;
            sigemptyset(&told);
            sigaddset(&told, SIGUSR1);
            sigaddset(&told, SIGUSR2);
            ::sigprocmask(SIG_BLOCK, &told, nullptr);
            const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in server = loopback(port);
            if (listener < 0 ||
                ::bind(listener, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 ||
                ::listen(listener, 4096) != 0)
                failWithErrno(program_, "cannot listen");
            for (size_t open = 1; open + 2 <= sockets; open += 2) {
                const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (client < 0 || ::connect(client, reinterpret_cast<const sockaddr*>(&server),
                                            sizeof server) != 0)
                    failWithErrno(program_, "cannot connect");
                if (::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) < 0)
                    failWithErrno(program_, "cannot accept");
            }
            if (::write(ready[1], "x", 1) != 1) ::_exit(1);
            bool running = false;
            for (;;) {
                const timespec millisecond{0, 1000000};
                const int signal = ::sigtimedwait(&told, nullptr, running ? &millisecond : nullptr);
                if (signal == SIGUSR1 || signal == SIGUSR2) running = signal == SIGUSR1;
            }
        }
        ::close(ready[1]);
        char byte;
        if (::read(ready[0], &byte, 1) != 1) failWithErrno(program_, "a holder did not start");
        ::close(ready[0]);
        return pid;
    }

    const char* program_;
    std::vector<pid_t> pids_;
    size_t open_ = 0;
};

} // namespace corvane::bench
