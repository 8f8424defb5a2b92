#pragma once
// Access points and snapshots for the Wi-Fi tests, built from what they mean.

#include "net/wifi_records.h"

#include <optional>
#include <string>

namespace wifitest {

inline corvane::net::WifiAccessPoint ap(const std::string& adapter, const std::string& ssid,
                                        const char* bssid, std::optional<int> rssi, int frequency,
                                        int channel = 0) {
    corvane::net::WifiAccessPoint a;
    a.adapterId = adapter;
    a.ssid.assign(ssid.begin(), ssid.end());
    if (bssid) a.bssid = corvane::proto::MacAddress::parse(bssid);
    a.rssi = rssi;
    a.frequency = frequency;
    a.channel = channel;
    return a;
}

inline corvane::net::WifiAdapter adapter(const std::string& id, const std::string& name,
                                         int status = 0) {
    corvane::net::WifiAdapter a;
    a.id = id;
    a.name = name;
    a.status = status;
    return a;
}

inline corvane::net::WifiSnapshot snapshot(std::vector<corvane::net::WifiAccessPoint> aps,
                                           long long timeMs,
                                           std::vector<corvane::net::WifiAdapter> adapters = {},
                                           int status = 0) {
    corvane::net::WifiSnapshot s;
    s.status = corvane::net::WifiSnapshot::Status(status);
    s.accessPoints = std::move(aps);
    s.adapters = adapters.empty() ? std::vector{adapter("wlan0", "Wireless")} : std::move(adapters);
    s.time = timeMs * 1000;
    return s;
}

} // namespace wifitest
