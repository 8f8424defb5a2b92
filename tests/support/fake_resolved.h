#pragma once
// A stand-in for systemd-resolved's runtime directory: a temporary folder
// with the files it publishes (per-link settings, its upstream resolv.conf)
// and, while "running", a listening socket where resolved keeps its own.
// Removed with everything in it when the object goes.

#include <cstdint>
#include <string>

namespace corvane::test {

// A temporary folder, removed with its contents when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the folder (creating folders on the way); returns its path.
    std::string write(const std::string& relativePath, const std::string& content) const;

private:
    std::string path_;
};

class FakeResolvedDirectory {
public:
    explicit FakeResolvedDirectory(bool running = true);
    ~FakeResolvedDirectory();
    FakeResolvedDirectory(const FakeResolvedDirectory&) = delete;
    FakeResolvedDirectory& operator=(const FakeResolvedDirectory&) = delete;

    const std::string& path() const { return directory_.path(); }
    void writeLink(uint32_t interfaceIndex, const std::string& content) const;
    void writeUpstream(const std::string& resolvConf) const;
    // Stops listening; the socket file stays behind, as after a crash.
    void stop();

private:
    TempDirectory directory_;
    int listener_ = -1;
};

} // namespace corvane::test
