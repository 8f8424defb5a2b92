#pragma once
// A signal-strength series that the time plot draws in place of round-trip
// times. The plot knows only this; a tool's context provides it (Wi-Fi).

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvane::app {

struct SignalSample {
    enum Presence : int32_t { NotSeen = 0, ScanFailed = 1, Seen = 2 };

    int32_t dBm = 0;       // meaningful only when measured
    bool measured = false; // the scan reported a signal
    int32_t presence = NotSeen;
};

// Implemented by a QObject (Q_INTERFACES), which the plot takes as its source.
class SignalSeries {
public:
    virtual ~SignalSeries() = default;

    // One time (ms since the epoch) per sample, oldest first, as long as the samples.
    virtual const std::vector<qint64>& signalTimes() const = 0;
    virtual const std::vector<SignalSample>& signalSamples() const = 0;
    // What the series follows; another key starts the dBm axis afresh.
    virtual QString signalKey() const = 0;
    // Added to the caption of the plot's image, such as a BSSID; may be empty.
    virtual QString signalLabel() const = 0;
    // The interval at which the samples are meant to come, in ms.
    virtual int signalIntervalMs() const = 0;
    // Calls `changed` in the receiver's thread whenever the series changes.
    virtual QMetaObject::Connection onSignalChanged(QObject* receiver,
                                                    std::function<void()> changed) const = 0;
};

} // namespace corvane::app

Q_DECLARE_INTERFACE(corvane::app::SignalSeries, "corvane.app.SignalSeries")
