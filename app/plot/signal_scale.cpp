// SignalScale: fitting the dBm axis to measured samples.
#include "app/plot/signal_scale.h"

#include <algorithm>

namespace corvane::app {

bool SignalScale::fit(std::span<const SignalSample> samples, bool reset) {
    if (samples.empty()) return false;
    int lo = 0;
    int hi = -127;
    for (const SignalSample& sample : samples) {
        if (!sample.measured) continue;
        lo = std::min(lo, int(sample.dBm));
        hi = std::max(hi, int(sample.dBm));
    }
    // The seeds cross, so lo > hi means nothing was measured.
    if (lo > hi) return false;
    const int newMin = std::min((lo + hi) / 2 - 10, lo - 5);
    const int newMax = std::max(hi + 5, newMin + 20);
    if (fitted && maximum - minimum == newMax - newMin && lo >= minimum + 5 && hi <= maximum - 5)
        return false;
    if (fitted && !reset && newMax >= minimum && newMin <= maximum) {
        const int oldMin = minimum;
        const int oldMax = maximum;
        minimum = std::min(minimum, newMin);
        maximum = std::max(maximum, newMax);
        return newMin > oldMin || newMax < oldMax;
    }
    fitted = true;
    minimum = newMin;
    maximum = newMax;
    return false;
}

double SignalScale::yFor(const QRectF& rect, int dBm) const {
    return rect.top() + double(maximum - dBm) / double(maximum - minimum) * rect.height();
}

} // namespace corvane::app
