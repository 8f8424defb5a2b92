#pragma once
// The location-permission step before a Wi-Fi scan. Linux asks no such
// permission, so the flow passes at once and there are no settings to open.

#include <functional>

namespace corvane::app {

// Runs `callback` on the GUI thread once access is decided; here, before it returns.
void requestWifiAccess(std::function<void()> callback);
// Whether the system could still ask the user: never on Linux.
bool wifiAccessUndecided();
// Opens the system's privacy settings for Wi-Fi access; Linux has none.
void openWifiAccessSettings();
// Whether this process may start a Wi-Fi scan (CAP_NET_ADMIN in its effective
// set); without it the system's last results are all a scan gives.
bool wifiScanCapable();

} // namespace corvane::app
