// The nl80211 link against a peer that plays the kernel on socketpairs: the
// family found in the family list, the requests as the kernel reads them,
// its answers and errors, and the scan notifications.

#include "net/error_text.h"
#include "net/nl80211_socket.h"
#include "tests/support/nl80211_messages.h"

#include <gtest/gtest.h>

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace corvane::net {
namespace {

using test::Bytes;
using test::NlAttributes;

constexpr uint16_t kFamily = 0x1f; // the id the peer gives nl80211
constexpr uint32_t kScanGroup = 7;

// A generic-netlink message as the kernel sends it.
Bytes genlMessage(uint16_t type, uint8_t command, const NlAttributes& attributes,
                  uint16_t flags = NLM_F_MULTI) {
    Bytes message = test::nlMessage(command, attributes);
    std::memcpy(message.data() + offsetof(nlmsghdr, nlmsg_type), &type, sizeof type);
    std::memcpy(message.data() + offsetof(nlmsghdr, nlmsg_flags), &flags, sizeof flags);
    return message;
}

// NLMSG_DONE, or NLMSG_ERROR with the negative errno (0: an acknowledgement).
Bytes control(uint16_t type, int error, uint16_t flags = 0) {
    Bytes message(NLMSG_HDRLEN + sizeof(nlmsgerr), 0);
    nlmsghdr header{};
    header.nlmsg_len = uint32_t(message.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    std::memcpy(message.data(), &header, sizeof header);
    const int negative = -error;
    std::memcpy(message.data() + NLMSG_HDRLEN, &negative, sizeof negative);
    return message;
}
Bytes done(int error = 0) {
    return control(NLMSG_DONE, error, NLM_F_MULTI);
}
Bytes errorOf(int error) {
    return control(NLMSG_ERROR, error);
}

// One family of the family list, attributes in the kernel's order.
Bytes familyEntry(const char* name, uint16_t id,
                  std::vector<std::pair<const char*, uint32_t>> groups = {}) {
    NlAttributes attributes;
    attributes.string(CTRL_ATTR_FAMILY_NAME, name)
        .u16(CTRL_ATTR_FAMILY_ID, id)
        .u32(CTRL_ATTR_VERSION, 1)
        .u32(CTRL_ATTR_HDRSIZE, 0)
        .u32(CTRL_ATTR_MAXATTR, 300);
    NlAttributes list;
    uint16_t index = 1;
    for (const auto& [groupName, groupId] : groups) {
        NlAttributes group;
        group.string(CTRL_ATTR_MCAST_GRP_NAME, groupName).u32(CTRL_ATTR_MCAST_GRP_ID, groupId);
        list.nested(index++, group);
    }
    if (!groups.empty()) attributes.nested(CTRL_ATTR_MCAST_GROUPS, list);
    return genlMessage(GENL_ID_CTRL, CTRL_CMD_NEWFAMILY, attributes);
}

// The family list of a kernel with a wireless stack.
std::vector<Bytes> familiesWithNl80211() {
    return {familyEntry("nlctrl", GENL_ID_CTRL, {{"notify", 0x10}}),
            familyEntry(NL80211_GENL_NAME, kFamily,
                        {{"config", 5}, {"scan", kScanGroup}, {"regulatory", 8}, {"mlme", 9}}),
            familyEntry("devlink", 0x14), done()};
}

// What the peer sends for one request, datagram by datagram.
using Datagrams = std::vector<std::vector<Bytes>>;

struct Request {
    nlmsghdr header{};
    genlmsghdr genl{};
    Bytes attributes;
};

// Plays the kernel: answers each request with the datagrams `answer` gives
// for it (each reply message carries the request's sequence number), and
// keeps the requests.
class KernelPeer {
public:
    using Answer = std::function<Datagrams(const Request&)>;

    explicit KernelPeer(Answer answer) {
        int control[2], events[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, control) != 0 ||
            ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, events) != 0)
            return;
        ours_.reset(control[0]);
        peer_.reset(control[1]);
        oursEvents_.reset(events[0]);
        peerEvents_.reset(events[1]);
        thread_ = std::thread([this, answer = std::move(answer)] {
            for (;;) {
                pollfd wait{peer_.get(), POLLIN, 0};
                if (::poll(&wait, 1, 5000) != 1) return;
                Bytes bytes(4096);
                const ssize_t got = ::recv(peer_.get(), bytes.data(), bytes.size(), 0);
                if (got < ssize_t(NLMSG_HDRLEN + GENL_HDRLEN)) return;
                Request request;
                std::memcpy(&request.header, bytes.data(), sizeof request.header);
                std::memcpy(&request.genl, bytes.data() + NLMSG_HDRLEN, sizeof request.genl);
                request.attributes.assign(bytes.begin() + NLMSG_HDRLEN + GENL_HDRLEN,
                                          bytes.begin() + got);
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request);
                }
                for (std::vector<Bytes> datagram : answer(request)) {
                    Bytes out;
                    for (Bytes& message : datagram) {
                        std::memcpy(message.data() + offsetof(nlmsghdr, nlmsg_seq),
                                    &request.header.nlmsg_seq, sizeof(uint32_t));
                        out.insert(out.end(), message.begin(), message.end());
                    }
                    (void)::send(peer_.get(), out.data(), out.size(), MSG_NOSIGNAL);
                }
            }
        });
    }
    ~KernelPeer() {
        // Wakes the thread's wait, should the link still hold its end.
        ::shutdown(peer_.get(), SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
    }

    Nl80211Socket link() { return Nl80211Socket(std::move(ours_), std::move(oursEvents_)); }
    // A notification of the scan group, as the kernel multicasts it.
    void notify(uint8_t command, uint32_t ifindex) {
        NlAttributes attributes;
        attributes.u32(NL80211_ATTR_WIPHY, 0).u32(NL80211_ATTR_IFINDEX, ifindex);
        const Bytes message = genlMessage(kFamily, command, attributes, 0);
        (void)::send(peerEvents_.get(), message.data(), message.size(), MSG_NOSIGNAL);
    }
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    UniqueFd ours_, peer_, oursEvents_, peerEvents_;
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// Answers the family list, then `rest` for every other request.
KernelPeer::Answer withFamilies(std::vector<Bytes> families, KernelPeer::Answer rest = {}) {
    return [families = std::move(families), rest](const Request& request) {
        if (request.header.nlmsg_type == GENL_ID_CTRL) return Datagrams{families};
        return rest ? rest(request) : Datagrams{};
    };
}

Bytes interfaceMessage(uint32_t ifindex, const char* name) {
    NlAttributes attributes;
    attributes.u32(NL80211_ATTR_IFINDEX, ifindex)
        .string(NL80211_ATTR_IFNAME, name)
        .u32(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_STATION);
    return genlMessage(kFamily, NL80211_CMD_NEW_INTERFACE, attributes);
}

Bytes u32Attribute(uint16_t type, uint32_t value) {
    return NlAttributes().u32(type, value).bytes;
}

TEST(Nl80211Socket, FindsTheFamilyInTheListAndDumpsWithIt) {
    KernelPeer peer(withFamilies(familiesWithNl80211(), [](const Request&) {
        return Datagrams{{interfaceMessage(3, "wlan0")}, {interfaceMessage(4, "wlan1"), done()}};
    }));
    Nl80211Socket link = peer.link();
    ASSERT_EQ(link.state(), Nl80211Link::State::Ready);

    std::vector<Bytes> messages;
    const Nl80211Status status = link.dump(
        NL80211_CMD_GET_INTERFACE, 0,
        [&](std::span<const uint8_t> message) {
            messages.emplace_back(message.begin(), message.end());
        },
        [&] { messages.clear(); });
    EXPECT_TRUE(status.ok) << status.text;
    ASSERT_EQ(messages.size(), 2u);

    const std::vector<Request> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The family list, not a lookup of the name.
    EXPECT_EQ(requests[0].genl.cmd, CTRL_CMD_GETFAMILY);
    EXPECT_EQ(requests[0].header.nlmsg_flags & NLM_F_DUMP, NLM_F_DUMP);
    EXPECT_TRUE(requests[0].attributes.empty());
    EXPECT_EQ(requests[1].header.nlmsg_type, kFamily);
    EXPECT_EQ(requests[1].header.nlmsg_flags & NLM_F_DUMP, NLM_F_DUMP);
    EXPECT_EQ(requests[1].genl.cmd, NL80211_CMD_GET_INTERFACE);
    EXPECT_TRUE(requests[1].attributes.empty()); // every interface

    // A dump for one interface names it.
    link.dump(NL80211_CMD_GET_SCAN, 3, [](std::span<const uint8_t>) {}, {});
    ASSERT_EQ(peer.requests().size(), 3u);
    EXPECT_EQ(peer.requests()[2].genl.cmd, NL80211_CMD_GET_SCAN);
    EXPECT_EQ(peer.requests()[2].attributes, u32Attribute(NL80211_ATTR_IFINDEX, 3));
}

TEST(Nl80211Socket, TellsAKernelWithoutWirelessStackFromAFailure) {
    {
        KernelPeer peer(withFamilies({familyEntry("nlctrl", GENL_ID_CTRL), done()}));
        Nl80211Socket link = peer.link();
        EXPECT_EQ(link.state(), Nl80211Link::State::Unavailable);
        const Nl80211Status status = link.dump(NL80211_CMD_GET_INTERFACE, 0, {}, {});
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(peer.requests().size(), 1u); // nothing asked of a missing family
    }
    {
        KernelPeer peer(withFamilies({familyEntry("nlctrl", GENL_ID_CTRL), errorOf(EPERM)}));
        Nl80211Socket link = peer.link();
        EXPECT_EQ(link.state(), Nl80211Link::State::Failed);
        const Nl80211Status status = link.triggerScan(3);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.code, EPERM);
        EXPECT_EQ(status.text, errorText(EPERM));
        EXPECT_EQ(link.watchScans().code, EPERM);
    }
}

TEST(Nl80211Socket, AnswersADumpErrorAndAFailedHandler) {
    KernelPeer peer(withFamilies(familiesWithNl80211(), [](const Request& request) {
        if (request.genl.cmd == NL80211_CMD_GET_SURVEY) return Datagrams{{done(EOPNOTSUPP)}};
        return Datagrams{{interfaceMessage(3, "wlan0"), done()}};
    }));
    Nl80211Socket link = peer.link();
    Nl80211Status status =
        link.dump(NL80211_CMD_GET_SURVEY, 3, [](std::span<const uint8_t>) {}, {});
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.code, EOPNOTSUPP);
    EXPECT_EQ(status.text, errorText(EOPNOTSUPP));

    status = link.dump(NL80211_CMD_GET_INTERFACE, 0,
                       [](std::span<const uint8_t>) { throw std::bad_alloc(); }, {});
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(status.text, "Out of memory");

    // The link goes on after both.
    int seen = 0;
    EXPECT_TRUE(
        link.dump(NL80211_CMD_GET_INTERFACE, 0, [&](std::span<const uint8_t>) { ++seen; }, {}).ok);
    EXPECT_EQ(seen, 1);
}

TEST(Nl80211Socket, TriggersAWildcardScanAndGivesTheKernelsAnswer) {
    // Interface 4 scans already.
    KernelPeer peer(withFamilies(familiesWithNl80211(), [](const Request& request) {
        uint32_t ifindex = 0;
        if (request.attributes.size() >= NLA_HDRLEN + sizeof ifindex)
            std::memcpy(&ifindex, request.attributes.data() + NLA_HDRLEN, sizeof ifindex);
        return Datagrams{{errorOf(ifindex == 4 ? EBUSY : 0)}};
    }));
    Nl80211Socket link = peer.link();
    EXPECT_TRUE(link.triggerScan(3).ok);
    const Nl80211Status busy = link.triggerScan(4);
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.code, EBUSY);
    EXPECT_EQ(busy.text, errorText(EBUSY));

    const std::vector<Request> requests = peer.requests();
    ASSERT_EQ(requests.size(), 3u);
    const Request& trigger = requests[1];
    EXPECT_EQ(trigger.header.nlmsg_type, kFamily);
    EXPECT_EQ(trigger.genl.cmd, NL80211_CMD_TRIGGER_SCAN);
    EXPECT_EQ(trigger.header.nlmsg_flags, NLM_F_REQUEST | NLM_F_ACK);
    // The interface, then one empty SSID in the list of SSIDs.
    NlAttributes expected;
    expected.u32(NL80211_ATTR_IFINDEX, 3)
        .nested(NL80211_ATTR_SCAN_SSIDS, NlAttributes().add(1, {}));
    EXPECT_EQ(trigger.attributes, expected.bytes);
}

TEST(Nl80211Socket, WaitsForTheEndOfTheScanOfItsInterface) {
    KernelPeer peer(withFamilies(familiesWithNl80211()));
    Nl80211Socket link = peer.link();
    const auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(5); };
    // Without the scan group nothing can be heard.
    EXPECT_EQ(link.waitForScanEnd(3, soon()), Nl80211Link::ScanEnd::Failed);
    ASSERT_TRUE(link.watchScans().ok);
    ASSERT_TRUE(link.watchScans().ok); // once is enough

    peer.notify(NL80211_CMD_TRIGGER_SCAN, 3);
    peer.notify(NL80211_CMD_NEW_SCAN_RESULTS, 4); // another interface's end
    peer.notify(NL80211_CMD_NEW_SCAN_RESULTS, 3);
    EXPECT_EQ(link.waitForScanEnd(3, soon()), Nl80211Link::ScanEnd::Finished);

    peer.notify(NL80211_CMD_SCAN_ABORTED, 3);
    EXPECT_EQ(link.waitForScanEnd(3, soon()), Nl80211Link::ScanEnd::Aborted);

    peer.notify(NL80211_CMD_SCAN_ABORTED, 4);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.waitForScanEnd(3, start + std::chrono::milliseconds(300)),
              Nl80211Link::ScanEnd::TimedOut);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(Nl80211Socket, WithoutAScanGroupCannotWatchScans) {
    KernelPeer peer(
        withFamilies({familyEntry(NL80211_GENL_NAME, kFamily, {{"config", 5}}), done()}));
    Nl80211Socket link = peer.link();
    ASSERT_EQ(link.state(), Nl80211Link::State::Ready);
    EXPECT_FALSE(link.watchScans().ok);
    EXPECT_EQ(link.waitForScanEnd(3, std::chrono::steady_clock::now()),
              Nl80211Link::ScanEnd::Failed);
}

} // namespace
} // namespace corvane::net
