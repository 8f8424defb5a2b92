#include "net/nl80211_socket.h"

#include "net/error_text.h"
#include "net/nl80211_scan.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace corvane::net {

namespace {

// How long one request waits for each datagram of the kernel's answer.
constexpr int kRequestTimeoutMs = 5000;
// The longest single wait for a scan notification, so that the deadline is
// checked now and then even on a socket that stays silent.
constexpr int kLongestEventWaitMs = 1000;
// What a failed handler of the replies reports; the handlers only allocate.
constexpr const char* kOutOfMemoryText = "Out of memory";
// What every request answers on a kernel without nl80211 (its callers look
// at the state first).
constexpr const char* kNoFamilyText = "Object not found";

Nl80211Status failure(int code) {
    return {false, code, errorText(code)};
}

} // namespace

Nl80211Socket::Nl80211Socket() : control(NETLINK_GENERIC) {
    resolveFamily();
}

Nl80211Socket::Nl80211Socket(UniqueFd controlEnd, UniqueFd eventsEnd)
    : control(std::move(controlEnd)), peerEvents(std::move(eventsEnd)) {
    resolveFamily();
}

Nl80211Socket::~Nl80211Socket() = default;

void Nl80211Socket::resolveFamily() {
    if (const int error = control.openError()) {
        openResult = failure(error);
        return;
    }
    std::optional<GenericNetlinkFamily> found;
    if (const int error = findGenericNetlinkFamily(control, NL80211_GENL_NAME, found)) {
        openResult = failure(error);
        return;
    }
    if (!found) {
        // No wireless stack in this kernel: no adapter, rather than a failure.
        openState = State::Unavailable;
        openResult = {false, 0, kNoFamilyText};
        return;
    }
    family = found->id;
    const auto scan =
        std::find_if(found->groups.begin(), found->groups.end(),
                     [](const auto& group) { return group.first == NL80211_MULTICAST_GROUP_SCAN; });
    if (scan != found->groups.end()) scanGroup = scan->second;
    openState = State::Ready;
}

Nl80211Status
Nl80211Socket::exchange(NetlinkRequest& request,
                        const std::function<void(std::span<const uint8_t>)>& onMessage,
                        const std::function<void()>& onRestart) {
    try {
        if (const int error = control.exchange(request, onMessage, onRestart, kRequestTimeoutMs))
            return failure(error);
    } catch (const std::bad_alloc&) {
        return {false, 0, kOutOfMemoryText};
    }
    return {};
}

Nl80211Status Nl80211Socket::dump(uint8_t command, uint32_t ifindex,
                                  const std::function<void(std::span<const uint8_t>)>& onMessage,
                                  const std::function<void()>& onRestart) {
    if (openState != State::Ready) return openResult;
    // An interrupted dump is repeated by the reader; a last interrupted one is
    // taken as it is: the entries are sound, only the table may have changed
    // while it was read.
    NetlinkRequest request(family, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<genlmsghdr>().cmd = command;
    if (ifindex != 0) request.addU32(NL80211_ATTR_IFINDEX, ifindex);
    return exchange(request, onMessage, onRestart);
}

Nl80211Status Nl80211Socket::watchScans() {
    if (openState != State::Ready) return openResult;
    if (events) return {};
    if (!scanGroup) return failure(ENOENT);
    NetlinkSocket socket =
        peerEvents ? NetlinkSocket(std::move(peerEvents)) : NetlinkSocket(NETLINK_GENERIC);
    int error = socket.openError();
    if (error == 0) error = socket.joinGroup(*scanGroup);
    if (error != 0) return failure(error);
    events.emplace(std::move(socket));
    return {};
}

Nl80211Status Nl80211Socket::triggerScan(uint32_t ifindex) {
    if (openState != State::Ready) return openResult;
    NetlinkRequest request(family, NLM_F_REQUEST | NLM_F_ACK);
    request.familyHeader<genlmsghdr>().cmd = NL80211_CMD_TRIGGER_SCAN;
    request.addU32(NL80211_ATTR_IFINDEX, ifindex);
    // One empty SSID asks for an active scan that every network answers.
    const nlattr wildcard{NLA_HDRLEN, 1};
    request.addAttribute(NL80211_ATTR_SCAN_SSIDS | NLA_F_NESTED, &wildcard, sizeof wildcard);
    return exchange(request, nullptr, nullptr);
}

Nl80211Socket::ScanEnd
Nl80211Socket::waitForScanEnd(uint32_t ifindex, std::chrono::steady_clock::time_point deadline) {
    if (!events) return ScanEnd::Failed;
    std::optional<ScanEnd> end;
    const auto onEvent = [&](std::span<const uint8_t> bytes) {
        auto event = parseNl80211ScanEvent(bytes);
        if (!event || event->ifindex != ifindex) return;
        if (event->kind == Nl80211ScanEvent::Kind::Finished) end = ScanEnd::Finished;
        if (event->kind == Nl80211ScanEvent::Kind::Aborted) end = ScanEnd::Aborted;
    };
    while (!end) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ScanEnd::TimedOut;
        const int error =
            events->receive(onEvent, int(std::min<int64_t>(left.count(), kLongestEventWaitMs)));
        // A full receive queue (ENOBUFS) lost some events; the end may still come.
        if (error != 0 && error != ETIMEDOUT && error != ENOBUFS) return ScanEnd::Failed;
    }
    return *end;
}

} // namespace corvane::net
