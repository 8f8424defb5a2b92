// The netlink reader against the kernel, against a scripted peer on a
// socketpair for what the kernel will not show on demand, and the attribute
// reader on damaged attributes.

#include "net/netlink.h"
#include "net/unique_fd.h"

#include <gtest/gtest.h>

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace corvane::net {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(NetlinkSocket, DumpsAndAsksTheKernel) {
    NetlinkSocket socket(NETLINK_ROUTE);
    ASSERT_EQ(socket.openError(), 0);

    NetlinkRequest dump(RTM_GETLINK, NLM_F_REQUEST | NLM_F_DUMP);
    dump.familyHeader<ifinfomsg>();
    NetlinkAnswer answer;
    ASSERT_EQ(socket.exchange(dump, answer), 0);
    std::vector<std::string> names;
    for (const ByteView message : answer.messages()) {
        ByteView rest;
        ASSERT_TRUE(familyHeaderOf<ifinfomsg>(message, &rest));
        const NetlinkAttributes attributes(rest);
        EXPECT_TRUE(attributes.intact());
        names.push_back(attributes.text(IFLA_IFNAME));
    }
    EXPECT_EQ(names, std::vector<std::string>{"lo"}); // the test namespace's only link

    // A plain request for a link that does not exist: the kernel's errno.
    NetlinkRequest get(RTM_GETLINK, NLM_F_REQUEST);
    get.familyHeader<ifinfomsg>().ifi_index = 999999;
    EXPECT_EQ(socket.exchange(get, answer), ENODEV);
    EXPECT_TRUE(answer.messages().empty());

    // The same socket goes on with the next sequence number.
    NetlinkRequest again(RTM_GETLINK, NLM_F_REQUEST);
    again.familyHeader<ifinfomsg>().ifi_index = int(if_nametoindex("lo"));
    ASSERT_EQ(socket.exchange(again, answer), 0);
    ASSERT_EQ(answer.messages().size(), 1u);
}

// One message a scripted peer sends: its sequence number is the request's
// plus seqOffset; length overrides nlmsg_len when set.
struct Message {
    uint16_t type;
    uint16_t flags = 0;
    Bytes payload = {};
    int seqOffset = 0;
    uint32_t length = 0;
};
using Datagram = std::vector<Message>;
using Reply = std::vector<Datagram>; // what the peer sends for one request

constexpr uint16_t kData = RTM_NEWLINK;

Message data(uint8_t marker, uint16_t flags = NLM_F_MULTI) {
    return {kData, flags, {marker, 0, 0, 0}};
}
Message done(uint16_t flags = NLM_F_MULTI) {
    return {NLMSG_DONE, flags, {0, 0, 0, 0}};
}
Message doneWith(int error) {
    const int negative = -error;
    Bytes payload(sizeof negative);
    std::memcpy(payload.data(), &negative, sizeof negative);
    return {NLMSG_DONE, NLM_F_MULTI, payload};
}
Message errorOf(int error) {
    Bytes payload(sizeof(nlmsgerr), 0);
    const int negative = -error;
    std::memcpy(payload.data(), &negative, sizeof negative);
    return {NLMSG_ERROR, 0, payload};
}

Bytes encode(const Datagram& datagram, uint32_t sequence) {
    Bytes bytes;
    for (const Message& message : datagram) {
        nlmsghdr header{};
        header.nlmsg_len =
            message.length != 0 ? message.length : uint32_t(NLMSG_HDRLEN + message.payload.size());
        header.nlmsg_type = message.type;
        header.nlmsg_flags = message.flags;
        header.nlmsg_seq = sequence + uint32_t(message.seqOffset);
        const size_t at = bytes.size();
        bytes.resize(at + NLMSG_HDRLEN);
        std::memcpy(bytes.data() + at, &header, sizeof header);
        bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
        bytes.resize(NLMSG_ALIGN(bytes.size()));
    }
    return bytes;
}

// Plays the kernel on one end of a socketpair: answers each request with the
// next reply of its script, then closes its end when told to.
class ScriptedPeer {
public:
    ScriptedPeer(std::vector<Reply> replies, bool closeAtEnd) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
        ours_.reset(ends[0]);
        peer_.reset(ends[1]);
        thread_ = std::thread([this, replies = std::move(replies), closeAtEnd] {
            for (const Reply& reply : replies) {
                pollfd wait{peer_.get(), POLLIN, 0};
                if (::poll(&wait, 1, 5000) != 1) break;
                Bytes request(4096);
                const ssize_t got = ::recv(peer_.get(), request.data(), request.size(), 0);
                if (got < ssize_t(NLMSG_HDRLEN)) break;
                ++requests_;
                nlmsghdr header;
                std::memcpy(&header, request.data(), sizeof header);
                for (const Datagram& datagram : reply) {
                    const Bytes bytes = encode(datagram, header.nlmsg_seq);
                    (void)::send(peer_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
                }
            }
            if (closeAtEnd) peer_.reset();
        });
    }
    ~ScriptedPeer() {
        if (thread_.joinable()) thread_.join();
    }
    UniqueFd takeOurEnd() { return std::move(ours_); }
    int requests() {
        thread_.join();
        return requests_;
    }

private:
    UniqueFd ours_;
    UniqueFd peer_;
    int requests_ = 0;
    std::thread thread_;
};

struct ScriptCase {
    const char* name;
    bool dump;
    std::vector<Reply> replies;
    bool closeAtEnd;
    int error;
    Bytes markers; // the first payload byte of each message handed on
    int requests;
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class NetlinkScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(NetlinkScript, ReadsTheAnswerAsScripted) {
    const ScriptCase& c = GetParam();
    ScriptedPeer peer(c.replies, c.closeAtEnd);
    NetlinkSocket socket(peer.takeOurEnd());
    ASSERT_EQ(socket.openError(), 0);

    NetlinkRequest request(kData, NLM_F_REQUEST | (c.dump ? NLM_F_DUMP : 0));
    request.familyHeader<ifinfomsg>();
    Bytes markers;
    int restarts = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error = socket.exchange(
        request,
        [&](ByteView message) {
            ASSERT_GT(message.size(), NLMSG_HDRLEN);
            markers.push_back(message[NLMSG_HDRLEN]);
        },
        [&] {
            markers.clear();
            ++restarts;
        },
        200);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(markers, c.markers);
    EXPECT_EQ(peer.requests(), c.requests);
    EXPECT_EQ(restarts, c.error == 0 ? c.requests - 1 : restarts);
    if (c.error == ETIMEDOUT) {
        EXPECT_GE(took, std::chrono::milliseconds(190));
        EXPECT_LT(took, std::chrono::seconds(3));
    }
}

const Message kInterruptedDone = done(NLM_F_MULTI | NLM_F_DUMP_INTR);

INSTANTIATE_TEST_SUITE_P(
    Cases, NetlinkScript,
    testing::Values(
        ScriptCase{"DumpOverSeveralDatagrams",
                   true,
                   {{{data(1), data(2)}, {data(3)}, {done()}}},
                   false,
                   0,
                   {1, 2, 3},
                   1},
        ScriptCase{"OtherSequencesDropped",
                   true,
                   {{{{kData, NLM_F_MULTI, {9, 0, 0, 0}, -1}, data(1)},
                     {{kData, NLM_F_MULTI, {8, 0, 0, 0}, 1}, {NLMSG_DONE, 0, {0, 0, 0, 0}, -1}},
                     {data(2), done()}}},
                   false,
                   0,
                   {1, 2},
                   1},
        ScriptCase{
            "InterruptedDumpRepeated",
            true,
            {{{data(1), {kData, NLM_F_MULTI | NLM_F_DUMP_INTR, {2, 0, 0, 0}}}, {kInterruptedDone}},
             {{data(3), done()}}},
            false,
            0,
            {3},
            2},
        ScriptCase{"AlwaysInterruptedLastStands",
                   true,
                   {{{data(1), kInterruptedDone}},
                    {{data(2), kInterruptedDone}},
                    {{data(3), kInterruptedDone}}},
                   false,
                   0,
                   {3},
                   3},
        ScriptCase{"ErrorGivesItsErrno", true, {{{data(1), errorOf(EPERM)}}}, false, EPERM, {1}, 1},
        ScriptCase{"DoneWithErrorGivesItsErrno",
                   true,
                   {{{data(1), doneWith(ENOBUFS)}}},
                   false,
                   ENOBUFS,
                   {1},
                   1},
        ScriptCase{"AcknowledgementEndsPlainRequest", false, {{{errorOf(0)}}}, false, 0, {}, 1},
        ScriptCase{"ErrorCutShort", false, {{{{NLMSG_ERROR, 0, {}}}}}, false, EBADMSG, {}, 1},
        ScriptCase{"MessageLongerThanDatagram",
                   true,
                   {{{data(1), {kData, 0, {2, 0, 0, 0}, 0, 64}}}},
                   false,
                   EBADMSG,
                   {1},
                   1},
        ScriptCase{"MessageShorterThanHeader",
                   true,
                   {{{{kData, 0, {1, 0, 0, 0}, 0, 8}}}},
                   false,
                   EBADMSG,
                   {},
                   1},
        ScriptCase{
            "PlainRequestTakesOneReply", false, {{{data(1, 0), data(2, 0)}}}, false, 0, {1}, 1},
        ScriptCase{"SilentPeerTimesOut", true, {{{data(1)}}}, false, ETIMEDOUT, {1}, 1},
        ScriptCase{"ClosedPeer", true, {{{data(1)}}}, true, EPIPE, {1}, 1}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The collecting exchange keeps every message whole beyond the datagram it
// came in, and keeps nothing of a failed one.
TEST(NetlinkSocket, CollectedAnswerOutlivesItsDatagrams) {
    ScriptedPeer peer({{{data(1), data(2)}, {data(3), done()}}, {{data(4), errorOf(EIO)}}}, false);
    NetlinkSocket socket(peer.takeOurEnd());
    NetlinkRequest request(kData, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<ifinfomsg>();
    NetlinkAnswer answer;
    ASSERT_EQ(socket.exchange(request, answer, 1000), 0);
    Bytes markers;
    for (const ByteView message : answer.messages()) {
        ASSERT_EQ(message.size(), NLMSG_HDRLEN + 4);
        EXPECT_EQ(netlinkMessageType(message), kData);
        markers.push_back(message[NLMSG_HDRLEN]);
    }
    EXPECT_EQ(markers, (Bytes{1, 2, 3}));

    EXPECT_EQ(socket.exchange(request, answer, 1000), EIO);
    EXPECT_TRUE(answer.messages().empty());
}

// Notifications of a joined group, from the kernel: the loopback link of the
// test namespace taken down and up again.
TEST(NetlinkSocket, HearsTheNotificationsOfAJoinedGroup) {
    NetlinkSocket watcher(NETLINK_ROUTE);
    ASSERT_EQ(watcher.openError(), 0);
    ASSERT_EQ(watcher.joinGroup(RTNLGRP_LINK), 0);
    // Nothing has happened yet.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        watcher.receive([](ByteView) { ADD_FAILURE() << "a notification out of nowhere"; }, 200),
        ETIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));

    NetlinkSocket control(NETLINK_ROUTE);
    const int loopback = int(if_nametoindex("lo"));
    for (const unsigned flags : {0u, unsigned(IFF_UP)}) {
        NetlinkRequest set(RTM_NEWLINK, NLM_F_REQUEST | NLM_F_ACK);
        ifinfomsg& info = set.familyHeader<ifinfomsg>();
        info.ifi_index = loopback;
        info.ifi_flags = flags;
        info.ifi_change = IFF_UP;
        NetlinkAnswer answer;
        const int error = control.exchange(set, answer);
        if (error == EPERM) GTEST_SKIP() << "links of this namespace cannot be changed";
        ASSERT_EQ(error, 0) << std::strerror(error);
    }
    std::vector<unsigned> states;
    while (states.size() < 2) {
        const int error = watcher.receive(
            [&](ByteView message) {
                ASSERT_EQ(netlinkMessageType(message), RTM_NEWLINK);
                const auto info = familyHeaderOf<ifinfomsg>(message);
                ASSERT_TRUE(info);
                if (info->ifi_index == loopback) states.push_back(info->ifi_flags & IFF_UP);
            },
            2000);
        ASSERT_EQ(error, 0) << std::strerror(error);
    }
    EXPECT_EQ(states, (std::vector<unsigned>{0u, unsigned(IFF_UP)}));
}

// A scripted peer's notifications are heard as they come, of any sequence
// number; damage is told.
TEST(NetlinkSocket, ReceivesWhatAPeerSends) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    UniqueFd peer(ends[1]);
    NetlinkSocket socket{UniqueFd(ends[0])};
    EXPECT_EQ(socket.joinGroup(5), 0);
    const auto sendDatagram = [&](const Datagram& datagram, uint32_t sequence) {
        const Bytes bytes = encode(datagram, sequence);
        ASSERT_EQ(::send(peer.get(), bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    };
    Bytes markers;
    const auto collect = [&](ByteView message) { markers.push_back(message[NLMSG_HDRLEN]); };
    sendDatagram({data(1, 0), data(2, 0), {NLMSG_NOOP}}, 0);
    sendDatagram({data(3, 0)}, 77);
    EXPECT_EQ(socket.receive(collect, 1000), 0);
    EXPECT_EQ(markers, (Bytes{1, 2})); // one datagram at a time
    EXPECT_EQ(socket.receive(collect, 1000), 0);
    EXPECT_EQ(markers, (Bytes{1, 2, 3}));
    sendDatagram({{kData, 0, {4, 0, 0, 0}, 0, 64}}, 0);
    EXPECT_EQ(socket.receive(collect, 1000), EBADMSG);
    peer.reset();
    EXPECT_EQ(socket.receive(collect, 1000), EPIPE);
    EXPECT_EQ(markers, (Bytes{1, 2, 3}));
}

// The family list of the kernel names its own control family; a family it
// lacks is no error.
TEST(GenericNetlinkFamily, IsFoundInTheKernelsList) {
    NetlinkSocket socket(NETLINK_GENERIC);
    std::optional<GenericNetlinkFamily> family;
    ASSERT_EQ(findGenericNetlinkFamily(socket, "nlctrl", family), 0);
    ASSERT_TRUE(family);
    EXPECT_EQ(family->id, GENL_ID_CTRL);
    EXPECT_NE(std::find_if(family->groups.begin(), family->groups.end(),
                           [](const auto& group) { return group.first == "notify"; }),
              family->groups.end());

    EXPECT_EQ(findGenericNetlinkFamily(socket, "no such family", family), 0);
    EXPECT_FALSE(family);
}

Bytes attribute(uint16_t type, Bytes payload, int lengthChange = 0, bool pad = true) {
    Bytes bytes(4 + payload.size());
    const uint16_t length = uint16_t(4 + payload.size() + lengthChange);
    std::memcpy(bytes.data(), &length, 2);
    std::memcpy(bytes.data() + 2, &type, 2);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
    if (pad) bytes.resize((bytes.size() + 3) & ~size_t(3));
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

struct AttributeCase {
    const char* name;
    Bytes bytes;
    bool intact;
    std::vector<uint16_t> types; // in the order handed on
};

TEST(NetlinkAttributes, ReadsWhatIsWholeAndStopsAtDamage) {
    const Bytes word = {1, 2, 3, 4};
    const Bytes one = attribute(1, word);
    const AttributeCase cases[] = {
        {"empty", {}, true, {}},
        {"two", join({attribute(1, word), attribute(3, {7})}), true, {1, 3}},
        {"last unpadded", join({attribute(1, word), attribute(2, {7}, 0, false)}), true, {1, 2}},
        {"flags masked", attribute(NLA_F_NESTED | 5, word), true, {5}},
        {"high type walked", join({attribute(200, word), attribute(2, word)}), true, {200, 2}},
        {"length below header", join({attribute(1, word), attribute(2, word, -6)}), false, {1}},
        {"length past the end", join({attribute(1, word), attribute(2, word, 8)}), false, {1}},
        {"header cut short", join({attribute(1, word), Bytes{8, 0}}), false, {1}},
        {"payload cut short", Bytes(one.begin(), one.end() - 1), false, {}},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> types;
        const bool intact = forEachNetlinkAttribute(
            c.bytes, [&](uint16_t type, ByteView) { types.push_back(type); });
        EXPECT_EQ(intact, c.intact);
        EXPECT_EQ(types, c.types);

        const NetlinkAttributes attributes(c.bytes);
        EXPECT_EQ(attributes.intact(), c.intact);
        for (uint16_t type = 0; type < 64; ++type)
            EXPECT_EQ(attributes.has(type),
                      std::find(types.begin(), types.end(), type) != types.end())
                << type;
    }
}

TEST(NetlinkAttributes, NestedAttributesAreReadInsideTheirParent) {
    const Bytes inner = join({attribute(1, {'e', 't', 'h', 0}), attribute(2, {5, 0, 0, 0})});
    const Bytes damaged = join({attribute(1, {'x', 0}), Bytes{12, 0, 1, 0}});
    const Bytes outer = join(
        {attribute(NLA_F_NESTED | 4, inner), attribute(6, damaged), attribute(7, {9, 0, 0, 0})});
    const NetlinkAttributes attributes(outer);
    ASSERT_TRUE(attributes.intact());
    const NetlinkAttributes kind = attributes.nested(4);
    EXPECT_TRUE(kind.intact());
    EXPECT_EQ(kind.text(1), "eth");
    EXPECT_EQ(kind.value<uint32_t>(2), 5u);
    EXPECT_FALSE(kind.value<uint64_t>(2)); // shorter than asked for

    const NetlinkAttributes broken = attributes.nested(6);
    EXPECT_FALSE(broken.intact());
    EXPECT_EQ(broken.text(1), "x");
    EXPECT_EQ(attributes.value<uint32_t>(7), 9u); // the parent goes on past it
    EXPECT_FALSE(attributes.nested(9).has(1));
}

} // namespace
} // namespace corvane::net
