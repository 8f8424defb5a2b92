#include "tests/support/fake_resolved.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane::test {

TempDirectory::TempDirectory() {
    char name[] = "/tmp/corvane-test-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& relativePath,
                                 const std::string& content) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

FakeResolvedDirectory::FakeResolvedDirectory(bool running) {
    if (!running) return;
    const std::string socketPath = path() + "/io.systemd.Resolve";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("cannot listen on " + socketPath);
}

FakeResolvedDirectory::~FakeResolvedDirectory() {
    stop();
}

void FakeResolvedDirectory::writeLink(uint32_t interfaceIndex, const std::string& content) const {
    directory_.write("netif/" + std::to_string(interfaceIndex), content);
}

void FakeResolvedDirectory::writeUpstream(const std::string& resolvConf) const {
    directory_.write("resolv.conf", resolvConf);
}

void FakeResolvedDirectory::stop() {
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

} // namespace corvane::test
