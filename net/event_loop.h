#pragma once
// The engine's one thread: it runs callables posted from any thread, in the
// order they were posted, and timers armed on it at absolute steady-clock
// deadlines. Worker threads keep a Poster to hand their results back; a Poster
// stays safe to use after the loop is gone.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane::net {

class EventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = std::chrono::time_point<Clock, std::chrono::nanoseconds>;

    // A copyable handle that posts to the loop from any thread, also after the
    // loop was destroyed (the post is then refused).
    class Poster {
    public:
        // Shared between the loop and every Poster of it.
        struct State {
            std::mutex mutex;                         // guards queue and sleeping
            std::vector<std::function<void()>> queue; // not yet taken, oldest first
            // Set once by stop() under the mutex, never cleared; the loop thread
            // reads it before every callable and timer without taking the mutex.
            std::atomic<bool> stopped{false};
            bool sleeping = false; // the loop thread waits on `wake`
            // Bumped under the mutex to end that wait; the loop thread waits on
            // it with a futex, so a timer costs one system call, not two.
            std::atomic<uint32_t> wake{0};
        };

        Poster() = default;
        explicit Poster(std::shared_ptr<State> state) : state(std::move(state)) {}

        // Queues fn for the loop thread. False, and fn is destroyed unrun, when
        // this poster holds no state, the loop has stopped or fn is empty.
        bool post(std::function<void()> fn) const;

    private:
        std::shared_ptr<State> state;
    };

    // Starts the loop thread. Throws std::system_error ("thread constructor
    // failed") when the thread cannot be started.
    EventLoop();
    // Stops the loop; pending timers and queued callables are destroyed unrun.
    ~EventLoop();

    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Same as poster().post(fn).
    bool post(std::function<void()> fn);
    Poster poster() const { return Poster(state); }

    // Runs fn on the loop thread and returns once it has run: true when it
    // ran, false when the loop stopped first. On the loop thread fn runs inline.
    bool runAndWait(std::function<void()> fn);

    bool isLoopThread() const { return std::this_thread::get_id() == loopThreadId; }

    // Loop thread only. Arms a timer at an absolute deadline (a past one fires
    // in the next timer phase) and returns its id; ids start at 1 and are never
    // reused. An empty fn arms nothing and gives 0.
    uint64_t startTimer(TimePoint deadline, std::function<void()> fn);
    // Loop thread only. Destroys the pending timer unrun; unknown, fired and
    // cancelled ids are ignored, so a timer may cancel itself.
    void cancelTimer(uint64_t id);

    // Ends the loop: nothing further runs once the callable or timer that is
    // running returns. Off the loop thread it also waits for the thread to end.
    void stop();

private:
    void run();

    std::shared_ptr<Poster::State> state;
    std::map<std::pair<TimePoint, uint64_t>, std::function<void()>> timers;
    std::unordered_map<uint64_t, TimePoint> timerDeadlines;
    // The nodes of the last timer fired or cancelled, for the next one armed:
    // a pacing timer re-arms itself from its own callable, so its nodes
    // come back at once without a trip through the allocator.
    decltype(timers)::node_type spareTimer;
    decltype(timerDeadlines)::node_type spareDeadline;
    uint64_t nextTimerId = 1;
    std::thread::id loopThreadId;
    std::once_flag joinOnce;
    std::thread thread;
};

} // namespace corvane::net
