// The Wi-Fi access flow on Linux: nothing to ask, nothing to open.
#include "app/wifi/wifi_access.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace corvane::app {

void requestWifiAccess(std::function<void()> callback) {
    if (callback) callback();
}

bool wifiAccessUndecided() {
    return false;
}

void openWifiAccessSettings() {}

bool wifiScanCapable() {
    // The effective set as the kernel reports it, a hexadecimal mask.
    constexpr int kCapNetAdmin = 12;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) != 0) continue;
        const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
        return (mask >> kCapNetAdmin) & 1;
    }
    // Unreadable: no note rather than a wrong one.
    return true;
}

} // namespace corvane::app
