#include "net/dns_flush.h"

#include "net/error_text.h"
#include "net/resolver_config.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvane::net {

namespace {

// The child's whole environment: nothing of this process's reaches it, and
// its messages come in English like every other backend text.
char kPath[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
char kLocale[] = "LC_ALL=C";
char* kEnvironment[] = {kPath, kLocale, nullptr};

bool isTrimmed(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

} // namespace

std::string trimmed(std::string text) {
    while (!text.empty() && isTrimmed(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && isTrimmed(text[start]))
        ++start;
    text.erase(0, start);
    return text;
}

ProcessResult runProcess(const std::vector<std::string>& arguments) {
    ProcessResult result;
    if (arguments.empty() || arguments.front().empty() || arguments.front().front() != '/') {
        result.error = errorText(EINVAL);
        return result;
    }

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.error = errorText(errno);
        return result;
    }

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 2);
    // Every other descriptor of this process stays out of the child.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    // The child starts with no blocked signals and SIGPIPE at its default,
    // whatever this thread has set.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, argv[0], &files, &attributes, argv.data(), kEnvironment);
    ::close(pipeEnds[1]);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        result.error = errorText(spawned);
        ::close(pipeEnds[0]);
        return result;
    }

    char chunk[1024];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0) {
            result.output.append(chunk, size_t(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }

    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        result.error = errorText(errno);
    } else {
        result.ran = true;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeEnds[0]);
    return result;
}

DnsCacheFlushResult flushDnsCacheNow(const DnsFlushSetup& setup) {
    DnsCacheFlushResult result;
    result.status = DnsCacheFlushResult::Status::Failed;
    result.elevated = ::geteuid() == 0;
    if (!resolvedRuns(setup.resolvedDirectory)) {
        result.message = kNoDnsCacheText;
        return result;
    }

    const ProcessResult process = runProcess(setup.command);
    if (!process.ran) {
        result.message = process.error;
    } else if (process.exitCode == 0) {
        result.status = DnsCacheFlushResult::Status::Flushed;
    } else {
        result.message = trimmed(process.output);
        if (result.message.empty()) {
            const std::string& path = setup.command.front();
            result.message = path.substr(path.rfind('/') + 1) + " failed with exit status " +
                             std::to_string(process.exitCode);
        }
    }
    return result;
}

void flushDnsCacheAsync(EventLoop& loop, std::function<void(const DnsCacheFlushResult&)> callback,
                        DnsFlushSetup setup) {
    std::thread worker([poster = loop.poster(), callback = std::move(callback),
                        setup = std::move(setup)]() mutable {
        DnsCacheFlushResult result = flushDnsCacheNow(setup);
        poster.post(
            [callback = std::move(callback), result = std::move(result)] { callback(result); });
    });
    worker.detach();
}

} // namespace corvane::net
