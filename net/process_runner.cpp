#include "net/process_runner.h"

#include "net/error_text.h"
#include "net/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::net {

namespace {

using Clock = std::chrono::steady_clock;

// The child's whole environment: nothing of this process's reaches it, and
// its messages come in English like every other backend text.
char kPath[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
char kLocale[] = "LC_ALL=C";
char* kEnvironment[] = {kPath, kLocale, nullptr};

// poll's wait until the deadline: -1 without one, 0 once it has passed.
int millisecondsLeft(const std::optional<Clock::time_point>& deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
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
    const UniqueFd output(pipeEnds[0]);
    UniqueFd childOutput(pipeEnds[1]);

    const bool captureOutput = options.capture == ProcessOptions::Capture::StandardOutput;
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, childOutput.get(), captureOutput ? 1 : 2);
    posix_spawn_file_actions_addopen(&files, captureOutput ? 2 : 1, "/dev/null", O_WRONLY, 0);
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
    childOutput.reset(); // the child has its copy; ours would keep the output from ending
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        result.error = errorText(spawned);
        return result;
    }

    std::optional<Clock::time_point> deadline;
    if (options.timeout) deadline = Clock::now() + *options.timeout;
    char chunk[4096];
    for (;;) {
        const int wait = millisecondsLeft(deadline);
        if (wait == 0) {
            result.timedOut = true;
            break;
        }
        pollfd ready{output.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait);
        if (polled == 0 || (polled < 0 && errno == EINTR))
            continue; // the deadline is checked above
        if (polled < 0) break;
        const ssize_t got = ::read(output.get(), chunk, sizeof chunk);
        if (got > 0) {
            if (result.output.size() < options.mostOutput)
                result.output.append(
                    chunk, std::min(size_t(got), options.mostOutput - result.output.size()));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of output (or a read error)
        }
    }

    // A child that closed its output but lingers is waited for only until
    // the deadline, too.
    int status = 0;
    pid_t waited = 0;
    if (!deadline) {
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
    }
    while (deadline && !result.timedOut) {
        waited = ::waitpid(child, &status, WNOHANG);
        if (waited < 0 && errno == EINTR) continue;
        if (waited != 0) break;
        if (Clock::now() >= *deadline) {
            result.timedOut = true;
            break;
        }
        ::usleep(5000);
    }
    if (result.timedOut) {
        ::kill(child, SIGKILL);
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
    }

    if (waited < 0) {
        result.error = errorText(errno);
    } else {
        result.ran = true;
        result.exitCode = !result.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

} // namespace corvane::net
