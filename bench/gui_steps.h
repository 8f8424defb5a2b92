#pragma once
// The longest step of the GUI thread: a timer asks for a turn every
// millisecond, and the longest wait between two turns is the figure; beside
// it the most CPU time the thread used between two turns, which a loaded
// machine's waits for a CPU do not inflate.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <time.h>

namespace corvane::bench {

class GuiSteps {
public:
    // `onTurn` runs at each turn (e.g. to keep a frame due).
    explicit GuiSteps(std::function<void()> onTurn = {}) {
        clock.start();
        last_ = clock.nsecsElapsed();
        lastCpu_ = threadCpuNs();
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this, onTurn] {
            const qint64 now = clock.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            const qint64 cpu = threadCpuNs();
            longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
            lastCpu_ = cpu;
            if (onTurn) onTurn();
        });
        tick_.start();
    }

    double longestMs() const { return longest_ / 1e6; }
    double longestCpuMs() const { return longestCpu_ / 1e6; }

    QElapsedTimer clock;

private:
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longestCpu_ = 0;
    qint64 longest_ = 0;
    QTimer tick_;
};

} // namespace corvane::bench
