#pragma once
// The longest step of the GUI thread: a timer asks for a turn every
// millisecond, and the longest wait between two turns is the figure.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace corvane::bench {

class GuiSteps {
public:
    // `onTurn` runs at each turn (e.g. to keep a frame due).
    explicit GuiSteps(std::function<void()> onTurn = {}) {
        clock.start();
        last_ = clock.nsecsElapsed();
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this, onTurn] {
            const qint64 now = clock.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            if (onTurn) onTurn();
        });
        tick_.start();
    }

    double longestMs() const { return longest_ / 1e6; }

    QElapsedTimer clock;

private:
    qint64 last_ = 0;
    qint64 longest_ = 0;
    QTimer tick_;
};

} // namespace corvane::bench
