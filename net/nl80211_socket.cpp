#include "net/nl80211_socket.h"

#include "net/error_text.h"
#include "net/nl80211_scan.h"

#include <netlink/errno.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

#include <linux/nl80211.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace corvane::net {

namespace {

// How long one request may wait for the kernel's answer.
constexpr auto kRequestTimeout = std::chrono::seconds(5);
constexpr int kDumpAttempts = 3;

Nl80211Status libnlFailure(int error) {
    return {false, 0, nl_geterror(error)};
}

Nl80211Status kernelFailure(int code) {
    return {false, code, errorText(code)};
}

// The state of one request while its replies are read.
struct Exchange {
    const std::function<void(std::span<const uint8_t>)>* onMessage = nullptr;
    bool done = false;
    int kernelError = 0;
    bool handlerFailed = false;
};

int onValid(nl_msg* message, void* argument) {
    auto* exchange = static_cast<Exchange*>(argument);
    if (!exchange->onMessage) return NL_OK;
    const nlmsghdr* header = nlmsg_hdr(message);
    try {
        (*exchange->onMessage)(
            std::span(reinterpret_cast<const uint8_t*>(header), header->nlmsg_len));
    } catch (...) {
        // Nothing may unwind through the library.
        exchange->handlerFailed = true;
        return NL_STOP;
    }
    return NL_OK;
}

// Notifications carry no sequence number of ours.
int acceptAnySequence(nl_msg*, void*) {
    return NL_OK;
}

// The end of a dump carries the dump's own error, should it have failed.
int onFinish(nl_msg* message, void* argument) {
    auto* exchange = static_cast<Exchange*>(argument);
    const nlmsghdr* header = nlmsg_hdr(message);
    int error = 0;
    if (header->nlmsg_len >= NLMSG_HDRLEN + sizeof error)
        std::memcpy(&error, reinterpret_cast<const uint8_t*>(header) + NLMSG_HDRLEN, sizeof error);
    if (error < 0) exchange->kernelError = -error;
    exchange->done = true;
    return NL_SKIP;
}

int onAck(nl_msg*, void* argument) {
    static_cast<Exchange*>(argument)->done = true;
    return NL_STOP;
}

int onError(sockaddr_nl*, nlmsgerr* error, void* argument) {
    auto* exchange = static_cast<Exchange*>(argument);
    exchange->kernelError = -error->error;
    exchange->done = true;
    return NL_STOP;
}

struct Callbacks {
    nl_cb* cb = nl_cb_alloc(NL_CB_DEFAULT);
    ~Callbacks() {
        if (cb) nl_cb_put(cb);
    }
};

struct Message {
    nl_msg* msg = nlmsg_alloc();
    ~Message() {
        if (msg) nlmsg_free(msg);
    }
};

void setReceiveTimeout(nl_sock* socket) {
    timeval timeout{};
    timeout.tv_sec = std::chrono::seconds(kRequestTimeout).count();
    setsockopt(nl_socket_get_fd(socket), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

} // namespace

struct Nl80211Socket::Sockets {
    nl_sock* control = nullptr;
    nl_sock* events = nullptr;
    int family = -1;

    ~Sockets() {
        if (events) nl_socket_free(events);
        if (control) nl_socket_free(control);
    }

    // Sends message and reads the replies until the end of the dump, the
    // acknowledgement or an error. interrupted tells of an inconsistent dump.
    Nl80211Status exchange(nl_msg* message,
                           const std::function<void(std::span<const uint8_t>)>* onMessage,
                           bool* interrupted) {
        Callbacks callbacks;
        if (!callbacks.cb) return libnlFailure(NLE_NOMEM);
        Exchange state;
        state.onMessage = onMessage;
        nl_cb_set(callbacks.cb, NL_CB_VALID, NL_CB_CUSTOM, onValid, &state);
        nl_cb_set(callbacks.cb, NL_CB_FINISH, NL_CB_CUSTOM, onFinish, &state);
        nl_cb_set(callbacks.cb, NL_CB_ACK, NL_CB_CUSTOM, onAck, &state);
        nl_cb_err(callbacks.cb, NL_CB_CUSTOM, onError, &state);

        if (int sent = nl_send_auto(control, message); sent < 0) return libnlFailure(sent);
        const auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
        while (!state.done) {
            int result = nl_recvmsgs(control, callbacks.cb);
            if (state.kernelError != 0) return kernelFailure(state.kernelError);
            if (state.handlerFailed) return {false, 0, "Out of memory"};
            if (result == -NLE_DUMP_INTR && interrupted) {
                *interrupted = true;
                continue;
            }
            if (result < 0) return libnlFailure(result);
            if (!state.done && std::chrono::steady_clock::now() >= deadline)
                return kernelFailure(ETIMEDOUT);
        }
        return {};
    }
};

Nl80211Socket::Nl80211Socket() : sockets(std::make_unique<Sockets>()) {
    sockets->control = nl_socket_alloc();
    if (!sockets->control) {
        openResult = libnlFailure(NLE_NOMEM);
        return;
    }
    if (int error = genl_connect(sockets->control); error < 0) {
        openResult = libnlFailure(error);
        return;
    }
    setReceiveTimeout(sockets->control);
    // Scan dumps carry large messages: size each read by peeking first.
    nl_socket_enable_msg_peek(sockets->control);
    sockets->family = genl_ctrl_resolve(sockets->control, NL80211_GENL_NAME);
    if (sockets->family < 0) {
        openResult = libnlFailure(sockets->family);
        openState = sockets->family == -NLE_OBJ_NOTFOUND ? State::Unavailable : State::Failed;
        return;
    }
    openState = State::Ready;
}

Nl80211Socket::~Nl80211Socket() = default;

Nl80211Status Nl80211Socket::dump(uint8_t command, uint32_t ifindex,
                                  const std::function<void(std::span<const uint8_t>)>& onMessage,
                                  const std::function<void()>& onRestart) {
    if (openState != State::Ready) return openResult;
    for (int attempt = 1;; ++attempt) {
        Message message;
        if (!message.msg ||
            !genlmsg_put(message.msg, NL_AUTO_PORT, NL_AUTO_SEQ, sockets->family, 0, NLM_F_DUMP,
                         command, 0) ||
            (ifindex != 0 && nla_put_u32(message.msg, NL80211_ATTR_IFINDEX, ifindex) < 0))
            return libnlFailure(NLE_NOMEM);
        bool interrupted = false;
        Nl80211Status status = sockets->exchange(message.msg, &onMessage, &interrupted);
        // A last interrupted dump is taken as it is: the entries are sound,
        // only the table may have changed while it was read.
        if (!status.ok || !interrupted || attempt == kDumpAttempts) return status;
        if (onRestart) onRestart();
    }
}

Nl80211Status Nl80211Socket::watchScans() {
    if (openState != State::Ready) return openResult;
    if (sockets->events) return {};
    int group =
        genl_ctrl_resolve_grp(sockets->control, NL80211_GENL_NAME, NL80211_MULTICAST_GROUP_SCAN);
    if (group < 0) return libnlFailure(group);
    nl_sock* events = nl_socket_alloc();
    if (!events) return libnlFailure(NLE_NOMEM);
    nl_socket_disable_seq_check(events);
    int error = genl_connect(events);
    if (error >= 0) error = nl_socket_add_membership(events, group);
    if (error >= 0) error = nl_socket_set_nonblocking(events);
    if (error < 0) {
        nl_socket_free(events);
        return libnlFailure(error);
    }
    sockets->events = events;
    return {};
}

Nl80211Status Nl80211Socket::triggerScan(uint32_t ifindex) {
    if (openState != State::Ready) return openResult;
    Message message;
    if (!message.msg || !genlmsg_put(message.msg, NL_AUTO_PORT, NL_AUTO_SEQ, sockets->family, 0, 0,
                                     NL80211_CMD_TRIGGER_SCAN, 0))
        return libnlFailure(NLE_NOMEM);
    // One empty SSID asks for an active scan that every network answers.
    nlattr* ssids = nullptr;
    if (nla_put_u32(message.msg, NL80211_ATTR_IFINDEX, ifindex) < 0 ||
        !(ssids = nla_nest_start(message.msg, NL80211_ATTR_SCAN_SSIDS)) ||
        nla_put(message.msg, 1, 0, "") < 0 || nla_nest_end(message.msg, ssids) < 0)
        return libnlFailure(NLE_NOMEM);
    return sockets->exchange(message.msg, nullptr, nullptr);
}

Nl80211Socket::ScanEnd
Nl80211Socket::waitForScanEnd(uint32_t ifindex, std::chrono::steady_clock::time_point deadline) {
    if (!sockets->events) return ScanEnd::Failed;
    Callbacks callbacks;
    if (!callbacks.cb) return ScanEnd::Failed;
    std::optional<ScanEnd> end;
    std::function<void(std::span<const uint8_t>)> onEvent = [&](std::span<const uint8_t> bytes) {
        auto event = parseNl80211ScanEvent(bytes);
        if (!event || event->ifindex != ifindex) return;
        if (event->kind == Nl80211ScanEvent::Kind::Finished) end = ScanEnd::Finished;
        if (event->kind == Nl80211ScanEvent::Kind::Aborted) end = ScanEnd::Aborted;
    };
    Exchange state;
    state.onMessage = &onEvent;
    nl_cb_set(callbacks.cb, NL_CB_VALID, NL_CB_CUSTOM, onValid, &state);
    nl_cb_set(callbacks.cb, NL_CB_SEQ_CHECK, NL_CB_CUSTOM, acceptAnySequence, nullptr);

    const int fd = nl_socket_get_fd(sockets->events);
    while (!end) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) return ScanEnd::TimedOut;
        pollfd readable{fd, POLLIN, 0};
        int ready = poll(&readable, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) return ScanEnd::Failed;
        if (ready <= 0) continue;
        int result = nl_recvmsgs(sockets->events, callbacks.cb);
        if (state.handlerFailed) return ScanEnd::Failed;
        // A full receive queue (ENOBUFS) lost some events; the end may still come.
        if (result < 0 && result != -NLE_NOMEM && result != -NLE_AGAIN) return ScanEnd::Failed;
    }
    return *end;
}

} // namespace corvane::net
