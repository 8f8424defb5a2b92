#pragma once
// Series for the plot tests: samples at given times and round trips, written
// by their meaning (answered, lost, retried) rather than as raw records.

#include "app/plot/rtt_overview.h"
#include "app/probe/ping_result_model.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <random>

namespace corvane::app::test {

// A fixed local start, so tick and caption texts do not depend on the clock.
inline qint64 kStart = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)).toMSecsSinceEpoch();

constexpr double kLost = std::numeric_limits<double>::quiet_NaN();

inline PingResultModel::Sample sample(int sequence, qint64 time, double rtt, int attempt = 0) {
    PingResultModel::Sample s;
    s.sequence = sequence;
    s.attempt = attempt;
    s.time = QDateTime::fromMSecsSinceEpoch(time);
    if (!std::isnan(rtt)) {
        s.status = PingResultModel::Reply;
        s.rttMs = rtt;
        s.responder = QStringLiteral("192.0.2.1");
    }
    return s;
}

// count samples every intervalMs from kStart with the round trip rtt(i).
template <class Rtt> void fill(PingResultModel& model, int count, qint64 intervalMs, Rtt rtt) {
    for (int i = 0; i < count; ++i)
        model.append(sample(i + 1, kStart + i * intervalMs, rtt(i)));
}

// A busy path: about 20 ms with jitter and a slow tail, lost probes in runs, a
// pause (no probes) in the middle.
inline void fillRealistic(PingResultModel& model, int count, qint64 intervalMs) {
    std::mt19937 random(7);
    std::normal_distribution<double> jitter(20.0, 2.5);
    std::exponential_distribution<double> tail(0.15);
    std::uniform_int_distribution<int> percent(0, 99);
    qint64 t = kStart;
    int lostRun = 0;
    for (int i = 0; i < count; ++i) {
        if (i == count / 2) t += 40 * intervalMs; // the laptop slept
        double rtt = jitter(random) + (percent(random) < 4 ? tail(random) * 4 : 0);
        if (lostRun > 0) {
            --lostRun;
            rtt = kLost;
        } else if (percent(random) == 0) {
            lostRun = 1 + percent(random) % 12;
            rtt = kLost;
        }
        if (i > count * 3 / 4 && i < count * 3 / 4 + count / 20)
            rtt = std::isnan(rtt) ? rtt : rtt + 25; // congestion
        model.append(sample(i + 1, t, rtt));
        t += intervalMs;
    }
}

// What the strip paints on its fill colour, at its size.
inline QImage painted(RttOverview& strip) {
    QImage image(strip.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(strip.fillColor());
    QPainter painter(&image);
    strip.paint(&painter);
    return image;
}

} // namespace corvane::app::test
