#pragma once
// The dBm axis of a signal history: fitted to the measured values, grown
// at once and shrunk only when asked to start afresh.

#include "app/plot/signal_series.h"

#include <QRectF>

#include <span>

namespace corvane::app {

struct SignalScale {
    int minimum = -130; // dBm at the bottom of the plotting rectangle
    int maximum = 0;    // dBm at the top
    bool fitted = false;

    // Fits the range to the measured samples; true when the kept range is wider
    // than the data needs on some side, so a fit with reset would shrink it.
    bool fit(std::span<const SignalSample> samples, bool reset);

    double yFor(const QRectF& rect, int dBm) const;

    bool operator==(const SignalScale&) const = default;
};

} // namespace corvane::app
