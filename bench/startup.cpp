// Start-up times of the program under Xvfb: from process start to the first
// frame of its first window, beside a bare Qt Quick window (bench_bare_window)
// with the renderer the program chose and with Qt's default one, started in
// turns; each one's resident memory once its first frame is out, and whether
// a GL driver is mapped into it. Then, for the first program, from starting
// a later process with a tool launch until it exits with the running
// instance's answer (the instance answers once it has read the launch, then
// opens the tab), each launch made to a settled instance. Runs in namespaces
// of its own, with private home and runtime folders.
//
//   bench_startup [path/to/corvane] [runs] [path/to/another/corvane ...]
//
// Further programs (an earlier build, say) are timed in the same turns, each
// program first in turn.

#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The machine's load, printed with the figures: they mean little without it.
void printLoad(const char* when) {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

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

// Starts `args` with `env` ("NAME=value", or "NAME" to remove it) added to
// this process's environment.
Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) corvane::bench::failWithErrno(kProgram, "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) corvane::bench::failWithErrno(kProgram, "fork");
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        for (const std::string& change : env) {
            const size_t equals = change.find('=');
            if (equals == std::string::npos)
                ::unsetenv(change.c_str());
            else
                ::setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
        }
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void report(const char* what, std::vector<double> ms, double goal) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s runs %2zu  min %7.1f  median %7.1f  max %7.1f ms  (goal %.0f ms)\n", what,
                ms.size(), ms.front(), ms[ms.size() / 2], ms.back(), goal);
}

// The resident memory of a process, in MB.
double residentMb(pid_t pid) {
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    char line[256];
    double kb = 0;
    while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr)
        if (std::sscanf(line, "VmRSS: %lf", &kb) == 1) break;
    if (file != nullptr) std::fclose(file);
    return kb / 1024;
}

// The time a thread has run on a processor, in ms (the scheduler's own
// count, to the nanosecond); the process's own thread is its GUI thread.
double threadCpuMs(pid_t pid, const std::string& tid) {
    FILE* file =
        std::fopen(("/proc/" + std::to_string(pid) + "/task/" + tid + "/schedstat").c_str(), "r");
    unsigned long long ns = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%llu", &ns) != 1) ns = 0;
        std::fclose(file);
    }
    return double(ns) / 1e6;
}

// The processor time of the GUI thread and of all threads so far, in ms:
// unlike the wall time, little changed by what else the machine runs.
std::pair<double, double> cpuMs(pid_t pid) {
    double all = 0;
    if (DIR* tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent* entry = ::readdir(tasks))
            if (entry->d_name[0] != '.') all += threadCpuMs(pid, entry->d_name);
        ::closedir(tasks);
    }
    return {threadCpuMs(pid, std::to_string(pid)), all};
}

// The GL drivers mapped into a process (Mesa's and their LLVM, Qt's GL
// integrations of xcb), by file name; the dispatch libraries Qt links
// (libGLX, libEGL, libOpenGL) load no driver of their own.
std::string glDriversMapped(pid_t pid) {
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "r");
    char line[1024];
    std::vector<std::string> found;
    while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        const char* path = std::strchr(line, '/');
        if (path == nullptr) continue;
        std::string name = path;
        name = name.substr(name.rfind('/') + 1);
        name.erase(name.find_last_not_of("\n") + 1);
        const bool driver =
            name.find("_dri.so") != std::string::npos || name.find("libLLVM") == 0 ||
            name.find("_mesa.so") != std::string::npos || name.find("libgallium") == 0 ||
            name.find("-integration.so") != std::string::npos;
        if (driver && std::find(found.begin(), found.end(), name) == found.end())
            found.push_back(name);
    }
    if (file != nullptr) std::fclose(file);
    std::string text;
    for (const std::string& name : found)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// One way of starting a window, timed in turns with the others.
struct Variant {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<double> firstFrame;
    std::vector<double> residentMb;
    std::string drivers;            // of the last run
    int missed = 0;                 // runs without a first frame
    bool drew = false;              // in this round
    std::vector<double> guiCpuMs{}; // at the first frame
    std::vector<double> allCpuMs{};
};

} // namespace

int main(int argc, char** argv) {
    corvane::bench::enterOwnNamespaces(argv, kProgram, true);
    corvane::bench::bringLoopbackUp(kProgram);

    std::vector<std::string> programs = {CORVANE_PROGRAM};
    int runs = 10;
    if (argc > 1) programs[0] = argv[1];
    if (argc > 2) runs = std::max(1, std::atoi(argv[2]));
    for (int i = 3; i < argc; ++i)
        programs.push_back(argv[i]);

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
    for (const char* chosen : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QSG_RENDER_LOOP"})
        ::unsetenv(chosen);
    // Both renderers log each frame's render under this category (the
    // software renderer's threaded loop logs nothing of its own); the first
    // such line is the first frame's.
    const std::string frameLog = "QT_LOGGING_RULES=qt.scenegraph.time.renderer.debug=true";

    // Starts a variant and waits for its first frame; false when none came.
    const auto firstFrame = [&](Variant& variant, bool record, Child& child, std::string& output) {
        std::vector<std::string> env = variant.env;
        env.push_back(frameLog);
        const auto start = Clock::now();
        child = spawn(variant.args, env);
        if (!waitForText(child, "time in renderer", 20000, output)) {
            const double waited = millisecondsSince(start);
            ::kill(child.pid, SIGTERM);
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            ::close(child.out);
            child.pid = -1;
            std::fprintf(stderr, "%s: %s gave no first frame in %.0f ms (status %#x):\n%s\n",
                         kProgram, variant.name.c_str(), waited, status, output.c_str());
            if (record) ++variant.missed;
            return false;
        }
        const double ms = millisecondsSince(start);
        const auto [guiCpu, allCpu] = cpuMs(child.pid);
        // What it holds once it has drawn and settled.
        std::string settled;
        waitForText(child, "\x01", kSettleMs, settled);
        variant.drew = true;
        if (record) {
            variant.firstFrame.push_back(ms);
            variant.residentMb.push_back(residentMb(child.pid));
            variant.guiCpuMs.push_back(guiCpu);
            variant.allCpuMs.push_back(allCpu);
            variant.drivers = glDriversMapped(child.pid);
        }
        return true;
    };

    // Which renderer the program chooses here, from what Qt says it loads.
    Variant probe{"renderer", {programs[0]}, {"QSG_INFO=1"}, {}, {}, {}};
    Child child;
    std::string output;
    if (!firstFrame(probe, false, child, output)) {
        stop(xvfb);
        return 1;
    }
    stop(child);
    const bool software = output.find("Loading backend software") != std::string::npos;
    printLoad("at the start");
    std::printf("the program chooses %s\n",
                software ? "the software renderer" : "Qt's default renderer");

    std::vector<Variant> variants;
    for (const std::string& program : programs)
        variants.push_back(
            {program == programs[0] ? "corvane" : "corvane " + program, {program}, {}, {}, {}, {}});
    variants.push_back({"corvane, software renderer forced",
                        {programs[0]},
                        {"QT_QUICK_BACKEND=software"},
                        {},
                        {},
                        {}});
    variants.push_back({software ? "bare window, software renderer" : "bare window, Qt's default",
                        {BARE_WINDOW_PROGRAM},
                        {software ? "QT_QUICK_BACKEND=software" : "QT_QUICK_BACKEND"},
                        {},
                        {},
                        {}});
    if (software) {
        variants.push_back(
            {"bare window, Qt's default renderer", {BARE_WINDOW_PROGRAM}, {}, {}, {}, {}});
        // The program renders the software way on a thread of its own, as
        // the bare window does here.
        variants.push_back({"bare window, software, threaded loop",
                            {BARE_WINDOW_PROGRAM},
                            {"QT_QUICK_BACKEND=software", "QSG_RENDER_LOOP=threaded"},
                            {},
                            {},
                            {}});
        // The floor of any window made of Fusion's controls, for comparison.
        variants.push_back(
            {"bare Fusion window, software, threaded",
             {BARE_WINDOW_PROGRAM},
             {"QT_QUICK_BACKEND=software", "QSG_RENDER_LOOP=threaded", "BARE_WINDOW_CONTROLS=1"},
             {},
             {},
             {}});
    }
    Variant& bare = variants[programs.size() + 1];
    Variant* threadedBare = software ? &variants[programs.size() + 3] : nullptr;
    Variant* fusionBare = software ? &variants.back() : nullptr;

    std::vector<double> firstHandOver; // the first tool tab of an instance also makes the engine
    std::vector<double> handOver;
    // To the bare window (and to it on a render thread), run by run.
    std::vector<std::vector<double>> ratios(programs.size());
    std::vector<std::vector<double>> threadedRatios(programs.size());
    // The first program to each further one, round by round: both started
    // in the same round meet the same load, which the medians alone do not.
    std::vector<std::vector<double>> pairedRatios(programs.size());
    std::vector<std::vector<double>> fusionRatios(programs.size());
    // A first round, not counted, brings every file into the page cache.
    for (int run = -1; run < runs; ++run) {
        // The programs take turns at going first: a start right after another
        // program's start is not timed like one after the bare window's.
        std::vector<size_t> order(variants.size());
        for (size_t v = 0; v < variants.size(); ++v)
            order[v] = v < programs.size() ? (v + size_t(run + 1)) % programs.size() : v;
        for (const size_t v : order) {
            Variant& variant = variants[v];
            output.clear();
            variant.drew = false;
            if (!firstFrame(variant, run >= 0, child, output)) continue;
            if (v == 0 && run >= 0) {
                for (int launch = 0; launch < 3; ++launch) {
                    // The instance settles first (the previous tab made, the
                    // first frames drawn), so each figure is the hand-over's
                    // own; the log is drained meanwhile, so the instance never
                    // blocks on a full pipe.
                    std::string settled;
                    waitForText(child, "\x01", kSettleMs, settled);
                    const auto sent = Clock::now();
                    Child later = spawn({programs[0], "connections"});
                    const int code = waitForExit(later);
                    if (code != 0) {
                        std::fprintf(stderr, "%s: hand-over ended with %d\n", kProgram, code);
                        stop(child);
                        stop(xvfb);
                        return 1;
                    }
                    (launch == 0 ? firstHandOver : handOver).push_back(millisecondsSince(sent));
                }
            }
            // Keep draining the log so that the program never blocks on a full pipe.
            std::string rest;
            waitForText(child, "\x01", 100, rest);
            stop(child);
        }
        if (run >= 0)
            for (size_t p = 0; p < programs.size(); ++p) {
                if (variants[p].drew && bare.drew)
                    ratios[p].push_back(variants[p].firstFrame.back() / bare.firstFrame.back());
                if (variants[p].drew && threadedBare != nullptr && threadedBare->drew)
                    threadedRatios[p].push_back(variants[p].firstFrame.back() /
                                                threadedBare->firstFrame.back());
                if (variants[p].drew && fusionBare != nullptr && fusionBare->drew)
                    fusionRatios[p].push_back(variants[p].firstFrame.back() /
                                              fusionBare->firstFrame.back());
                if (p > 0 && variants[0].drew && variants[p].drew)
                    pairedRatios[p].push_back(variants[0].firstFrame.back() /
                                              variants[p].firstFrame.back());
            }
    }
    stop(xvfb);

    printLoad("at the end");
    std::printf("process start to first frame:\n");
    for (const Variant& variant : variants) {
        std::vector<double> ms = variant.firstFrame;
        if (ms.empty()) {
            std::printf("  %-40s no first frame in any run\n", variant.name.c_str());
            continue;
        }
        std::sort(ms.begin(), ms.end());
        std::printf(
            "  %-40s runs %2zu  min %7.1f  median %7.1f  max %7.1f ms;  RSS %5.1f MB;"
            "  GL drivers mapped: %s%s\n",
            variant.name.c_str(), ms.size(), ms.front(), ms[ms.size() / 2], ms.back(),
            median(variant.residentMb), variant.drivers.empty() ? "none" : variant.drivers.c_str(),
            variant.missed > 0
                ? ("; no first frame in " + std::to_string(variant.missed) + " runs").c_str()
                : "");
        std::printf("  %-40s processor time at the first frame, medians: GUI thread %6.1f ms,"
                    " all threads %6.1f ms\n",
                    "", median(variant.guiCpuMs), median(variant.allCpuMs));
    }
    const auto ratioLine = [&](const Variant& program, std::vector<double> r, const Variant& to) {
        if (r.empty()) return;
        std::sort(r.begin(), r.end());
        std::printf("  %-40s first frame / %s: median %.2f, worst %.2f  (goal 1.3)\n",
                    program.name.c_str(), to.name.c_str(), r[r.size() / 2], r.back());
    };
    for (size_t p = 0; p < programs.size(); ++p) {
        ratioLine(variants[p], ratios[p], bare);
        if (threadedBare != nullptr) ratioLine(variants[p], threadedRatios[p], *threadedBare);
        if (fusionBare != nullptr) ratioLine(variants[p], fusionRatios[p], *fusionBare);
        std::printf("  %-40s RSS %.1f MB (goal 70 with the software renderer)\n",
                    variants[p].name.c_str(), median(variants[p].residentMb));
    }
    for (size_t p = 1; p < programs.size(); ++p) {
        std::vector<double> r = pairedRatios[p];
        if (r.empty()) continue;
        std::sort(r.begin(), r.end());
        std::printf("  %-40s first frame / %s's, same round: min %.2f, median %.2f, max %.2f\n",
                    variants[0].name.c_str(), variants[p].name.c_str(), r.front(), r[r.size() / 2],
                    r.back());
    }
    report("hand-over until answered, first tool", firstHandOver, 50);
    report("hand-over until answered, later ones", handOver, 50);
    std::string cleanup = "rm -rf '" + root + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
