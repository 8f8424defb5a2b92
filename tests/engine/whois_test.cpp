// The whois session: the first server, the chain of referrals and where it
// ends, the failures that end it, and stops at every step. The first group runs
// on fake backends; the second on the system's resolver and whois backend
// against small whois servers on test addresses, with /etc/hosts replaced so
// that the first server's name and the referral names resolve to them.
#include "engine/engine.h"
#include "engine/whois_types.h"
#include "net/backends.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/testnet.h"
#include "tests/support/values.h"
#include "tests/support/whois_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace corvane::engine {
namespace {

using test::ip;
using namespace std::chrono_literals;
using namespace std::string_literals;
using test::EventRecorder;
using test::WhoisReply;
using test::WhoisTestServer;

net::WhoisResult answer(std::string text) {
    net::WhoisResult result;
    result.status = net::WhoisResult::Status::Ok;
    result.text = std::move(text);
    result.elapsedMs = 2.5;
    return result;
}

template <class T> const T& as(const WhoisEvent& event) {
    static const T none{};
    const T* value = std::get_if<T>(&event);
    EXPECT_NE(value, nullptr) << "event " << event.index();
    return value != nullptr ? *value : none;
}

// The event kinds in order: 'A'sked, 'a'nswered, 'F'ailed, 'f'inished.
std::string shape(const std::vector<WhoisEvent>& events) {
    std::string result;
    for (const auto& event : events)
        result += "AaFf"[event.index()];
    return result;
}

// ---- On fake backends ----

class WhoisSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.probe->addHost("whois.iana.org", ip("198.51.100.1"));
        fakes.probe->addHost("whois.a.test", ip("198.51.100.2"));
        fakes.probe->addHost("whois.v6.test", ip("2001:db8::43"));
    }

    // Answers each query from a table of server address to reply.
    void answerBy(std::map<std::string, net::WhoisResult> replies) {
        fakes.whois->queries.setScript(
            [replies = std::move(replies)](const net::WhoisRequest& request, size_t) {
                auto found = replies.find(request.server.toString());
                return test::FakeAnswer<net::WhoisResult>{
                    found != replies.end() ? found->second : answer("no such server")};
            });
    }

    // Starts a session and waits for its WhoisFinished.
    std::vector<WhoisEvent> lookUp(const std::string& query, const WhoisOptions& options = {}) {
        EventRecorder<WhoisEvent> recorder;
        engine->startWhois(query, options, recorder.callback());
        for (size_t n = 1;; ++n) {
            if (!recorder.waitForCount(n)) {
                ADD_FAILURE() << "no WhoisFinished";
                break;
            }
            if (std::holds_alternative<WhoisFinished>(recorder.events()[n - 1])) break;
        }
        return recorder.events();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine();
};

TEST_F(WhoisSessionTest, AsksTheFirstServerWithTheClampedOptions) {
    EXPECT_EQ(WhoisOptions{}.firstServer.host, "whois.iana.org");
    EXPECT_EQ(WhoisOptions{}.firstServer.port, 43);
    EXPECT_EQ(WhoisOptions{}.timeout, 10000ms);

    struct Case {
        std::chrono::milliseconds timeout;
        proto::WhoisServer first;
        int64_t sentTimeout;
        std::string askedHost;
        uint16_t askedPort;
        std::string address;
    };
    const Case cases[] = {
        {10000ms, {"whois.iana.org", 43}, 10000, "whois.iana.org", 43, "198.51.100.1"},
        {50ms, {"whois.a.test", 4343}, 100, "whois.a.test", 4343, "198.51.100.2"},
        {90000ms, {"whois.v6.test", 0}, 60000, "whois.v6.test", 43, "2001:db8::43"},
        {2500ms, {"", 4343}, 2500, "whois.iana.org", 43, "198.51.100.1"},
    };
    answerBy({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askedHost);
        const size_t before = fakes.whois->queries.count();
        WhoisOptions options;
        options.timeout = c.timeout;
        options.firstServer = c.first;
        auto events = lookUp("example.test", options);
        ASSERT_EQ(shape(events), "Aaf");
        EXPECT_EQ(as<WhoisAsked>(events[0]).server.host, c.askedHost);
        EXPECT_EQ(as<WhoisAsked>(events[0]).server.port, c.askedPort);
        const auto& answered = as<WhoisAnswered>(events[1]);
        EXPECT_EQ(answered.address.toString(), c.address);
        EXPECT_EQ(answered.text, "no such server");
        EXPECT_EQ(answered.elapsed, 2.5);
        EXPECT_FALSE(answered.cut);
        EXPECT_GE(as<WhoisFinished>(events[2]).elapsed, 0);

        ASSERT_EQ(fakes.whois->queries.count(), before + 1);
        const net::WhoisRequest sent = fakes.whois->queries.calls()[before].request;
        EXPECT_EQ(sent.server.toString(), c.address);
        EXPECT_EQ(sent.port, c.askedPort);
        EXPECT_EQ(sent.query, "example.test");
        EXPECT_EQ(sent.timeoutMs, c.sentTimeout);
        EXPECT_EQ(sent.maxBytes, 1048576u);
    }
}

TEST_F(WhoisSessionTest, FailuresEndTheChainAndKeepEarlierAnswers) {
    struct Case {
        const char* name;
        net::WhoisResult second; // the referred server's result
        int kind;
        int resolveStatus;
        std::string message;
        bool hasAddress;
    };
    net::WhoisResult timedOut;
    timedOut.status = net::WhoisResult::Status::TimedOut;
    timedOut.text = "domain: EXAM";
    timedOut.elapsedMs = 300;
    net::WhoisResult refused;
    refused.status = net::WhoisResult::Status::Refused;
    refused.elapsedMs = 0.5;
    net::WhoisResult error;
    error.status = net::WhoisResult::Status::Error;
    error.text = "dom";
    error.message = "Connection reset by peer";
    error.elapsedMs = 7;
    const Case cases[] = {
        {"time-out", timedOut, 1, 0, "", true},
        {"refused", refused, 2, 0, "", true},
        {"error", error, 3, 0, "Connection reset by peer", true},
        {"no such name", {}, 0, 1, "Name or service not known", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool resolves = c.hasAddress;
        answerBy({{"198.51.100.1",
                   answer(resolves ? "refer: whois.a.test\n" : "refer: whois.nowhere.test\n")},
                  {"198.51.100.2", c.second}});
        auto events = lookUp("example.test");
        ASSERT_EQ(shape(events), "AaAFf");
        EXPECT_EQ(as<WhoisAnswered>(events[1]).text.substr(0, 6), "refer:");
        EXPECT_EQ(as<WhoisAsked>(events[2]).server.host,
                  resolves ? "whois.a.test" : "whois.nowhere.test");
        const auto& failed = as<WhoisFailed>(events[3]);
        EXPECT_EQ(failed.server.host, as<WhoisAsked>(events[2]).server.host);
        EXPECT_EQ(failed.kind, c.kind);
        EXPECT_EQ(failed.resolveStatus, c.resolveStatus);
        EXPECT_EQ(failed.message, c.message);
        EXPECT_EQ(failed.address.has_value(), c.hasAddress);
        if (failed.address) {
            EXPECT_EQ(failed.address->toString(), "198.51.100.2");
        }
        EXPECT_EQ(failed.partialText, resolves ? c.second.text : "");
        EXPECT_EQ(failed.elapsed, resolves ? c.second.elapsedMs : 0);
    }
}

TEST_F(WhoisSessionTest, BackendThatCannotStartItsThreadFailsTheServer) {
    fakes.whois->queries.setThreadStartFails(true);
    auto events = lookUp("example.test");
    ASSERT_EQ(shape(events), "AFf");
    const auto& failed = as<WhoisFailed>(events[1]);
    EXPECT_EQ(failed.kind, WhoisFailed::OtherError);
    EXPECT_NE(failed.message.find("thread constructor failed"), std::string::npos);
    EXPECT_EQ(failed.address->toString(), "198.51.100.1");
}

TEST_F(WhoisSessionTest, QueryThatWouldBreakTheLineIsNeverSent) {
    for (const std::string& query :
         {std::string("example.test\r\nsecret"), std::string("example.test\n"),
          std::string("a\0b", 3), std::string("\x1b[31mexample")}) {
        SCOPED_TRACE(query);
        auto events = lookUp(query);
        ASSERT_EQ(shape(events), "Ff");
        const auto& failed = as<WhoisFailed>(events[0]);
        EXPECT_EQ(failed.kind, WhoisFailed::OtherError);
        EXPECT_EQ(failed.server.host, "whois.iana.org");
        EXPECT_FALSE(failed.address);
        EXPECT_FALSE(failed.message.empty());
    }
    EXPECT_EQ(fakes.probe->resolves.count(), 0u);
    EXPECT_EQ(fakes.whois->queries.count(), 0u);
}

TEST_F(WhoisSessionTest, StopInsideACallbackEndsTheSessionThere) {
    // The full run: Asked, Answered (with a referral), Asked, Failed, Finished.
    net::WhoisResult refused;
    refused.status = net::WhoisResult::Status::Refused;
    answerBy({{"198.51.100.1", answer("refer: whois.a.test")}, {"198.51.100.2", refused}});
    for (size_t stopAt = 0; stopAt < 4; ++stopAt) {
        SCOPED_TRACE(stopAt);
        const size_t resolvesBefore = fakes.probe->resolves.count();
        const size_t queriesBefore = fakes.whois->queries.count();
        EventRecorder<WhoisEvent> recorder;
        auto seen = std::make_shared<size_t>(0);
        std::atomic<uint64_t> id{0};
        // Started on the loop thread, so that the id is known before any event.
        engine->runAndWait([&] {
            id = engine->startWhois(
                "example.test", {},
                [this, &id, seen, stopAt, record = recorder.callback()](const WhoisEvent& e) {
                    record(e);
                    if ((*seen)++ == stopAt) engine->stopWhois(id);
                });
        });
        ASSERT_TRUE(recorder.waitForCount(stopAt + 1));
        std::this_thread::sleep_for(100ms);
        engine->runAndWait([] {}); // anything still queued has run
        EXPECT_EQ(recorder.count(), stopAt + 1);
        if (stopAt == 0) {
            // Stopped while announcing the first server: nothing resolved or sent.
            EXPECT_EQ(fakes.probe->resolves.count(), resolvesBefore);
            EXPECT_EQ(fakes.whois->queries.count(), queriesBefore);
        }
        if (stopAt == 1) {
            EXPECT_EQ(fakes.probe->resolves.count(), resolvesBefore + 1);
        }
        // Nothing keeps the ended session, and with it the callback, alive.
        for (int i = 0; i < 200 && recorder.callbacksAlive() > 0; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(recorder.callbacksAlive(), 0);
    }
}

TEST_F(WhoisSessionTest, StopFromAnotherThreadDropsTheLateAnswer) {
    fakes.whois->queries.holdAll();
    EventRecorder<WhoisEvent> recorder;
    const uint64_t id = engine->startWhois("example.test", {}, recorder.callback());
    ASSERT_TRUE(fakes.whois->queries.waitForCount(1));
    engine->stopWhois(id);
    EXPECT_TRUE(fakes.whois->queries.answerHeld(0, answer("late")));
    engine->runAndWait([] {});
    EXPECT_EQ(shape(recorder.events()), "A");
    engine->stopWhois(id); // a second stop is harmless
    engine->stopWhois(id + 100);
}

// ---- Against whois servers of our own ----

// Test addresses for the servers, on this program's own loopback.
constexpr const char* firstAddress = "198.51.100.1";
constexpr const char* hostsFile = "127.0.0.1\tlocalhost\n"
                                  "198.51.100.1\twhois.iana.org\n"
                                  "198.51.100.2\twhois.a.test\n"
                                  "198.51.100.4\twhois.slow.test\n";

class WhoisChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::networkIsolationMissing().empty()) return;
        test::replaceEtcFile("/etc/hosts", hostsFile);
        for (int last = 1; last <= 20; ++last)
            test::mustRun("ip addr replace 198.51.100." + std::to_string(last) + "/32 dev lo");
    }

    std::vector<WhoisEvent> lookUp(const std::string& query, WhoisOptions options = {}) {
        EventRecorder<WhoisEvent> recorder;
        engine->startWhois(query, options, recorder.callback());
        for (size_t n = 1;; ++n) {
            if (!recorder.waitForCount(n, 15s)) {
                ADD_FAILURE() << "no WhoisFinished";
                break;
            }
            if (std::holds_alternative<WhoisFinished>(recorder.events()[n - 1])) break;
        }
        return recorder.events();
    }

    test::FakeBackends fakes;
    std::unique_ptr<Engine> engine = fakes.makeEngine(
        {.probe = net::createSystemBackend(), .whois = net::createSystemWhoisBackend()});
};

TEST_F(WhoisChainTest, FollowsEveryReferralFormUntilItComesBackToTheFirstServer) {
    CORVANE_REQUIRE_NETNS();
    // The last server lives on another host, behind a link.
    test::TestNetwork net;
    const std::string registrar = net.addHost("registrar");
    net.link(test::TestNetwork::self, "to-reg", {"203.0.113.1/24", "2001:db8:1::1/64"}, registrar,
             "eth0", {"203.0.113.2/24", "2001:db8:1::2/64"});

    const std::string registryAnswer = "domain: EXAMPLE.TEST\r\nnote: caf\xE9 \xFF\xFE\x00!\r\n"
                                       "ReferralServer: whois://whois.a.test:4343/\r\n"s;
    WhoisTestServer root(firstAddress, 43, "% the root\n\nrefer:        whois.a.test\n");
    WhoisTestServer a("198.51.100.2", 43, registryAnswer);
    WhoisTestServer aOtherPort("198.51.100.2", 4343,
                               "Whois Server: rwhois://198.51.100.9:4321\n"
                               "Registrar WHOIS Server: [2001:db8:1::2]:4344\n");
    std::unique_ptr<WhoisTestServer> last;
    net.runIn(registrar, [&] {
        last = std::make_unique<WhoisTestServer>("2001:db8:1::2", 4344,
                                                 "Registrar WHOIS Server: WHOIS.IANA.ORG.\r\n");
    });
    ASSERT_TRUE(last);

    auto events = lookUp("example.test");
    ASSERT_EQ(shape(events), "AaAaAaAaf");
    const std::pair<std::string, uint16_t> servers[] = {{"whois.iana.org", 43},
                                                        {"whois.a.test", 43},
                                                        {"whois.a.test", 4343},
                                                        {"2001:db8:1::2", 4344}};
    const char* addresses[] = {firstAddress, "198.51.100.2", "198.51.100.2", "2001:db8:1::2"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(as<WhoisAsked>(events[2 * i]).server.host, servers[i].first);
        EXPECT_EQ(as<WhoisAsked>(events[2 * i]).server.port, servers[i].second);
        const auto& answered = as<WhoisAnswered>(events[2 * i + 1]);
        EXPECT_EQ(answered.server.host, servers[i].first);
        EXPECT_EQ(answered.address.toString(), addresses[i]);
        EXPECT_GT(answered.elapsed, 0);
        EXPECT_FALSE(answered.cut);
    }
    EXPECT_EQ(as<WhoisAnswered>(events[3]).text, registryAnswer); // bytes unchanged
    for (const auto* server : {&root, &a, &aOtherPort, last.get()})
        EXPECT_EQ(server->received(), std::vector<std::string>{"example.test\r\n"});
    EXPECT_GT(as<WhoisFinished>(events[8]).elapsed, 0);
}

TEST_F(WhoisChainTest, AsksAtMostFiveServers) {
    CORVANE_REQUIRE_NETNS();
    // whois.iana.org, then 198.51.100.11, .12, ... each naming the next.
    WhoisTestServer root(firstAddress, 43, "refer: 198.51.100.11\n");
    std::vector<std::unique_ptr<WhoisTestServer>> chain;
    for (int n = 11; n <= 16; ++n)
        chain.push_back(std::make_unique<WhoisTestServer>("198.51.100." + std::to_string(n), 43,
                                                          "whois: x\nrefer: 198.51.100." +
                                                              std::to_string(n + 1) + "\n"));

    auto events = lookUp("example.test");
    ASSERT_EQ(shape(events), "AaAaAaAaAaf");
    EXPECT_EQ(as<WhoisAsked>(events[8]).server.host, "198.51.100.14");
    EXPECT_EQ(chain[3]->connections(), 1);
    EXPECT_EQ(chain[4]->connections(), 0);
    EXPECT_EQ(chain[5]->connections(), 0);
}

TEST_F(WhoisChainTest, FailureAtAReferredServerEndsTheChain) {
    CORVANE_REQUIRE_NETNS();
    WhoisTestServer slow("198.51.100.4", 43, [](const std::string&) {
        return WhoisReply{"domain: EXAMPLE.TEST\r\nstat", true};
    });
    const uint16_t closed = test::closedTcpPort("198.51.100.3");
    struct Case {
        std::string referral;
        int kind;
        std::string address;
        std::string partial;
    };
    const Case cases[] = {
        {"refer: whois.nowhere.test", WhoisFailed::NotResolved, "", ""},
        {"refer: 198.51.100.3:" + std::to_string(closed), WhoisFailed::Refused, "198.51.100.3", ""},
        {"refer: whois.slow.test", WhoisFailed::TimedOut, "198.51.100.4",
         "domain: EXAMPLE.TEST\r\nstat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referral);
        WhoisTestServer root(firstAddress, 43, c.referral + "\n");
        WhoisOptions options;
        options.timeout = 300ms;
        auto events = lookUp("example.test", options);
        ASSERT_EQ(shape(events), "AaAFf");
        EXPECT_EQ(as<WhoisAnswered>(events[1]).text, c.referral + "\n");
        const auto& failed = as<WhoisFailed>(events[3]);
        EXPECT_EQ(failed.kind, c.kind);
        EXPECT_EQ(failed.address ? failed.address->toString() : "", c.address);
        EXPECT_EQ(failed.partialText, c.partial);
        if (c.kind == WhoisFailed::NotResolved) {
            EXPECT_NE(failed.resolveStatus, 0);
            EXPECT_FALSE(failed.message.empty());
            EXPECT_EQ(failed.elapsed, 0);
        } else {
            EXPECT_EQ(failed.resolveStatus, 0);
            EXPECT_TRUE(failed.message.empty());
        }
        if (c.kind == WhoisFailed::TimedOut) {
            EXPECT_GE(failed.elapsed, 300);
        }
    }
}

TEST_F(WhoisChainTest, AnswerOverTheCapIsCutAndItsReferralFollowed) {
    CORVANE_REQUIRE_NETNS();
    std::string huge = "refer: whois.a.test\r\n";
    huge.resize(1048576 + 5000, 'x');
    WhoisTestServer root(firstAddress, 43, huge);
    WhoisTestServer a("198.51.100.2", 43, "domain: EXAMPLE.TEST\n");
    auto events = lookUp("example.test");
    ASSERT_EQ(shape(events), "AaAaf");
    const auto& cut = as<WhoisAnswered>(events[1]);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text, huge.substr(0, 1048576));
    EXPECT_FALSE(as<WhoisAnswered>(events[3]).cut);
}

TEST_F(WhoisChainTest, StopDuringAStalledExchangeEndsSilently) {
    CORVANE_REQUIRE_NETNS();
    WhoisTestServer root(firstAddress, 43, [](const std::string&) {
        return WhoisReply{"partial", true};
    });
    EventRecorder<WhoisEvent> recorder;
    WhoisOptions options;
    options.timeout = 200ms;
    const uint64_t id = engine->startWhois("example.test", options, recorder.callback());
    for (int i = 0; i < 200 && root.connections() == 0; ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(root.connections(), 1);
    engine->stopWhois(id);
    std::this_thread::sleep_for(400ms); // past the exchange's deadline
    engine->runAndWait([] {});
    EXPECT_EQ(shape(recorder.events()), "A");
}

} // namespace
} // namespace corvane::engine
