#include "net/wifi_shared_scan.h"

#include <condition_variable>
#include <exception>
#include <thread>

namespace corvane::net {

namespace {

int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

WifiSnapshot failedSnapshot(std::string text) {
    WifiSnapshot snapshot;
    snapshot.status = WifiSnapshot::Status::Failed;
    snapshot.errorText = std::move(text);
    snapshot.time = nowMicroseconds();
    return snapshot;
}

} // namespace

struct SharedWifiScan::PendingScan {
    std::mutex mutex;                  // guards done and result
    std::condition_variable condition; // notified once, when done
    bool done = false;
    WifiSnapshot result;

    void finish(WifiSnapshot snapshot) {
        {
            std::lock_guard lock(mutex);
            result = std::move(snapshot);
            done = true;
        }
        condition.notify_all();
    }
};

SharedWifiScan::SharedWifiScan(Scanner scanner, std::chrono::milliseconds wait)
    : scanner(std::move(scanner)), wait(wait) {}

WifiSnapshot SharedWifiScan::scan() {
    std::shared_ptr<PendingScan> scan;
    {
        std::lock_guard lock(mutex);
        if (!pending) {
            pending = std::make_shared<PendingScan>();
            try {
                std::thread([scan = pending, scanner = scanner] {
                    // Whatever happens in the scanner, the scan ends done, or
                    // every later caller would wait for it in vain.
                    WifiSnapshot snapshot;
                    try {
                        snapshot = scanner();
                    } catch (const std::exception& error) {
                        snapshot = failedSnapshot(error.what());
                    } catch (...) {
                        snapshot = failedSnapshot("The Wi-Fi scan failed");
                    }
                    scan->finish(std::move(snapshot));
                }).detach();
            } catch (const std::exception& error) {
                pending->finish(failedSnapshot(error.what()));
            }
        }
        scan = pending;
    }

    WifiSnapshot result;
    {
        std::unique_lock lock(scan->mutex);
        if (!scan->condition.wait_until(lock, std::chrono::steady_clock::now() + wait,
                                        [&] { return scan->done; })) {
            WifiSnapshot stillPending;
            stillPending.status = WifiSnapshot::Status::StillPending;
            stillPending.errorText = kStillPendingText;
            return stillPending;
        }
        result = scan->result;
    }
    std::lock_guard lock(mutex);
    if (pending == scan) pending.reset();
    return result;
}

} // namespace corvane::net
