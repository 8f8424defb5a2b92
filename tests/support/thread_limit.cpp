#include "tests/support/thread_limit.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

int runInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool forbidNewThreads() {
    // Root is exempt from the process limit, so become nobody first; in a
    // user namespace where that user does not exist the limit holds anyway.
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    (void)::setresgid(nogroup, nogroup, nogroup);
    (void)::setresuid(nobody, nobody, nobody);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) return false;
    pthread_t thread;
    if (::pthread_create(
            &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
        ::pthread_join(thread, nullptr);
        return false;
    }
    return true;
}

} // namespace corvane::test
