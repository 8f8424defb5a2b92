#include "tests/support/forked_peer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

namespace {

bool readByte(int fd, unsigned char& byte) {
    for (;;) {
        ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool writeByte(int fd, unsigned char byte) {
    for (;;) {
        ssize_t n = ::send(fd, &byte, 1, MSG_NOSIGNAL);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

} // namespace

void peerCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "forked peer: %s failed: %s\n", what, std::strerror(errno));
    ::_exit(1);
}

ForkedPeer::ForkedPeer(const std::string& name, std::vector<std::function<void()>> steps) {
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw std::runtime_error("socketpair failed");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        ::prctl(PR_SET_NAME, name.c_str());
        ::close(channel[0]);
        const int fd = channel[1];
        if (!steps.empty()) steps[0]();
        writeByte(fd, 0);
        unsigned char step;
        while (readByte(fd, step)) {
            if (step < steps.size()) steps[step]();
            writeByte(fd, step);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    channel_ = channel[0];
    unsigned char byte;
    ready_ = readByte(channel_, byte);
}

ForkedPeer::~ForkedPeer() {
    if (channel_ >= 0) ::close(channel_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool ForkedPeer::run(size_t step) {
    if (step > 255 || !writeByte(channel_, static_cast<unsigned char>(step))) return false;
    unsigned char byte;
    return readByte(channel_, byte) && byte == step;
}

} // namespace corvane::test
