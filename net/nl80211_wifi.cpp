#include "net/nl80211_wifi.h"

#include "net/nl80211_scan.h"

#include <linux/nl80211.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace corvane::net {

namespace {

constexpr const char* kNoAdapterText = "No Wi-Fi adapter is available";
constexpr const char* kRadioOffText = "The Wi-Fi radio is turned off";
constexpr const char* kScanFailedText = "The Wi-Fi scan failed";
constexpr const char* kCachedResultsText =
    "Starting a scan needs the CAP_NET_ADMIN capability; showing the networks the system saw last";

struct Interface {
    uint32_t ifindex = 0;
    WifiAdapter adapter;
};

bool canScan(const Nl80211Interface& interface) {
    return !interface.type ||
           (*interface.type != NL80211_IFTYPE_MONITOR && *interface.type != NL80211_IFTYPE_AP_VLAN);
}

// The wireless interfaces in the kernel's order, each read as an adapter.
Nl80211Status readInterfaces(Nl80211Link& link, const WifiRadioPower& radioPower,
                             std::vector<Interface>& interfaces) {
    return link.dump(
        NL80211_CMD_GET_INTERFACE, 0,
        [&](std::span<const uint8_t> message) {
            auto interface = parseNl80211Interface(message);
            if (!interface || !canScan(*interface)) return;
            Interface& entry = interfaces.emplace_back();
            entry.ifindex = interface->ifindex;
            entry.adapter.id = interface->name;
            entry.adapter.name = std::move(interface->name);
            entry.adapter.powerOn = radioPower(entry.adapter.id);
            if (entry.adapter.powerOn == false) {
                entry.adapter.status = 2;
                entry.adapter.message = kRadioOffText;
            }
        },
        [&] { interfaces.clear(); });
}

void sortById(std::vector<WifiAdapter>& adapters) {
    std::sort(adapters.begin(), adapters.end(),
              [](const WifiAdapter& a, const WifiAdapter& b) { return a.id < b.id; });
}

int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Scans one powered adapter and appends what it saw. False, with the
// adapter's status and message set, when it could not be scanned.
bool scanAdapter(Nl80211Link& link, const Interface& interface, WifiAdapter& adapter,
                 WifiSnapshot& snapshot, std::chrono::milliseconds scanTimeout) {
    auto fail = [&](const Nl80211Status& status) {
        adapter.status = 4;
        adapter.message = status.text.empty() ? kScanFailedText : status.text;
        if (status.code != 0 && snapshot.errorCode == 0) snapshot.errorCode = status.code;
        return false;
    };

    if (Nl80211Status watching = link.watchScans(); !watching.ok) return fail(watching);
    Nl80211Status trigger = link.triggerScan(interface.ifindex);
    if (trigger.ok || trigger.code == EBUSY) {
        // EBUSY: a scan runs already (another program's); its end serves as well.
        auto end =
            link.waitForScanEnd(interface.ifindex, std::chrono::steady_clock::now() + scanTimeout);
        if (end != Nl80211Link::ScanEnd::Finished) return fail({false, 0, kScanFailedText});
    } else if (trigger.code == EPERM || trigger.code == EACCES) {
        // Without the right to scan, the kernel's last results are still ours to read.
        adapter.message = kCachedResultsText;
        adapter.cachedResults = true;
    } else {
        return fail(trigger);
    }

    // The noise of each channel, where the driver measures it.
    std::vector<Nl80211Survey> survey;
    link.dump(
        NL80211_CMD_GET_SURVEY, interface.ifindex,
        [&](std::span<const uint8_t> message) {
            if (auto channel = parseNl80211Survey(message); channel && channel->noise)
                survey.push_back(*channel);
        },
        [&] { survey.clear(); });

    const size_t first = snapshot.accessPoints.size();
    Nl80211Status dumped = link.dump(
        NL80211_CMD_GET_SCAN, interface.ifindex,
        [&](std::span<const uint8_t> message) {
            auto bss = parseNl80211Bss(message);
            if (!bss || bss->ifindex != interface.ifindex) return;
            auto channel = std::find_if(survey.begin(), survey.end(), [&](const Nl80211Survey& s) {
                return s.frequency == bss->frequency;
            });
            snapshot.accessPoints.push_back(accessPointFromBss(
                *bss, adapter.id, channel == survey.end() ? std::nullopt : channel->noise));
        },
        [&] { snapshot.accessPoints.resize(first); });
    if (!dumped.ok) {
        snapshot.accessPoints.resize(first);
        adapter.message.clear();
        return fail(dumped);
    }
    return true;
}

} // namespace

WifiAdapterList readWifiAdapters(Nl80211Link& link, const WifiRadioPower& radioPower) {
    WifiAdapterList list;
    list.status = 0;
    std::vector<Interface> interfaces;
    if (link.state() != Nl80211Link::State::Unavailable) {
        if (Nl80211Status listed = readInterfaces(link, radioPower, interfaces); !listed.ok) {
            list.status = 4;
            list.message = listed.text;
            list.errorCode = listed.code;
        }
    }
    for (Interface& interface : interfaces)
        list.adapters.push_back(std::move(interface.adapter));
    if (list.status == 0 && list.adapters.empty()) {
        list.status = 2;
        list.message = kNoAdapterText;
    }
    sortById(list.adapters);
    return list;
}

WifiSnapshot scanWifiAdapters(Nl80211Link& link, const WifiRadioPower& radioPower,
                              std::chrono::milliseconds scanTimeout) {
    WifiSnapshot snapshot;
    snapshot.status = WifiSnapshot::Status::Ok;
    std::vector<Interface> interfaces;
    Nl80211Status listed;
    if (link.state() != Nl80211Link::State::Unavailable)
        listed = readInterfaces(link, radioPower, interfaces);

    if (!listed.ok) {
        snapshot.status = WifiSnapshot::Status::Failed;
        snapshot.errorText = listed.text;
        snapshot.errorCode = listed.code;
    } else if (interfaces.empty()) {
        snapshot.status = WifiSnapshot::Status::NoAdapter;
        snapshot.errorText = kNoAdapterText;
    } else {
        // Linux asks no location permission: every powered adapter is scanned.
        bool scanned = false;
        for (Interface& interface : interfaces) {
            WifiAdapter& adapter = interface.adapter;
            if (adapter.status == 0 && scanAdapter(link, interface, adapter, snapshot, scanTimeout))
                scanned = true;
            if (!adapter.message.empty()) {
                if (!snapshot.errorText.empty()) snapshot.errorText += "; ";
                snapshot.errorText += adapter.name + ": " + adapter.message;
            }
            snapshot.adapters.push_back(std::move(adapter));
        }
        auto any = [&](int32_t status) {
            return std::any_of(snapshot.adapters.begin(), snapshot.adapters.end(),
                               [&](const WifiAdapter& a) { return a.status == status; });
        };
        if (scanned)
            snapshot.status = WifiSnapshot::Status::Ok;
        else if (any(1))
            snapshot.status = WifiSnapshot::Status::LocationDenied;
        else if (any(4))
            snapshot.status = WifiSnapshot::Status::Failed;
        else
            snapshot.status = WifiSnapshot::Status::NoAdapter;
        sortById(snapshot.adapters);
    }
    snapshot.time = nowMicroseconds();
    return snapshot;
}

} // namespace corvane::net
