// Start-up times of the program under Xvfb: from process start to the first
// frame of its first window, and from starting a later process with a tool
// launch until it exits with the running instance's answer (the instance
// answers once it has read the launch, then opens the tab), each launch made
// to a settled instance. Runs in namespaces of its own, with private home and
// runtime folders.
//
//   bench_startup [path/to/corvane] [runs]

#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kProgram = "bench_startup";
constexpr int kSettleMs = 300;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Child {
    pid_t pid = -1;
    int out = -1; // the read end of the child's stdout and stderr
};

Child spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) corvane::bench::failWithErrno(kProgram, "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) corvane::bench::failWithErrno(kProgram, "fork");
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        corvane::bench::execArguments(args);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads the child's output until a line holds `needle`; false on end of file
// or after `timeoutMs`. `text` keeps what was read.
bool waitForText(const Child& child, const char* needle, int timeoutMs, std::string& text) {
    const auto start = Clock::now();
    char buffer[4096];
    while (millisecondsSince(start) < timeoutMs) {
        pollfd fd{child.out, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0) continue;
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        if (n <= 0) return false;
        text.append(buffer, size_t(n));
        if (text.find(needle) != std::string::npos) return true;
    }
    return false;
}

int waitForExit(Child& child) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.out);
    child.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stop(Child& child) {
    if (child.pid <= 0) return;
    ::kill(child.pid, SIGTERM);
    waitForExit(child);
}

void report(const char* what, std::vector<double> ms, double goal) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s runs %2zu  min %7.1f  median %7.1f  max %7.1f ms  (goal %.0f ms)\n", what,
                ms.size(), ms.front(), ms[ms.size() / 2], ms.back(), goal);
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, kProgram, true);
    corvane::bench::bringLoopbackUp(kProgram);

    std::string program = CORVANE_PROGRAM;
    int runs = 10;
    if (argc > 1) program = argv[1];
    if (argc > 2) runs = std::max(1, std::atoi(argv[2]));

    const std::string root =
        corvane::bench::usePrivateHome(kProgram, "/tmp/corvane-bench-home.XXXXXX");

    Child xvfb =
        spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
    std::string displayText;
    if (!waitForText(xvfb, "\n", 10000, displayText)) {
        std::fprintf(stderr, "%s: Xvfb did not start: %s\n", kProgram, displayText.c_str());
        stop(xvfb);
        return 1;
    }
    const std::string display = ":" + displayText.substr(0, displayText.find('\n'));
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("QT_LOGGING_RULES");

    std::vector<double> firstFrame;
    std::vector<double> firstHandOver; // the first tool tab of an instance also makes the engine
    std::vector<double> handOver;
    for (int run = 0; run < runs; ++run) {
        // Both renderers log each frame's render under this category (the
        // software renderer's threaded loop logs nothing of its own).
        ::setenv("QT_LOGGING_RULES", "qt.scenegraph.time.renderer.debug=true", 1);
        const auto start = Clock::now();
        Child primary = spawn({program});
        std::string output;
        // The first frame's render is the first such line.
        if (!waitForText(primary, "time in renderer", 20000, output)) {
            ::kill(primary.pid, SIGTERM);
            int status = 0;
            ::waitpid(primary.pid, &status, 0);
            std::fprintf(stderr, "%s: no first frame in run %d (status %#x):\n%s\n", kProgram, run,
                         status, output.c_str());
            stop(xvfb);
            return 1;
        }
        firstFrame.push_back(millisecondsSince(start));
        ::unsetenv("QT_LOGGING_RULES");

        for (int launch = 0; launch < 3; ++launch) {
            // The instance settles first (the previous tab made, the first
            // frames drawn), so each figure is the hand-over's own; the log is
            // drained meanwhile, so the instance never blocks on a full pipe.
            std::string settled;
            waitForText(primary, "\x01", kSettleMs, settled);
            const auto sent = Clock::now();
            Child later = spawn({program, "connections"});
            const int code = waitForExit(later);
            if (code != 0) {
                std::fprintf(stderr, "%s: hand-over ended with %d\n", kProgram, code);
                stop(primary);
                stop(xvfb);
                return 1;
            }
            (launch == 0 ? firstHandOver : handOver).push_back(millisecondsSince(sent));
        }
        // Keep draining the log so that the instance never blocks on a full pipe.
        std::string rest;
        waitForText(primary, "\x01", 100, rest);
        stop(primary);
    }
    stop(xvfb);

    report("process start to first frame", firstFrame, 400);
    report("hand-over until answered, first tool", firstHandOver, 50);
    report("hand-over until answered, later ones", handOver, 50);
    std::string cleanup = "rm -rf '" + root + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
