// The DNS exchange: what counts as the answer over UDP and TCP (and what is
// passed over while the wait goes on), the TCP framing, time-outs, refusals,
// a real server's answers, and the system's server list from the resolver
// configuration files.
#include "net/backends.h"
#include "net/error_text.h"
#include "net/event_loop.h"
#include "proto/dns_message.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"
#include "tests/support/testnet.h"
#include "tests/support/thread_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace corvane::net {
namespace {

using namespace std::chrono_literals;
using test::DnsBuilder;
using test::DnsReply;
using test::DnsTestResponder;
using test::ReceivedDnsQuery;
using Status = DnsExchangeResult::Status;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kId = 0x5a17;

Bytes query(const char* name = "www.example", uint16_t type = 1) {
    return DnsBuilder(kId).rd().question(name, type).opt().build();
}

// The answer a well-behaved server would give to query().
Bytes rightAnswer(const Bytes& q) {
    return test::replyTo(q)
        .aa()
        .answer("www.example", 1, 300, test::rdataA("203.0.113.10"))
        .build();
}

class DnsBackendTest : public ::testing::Test {
protected:
    DnsExchange request(const std::string& address, uint16_t port, Bytes message,
                        DnsExchange::Transport transport = DnsExchange::Transport::Udp,
                        int64_t timeoutMs = 2000) {
        DnsExchange r;
        r.server = *proto::IpAddress::parse(address);
        r.port = port;
        r.transport = transport;
        r.message = std::move(message);
        r.timeoutMs = timeoutMs;
        return r;
    }

    // Runs one exchange and waits for its result; also checks that the
    // callback runs once, on the loop thread.
    DnsExchangeResult run(const DnsExchange& r) {
        auto promise = std::make_shared<std::promise<DnsExchangeResult>>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto future = promise->get_future();
        backend->exchange(loop, r, [this, promise, calls](const DnsExchangeResult& result) {
            EXPECT_TRUE(loop.isLoopThread());
            if (++*calls == 1) promise->set_value(result);
        });
        if (future.wait_for(15s) != std::future_status::ready) {
            ADD_FAILURE() << "no result";
            return {};
        }
        DnsExchangeResult result = future.get();
        // A second call would come right behind the first.
        EXPECT_TRUE(loop.runAndWait([] {}));
        EXPECT_EQ(calls->load(), 1);
        return result;
    }

    std::unique_ptr<DnsBackend> backend = createSystemDnsBackend();
    EventLoop loop;
};

TEST_F(DnsBackendTest, AOneByteQueryIsNoDnsMessageAndSendsNothing) {
    CORVANE_REQUIRE_NETNS();
    DnsTestResponder responder("127.0.0.1", 0, [](const ReceivedDnsQuery&) { return DnsReply{}; });
    for (auto transport : {DnsExchange::Transport::Udp, DnsExchange::Transport::Tcp}) {
        const DnsExchangeResult result =
            run(request("127.0.0.1", responder.port(), {0x12}, transport));
        EXPECT_EQ(result.status, Status::Error);
        EXPECT_EQ(result.message, "Not a DNS message");
        EXPECT_EQ(result.elapsedMs, 0);
        EXPECT_TRUE(result.reply.empty());
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(responder.received().empty());
    EXPECT_TRUE(responder.tcpStreams().empty());
}

// Datagrams that are no answer to the query are passed over; the answer that
// follows them counts.
TEST_F(DnsBackendTest, UdpPassesOverWhatDoesNotAnswerTheQuery) {
    CORVANE_REQUIRE_NETNS();
    struct Case {
        const char* what;
        Bytes (*junk)(const Bytes& q);
    };
    const Case cases[] = {
        {"another id", [](const Bytes& q) { return test::replyTo(q).id(kId ^ 0x0100).build(); }},
        {"another name",
         [](const Bytes&) { return DnsBuilder(kId).qr().question("ww.example", 1).build(); }},
        {"a longer name",
         [](const Bytes&) { return DnsBuilder(kId).qr().question("www.example.org", 1).build(); }},
        {"another type",
         [](const Bytes&) { return DnsBuilder(kId).qr().question("www.example", 28).build(); }},
        {"another class",
         [](const Bytes&) { return DnsBuilder(kId).qr().question("www.example", 1, 3).build(); }},
        {"a second question",
         [](const Bytes&) {
             return DnsBuilder(kId).qr().question("www.example", 1).question("x", 1).build();
         }},
        {"QR clear", [](const Bytes& q) { return q; }},
        {"no question and NOERROR", [](const Bytes&) { return DnsBuilder(kId).qr().build(); }},
        {"no question, an answer about another name",
         [](const Bytes&) {
             return DnsBuilder(kId)
                 .qr()
                 .answer("ww.example", 1, 1, test::rdataA("1.2.3.4"))
                 .build();
         }},
        {"no question, an answer of another type",
         [](const Bytes&) {
             return DnsBuilder(kId)
                 .qr()
                 .answer("www.example", 28, 1, test::rdataA("1.2.3.4"))
                 .build();
         }},
        {"a cut header", [](const Bytes& q) { return Bytes(q.begin(), q.begin() + 5); }},
        {"one byte", [](const Bytes&) { return Bytes{0x5a}; }},
        {"an empty datagram", [](const Bytes&) { return Bytes{}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsTestResponder responder("127.0.0.1", 0, [&](const ReceivedDnsQuery& q) {
            return DnsReply{{c.junk(q.message), rightAnswer(q.message)}};
        });
        const Bytes q = query();
        const DnsExchangeResult result = run(request("127.0.0.1", responder.port(), q));
        EXPECT_EQ(result.status, Status::Answered) << result.message;
        EXPECT_EQ(result.reply, rightAnswer(q));
        EXPECT_TRUE(result.message.empty());
        EXPECT_GT(result.elapsedMs, 0);
    }
}

TEST_F(DnsBackendTest, UdpTakesAnswersThatMatchAsTheyCame) {
    CORVANE_REQUIRE_NETNS();
    struct Case {
        const char* what;
        Bytes (*answer)(const Bytes& q);
    };
    const Case cases[] = {
        {"the name in other letter case",
         [](const Bytes&) {
             return DnsBuilder(kId)
                 .qr()
                 .question("WwW.ExAmPlE", 1)
                 .answer("www.example", 1, 1, test::rdataA("1.2.3.4"))
                 .build();
         }},
        {"no question, as node status answers come",
         [](const Bytes&) {
             return DnsBuilder(kId)
                 .qr()
                 .answer("www.example", 1, 1, test::rdataA("1.2.3.4"))
                 .build();
         }},
        {"no question with SERVFAIL",
         [](const Bytes&) { return DnsBuilder(kId).qr().rcode(2).build(); }},
        {"no question with an extended code",
         [](const Bytes&) { return DnsBuilder(kId).qr().opt(1232, 0x01000000).build(); }},
        {"truncated", [](const Bytes& q) { return test::replyTo(q).tc().build(); }},
        {"trailing bytes",
         [](const Bytes& q) {
             return test::replyTo(q).trailing({1, 2, 3}).build();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsTestResponder responder("127.0.0.1", 0, [&](const ReceivedDnsQuery& q) {
            return DnsReply{{c.answer(q.message)}};
        });
        const Bytes q = query();
        const DnsExchangeResult result = run(request("127.0.0.1", responder.port(), q));
        EXPECT_EQ(result.status, Status::Answered) << result.message;
        EXPECT_EQ(result.reply, c.answer(q));
    }
}

TEST_F(DnsBackendTest, UdpTimesOutWithoutAnAnswerFromTheServersPort) {
    CORVANE_REQUIRE_NETNS();
    for (const bool otherPort : {false, true}) {
        SCOPED_TRACE(otherPort ? "the answer comes from another port" : "no answer");
        DnsTestResponder responder("127.0.0.1", 0, [&](const ReceivedDnsQuery& q) {
            DnsReply reply;
            if (otherPort) reply = {{rightAnswer(q.message)}, false, true};
            return reply;
        });
        const DnsExchangeResult result =
            run(request("127.0.0.1", responder.port(), query(), DnsExchange::Transport::Udp, 300));
        EXPECT_EQ(result.status, Status::TimedOut);
        EXPECT_GE(result.elapsedMs, 300);
        EXPECT_LT(result.elapsedMs, 1500);
        EXPECT_TRUE(result.reply.empty());
        // Sent once: retries are the caller's.
        EXPECT_EQ(responder.received().size(), 1u);
    }
}

TEST_F(DnsBackendTest, NothingListeningIsRefusedOnBothTransports) {
    CORVANE_REQUIRE_NETNS();
    for (const std::string address : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(address);
        // A port that nothing listens on, for either transport.
        uint16_t port;
        {
            DnsTestResponder gone(address, 0, [](const ReceivedDnsQuery&) { return DnsReply{}; });
            port = gone.port();
        }
        for (auto transport : {DnsExchange::Transport::Udp, DnsExchange::Transport::Tcp}) {
            const DnsExchangeResult result = run(request(address, port, query(), transport));
            EXPECT_EQ(result.status, Status::Refused);
            EXPECT_TRUE(result.message.empty());
            EXPECT_LT(result.elapsedMs, 1000);
        }
    }
}

TEST_F(DnsBackendTest, TcpFramesTheQueryWithItsLength) {
    CORVANE_REQUIRE_NETNS();
    // A 300-byte query: padding in the OPT record makes up the size.
    Bytes q = query();
    q = DnsBuilder(kId)
            .question("www.example", 1)
            .opt(1232, 0, {{12, Bytes(300 - q.size() - 4)}})
            .build();
    ASSERT_EQ(q.size(), 300u);
    DnsTestResponder responder("127.0.0.1", 0, [](const ReceivedDnsQuery& received) {
        return DnsReply{{rightAnswer(received.message)}};
    });
    const DnsExchangeResult result =
        run(request("127.0.0.1", responder.port(), q, DnsExchange::Transport::Tcp));
    EXPECT_EQ(result.status, Status::Answered) << result.message;
    EXPECT_EQ(result.reply, rightAnswer(q));
    const auto streams = responder.tcpStreams();
    ASSERT_EQ(streams.size(), 1u);
    ASSERT_EQ(streams[0].size(), 302u);
    EXPECT_EQ(streams[0][0], 0x01);
    EXPECT_EQ(streams[0][1], 0x2C);
    EXPECT_EQ(Bytes(streams[0].begin() + 2, streams[0].end()), q);
}

TEST_F(DnsBackendTest, TcpRefusesAQueryLongerThanAFrameHolds) {
    CORVANE_REQUIRE_NETNS();
    DnsTestResponder responder("127.0.0.1", 0, [](const ReceivedDnsQuery& received) {
        return DnsReply{{rightAnswer(received.message)}};
    });
    Bytes q = query();
    q.resize(65536);
    const DnsExchangeResult result =
        run(request("127.0.0.1", responder.port(), q, DnsExchange::Transport::Tcp));
    EXPECT_EQ(result.status, Status::Error);
    EXPECT_EQ(result.message, errorText(EMSGSIZE));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(responder.tcpStreams().empty());
}

TEST_F(DnsBackendTest, TcpReadsFramesUntilTheAnswer) {
    CORVANE_REQUIRE_NETNS();
    const std::string closed = "The server closed the connection before it answered.";
    struct Case {
        const char* what;
        DnsReply (*reply)(const Bytes& q);
        Status status;
        std::string message;
    };
    const Case cases[] = {
        {"the answer", [](const Bytes& q) { return DnsReply{{rightAnswer(q)}}; }, Status::Answered,
         ""},
        {"an empty frame, then the answer",
         [](const Bytes& q) {
             return DnsReply{{{}, rightAnswer(q)}};
         },
         Status::Answered, ""},
        {"another id, then the answer",
         [](const Bytes& q) {
             return DnsReply{{test::replyTo(q).id(kId + 1).build(), rightAnswer(q)}};
         },
         Status::Answered, ""},
        {"another question, then the answer",
         [](const Bytes& q) {
             return DnsReply{
                 {DnsBuilder(kId).qr().question("evil.example", 1).build(), rightAnswer(q)}};
         },
         Status::Answered, ""},
        {"the answer in pieces",
         [](const Bytes& q) {
             const Bytes a = rightAnswer(q);
             return DnsReply{{{0, static_cast<uint8_t>(a.size())},
                              {a.begin(), a.begin() + 3},
                              {a.begin() + 3, a.end()}},
                             true};
         },
         Status::Answered, ""},
        {"an empty frame, then the close", [](const Bytes&) { return DnsReply{{{}}}; },
         Status::Error, closed},
        {"the length only, then the close",
         [](const Bytes&) {
             return DnsReply{{{0x00, 0x20}}, true};
         },
         Status::Error, closed},
        {"a close at once", [](const Bytes&) { return DnsReply{}; }, Status::Error, closed},
        {"a part of the answer, then silence",
         [](const Bytes& q) {
             const Bytes a = rightAnswer(q);
             return DnsReply{{{0, static_cast<uint8_t>(a.size())}, {a.begin(), a.begin() + 3}},
                             true,
                             false,
                             true};
         },
         Status::TimedOut, ""},
        {"silence",
         [](const Bytes&) {
             return DnsReply{{}, false, false, true};
         },
         Status::TimedOut, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsTestResponder responder("127.0.0.1", 0, [&](const ReceivedDnsQuery& received) {
            return c.reply(received.message);
        });
        const Bytes q = query();
        const DnsExchangeResult result =
            run(request("127.0.0.1", responder.port(), q, DnsExchange::Transport::Tcp, 500));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.reply, c.status == Status::Answered ? rightAnswer(q) : Bytes{});
        if (c.status == Status::TimedOut) {
            EXPECT_GE(result.elapsedMs, 500);
        }
    }
}

// A wait that ends without an answer hands on what was passed over: the
// first message with the query's id, else the first of all, so that a server
// that answers wrongly is told from one that stays silent.
TEST_F(DnsBackendTest, WhatWasPassedOverGoesWithAnExchangeThatGotNoAnswer) {
    CORVANE_REQUIRE_NETNS();
    using Transport = DnsExchange::Transport;
    const Bytes otherId = test::replyTo(query()).id(kId ^ 0x0100).build();
    const Bytes otherQuestion = DnsBuilder(kId).qr().question("www.example.net", 1).build();
    const Bytes asked = query();
    const Bytes cutHeader(asked.begin(), asked.begin() + 5);
    struct Case {
        const char* what;
        Transport transport;
        DnsReply reply;
        Status status;
        std::optional<Bytes> ignored;
    };
    const Case cases[] = {
        {"silence", Transport::Udp, {}, Status::TimedOut, std::nullopt},
        {"another id", Transport::Udp, {{otherId}}, Status::TimedOut, otherId},
        {"another id, then another question",
         Transport::Udp,
         {{otherId, otherQuestion}},
         Status::TimedOut,
         otherQuestion},
        {"another question, then another id",
         Transport::Udp,
         {{otherQuestion, otherId}},
         Status::TimedOut,
         otherQuestion},
        {"a cut header", Transport::Udp, {{cutHeader}}, Status::TimedOut, cutHeader},
        {"an empty datagram", Transport::Udp, {{Bytes{}}}, Status::TimedOut, Bytes{}},
        {"TCP: silence", Transport::Tcp, {{}, false, false, true}, Status::TimedOut, std::nullopt},
        {"TCP: another id, then silence",
         Transport::Tcp,
         {{otherId}, false, false, true},
         Status::TimedOut,
         otherId},
        {"TCP: an empty frame, then silence",
         Transport::Tcp,
         {{Bytes{}}, false, false, true},
         Status::TimedOut,
         Bytes{}},
        {"TCP: another question, then the close",
         Transport::Tcp,
         {{otherQuestion}},
         Status::Error,
         otherQuestion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsTestResponder responder("127.0.0.1", 0,
                                   [&](const ReceivedDnsQuery&) { return c.reply; });
        const DnsExchangeResult result =
            run(request("127.0.0.1", responder.port(), query(), c.transport, 400));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.ignored, c.ignored);
        EXPECT_TRUE(result.reply.empty());
        // A stray message never cuts the wait short.
        if (c.status == Status::TimedOut) {
            EXPECT_GE(result.elapsedMs, 400);
        }
    }
}

TEST_F(DnsBackendTest, AThreadThatCannotStartEndsTheExchangeWithAnError) {
    CORVANE_REQUIRE_NETNS();
    const int code = test::runInChild([] {
        EventLoop loop;
        auto backend = createSystemDnsBackend();
        if (!test::forbidNewThreads()) return test::kCannotForbidThreads;
        std::promise<DnsExchangeResult> promise;
        auto future = promise.get_future();
        DnsExchange request;
        request.server = *proto::IpAddress::parse("127.0.0.1");
        request.message = query();
        loop.post([&] {
            backend->exchange(loop, request,
                              [&](const DnsExchangeResult& result) { promise.set_value(result); });
        });
        if (future.wait_for(5s) != std::future_status::ready) return 1;
        const DnsExchangeResult result = future.get();
        if (result.status != Status::Error) return 2;
        if (result.message.rfind("thread constructor failed: ", 0) != 0) return 3;
        return 0;
    });
    if (code == test::kCannotForbidThreads) GTEST_SKIP() << "thread starts cannot be refused here";
    EXPECT_EQ(code, 0);
}

// ---- Against a real server ----

constexpr const char* kServer = "198.51.100.53";

std::string bigTxtZone() {
    std::string zone = "$TTL 300\n@ SOA ns1 hostmaster 1 7200 900 1209600 300\n@ NS ns1\n"
                       "ns1 A 198.51.100.53\nwww A 203.0.113.10\nbig TXT";
    for (int i = 0; i < 12; ++i)
        zone += " \"" + std::string(200, static_cast<char>('a' + i)) + "\"";
    return zone + "\n";
}

class DnsBackendServerTest : public DnsBackendTest {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        if (auto why = test::NamedServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
        test::NamedConfig config;
        config.address = kServer;
        config.zones = {{"example", bigTxtZone()}};
        named = test::namedOnOwnHost(net, std::move(config));
    }

    proto::DnsMessage ask(const char* name, uint16_t type, DnsExchange::Transport transport) {
        const DnsExchangeResult result = run(request(kServer, 53, query(name, type), transport));
        EXPECT_EQ(result.status, Status::Answered) << result.message;
        std::string error;
        auto message = proto::parseDnsMessage(result.reply, &error);
        EXPECT_TRUE(message) << error;
        return message.value_or(proto::DnsMessage{});
    }

    test::TestNetwork net;
    std::unique_ptr<test::NamedServer> named;
};

TEST_F(DnsBackendServerTest, AnswersComeOverBothTransports) {
    for (auto transport : {DnsExchange::Transport::Udp, DnsExchange::Transport::Tcp}) {
        const proto::DnsMessage answer = ask("www.example", 1, transport);
        EXPECT_EQ(answer.id, kId);
        ASSERT_EQ(answer.answers.size(), 1u);
        EXPECT_EQ(answer.answers[0].text(), "203.0.113.10");
    }
    // Too large for UDP: the truncated answer is the answer; TCP has it all.
    const proto::DnsMessage cut = ask("big.example", 16, DnsExchange::Transport::Udp);
    EXPECT_TRUE(cut.tc);
    const proto::DnsMessage whole = ask("big.example", 16, DnsExchange::Transport::Tcp);
    EXPECT_FALSE(whole.tc);
    ASSERT_EQ(whole.answers.size(), 1u);
    EXPECT_GT(whole.answers[0].data.size(), 2400u);
}

// ---- The system's servers ----

std::vector<std::string> texts(const std::vector<SystemDnsServer>& servers) {
    std::vector<std::string> result;
    for (const auto& server : servers) {
        result.push_back(server.address.toString());
        EXPECT_TRUE(server.interfaceName.empty());
    }
    return result;
}

TEST(SystemDnsServers, ComeFromResolvConfInItsOrderSkippingWhatIsNoAddress) {
    CORVANE_REQUIRE_NETNS();
    test::ResolvedRuntime runtime;
    if (!runtime.failure().empty()) GTEST_SKIP() << runtime.failure();
    test::replaceEtcFile("/etc/resolv.conf", "# written by a test\n"
                                             "nameserver 203.0.113.53\n"
                                             "nameserver not-an-address\n"
                                             ";nameserver 203.0.113.99\n"
                                             "#nameserver 203.0.113.98\n"
                                             "nameserver 198.51.100.300\n"
                                             "nameserver\n"
                                             "nameserver 2001:db8::53\n"
                                             "search example.net\n"
                                             "nameserver fe80::53%lo\n"
                                             "nameserver 198.51.100.53 # the second site\n");
    const auto servers = createSystemDnsBackend()->systemServers();
    EXPECT_EQ(texts(servers), (std::vector<std::string>{"203.0.113.53", "2001:db8::53",
                                                        "fe80::53%1", "198.51.100.53"}));

    test::replaceEtcFile("/etc/resolv.conf", "search example.net\n");
    EXPECT_TRUE(createSystemDnsBackend()->systemServers().empty());
}

TEST(SystemDnsServers, ComeFromResolvedsUpstreamListWhereItRuns) {
    CORVANE_REQUIRE_NETNS();
    test::ResolvedRuntime runtime;
    if (!runtime.failure().empty()) GTEST_SKIP() << runtime.failure();
    test::replaceEtcFile("/etc/resolv.conf", "nameserver 127.0.0.53\noptions edns0\n");
    runtime.startResolved("nameserver 203.0.113.1\nnameserver bogus\nnameserver 2001:db8::1\n");
    EXPECT_EQ(texts(createSystemDnsBackend()->systemServers()),
              (std::vector<std::string>{"203.0.113.1", "2001:db8::1"}));
}

} // namespace
} // namespace corvane::net
