#include "net/random_id.h"

#include "net/unique_fd.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace corvane::net {

namespace {

bool fromGetrandom(void* out, size_t size) {
    auto* bytes = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(bytes + done, size - done, 0);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// For kernels or sandboxes without getrandom(2).
bool fromUrandom(void* out, size_t size) {
    const UniqueFd file(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
    if (!file) return false;
    auto* bytes = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.get(), bytes + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return done == size;
}

} // namespace

uint16_t randomQueryId() {
    uint16_t id = 0;
    if (fromGetrandom(&id, sizeof id) || fromUrandom(&id, sizeof id)) return id;
    // No random source at all: still vary from query to query.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint16_t>(ticks ^ (ticks >> 16) ^ (ticks >> 32));
}

} // namespace corvane::net
