// The Wi-Fi backend on Linux: adapters and scans through nl80211, the radio
// state from rfkill, and one shared scan for every caller.

#include "net/backends.h"
#include "net/nl80211_socket.h"
#include "net/nl80211_wifi.h"
#include "net/wifi_radio.h"
#include "net/wifi_shared_scan.h"

namespace corvane::net {

namespace {

std::optional<bool> systemRadioPower(const std::string& interfaceName) {
    return wifiRadioPower(interfaceName);
}

class Nl80211WifiBackend final : public WifiBackend {
public:
    Nl80211WifiBackend()
        : sharedScan([] {
              Nl80211Socket socket;
              return scanWifiAdapters(socket, systemRadioPower);
          }) {}

    WifiAdapterList adapters() override {
        Nl80211Socket socket;
        return readWifiAdapters(socket, systemRadioPower);
    }

    WifiSnapshot scan() override { return sharedScan.scan(); }

private:
    SharedWifiScan sharedScan;
};

} // namespace

std::unique_ptr<WifiBackend> createSystemWifiBackend() {
    return std::make_unique<Nl80211WifiBackend>();
}

} // namespace corvane::net
