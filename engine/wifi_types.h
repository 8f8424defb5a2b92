#pragma once
// Options and events of the Wi-Fi watch: repeated Wi-Fi scans, shared by every
// watch that is due at the same time. The adapter read has no options; its one
// event is the net::WifiAdapterList itself.

#include "engine/event_time.h"
#include "net/wifi_records.h"

#include <chrono>
#include <variant>

namespace corvane::engine {

// startWifiWatch clamps its own copy.
struct WifiWatchOptions {
    // How long after a scan's result reached this watch it wants the next
    // scan; 5000..300000.
    std::chrono::milliseconds interval{10000};
    // false: the watch ends by itself after its first result.
    bool continuous = true;
};

// The shared scan this watch now waits for started (a watch that joins a
// running scan gets that scan's start).
struct WifiScanStarted {
    EventTime time;
};

// The scan's result; every watch that waited for it gets its own copy.
struct WifiScanFinished {
    net::WifiSnapshot snapshot;
};

// A type of its own, not an alias, so that engine/engine.h declares it
// without this header.
struct WifiWatchEvent : std::variant<WifiScanStarted, WifiScanFinished> {
    using variant::variant;
};

} // namespace corvane::engine
