#pragma once
// What the Wi-Fi backend reports: the adapters, and one scan of the air with
// the networks each adapter saw.

#include "proto/mac_address.h"
#include "proto/wifi_elements.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::net {

struct WifiAdapter {
    std::string id;              // the interface name; first part of an access point's key
    std::string name;            // shown to the user
    std::optional<bool> powerOn; // empty when the system does not say
    // 0 ok, 1 location permission missing (also a scan that failed once it was
    // withdrawn), 2 radio off, 4 the scan of this adapter failed.
    int32_t status = 0;
    std::string message; // for a non-zero status
    // The networks are the system's last results: this program may not start a scan.
    bool cachedResults = false;
};

struct WifiAdapterList {
    // 0 ok, 2 no adapter (or no Wi-Fi backend at all), 4 listing failed.
    int32_t status = 2;
    std::vector<WifiAdapter> adapters; // sorted by id
    std::string message;               // for a non-zero status
    int32_t errorCode = 0;             // a system error code, when there is one
};

// One network as one adapter saw it.
struct WifiAccessPoint {
    std::string adapterId;
    proto::WifiBssType bssType = proto::WifiBssType::AccessPoint;
    std::vector<uint8_t> ssid; // as broadcast, not necessarily text
    std::optional<proto::MacAddress> bssid;
    std::optional<int32_t> rssi;  // dBm
    std::optional<int32_t> noise; // dBm
    int32_t frequency = 0;        // MHz
    int32_t channel = 0;
    std::optional<int32_t> width;             // MHz: 20, 40, 80, 160
    std::string security;                     // modes joined with " / "
    std::string phy;                          // e.g. "802.11ax"
    bool connected = false;                   // the adapter is associated with it
    std::vector<uint8_t> informationElements; // raw, as the system gives them
};

struct WifiSnapshot {
    enum class Status : int32_t {
        Ok = 0,             // at least one adapter scanned
        LocationDenied = 1, // none scanned, and some adapter lacks location permission
        NoAdapter = 2,      // no adapter, or every radio off
        StillPending = 3,   // the one shared scan did not finish in time
        Failed = 4,         // an adapter scan failed, or the scan could not start
    };

    Status status = Status::Failed;
    std::vector<WifiAdapter> adapters; // each with its own status
    std::vector<WifiAccessPoint> accessPoints;
    int64_t time = 0; // when the scan finished, microseconds since the epoch
    // "name: message" of the adapters, joined with "; "; may hold entries of
    // adapters that were off or failed even with Ok.
    std::string errorText;
    int32_t errorCode = 0; // of the first adapter scan that failed with one
};

} // namespace corvane::net
