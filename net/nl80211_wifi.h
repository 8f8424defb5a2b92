#pragma once
// The Wi-Fi backend's work over an nl80211 link: the list of adapters, and
// one scan of every adapter with the networks each saw. Both block.

#include "net/nl80211_socket.h"
#include "net/wifi_records.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace corvane::net {

// Whether an interface's radio is on; empty when the system does not say.
using WifiRadioPower = std::function<std::optional<bool>(const std::string& interfaceName)>;

// The wireless interfaces that can scan (not monitors or AP VLANs), sorted by
// name. Status 2 without any, 4 with the reason when the list can't be read.
WifiAdapterList readWifiAdapters(Nl80211Link& link, const WifiRadioPower& radioPower);

// Scans every powered adapter in the kernel's order, waiting at most
// scanTimeout for each. An adapter that may not start a scan (no
// CAP_NET_ADMIN) reports the kernel's last results, and says so in its
// message. The adapters come sorted by id; the networks keep the kernel's
// order.
WifiSnapshot scanWifiAdapters(Nl80211Link& link, const WifiRadioPower& radioPower,
                              std::chrono::milliseconds scanTimeout = std::chrono::seconds(10));

} // namespace corvane::net
