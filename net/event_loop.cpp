#include "net/event_loop.h"

#include <climits>
#include <ctime>
#include <future>
#include <linux/futex.h>
#include <optional>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace corvane::net {

namespace {

// Due timers fired in one pass before the queue is looked at again, so that a
// burst of timers cannot starve posted results.
constexpr int kTimersPerPass = 32;

bool isStopped(EventLoop::Poster::State& state) {
    return state.stopped.load();
}

// Waits while word still holds seen, until the deadline on the steady clock
// when there is one; returns early on a wake, a signal or a changed word.
void futexWait(std::atomic<uint32_t>& word, uint32_t seen, const EventLoop::TimePoint* deadline) {
    timespec at{};
    if (deadline != nullptr) {
        const int64_t ns = deadline->time_since_epoch().count();
        at.tv_sec = static_cast<time_t>(ns / 1000000000);
        at.tv_nsec = static_cast<long>(ns % 1000000000);
        if (at.tv_nsec < 0) at = {};
    }
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_BITSET_PRIVATE, seen,
              deadline != nullptr ? &at : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void futexWake(std::atomic<uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
              nullptr, 0);
}

// Ends the loop thread's wait; under the state's mutex. True when the caller
// must call futexWake after unlocking.
bool endSleep(EventLoop::Poster::State& state) {
    if (!state.sleeping) return false;
    state.sleeping = false;
    state.wake.fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace

bool EventLoop::Poster::post(std::function<void()> fn) const {
    if (!state || !fn) return false;
    bool sleeping = false;
    {
        std::lock_guard lock(state->mutex);
        if (state->stopped) return false;
        state->queue.push_back(std::move(fn));
        sleeping = endSleep(*state);
    }
    if (sleeping) futexWake(state->wake);
    return true;
}

EventLoop::EventLoop() : state(std::make_shared<Poster::State>()) {
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        throw std::system_error(e.code(), "thread constructor failed");
    }
    loopThreadId = thread.get_id();
}

EventLoop::~EventLoop() {
    stop();
    // Destroyed by one of its own callables: the thread cannot join itself.
    // run() touches no member once it sees the stop, so the thread is let go
    // and ends when that callable returns.
    if (isLoopThread() && thread.joinable()) thread.detach();
}

bool EventLoop::post(std::function<void()> fn) {
    return poster().post(std::move(fn));
}

bool EventLoop::runAndWait(std::function<void()> fn) {
    if (!fn) return false;
    if (isLoopThread()) {
        if (isStopped(*state)) return false;
        fn();
        return true;
    }
    // The wrapper holds the only reference to the promise: when it is destroyed
    // unrun the promise breaks and the wait below ends.
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> done = promise->get_future();
    bool posted = post([fn = std::move(fn), promise = std::move(promise)] {
        fn();
        promise->set_value();
    });
    if (!posted) return false;
    try {
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

uint64_t EventLoop::startTimer(TimePoint deadline, std::function<void()> fn) {
    if (!fn) return 0;
    uint64_t id = nextTimerId++;
    if (spareTimer) {
        spareTimer.key() = std::make_pair(deadline, id);
        spareTimer.mapped() = std::move(fn);
        timers.insert(std::move(spareTimer));
    } else {
        timers.emplace(std::make_pair(deadline, id), std::move(fn));
    }
    if (spareDeadline) {
        spareDeadline.key() = id;
        spareDeadline.mapped() = deadline;
        timerDeadlines.insert(std::move(spareDeadline));
    } else {
        timerDeadlines.emplace(id, deadline);
    }
    return id;
}

void EventLoop::cancelTimer(uint64_t id) {
    auto found = timerDeadlines.find(id);
    if (found == timerDeadlines.end()) return;
    auto node = timers.extract(std::make_pair(found->second, id));
    spareDeadline = timerDeadlines.extract(found);
    // Destroyed here, unrun, not when the node is next used.
    node.mapped() = nullptr;
    spareTimer = std::move(node);
}

void EventLoop::stop() {
    std::vector<std::function<void()>> dropped;
    bool sleeping = false;
    {
        std::lock_guard lock(state->mutex);
        state->stopped = true;
        dropped.swap(state->queue);
        sleeping = endSleep(*state);
    }
    if (sleeping) futexWake(state->wake);
    // Destroyed outside the lock: their captures may post or wake waiters.
    dropped.clear();
    if (!isLoopThread()) {
        std::call_once(joinOnce, [this] {
            if (thread.joinable()) thread.join();
        });
    }
}

void EventLoop::run() {
    // The loop's own share: it stays valid should a callable destroy the loop.
    // After any callable has run, `stopped` is read before a member is touched,
    // and a destroyed loop reads as stopped.
    const std::shared_ptr<Poster::State> shared = state;
    Poster::State& s = *shared;
    std::vector<std::function<void()>> batch;
    // The clock as the timer phase last read it, finding no timer due. The
    // wait's deadline is absolute, so sleeping on a reading a moment old
    // costs at most one more turn, and a port scan saves a clock read a turn.
    std::optional<TimePoint> lastRead;

    for (;;) {
        {
            std::unique_lock lock(s.mutex);
            if (s.stopped) return;
            // Sleeps until a post, the stop or the earliest timer. A wait that
            // ends for nothing only costs one more turn.
            const bool timed = !timers.empty();
            const TimePoint deadline = timed ? timers.begin()->first.first : TimePoint{};
            const bool idle =
                s.queue.empty() && !(timed && deadline <= (lastRead ? *lastRead : Clock::now()));
            lastRead.reset();
            if (idle) {
                s.sleeping = true;
                const uint32_t seen = s.wake.load(std::memory_order_relaxed);
                lock.unlock();
                futexWait(s.wake, seen, timed ? &deadline : nullptr);
                lock.lock();
                s.sleeping = false;
                if (s.stopped) return;
            }
            batch.swap(s.queue);
        }

        // `stopped` is read afresh just before each callable and each timer;
        // the first callable goes on the read made while taking the queue.
        for (size_t i = 0; i < batch.size(); ++i) {
            if (i > 0 && isStopped(s)) return; // the batch goes with the frame
            batch[i]();
        }

        for (int fired = 0; fired < kTimersPerPass; ++fired) {
            if (isStopped(s)) return;
            if (timers.empty()) break;
            auto earliest = timers.begin();
            if (const TimePoint now = Clock::now(); earliest->first.first > now) {
                lastRead = now;
                break;
            }
            // Out of both tables before it runs, so cancelling itself is a no-op.
            auto node = timers.extract(earliest);
            spareDeadline = timerDeadlines.extract(node.key().second);
            std::function<void()> fn;
            fn.swap(node.mapped());
            spareTimer = std::move(node);
            fn();
        }

        // Keeps its capacity for the next swap.
        batch.clear();
    }
}

} // namespace corvane::net
