#pragma once
// The blocking work of an asynchronous backend operation, on a thread of its
// own.

#include "net/error_text.h"
#include "net/event_loop.h"

#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace corvane::net {

// Runs work() on a detached thread and posts callback(result) to the loop.
// When no thread can be started the callback gets, posted the same way, a
// default Result with threadFailureText as its message.
template <class Work, class Result>
void runOnWorkerThread(EventLoop& loop, Work work, std::function<void(const Result&)> callback) {
    EventLoop::Poster poster = loop.poster();
    // Shared with the thread, so that the callback is still here to hear of a
    // thread that could not be started.
    auto done = std::make_shared<std::function<void(const Result&)>>(std::move(callback));
    try {
        std::thread([work = std::move(work), poster, done]() mutable {
            Result result = work();
            poster.post([done, result = std::move(result)] { (*done)(result); });
        }).detach();
    } catch (const std::system_error& error) {
        Result result;
        result.message = threadFailureText(error);
        poster.post([done, result = std::move(result)] { (*done)(result); });
    }
}

} // namespace corvane::net
