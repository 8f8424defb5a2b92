#pragma once
// A child process made by fork that runs a list of steps on request: step 0
// at once, each further step when the test asks for it. The child works on its
// own copy of the test's memory, so the variables a step captures by reference
// are the child's. Handy where a test needs sockets that another process, with
// a name of its choosing, owns.

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvane::test {

class ForkedPeer {
public:
    // Forks; the child takes `name` as its process name (at most 15
    // characters), runs step 0 and then waits for requests. Returns once step
    // 0 has run.
    ForkedPeer(const std::string& name, std::vector<std::function<void()>> steps);
    // Ends the child and reaps it.
    ~ForkedPeer();
    ForkedPeer(const ForkedPeer&) = delete;
    ForkedPeer& operator=(const ForkedPeer&) = delete;

    pid_t pid() const { return pid_; }
    // False when step 0 failed or the child is gone.
    bool ready() const { return ready_; }
    // Runs one step in the child and waits until it has run; false when the
    // step failed (see peerCheck) or the child is gone.
    bool run(size_t step);

private:
    pid_t pid_ = -1;
    int channel_ = -1; // a stream socket to the child: step numbers out, echoes back
    bool ready_ = false;
};

// Inside a step: ends the child with a message on standard error when `ok` is
// false, which the test sees as a failed run().
void peerCheck(bool ok, const char* what);

} // namespace corvane::test
