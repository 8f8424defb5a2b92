// The whois exchange: the query line on the wire, the answer read to the
// server's close, the cap on the kept text, and time-outs and failures that
// keep what had arrived.
#include "net/backends.h"
#include "net/event_loop.h"
#include "net/whois_backend.h"
#include "tests/support/testnet.h"
#include "tests/support/whois_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;
using test::WhoisReply;
using test::WhoisTestServer;

class WhoisBackendTest : public ::testing::Test {
protected:
    static WhoisRequest request(const std::string& address, uint16_t port, std::string query) {
        WhoisRequest r;
        r.server = *proto::IpAddress::parse(address);
        r.port = port;
        r.query = std::move(query);
        return r;
    }

    // Runs one query and waits for its result; also checks that the callback
    // ran on the loop thread.
    WhoisResult run(const WhoisRequest& r) {
        auto promise = std::make_shared<std::promise<WhoisResult>>();
        auto future = promise->get_future();
        backend->query(loop, r, [this, promise](const WhoisResult& result) {
            EXPECT_TRUE(loop.isLoopThread());
            promise->set_value(result);
        });
        if (future.wait_for(15s) != std::future_status::ready) {
            ADD_FAILURE() << "no result";
            return {};
        }
        return future.get();
    }

    std::unique_ptr<WhoisBackend> backend = createSystemWhoisBackend();
    EventLoop loop;
};

TEST_F(WhoisBackendTest, SendsTheQueryLineAndReadsToTheClose) {
    CORVANE_REQUIRE_NETNS();
    for (const std::string address : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(address);
        WhoisTestServer server(address, 0, "domain: example\r\nstatus: free\r\n");
        WhoisResult result = run(request(address, server.port(), "example"));
        EXPECT_EQ(result.status, WhoisResult::Status::Ok);
        EXPECT_EQ(result.text, "domain: example\r\nstatus: free\r\n");
        EXPECT_FALSE(result.truncated);
        EXPECT_TRUE(result.message.empty());
        EXPECT_GT(result.elapsedMs, 0);
        EXPECT_EQ(server.received(), std::vector<std::string>{"example\r\n"});
    }
}

TEST_F(WhoisBackendTest, KeepsBytesThatAreNotTextUnchanged) {
    CORVANE_REQUIRE_NETNS();
    const std::string bytes("caf\xC3\xA9 \xFF\xFE\x00\x80\xC3(\r\nend", 17);
    WhoisTestServer server("127.0.0.1", 0, bytes);
    WhoisResult result = run(request("127.0.0.1", server.port(), "caf\xC3\xA9"));
    EXPECT_EQ(result.status, WhoisResult::Status::Ok);
    EXPECT_EQ(result.text, bytes);
    EXPECT_EQ(server.queries(), std::vector<std::string>{"caf\xC3\xA9"});
}

struct CapCase {
    size_t answerBytes;
    uint64_t maxBytes;
    bool truncated;
    size_t kept;
};

TEST_F(WhoisBackendTest, CutsTheAnswerAtMaxBytes) {
    CORVANE_REQUIRE_NETNS();
    const CapCase cases[] = {
        {100, 100, false, 100},      // exactly the cap: not cut
        {101, 100, true, 100},       // one byte more
        {50, 0, true, 0},            // no room at all
        {0, 0, false, 0},            // nothing sent, nothing to cut
        {40000, 16384, true, 16384}, // the cap falls on a read boundary
        {1048577, 1048576, true, 1048576},
        {1048576, 1048576, false, 1048576},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answerBytes << " bytes, cap " << c.maxBytes);
        std::string answer(c.answerBytes, 'x');
        for (size_t i = 0; i < answer.size(); ++i)
            answer[i] = static_cast<char>('a' + i % 26);
        WhoisTestServer server("127.0.0.1", 0, answer);
        WhoisRequest r = request("127.0.0.1", server.port(), "big");
        r.maxBytes = c.maxBytes;
        WhoisResult result = run(r);
        EXPECT_EQ(result.status, WhoisResult::Status::Ok);
        EXPECT_EQ(result.truncated, c.truncated);
        ASSERT_EQ(result.text.size(), c.kept);
        EXPECT_EQ(result.text, answer.substr(0, c.kept));
    }
}

TEST_F(WhoisBackendTest, StallAfterPartialAnswerTimesOutKeepingTheText) {
    CORVANE_REQUIRE_NETNS();
    WhoisTestServer server("127.0.0.1", 0, [](const std::string&) {
        return WhoisReply{"domain: exam", true};
    });
    WhoisRequest r = request("127.0.0.1", server.port(), "example");
    r.timeoutMs = 300;
    WhoisResult result = run(r);
    EXPECT_EQ(result.status, WhoisResult::Status::TimedOut);
    EXPECT_EQ(result.text, "domain: exam");
    EXPECT_TRUE(result.message.empty());
    EXPECT_GE(result.elapsedMs, 300);
    EXPECT_LT(result.elapsedMs, 3000);
}

TEST_F(WhoisBackendTest, ConnectThatGetsNoAnswerTimesOut) {
    CORVANE_REQUIRE_NETNS();
    // An on-link address that nobody holds: the SYN never leaves because
    // neighbour resolution gets no answer.
    test::TestNetwork net;
    std::string peer = net.addHost("peer");
    net.link(test::TestNetwork::self, "to-peer", {"198.51.100.1/24"}, peer, "eth0",
             {"198.51.100.2/24"});
    WhoisRequest r = request("198.51.100.77", 43, "example");
    r.timeoutMs = 300;
    WhoisResult result = run(r);
    EXPECT_EQ(result.status, WhoisResult::Status::TimedOut);
    EXPECT_TRUE(result.text.empty());
    EXPECT_GE(result.elapsedMs, 300);
    EXPECT_LT(result.elapsedMs, 2500);
}

TEST_F(WhoisBackendTest, RefusedPortAndResetConnection) {
    CORVANE_REQUIRE_NETNS();
    WhoisResult refused = run(request("127.0.0.1", test::closedTcpPort("127.0.0.1"), "example"));
    EXPECT_EQ(refused.status, WhoisResult::Status::Refused);
    EXPECT_TRUE(refused.message.empty());
    EXPECT_TRUE(refused.text.empty());

    WhoisTestServer server("127.0.0.1", 0, [](const std::string&) {
        WhoisReply reply;
        reply.text = "partial";
        reply.reset = true;
        return reply;
    });
    WhoisResult reset = run(request("127.0.0.1", server.port(), "example"));
    EXPECT_EQ(reset.status, WhoisResult::Status::Error);
    EXPECT_FALSE(reset.message.empty());
}

TEST_F(WhoisBackendTest, RefusesQueriesThatWouldBreakTheLine) {
    CORVANE_REQUIRE_NETNS();
    WhoisTestServer server("127.0.0.1", 0, "answer");
    for (const std::string& query :
         {std::string("example\r\nsecond"), std::string("a\nb"), std::string("a\rb"),
          std::string("a\0b", 3), std::string("a\x1b[2J"), std::string("a\x7f")}) {
        SCOPED_TRACE(query);
        EXPECT_FALSE(whoisQueryError(query).empty());
        WhoisResult result = run(request("127.0.0.1", server.port(), query));
        EXPECT_EQ(result.status, WhoisResult::Status::Error);
        EXPECT_EQ(result.message, whoisQueryError(query));
        EXPECT_TRUE(result.text.empty());
    }
    EXPECT_EQ(server.connections(), 0);

    // A tab and bytes beyond ASCII go out unchanged.
    EXPECT_TRUE(whoisQueryError("-T dn\texample").empty());
    EXPECT_TRUE(whoisQueryError("b\xC3\xBC"
                                "cher.example")
                    .empty());
    WhoisResult tab = run(request("127.0.0.1", server.port(), "-T dn\texample"));
    EXPECT_EQ(tab.status, WhoisResult::Status::Ok);
    EXPECT_EQ(server.received(), std::vector<std::string>{"-T dn\texample\r\n"});
}

TEST(WhoisBackend, ResultAfterTheLoopStoppedIsDropped) {
    CORVANE_REQUIRE_NETNS();
    WhoisTestServer server("127.0.0.1", 0, [](const std::string&) { return WhoisReply{"", true}; });
    auto called = std::make_shared<std::atomic<bool>>(false);
    auto backend = createSystemWhoisBackend();
    {
        EventLoop loop;
        WhoisRequest r;
        r.server = *proto::IpAddress::parse("127.0.0.1");
        r.port = server.port();
        r.query = "example";
        r.timeoutMs = 200;
        backend->query(loop, r, [called](const WhoisResult&) { *called = true; });
    }
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(*called);
}

} // namespace
} // namespace corvane::net
