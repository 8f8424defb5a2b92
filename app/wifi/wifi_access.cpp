// The Wi-Fi access flow on Linux: nothing to ask, nothing to open.
#include "app/wifi/wifi_access.h"

namespace corvane::app {

void requestWifiAccess(std::function<void()> callback) {
    if (callback) callback();
}

bool wifiAccessUndecided() { return false; }

void openWifiAccessSettings() {}

} // namespace corvane::app
