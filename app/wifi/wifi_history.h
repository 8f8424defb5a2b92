#pragma once
// The signal history of one Wi-Fi tab: every finished scan with the access
// points it saw and the adapters that failed, and the ready series of the
// chosen access point, one sample per scan since it was first seen.

#include "app/plot/signal_series.h"
#include "net/wifi_records.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corvane::app {

// The Linux backend, without the right to start a scan, reads the networks the
// system saw last and says so in the adapter's message; such a scan is no reading.
bool wifiResultsCached(const net::WifiAdapter& adapter);

class WifiHistory {
public:
    // The plot's sample: whether the scan saw the access point, and its signal.
    using Sample = SignalSample;
    using Presence = SignalSample::Presence;
    static constexpr Presence NotSeen = SignalSample::NotSeen;
    static constexpr Presence ScanFailed = SignalSample::ScanFailed;
    static constexpr Presence Seen = SignalSample::Seen;

    struct Sighting {
        uint64_t scanIndex = 0;
        int32_t dBm = 0;
        bool measured = false;
    };

    // The newest scans kept: a day of scans at the shortest interval (5 s).
    static constexpr size_t kMaxScans = 17280;

    void record(const net::WifiSnapshot& snapshot);
    void select(const QString& key);
    Sample missing(uint64_t scanIndex) const;

    const QString& selectedKey() const { return selectedKey_; }
    const std::vector<qint64>& selectedTimes() const { return selectedTimes_; }
    const std::vector<Sample>& selectedSamples() const { return selectedSamples_; }
    const std::vector<qint64>& scanTimes() const { return scanTimes_; }

    // For tests of the plot: shows this series as the chosen one's without
    // recording scans; the two vectors are cut to the same length.
    void showSeries(const QString& key, std::vector<qint64> times, std::vector<Sample> samples);

private:
    void dropOldest(size_t count);

    QHash<uint64_t, QStringList> failedScans_;
    QHash<QString, std::vector<Sighting>> sightings_;
    std::vector<qint64> scanTimes_;
    QString selectedKey_;
    std::vector<Sample> selectedSamples_;
    std::vector<qint64> selectedTimes_;
};

} // namespace corvane::app
