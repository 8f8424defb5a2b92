// WifiHistory: recording scans, the chosen series, and the bound on its length.
#include "app/wifi/wifi_history.h"

#include "app/wifi/wifi_model.h"

#include <algorithm>
#include <string>

namespace corvane::app {

bool wifiResultsCached(const net::WifiAdapter& adapter) {
    return adapter.status == 0 && adapter.cachedResults;
}

namespace {
// Dropping is done in steps, so a full history does not rewrite itself on every scan.
constexpr size_t kDropStep = 720;
} // namespace

void WifiHistory::record(const net::WifiSnapshot& snapshot) {
    qint64 t = snapshot.time / 1000;
    if (!scanTimes_.empty() && t < scanTimes_.back()) t = scanTimes_.back();
    const uint64_t i = scanTimes_.size();
    scanTimes_.push_back(t);

    if (snapshot.status != net::WifiSnapshot::Status::Ok) {
        failedScans_.insert(i, QStringList());
    } else {
        for (const net::WifiAdapter& adapter : snapshot.adapters) {
            if (adapter.status != 0) failedScans_[i].append(QString::fromStdString(adapter.id));
        }
    }
    // An adapter that could only show the system's last results measured nothing new:
    // its networks count as seen without a signal.
    std::vector<std::string> cached;
    for (const net::WifiAdapter& adapter : snapshot.adapters)
        if (wifiResultsCached(adapter)) cached.push_back(adapter.id);
    for (const net::WifiAccessPoint& ap : snapshot.accessPoints) {
        const bool measured = ap.rssi.has_value() &&
                              std::find(cached.begin(), cached.end(), ap.adapterId) == cached.end();
        const int32_t dBm = measured ? *ap.rssi : 0;
        std::vector<Sighting>& list = sightings_[WifiModel::keyOf(ap)];
        if (!list.empty() && list.back().scanIndex == i) {
            list.back().dBm = dBm;
            list.back().measured = measured;
        } else {
            list.push_back({i, dBm, measured});
        }
    }
    const auto it = sightings_.constFind(selectedKey_);
    if (!selectedKey_.isEmpty() && it != sightings_.constEnd() && !it->empty()) {
        selectedTimes_.push_back(t);
        const Sighting& last = it->back();
        if (last.scanIndex == i)
            selectedSamples_.push_back({last.dBm, last.measured, Seen});
        else
            selectedSamples_.push_back(missing(i));
    }
    if (scanTimes_.size() > kMaxScans + kDropStep) dropOldest(scanTimes_.size() - kMaxScans);
}

void WifiHistory::dropOldest(size_t count) {
    scanTimes_.erase(scanTimes_.begin(), scanTimes_.begin() + qsizetype(count));
    QHash<uint64_t, QStringList> failed;
    for (auto it = failedScans_.cbegin(); it != failedScans_.cend(); ++it)
        if (it.key() >= count) failed.insert(it.key() - count, it.value());
    failedScans_ = std::move(failed);
    for (auto it = sightings_.begin(); it != sightings_.end();) {
        std::vector<Sighting>& list = it.value();
        size_t keep = 0;
        while (keep < list.size() && list[keep].scanIndex < count)
            ++keep;
        list.erase(list.begin(), list.begin() + qsizetype(keep));
        for (Sighting& s : list)
            s.scanIndex -= count;
        it = list.empty() ? sightings_.erase(it) : std::next(it);
    }
    select(selectedKey_);
}

void WifiHistory::select(const QString& key) {
    selectedKey_ = key;
    selectedTimes_.clear();
    selectedSamples_.clear();
    const auto it = sightings_.constFind(key);
    if (key.isEmpty() || it == sightings_.constEnd() || it->empty()) return;
    const std::vector<Sighting>& list = *it;
    const uint64_t first = list.front().scanIndex;
    selectedTimes_.assign(scanTimes_.begin() + qsizetype(first), scanTimes_.end());
    selectedSamples_.reserve(selectedTimes_.size());
    size_t cursor = 0;
    for (uint64_t i = first; i < scanTimes_.size(); ++i) {
        if (cursor < list.size() && list[cursor].scanIndex == i) {
            const Sighting& s = list[cursor++];
            selectedSamples_.push_back({s.dBm, s.measured, Seen});
        } else {
            selectedSamples_.push_back(missing(i));
        }
    }
}

void WifiHistory::showSeries(const QString& key, std::vector<qint64> times,
                             std::vector<Sample> samples) {
    const size_t n = std::min(times.size(), samples.size());
    times.resize(n);
    samples.resize(n);
    selectedKey_ = key;
    selectedTimes_ = std::move(times);
    selectedSamples_ = std::move(samples);
}

WifiHistory::Sample WifiHistory::missing(uint64_t scanIndex) const {
    const auto it = failedScans_.constFind(scanIndex);
    if (it == failedScans_.constEnd()) return {0, false, NotSeen};
    if (it->isEmpty()) return {0, false, ScanFailed};
    for (const QString& adapter : *it)
        if (selectedKey_.startsWith(adapter + QLatin1Char('/'))) return {0, false, ScanFailed};
    return {0, false, NotSeen};
}

} // namespace corvane::app
