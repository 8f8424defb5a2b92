#include "net/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;
using Clock = EventLoop::Clock;

// Long enough never to be hit on a loaded machine, short enough to end a hung test.
constexpr auto kPatience = 10s;

bool arrives(std::future<void>& future) {
    return future.wait_for(kPatience) == std::future_status::ready;
}

// Holds the loop thread inside one callable until released, so that whatever
// is posted meanwhile is taken as one batch in the next pass.
class Blocker {
public:
    explicit Blocker(EventLoop& loop) {
        std::future<void> inside = entered_.get_future();
        std::shared_future<void> gate = release_.get_future().share();
        loop.post([this, gate] {
            entered_.set_value();
            gate.wait();
        });
        inside.wait();
    }
    ~Blocker() { release(); }
    void release() {
        if (!released_) release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> entered_;
    std::promise<void> release_;
    bool released_ = false;
};

// Steps recorded on the loop thread; read by the test only after the loop has
// handed over through a future or runAndWait. Whatever the loop's callables
// refer to is declared before the loop, so the loop thread has ended before it
// goes.
using Trace = std::vector<std::string>;

TEST(EventLoop, RunsPostsInOrderOnTheLoopThread) {
    EventLoop loop;
    std::vector<int> order;
    std::atomic<int> offLoop{0};
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(loop.post([&, i] {
            order.push_back(i);
            if (!loop.isLoopThread()) ++offLoop;
        }));
    }
    ASSERT_TRUE(loop.runAndWait([] {}));
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(offLoop, 0);
    EXPECT_FALSE(loop.isLoopThread());
}

TEST(EventLoop, PostsFromManyThreadsAllRunInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    EventLoop loop;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t, poster = loop.poster()] {
            for (int i = 0; i < kPosts; ++i)
                poster.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    for (auto& thread : posters)
        thread.join();
    ASSERT_TRUE(loop.runAndWait([] {}));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << "thread " << t;
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(EventLoop, TimersFireByDeadlineThenByArmingOrder) {
    Trace fired;
    bool early = false;
    std::promise<void> last;
    std::future<void> done = last.get_future();
    EventLoop loop;
    ASSERT_TRUE(loop.runAndWait([&] {
        const auto base = Clock::now() + 30ms;
        auto arm = [&](std::string name, EventLoop::TimePoint deadline, bool final = false) {
            loop.startTimer(deadline, [&, name, deadline, final] {
                if (Clock::now() < deadline) early = true;
                fired.push_back(name);
                if (final) last.set_value();
            });
        };
        arm("late", base + 20ms, true);
        arm("tie1", base);
        arm("mid", base + 10ms);
        arm("tie2", base);
        arm("past", base - 1s);
    }));
    ASSERT_TRUE(arrives(done));
    EXPECT_EQ(fired, (Trace{"past", "tie1", "tie2", "mid", "late"}));
    EXPECT_FALSE(early) << "a timer fired before its deadline";
}

TEST(EventLoop, QueuedCallablesRunBeforeDueTimersAndNewPostsWaitForTheNextPass) {
    Trace steps;
    std::promise<void> last;
    std::future<void> done = last.get_future();
    EventLoop loop;
    {
        Blocker blocker(loop);
        loop.post([&] {
            steps.push_back("a");
            loop.startTimer(Clock::now() - 1s, [&] { steps.push_back("timer"); });
            loop.post([&] {
                steps.push_back("posted by a");
                last.set_value();
            });
        });
        loop.post([&] { steps.push_back("b"); });
    }
    ASSERT_TRUE(arrives(done));
    EXPECT_EQ(steps, (Trace{"a", "b", "timer", "posted by a"}));
}

TEST(EventLoop, AtMostThirtyTwoTimersFireBeforePostsGetTheirTurn) {
    Trace steps;
    std::promise<void> last;
    std::future<void> done = last.get_future();
    EventLoop loop;
    ASSERT_TRUE(loop.runAndWait([&] {
        const auto due = Clock::now() - 1ms;
        for (int i = 0; i < 40; ++i) {
            loop.startTimer(due, [&, i] {
                steps.push_back("t" + std::to_string(i));
                if (i == 0) loop.post([&] { steps.push_back("post"); });
                if (i == 39) last.set_value();
            });
        }
    }));
    ASSERT_TRUE(arrives(done));
    Trace expected;
    for (int i = 0; i < 32; ++i)
        expected.push_back("t" + std::to_string(i));
    expected.push_back("post");
    for (int i = 32; i < 40; ++i)
        expected.push_back("t" + std::to_string(i));
    EXPECT_EQ(steps, expected);
}

TEST(EventLoop, CancelledTimersNeverFireAndReleaseTheirCallable) {
    Trace fired;
    auto token = std::make_shared<int>(0);
    uint64_t byCallable = 0, self = 0, byTimer = 0;
    std::promise<void> last;
    std::future<void> done = last.get_future();
    EventLoop loop;
    {
        Blocker blocker(loop);
        loop.post([&] {
            const auto due = Clock::now() - 1ms;
            byCallable = loop.startTimer(due, [&, token] { fired.push_back("byCallable"); });
            self = loop.startTimer(due, [&] {
                fired.push_back("self");
                loop.cancelTimer(self);
                loop.cancelTimer(byTimer);
                loop.cancelTimer(123456);
                loop.cancelTimer(0);
            });
            byTimer = loop.startTimer(due, [&, token] { fired.push_back("byTimer"); });
            loop.startTimer(due, [&] {
                fired.push_back("end");
                last.set_value();
            });
        });
        loop.post([&] { loop.cancelTimer(byCallable); });
    }
    ASSERT_TRUE(arrives(done));
    EXPECT_EQ(fired, (Trace{"self", "end"}));
    EXPECT_EQ(token.use_count(), 1) << "a cancelled timer kept its callable";
    // Cancelling ids that fired or were cancelled already changes nothing.
    ASSERT_TRUE(loop.runAndWait([&] {
        loop.cancelTimer(self);
        loop.cancelTimer(byCallable);
    }));
}

// A pacing timer re-arms from its own callable, a batch timer after a
// cancel: the timers armed there keep deadline order and ids, and what a
// fired or cancelled timer held is let go.
TEST(EventLoop, TimersArmedAfterAFireOrACancelKeepOrderAndLetGo) {
    Trace fired;
    auto token = std::make_shared<int>(0);
    std::promise<void> last;
    std::future<void> done = last.get_future();
    std::vector<uint64_t> ids;
    EventLoop loop;
    ASSERT_TRUE(loop.runAndWait([&] {
        const auto base = Clock::now() + 20ms;
        const uint64_t cancelled =
            loop.startTimer(base + 30ms, [&, token] { fired.push_back("x"); });
        ids.push_back(cancelled);
        ids.push_back(loop.startTimer(base, [&, base, token, cancelled] {
            fired.push_back("first");
            loop.cancelTimer(cancelled);
            ids.push_back(loop.startTimer(base + 10ms, [&, token] { fired.push_back("third"); }));
            ids.push_back(loop.startTimer(base + 5ms, [&, base, token] {
                fired.push_back("second");
                ids.push_back(loop.startTimer(base + 10ms, [&, token] {
                    fired.push_back("fourth");
                    last.set_value();
                }));
            }));
        }));
    }));
    ASSERT_TRUE(arrives(done));
    ASSERT_TRUE(loop.runAndWait([] {})); // the last callable has returned
    EXPECT_EQ(fired, (Trace{"first", "second", "third", "fourth"}));
    EXPECT_EQ(ids, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(token.use_count(), 1) << "a fired or cancelled timer kept its callable";
}

TEST(EventLoop, WaitingForALaterTimerNeitherDelaysPostsNorEarlierTimers) {
    std::promise<void> soon;
    std::future<void> fired = soon.get_future();
    EventLoop loop;
    ASSERT_TRUE(loop.runAndWait([&] { loop.startTimer(Clock::now() + 1h, [] {}); }));

    const auto before = Clock::now();
    ASSERT_TRUE(loop.runAndWait([] {}));
    EXPECT_LT(Clock::now() - before, 5s);

    ASSERT_TRUE(
        loop.runAndWait([&] { loop.startTimer(Clock::now() + 20ms, [&] { soon.set_value(); }); }));
    EXPECT_TRUE(arrives(fired));
}

TEST(EventLoop, RunAndWaitRunsOnTheLoopThreadAndInlineThere) {
    EventLoop loop;
    bool onLoop = false;
    EXPECT_TRUE(loop.runAndWait([&] { onLoop = loop.isLoopThread(); }));
    EXPECT_TRUE(onLoop);

    bool inner = false, ranInline = false, innerResult = false;
    ASSERT_TRUE(loop.runAndWait([&] {
        innerResult = loop.runAndWait([&] { inner = true; });
        ranInline = inner;
    }));
    EXPECT_TRUE(innerResult);
    EXPECT_TRUE(ranInline);

    EXPECT_FALSE(loop.runAndWait({}));
    EXPECT_FALSE(loop.post({}));
    EXPECT_TRUE(loop.runAndWait([] {})) << "an empty callable must not break the loop";
}

TEST(EventLoop, StopFromAnotherThreadEndsTheBatchAndRefusesEverythingAfter) {
    Trace steps;
    auto queuedToken = std::make_shared<int>(0);
    auto nextPassToken = std::make_shared<int>(0);
    std::promise<void> entered;
    std::future<void> inside = entered.get_future();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    EventLoop loop;
    {
        Blocker blocker(loop);
        loop.post([&, gate] {
            loop.startTimer(Clock::now() - 1s, [&] { steps.push_back("timer"); });
            entered.set_value();
            gate.wait();
            steps.push_back("running finished");
        });
        loop.post([&, queuedToken] { steps.push_back("same batch"); });
    }
    ASSERT_TRUE(arrives(inside));
    loop.post([&, nextPassToken] { steps.push_back("next pass"); });

    std::atomic<bool> waiterRan{false};
    std::atomic<int> waiterResult{-1};
    std::thread waiter([&] { waiterResult = loop.runAndWait([&] { waiterRan = true; }); });
    std::this_thread::sleep_for(50ms); // lets the waiter queue its call, as a rule

    std::thread stopper([&] { loop.stop(); });
    while (loop.post([] {}))
        std::this_thread::yield();
    release.set_value();
    stopper.join();
    waiter.join();

    EXPECT_EQ(steps, (Trace{"running finished"}));
    EXPECT_EQ(queuedToken.use_count(), 1);
    EXPECT_EQ(nextPassToken.use_count(), 1);
    EXPECT_EQ(waiterResult, 0);
    EXPECT_FALSE(waiterRan);
    EXPECT_FALSE(loop.post([] {}));
    EXPECT_FALSE(loop.runAndWait([] {}));
    loop.stop(); // a second stop joins nothing and returns
}

TEST(EventLoop, StopOnTheLoopThreadLetsTheRunningCallableFinish) {
    Trace steps;
    bool postAfterStop = true, runAndWaitAfterStop = true;
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    EventLoop loop;
    {
        Blocker blocker(loop);
        loop.post([&] {
            loop.startTimer(Clock::now() - 1s, [&] { steps.push_back("timer"); });
            loop.stop();
            postAfterStop = loop.post([&] { steps.push_back("posted after stop"); });
            runAndWaitAfterStop = loop.runAndWait([&] { steps.push_back("inline after stop"); });
            steps.push_back("stopper finished");
            finished.set_value();
        });
        loop.post([&] { steps.push_back("same batch"); });
    }
    ASSERT_TRUE(arrives(done));
    loop.stop(); // from this thread: waits for the loop thread to end
    EXPECT_EQ(steps, (Trace{"stopper finished"}));
    EXPECT_FALSE(postAfterStop);
    EXPECT_FALSE(runAndWaitAfterStop);
}

TEST(EventLoop, DestructionDropsPendingTimersUnrun) {
    auto token = std::make_shared<int>(0);
    bool fired = false;
    {
        EventLoop loop;
        ASSERT_TRUE(loop.runAndWait(
            [&] { loop.startTimer(Clock::now() + 1h, [&fired, token] { fired = true; }); }));
    }
    EXPECT_FALSE(fired);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(EventLoop, PosterOutlivesItsLoop) {
    EventLoop::Poster kept;
    EXPECT_FALSE(kept.post([] {})) << "a poster without a loop posts nothing";
    std::atomic<bool> stopWorker{false};
    std::thread worker;
    {
        EventLoop loop;
        kept = loop.poster();
        // A worker that keeps posting while the loop goes away underneath it.
        worker = std::thread([poster = loop.poster(), &stopWorker] {
            while (!stopWorker && poster.post([] {})) {
            }
        });
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        EXPECT_TRUE(kept.post([&] { ran.set_value(); }));
        ASSERT_TRUE(arrives(done));
    }
    stopWorker = true;
    worker.join();

    auto token = std::make_shared<int>(0);
    EventLoop::Poster copy = kept;
    EXPECT_FALSE(kept.post([token] {}));
    EXPECT_FALSE(copy.post([token] {}));
    EXPECT_EQ(token.use_count(), 1) << "a refused callable must be destroyed";

    EventLoop::Poster moved = std::move(copy);
    EXPECT_FALSE(moved.post([] {}));
    EXPECT_FALSE(copy.post([] {})); // NOLINT(bugprone-use-after-move): moved-from posts nothing
}

// A loop owned by something that one of its own callables or timers releases.
TEST(EventLoop, MayBeDestroyedByItsOwnCallableOrTimer) {
    for (bool fromTimer : {false, true}) {
        SCOPED_TRACE(fromTimer ? "from a timer" : "from a posted callable");
        bool laterRan = false;
        auto destroyed = std::make_shared<std::promise<void>>();
        std::future<void> done = destroyed->get_future();
        auto loop = std::make_unique<EventLoop>();
        EventLoop::Poster poster = loop->poster();
        auto destroy = [&loop, destroyed] {
            loop.reset();
            destroyed->set_value();
        };
        {
            Blocker blocker(*loop);
            if (fromTimer) {
                loop->post([&] {
                    auto due = Clock::now() - 1ms;
                    loop->startTimer(due, destroy);
                    loop->startTimer(due, [&] { laterRan = true; });
                });
            } else {
                loop->post(destroy);
                loop->post([&] { laterRan = true; });
            }
        }
        ASSERT_TRUE(arrives(done));
        EXPECT_FALSE(poster.post([] {}));
        EXPECT_FALSE(laterRan);
    }
}

TEST(EventLoop, ThreadStartFailureThrowsSystemError) {
    // Make every new thread ask for a stack larger than the address space.
    pthread_attr_t saved;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    pthread_attr_t huge;
    ASSERT_EQ(pthread_getattr_default_np(&huge), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, size_t{1} << 50), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    std::string what;
    int code = 0;
    try {
        EventLoop loop;
    } catch (const std::system_error& e) {
        what = e.what();
        code = e.code().value();
    }
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    EXPECT_NE(what.find("thread constructor failed"), std::string::npos) << what;
    EXPECT_NE(code, 0);

    EventLoop working; // and threads start again afterwards
    EXPECT_TRUE(working.runAndWait([] {}));
}

} // namespace
} // namespace corvane::net
