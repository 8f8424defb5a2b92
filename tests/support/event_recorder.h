#pragma once
// Collects the events an engine session sends, for a test thread to wait on.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane::test {

template <class Event> class EventRecorder {
public:
    // A callback for a start function. It shares the recorder's state, so it
    // may outlive the recorder.
    std::function<void(const Event&)> callback() const {
        return [state = state_](const Event& event) {
            {
                std::lock_guard lock(state->mutex);
                state->events.push_back(event);
            }
            state->changed.notify_all();
        };
    }

    std::vector<Event> events() const {
        std::lock_guard lock(state_->mutex);
        return state_->events;
    }
    size_t count() const {
        std::lock_guard lock(state_->mutex);
        return state_->events.size();
    }
    // Waits until at least n events came.
    bool waitForCount(size_t n,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, timeout, [&] { return state_->events.size() >= n; });
    }
    // Callbacks handed out and still alive (held by sessions, say).
    long callbacksAlive() const { return state_.use_count() - 1; }
    // Waits until every callback handed out is gone.
    bool waitForRelease(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (callbacksAlive() > 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Event> events;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace corvane::test
