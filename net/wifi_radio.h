#pragma once
// Whether a wireless interface's radio is on, from the rfkill switches of its
// phy in sysfs (<net>/<interface>/phy80211/rfkill*/soft and hard).

#include <optional>
#include <string>

namespace corvane::net {

// True when every switch of the phy is unblocked, false when any is blocked
// (by software or by hardware), empty when the phy has no switch or none can
// be read. An interface name that could step outside its directory reads as
// empty.
std::optional<bool> wifiRadioPower(const std::string& interfaceName,
                                   const std::string& netClassDirectory = "/sys/class/net");

} // namespace corvane::net
