#pragma once
// Speaking nl80211 to the kernel over generic-netlink sockets: dumps, the
// scan trigger and the wait for the end of a scan. Replies are handed on as
// the bytes of each message, for the readers of net/nl80211_scan.h.

#include "net/netlink.h"
#include "net/unique_fd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace corvane::net {

struct Nl80211Status {
    bool ok = true;
    int code = 0; // the kernel's errno; 0 when the failure has none
    std::string text;
};

// What the Wi-Fi backend asks of the kernel's nl80211; Nl80211Socket is the
// real one.
class Nl80211Link {
public:
    enum class State {
        Ready,
        Unavailable, // the kernel has no nl80211 family: no wireless stack
        Failed,      // every request answers with the reason
    };
    enum class ScanEnd { Finished, Aborted, TimedOut, Failed };

    virtual ~Nl80211Link() = default;

    virtual State state() const = 0;

    // Dumps `command` (for one interface when ifindex is not 0), handing each
    // reply to onMessage. An interrupted dump (the kernel's table changed
    // meanwhile) is started again, after onRestart, at most twice.
    virtual Nl80211Status dump(uint8_t command, uint32_t ifindex,
                               const std::function<void(std::span<const uint8_t>)>& onMessage,
                               const std::function<void()>& onRestart) = 0;

    // Joins the "scan" multicast group; call before triggerScan so that the
    // end of the scan cannot be missed.
    virtual Nl80211Status watchScans() = 0;
    // Asks the kernel to scan all channels with a wildcard SSID.
    virtual Nl80211Status triggerScan(uint32_t ifindex) = 0;
    // Waits for the end of the scan on ifindex; needs watchScans().
    virtual ScanEnd waitForScanEnd(uint32_t ifindex,
                                   std::chrono::steady_clock::time_point deadline) = 0;
};

class Nl80211Socket final : public Nl80211Link {
public:
    // Opens a generic-netlink socket and finds the nl80211 family and its
    // scan group in the kernel's family list.
    Nl80211Socket();
    // Talks to a peer that plays the kernel: requests and their answers over
    // `control`, the scan notifications from `events` (connected sockets,
    // such as socketpair ends). The family is resolved over `control`.
    Nl80211Socket(UniqueFd control, UniqueFd events);
    ~Nl80211Socket() override;

    Nl80211Socket(const Nl80211Socket&) = delete;
    Nl80211Socket& operator=(const Nl80211Socket&) = delete;

    State state() const override { return openState; }
    Nl80211Status dump(uint8_t command, uint32_t ifindex,
                       const std::function<void(std::span<const uint8_t>)>& onMessage,
                       const std::function<void()>& onRestart) override;
    Nl80211Status watchScans() override;
    Nl80211Status triggerScan(uint32_t ifindex) override;
    ScanEnd waitForScanEnd(uint32_t ifindex,
                           std::chrono::steady_clock::time_point deadline) override;

private:
    void resolveFamily();
    Nl80211Status exchange(NetlinkRequest& request,
                           const std::function<void(std::span<const uint8_t>)>& onMessage,
                           const std::function<void()>& onRestart);

    NetlinkSocket control;
    std::optional<NetlinkSocket> events; // joined to the scan group
    UniqueFd peerEvents;                 // the events end given for a peer, until watchScans
    uint16_t family = 0;
    std::optional<uint32_t> scanGroup;
    State openState = State::Failed;
    Nl80211Status openResult;
};

} // namespace corvane::net
