#pragma once
// One radio scan at a time, however many callers ask: the first caller starts
// the scan on a thread of its own, every caller that arrives while it runs
// waits for that same scan, and no caller waits longer than the wait given.
// A scan that outlasts the wait goes on; the next caller waits for it again.

#include "net/wifi_records.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace corvane::net {

class SharedWifiScan {
public:
    // The blocking scan itself. It runs on a detached thread that may outlive
    // this object, so it must hold everything it uses.
    using Scanner = std::function<WifiSnapshot()>;

    static constexpr const char* kStillPendingText =
        "The Wi-Fi scan is still pending in the system; no new scan was started";

    explicit SharedWifiScan(Scanner scanner,
                            std::chrono::milliseconds wait = std::chrono::seconds(10));

    SharedWifiScan(const SharedWifiScan&) = delete;
    SharedWifiScan& operator=(const SharedWifiScan&) = delete;

    // The result of the running scan, or of a new one when none runs; a
    // StillPending snapshot when it did not end within the wait.
    WifiSnapshot scan();

private:
    struct PendingScan;

    Scanner scanner;
    std::chrono::milliseconds wait;
    std::mutex mutex;                     // guards pending
    std::shared_ptr<PendingScan> pending; // the scan in flight, or empty
};

} // namespace corvane::net
