// WifiHistory: the chosen access point's series.
#include "app/wifi/wifi_history.h"

#include <algorithm>

namespace corvane::app {

void WifiHistory::setSelected(const QString& key, std::vector<qint64> times,
                              std::vector<Sample> samples) {
    // The two vectors are read in parallel: never let them differ in length.
    const size_t n = std::min(times.size(), samples.size());
    times.resize(n);
    samples.resize(n);
    selectedKey_ = key;
    selectedTimes_ = std::move(times);
    selectedSamples_ = std::move(samples);
}

} // namespace corvane::app
