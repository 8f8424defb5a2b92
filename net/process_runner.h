#pragma once
// Running a system program for a backend, the one way this code starts any:
// by absolute path (never searched for) with fixed arguments, never through a
// shell, with a fixed environment of its own (the system PATH and LC_ALL=C,
// nothing of this process's), no blocked signals and SIGPIPE at its default,
// and no descriptor of this process beyond its standard three. One of its
// standard output and standard error is captured; the other, and standard
// input, are on /dev/null.

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

struct ProcessOptions {
    enum class Capture { StandardError, StandardOutput };

    Capture capture = Capture::StandardError;
    // Once this much time has passed after the start the program is killed
    // (SIGKILL), whether it still writes or has closed its output and
    // lingers. Empty: it is waited for however long it takes.
    std::optional<std::chrono::milliseconds> timeout;
    // The most bytes of output kept; what comes beyond is read and dropped.
    size_t mostOutput = std::numeric_limits<size_t>::max();
};

struct ProcessResult {
    bool ran = false;      // started and waited for
    int exitCode = -1;     // 0..255 after a normal exit; -1 after a signal, a time-out or when
                           // not waited for
    bool timedOut = false; // killed when its time was up
    std::string output;    // what the program wrote to the captured stream
    std::string error;     // why it did not run, when `ran` is false
};

// Runs arguments[0] (an absolute path) with the rest as its arguments and
// waits for it to end or to be killed.
ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

} // namespace corvane::net
