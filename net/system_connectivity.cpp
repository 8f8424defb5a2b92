#include "net/system_connectivity.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;

// The child's whole environment, so that nothing of this process's steers it
// and its words come untranslated.
char kPath[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
char kLocale[] = "LC_ALL=C";
char* kEnvironment[] = {kPath, kLocale, nullptr};

// More than the one word nmcli prints is never needed.
constexpr size_t kMostOutput = 4096;

struct Output {
    bool ok = false; // ran to a normal exit with status 0
    std::string text;
};

// Runs the command with its standard output captured and the rest on
// /dev/null; kills it once the time is up.
Output runForOutput(const std::vector<std::string>& command, std::chrono::milliseconds timeout) {
    Output result;
    if (command.empty() || command.front().empty() || command.front().front() != '/') return result;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, argv[0], &files, &attributes, argv.data(), kEnvironment);
    ::close(pipeEnds[1]);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return result;
    }

    const Clock::time_point deadline = Clock::now() + timeout;
    bool expired = false;
    char chunk[512];
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            expired = true;
            break;
        }
        pollfd ready{pipeEnds[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) continue; // the deadline is checked above
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0) {
            if (result.text.size() < kMostOutput)
                result.text.append(chunk, std::min(size_t(got), kMostOutput - result.text.size()));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of output (or a read error)
        }
    }
    ::close(pipeEnds[0]);

    // A child that closed its output but lingers is waited for only until
    // the deadline, too.
    int status = 0;
    pid_t waited = 0;
    while (!expired) {
        waited = ::waitpid(child, &status, WNOHANG);
        if (waited < 0 && errno == EINTR) continue;
        if (waited != 0) break;
        if (Clock::now() >= deadline) {
            expired = true;
            break;
        }
        ::usleep(5000);
    }
    if (expired) {
        ::kill(child, SIGKILL);
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
    }
    result.ok = !expired && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<SystemConnectivity> parseNetworkManagerConnectivity(std::string_view output) {
    const std::string_view word = trimmed(output);
    SystemConnectivity connectivity;
    if (word == "full") {
        connectivity.ipv4 = connectivity.ipv6 = 2;
    } else if (word == "limited") {
        connectivity.ipv4 = connectivity.ipv6 = 1;
    } else if (word == "portal") {
        connectivity.ipv4 = connectivity.ipv6 = 1;
        connectivity.captivePortal = true;
    } else if (word == "none") {
        connectivity.ipv4 = connectivity.ipv6 = 0;
    } else {
        return std::nullopt;
    }
    return connectivity;
}

std::optional<SystemConnectivity> readSystemConnectivity(const ConnectivitySource& source) {
    // Not installed, NetworkManager not running, or no answer in time: no verdict.
    const Output output = runForOutput(source.command, source.timeout);
    if (!output.ok) return std::nullopt;
    return parseNetworkManagerConnectivity(output.text);
}

} // namespace corvane::net
