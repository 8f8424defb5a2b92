#pragma once
// The signal history of one Wi-Fi tab as the plot reads it: the series of the
// chosen access point, one sample per scan since it was first seen.

#include <QString>

#include <cstdint>
#include <vector>

namespace corvane::app {

class WifiHistory {
public:
    enum Presence : int32_t { NotSeen = 0, ScanFailed = 1, Seen = 2 };

    struct Sample {
        int32_t dBm = 0;       // meaningful only when measured
        bool measured = false; // the scan reported a signal for the access point
        int32_t presence = NotSeen;
    };

    const QString& selectedKey() const { return selectedKey_; }
    const std::vector<qint64>& selectedTimes() const { return selectedTimes_; }
    const std::vector<Sample>& selectedSamples() const { return selectedSamples_; }

    // Stands in for recording scans until the Wi-Fi watch feeds the history:
    // the chosen access point and its series, times never decreasing.
    void setSelected(const QString& key, std::vector<qint64> times, std::vector<Sample> samples);

private:
    QString selectedKey_;
    std::vector<qint64> selectedTimes_;
    std::vector<Sample> selectedSamples_;
};

} // namespace corvane::app
