// How quick the program stays with many tabs: the real program under Xvfb is
// handed ping launches to 127.0.0.1, 127.0.0.2, ... (a distinct target each,
// so every one changes the shared target history), one after another; each
// launch is timed from starting the later process until the running instance
// has opened its tab and answered. Once every tab pings, more launches are
// timed with all those pings running. Runs in namespaces of its own, with
// private home and runtime folders; every echo goes to loopback.
//
//   bench_many_tabs [tabs] [path/to/corvane]    (default: 200 tabs)
//
// A launch the instance does not answer within the client's own wait ends
// the series: the figures up to there are printed.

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
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kProgram = "bench_many_tabs";
constexpr double kGoalMs = 50;
constexpr int kLaunchesWhilePinging = 10;
// Tab counts at which the next launch's time is shown on its own line.
constexpr int kMarks[] = {1, 10, 20, 40, 60, 80, 90, 100, 120, 150, 180, 200};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts `args` with stdout and stderr into `logPath`, or with stdout into a
// pipe returned in `out` (and stderr dropped) when the path is empty.
pid_t spawn(const std::vector<std::string>& args, const std::string& logPath, int* out) {
    int pipeFds[2] = {-1, -1};
    if (logPath.empty() && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        corvane::bench::failWithErrno(kProgram, "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) corvane::bench::failWithErrno(kProgram, "fork");
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // nothing left behind when the bench is killed
        const int fd = logPath.empty()
                           ? pipeFds[1]
                           : ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(fd, 1);
        // Only the display number on the pipe; Xvfb's messages go nowhere.
        if (logPath.empty()) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
        } else {
            ::dup2(fd, 2);
        }
        corvane::bench::execArguments(args);
    }
    if (logPath.empty()) {
        ::close(pipeFds[1]);
        *out = pipeFds[0];
    }
    return pid;
}

int waitForExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    waitForExit(pid);
}

// Unprivileged ICMP sockets for the pings, in this namespace only.
void allowPingSockets() {
    FILE* file = std::fopen("/proc/sys/net/ipv4/ping_group_range", "w");
    if (file == nullptr) corvane::bench::failWithErrno(kProgram, "ping_group_range");
    std::fputs("0 2147483647\n", file);
    std::fclose(file);
}

// The time the instance's GUI thread has run so far, in ms (from the
// scheduler's own count, so other work on the machine does not inflate it).
pid_t gInstance = -1;
double instanceCpuMs() {
    if (gInstance <= 0) return 0;
    const std::string path =
        "/proc/" + std::to_string(gInstance) + "/task/" + std::to_string(gInstance) + "/schedstat";
    FILE* file = std::fopen(path.c_str(), "r");
    unsigned long long ns = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%llu", &ns) != 1) ns = 0;
        std::fclose(file);
    }
    return double(ns) / 1e6;
}

struct Launch {
    double ms = -1;   // negative when the client gave up
    double cpuMs = 0; // the instance's GUI thread meanwhile
};

Launch launch(const std::string& program, const std::string& target, const std::string& log) {
    const double cpuBefore = instanceCpuMs();
    const auto sent = Clock::now();
    const pid_t client = spawn({program, "ping", target}, log, nullptr);
    const int code = waitForExit(client);
    Launch result;
    result.cpuMs = instanceCpuMs() - cpuBefore;
    if (code == 0) result.ms = millisecondsSince(sent);
    return result;
}

// What a later process costs without any hand-over: it prints its version.
double processAlone(const std::string& program) {
    const auto sent = Clock::now();
    const pid_t client = spawn({program, "--version"}, "/dev/null", nullptr);
    const int code = waitForExit(client);
    return code == 0 ? millisecondsSince(sent) : -1;
}

void report(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s runs %3zu  min %7.1f  median %7.1f  max %7.1f ms  (goal %.0f ms)\n", what,
                ms.size(), ms.front(), ms[ms.size() / 2], ms.back(), kGoalMs);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    corvane::bench::enterOwnNamespaces(argv, kProgram, true);
    corvane::bench::bringLoopbackUp(kProgram);
    allowPingSockets();

    int tabs = 200;
    std::string program = CORVANE_PROGRAM;
    if (argc > 1) tabs = std::clamp(std::atoi(argv[1]), 1, 254);
    if (argc > 2) program = argv[2];

    const std::string root = corvane::bench::usePrivateHome(kProgram, "/tmp/corvane-tabs.XXXXXX");
    const std::string log = root + "/corvane.log";
    pid_t xvfb = -1;
    ::setenv("DISPLAY", corvane::bench::startXvfb(kProgram, xvfb).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("QT_LOGGING_RULES");

    // The renderer logs each frame (the OpenGL and the software one alike);
    // the first such line means the instance has its window and listens, so
    // that no launch becomes the instance itself.
    ::setenv("QT_LOGGING_RULES", "qt.scenegraph.time.renderer.debug=true", 1);
    const pid_t primary = spawn({program}, log, nullptr);
    ::unsetenv("QT_LOGGING_RULES");
    bool rendered = false;
    for (int wait = 0; wait < 400 && !rendered; ++wait) {
        ::usleep(50000);
        FILE* file = std::fopen(log.c_str(), "r");
        char line[512];
        while (file != nullptr && !rendered && std::fgets(line, sizeof line, file) != nullptr)
            rendered = std::strstr(line, "time in renderer") != nullptr;
        if (file != nullptr) std::fclose(file);
    }
    gInstance = primary;
    const double first = rendered ? launch(program, "127.0.0.1", log).ms : -1;
    if (first < 0) {
        std::fprintf(stderr, "%s: the instance never answered; its log: %s\n", kProgram,
                     log.c_str());
        stop(primary);
        stop(xvfb);
        return 1;
    }

    std::vector<double> alone;
    for (int i = 0; i < 10; ++i)
        alone.push_back(processAlone(program));
    report("a later process alone (--version)", alone);

    int status = 0;
    std::vector<double> opening; // launches that open tab 2 .. `tabs`
    std::vector<double> openingCpu;
    std::printf("tabs open  next launch (ms)  instance GUI thread meanwhile (ms)\n");
    for (int open = 1; open < tabs; ++open) {
        const Launch done = launch(program, "127.0.0." + std::to_string(open + 1), log);
        if (done.ms < 0) {
            std::printf("%9d  no answer: the client gave up\n", open);
            status = 1;
            break;
        }
        opening.push_back(done.ms);
        openingCpu.push_back(done.cpuMs);
        if (std::find(std::begin(kMarks), std::end(kMarks), open) != std::end(kMarks))
            std::printf("%9d  %17.1f  %17.1f\n", open, done.ms, done.cpuMs);
    }
    report("launch opening tab 2 onwards", opening);
    report("  its instance GUI thread", openingCpu);
    if (opening.size() >= 20) {
        report("launch opening the last 20 tabs",
               std::vector<double>(opening.end() - 20, opening.end()));
        report("  its instance GUI thread",
               std::vector<double>(openingCpu.end() - 20, openingCpu.end()));
    }

    {
        // Every tab pings once a second (after a series cut short, with the
        // tabs it made); a few more launches, spread out.
        const int pings = int(opening.size()) + 1;
        ::usleep(2000000);
        std::vector<double> pinging;
        std::vector<double> pingingCpu;
        for (int i = 0; i < kLaunchesWhilePinging; ++i) {
            const Launch done = launch(program, "127.0.0." + std::to_string(1 + i % pings), log);
            if (done.ms < 0) {
                std::printf("launch with %d pings running: the client gave up\n", pings);
                status = 1;
                break;
            }
            pinging.push_back(done.ms);
            pingingCpu.push_back(done.cpuMs);
            ::usleep(300000);
        }
        const std::string what = "launch with " + std::to_string(pings) + " pings running";
        report(what.c_str(), pinging);
        report("  its instance GUI thread", pingingCpu);
        // What the pings alone cost the GUI thread: a second with no launch.
        const double idleBefore = instanceCpuMs();
        ::usleep(1000000);
        std::printf("%-40s %.1f ms of every second\n", "instance GUI thread, pings alone",
                    instanceCpuMs() - idleBefore);
    }

    stop(primary);
    stop(xvfb);
    const std::string cleanup = "rm -rf '" + root + "'";
    if (std::system(cleanup.c_str()) != 0) status = 1;
    return status;
}
