// Names of a discovery session's neighbours. On fake backends: which machine
// is asked what and through which address, the queries' form, the bounds on
// lookups in flight, which replies count, DNS-SD gathering with its cap of 16
// service types, the order of names after sightings, the end of the session
// after the last answer, and a stop with answers still out. On the system's
// backends, on a bridged segment of test hosts with responders of their own:
// reverse names from /etc/hosts, mDNS, LLMNR, NetBIOS and DNS-SD names, also
// over an IPv6 link-local address, and answers with a wrong id or from
// another address, which must be ignored.

#include "engine/discovery_types.h"
#include "engine/engine.h"
#include "net/backends.h"
#include "proto/dns_message.h"
#include "proto/netbios.h"
#include "tests/support/dns_builder.h"
#include "tests/support/dns_server.h"
#include "tests/support/event_recorder.h"
#include "tests/support/fake_backends.h"
#include "tests/support/lan_responders.h"
#include "tests/support/test_lan.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using engine::DiscoveryEvent;
using engine::DiscoveryFinished;
using engine::DiscoveryLanName;
using engine::DiscoveryName;
using engine::DiscoveryOptions;
using engine::DiscoveryProgress;
using engine::DiscoveryServices;
using engine::LanNameProtocol;
using ExchangeStatus = net::DnsExchangeResult::Status;

net::Neighbor cached(const std::string& address, const std::string& mac) {
    net::Neighbor result;
    result.address = addressOf(address);
    result.mac = macOf(mac);
    result.interfaceIndex = kLanIndex;
    result.state = 5;
    return result;
}

net::NeighborResult found(const std::string& mac) {
    net::NeighborResult result;
    result.status = net::NeighborResult::Status::Found;
    result.mac = macOf(mac);
    return result;
}

net::DnsExchangeResult withStatus(ExchangeStatus status) {
    net::DnsExchangeResult result;
    result.status = status;
    if (status == ExchangeStatus::Error) result.message = "Network is unreachable";
    return result;
}

net::DnsExchangeResult answered(std::vector<uint8_t> reply) {
    net::DnsExchangeResult result;
    result.status = ExchangeStatus::Answered;
    result.reply = std::move(reply);
    return result;
}

// Names on, watch off, no EUI-64 guesses; IPv6 neighbours are taken from the
// cache.
DiscoveryOptions naming() {
    DiscoveryOptions options;
    options.guessFromMac = false;
    options.watch = false;
    options.delay = 5ms;
    return options;
}

uint16_t idOf(const std::vector<uint8_t>& message) {
    return static_cast<uint16_t>(message.at(0) << 8 | message.at(1));
}

// The PTR question of a DNS-form query.
proto::DnsName questionOf(const std::vector<uint8_t>& message) {
    const auto parsed = proto::parseDnsMessage(message);
    if (!parsed || parsed->questions.size() != 1) return {};
    return parsed->questions[0].name;
}

// "address port what": what is "netbios", "name" (the reverse name of the
// address), "types" (the DNS-SD enumeration) or the question's text.
std::string describe(const net::DnsExchange& request) {
    std::string what;
    if (request.port == kNetBiosPort) {
        what = "netbios";
    } else {
        const proto::DnsName question = questionOf(request.message);
        if (question.sameAs(proto::DnsName::reverse(request.server)))
            what = "name";
        else if (question.toText() == "_services._dns-sd._udp.local.")
            what = "types";
        else
            what = question.toText();
    }
    return request.server.toString() + " " + std::to_string(request.port) + " " + what;
}

template <class Event> std::vector<Event> eventsOf(const std::vector<DiscoveryEvent>& events) {
    std::vector<Event> result;
    for (const auto& event : events)
        if (const auto* wanted = std::get_if<Event>(&event)) result.push_back(*wanted);
    return result;
}

// "address protocol name [group]" per LAN name.
std::vector<std::string> lanNames(const std::vector<DiscoveryEvent>& events) {
    std::vector<std::string> result;
    for (const auto& name : eventsOf<DiscoveryLanName>(events)) {
        std::string text =
            name.address.toString() + " " + std::to_string(int(name.protocol)) + " " + name.name;
        if (!name.group.empty()) text += " " + name.group;
        result.push_back(text);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// "type/instance" per service, sorted.
std::vector<std::string> serviceTexts(const DiscoveryServices& services) {
    std::vector<std::string> result;
    for (const auto& service : services.services)
        result.push_back(service.type + "/" + service.instance);
    std::sort(result.begin(), result.end());
    return result;
}

// Every name event comes after a progress event with a sighting of its address.
void expectNamesAfterTheirSightings(const std::vector<DiscoveryEvent>& events) {
    std::set<std::string> sighted;
    for (const auto& event : events) {
        if (const auto* progress = std::get_if<DiscoveryProgress>(&event)) {
            for (const auto& sighting : progress->sightings) {
                sighted.insert(sighting.address.toString());
                proto::IpAddress plain = sighting.address;
                plain.zone.clear();
                sighted.insert(plain.toString());
            }
            continue;
        }
        std::string address;
        if (const auto* name = std::get_if<DiscoveryName>(&event))
            address = name->address.toString();
        if (const auto* name = std::get_if<DiscoveryLanName>(&event))
            address = name->address.toString();
        if (const auto* services = std::get_if<DiscoveryServices>(&event))
            address = services->address.toString();
        if (!address.empty()) {
            EXPECT_TRUE(sighted.contains(address)) << address;
        }
    }
}

template <class Predicate> bool waitUntil(Predicate predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

const LanIdentity kPrinter{.addresses = {"198.51.100.2"},
                           .mdnsName = "printer.local",
                           .llmnrName = "PRINTER",
                           .netbiosName = "PRINTER",
                           .workgroup = "WORKGROUP",
                           .services = {{"_ipp._tcp", {"Office", "Lobby"}}, {"_http._tcp", {}}}};

// ---- On fake backends ----

class DiscoveryNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.interface->interfaceList.returns(
            {ethernet({entry("198.51.100.1", 29), entry("fe80::1%2", 64)})});
        fakes.neighbor->resolves.setScript([this](const net::NeighborRequest& request, size_t) {
            std::lock_guard lock(mutex);
            auto host = hosts.find(request.address.toString());
            net::NeighborResult missing;
            missing.status = net::NeighborResult::Status::NotFound;
            return FakeAnswer<net::NeighborResult>{host == hosts.end() ? missing : host->second};
        });
        fakes.neighbor->allNodes.answerAll({});
        fakes.probe->reverseNames.setScript([this](const proto::IpAddress& address) {
            std::lock_guard lock(mutex);
            auto name = reverse.find(address.toString());
            return name == reverse.end() ? std::string() : name->second;
        });
        // Machines answer by their identity, right away; silence is a time-out.
        fakes.dns->exchanges.setScript([this](const net::DnsExchange& request, size_t) {
            std::lock_guard lock(mutex);
            for (const LanIdentity& identity : identities) {
                if (std::find(identity.addresses.begin(), identity.addresses.end(),
                              request.server.toString()) == identity.addresses.end())
                    continue;
                if (auto reply = lanAnswer(identity, request.port, request.message))
                    return FakeAnswer<net::DnsExchangeResult>{answered(std::move(*reply)),
                                                              answerDelay};
            }
            return FakeAnswer<net::DnsExchangeResult>{withStatus(ExchangeStatus::TimedOut),
                                                      answerDelay};
        });
        engine = fakes.makeEngine();
    }
    void TearDown() override { engine.reset(); }

    void addHost(const std::string& address, const std::string& mac) {
        std::lock_guard lock(mutex);
        hosts[address] = found(mac);
    }
    std::vector<std::string> queries() const {
        std::vector<std::string> result;
        for (const auto& call : fakes.dns->exchanges.calls())
            result.push_back(describe(call.request));
        std::sort(result.begin(), result.end());
        return result;
    }
    // Runs a session to its end and returns its events.
    std::vector<DiscoveryEvent> run(const DiscoveryOptions& options = naming()) {
        EventRecorder<DiscoveryEvent> recorder;
        engine->startDiscovery(options, recorder.callback());
        EXPECT_TRUE(recorder.waitForRelease(10s)) << "the session did not end";
        return recorder.events();
    }

    FakeBackends fakes;
    std::unique_ptr<engine::Engine> engine;
    std::mutex mutex;
    std::map<std::string, net::NeighborResult> hosts;
    std::map<std::string, std::string> reverse;
    std::vector<LanIdentity> identities;
    milliseconds answerDelay{0};
};

TEST_F(DiscoveryNamesTest, EachMachineIsAskedOncePerProtocolThroughTheFirstAddressSeen) {
    // Machine A answers at .2 and .3; machine B is in the cache by its
    // link-local address and later answers at .4.
    const std::string a = "02:00:00:00:00:0a", b = "02:00:00:00:00:0b";
    addHost("198.51.100.2", a);
    addHost("198.51.100.3", a);
    addHost("198.51.100.4", b);
    fakes.neighbor->neighborTable.returns({cached("fe80::b", b)});
    run();

    EXPECT_EQ(queries(),
              (std::vector<std::string>{"198.51.100.2 137 netbios", "198.51.100.2 5353 name",
                                        "198.51.100.2 5353 types", "198.51.100.2 5355 name",
                                        "198.51.100.4 137 netbios", "fe80::b%2 5353 name",
                                        "fe80::b%2 5353 types", "fe80::b%2 5355 name"}));
    std::vector<std::string> reversed;
    for (const auto& call : fakes.probe->reverseNames.calls())
        reversed.push_back(std::get<0>(call.args).toString());
    std::sort(reversed.begin(), reversed.end());
    // One per address, none for a link-local one.
    EXPECT_EQ(reversed, (std::vector<std::string>{"198.51.100.2", "198.51.100.3", "198.51.100.4"}));

    std::set<uint16_t> ids;
    for (const auto& call : fakes.dns->exchanges.calls()) {
        const net::DnsExchange& request = call.request;
        SCOPED_TRACE(describe(request));
        EXPECT_EQ(request.transport, net::DnsExchange::Transport::Udp);
        EXPECT_EQ(request.timeoutMs, 1000);
        const uint16_t id = idOf(request.message);
        ids.insert(id);
        if (request.port == kNetBiosPort) {
            EXPECT_EQ(request.message, proto::buildNodeStatusRequest(id));
            continue;
        }
        const auto parsed = proto::parseDnsMessage(request.message);
        ASSERT_TRUE(parsed);
        proto::DnsMessage expected;
        expected.id = id;
        expected.questions.push_back(
            {parsed->questions.at(0).name, proto::DnsType::PTR, proto::DnsClass::IN});
        EXPECT_EQ(*parsed, expected); // every flag clear, one question, nothing else
    }
    EXPECT_GT(ids.size(), 1u) << "every query had the same id";
}

TEST_F(DiscoveryNamesTest, NamesFollowTheirSightingAndTheSessionEndsAfterTheLastAnswer) {
    addHost("198.51.100.2", "02:00:00:00:00:0a");
    reverse["198.51.100.2"] = "printer.example";
    identities = {kPrinter};
    answerDelay = 150ms; // well after the sweep
    const auto events = run();

    EXPECT_EQ(lanNames(events),
              (std::vector<std::string>{"198.51.100.2 0 printer.local", "198.51.100.2 1 PRINTER",
                                        "198.51.100.2 2 PRINTER WORKGROUP"}));
    const auto names = eventsOf<DiscoveryName>(events);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].address.toString(), "198.51.100.2");
    EXPECT_EQ(names[0].name, "printer.example");
    const auto services = eventsOf<DiscoveryServices>(events);
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(serviceTexts(services[0]),
              (std::vector<std::string>{"_http._tcp/", "_ipp._tcp/Lobby", "_ipp._tcp/Office"}));
    expectNamesAfterTheirSightings(events);

    // Finished came first; the session went on until the last answer.
    const auto finished = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return std::holds_alternative<DiscoveryFinished>(event);
    });
    ASSERT_NE(finished, events.end());
    EXPECT_TRUE(std::holds_alternative<DiscoveryServices>(events.back()));
    EXPECT_EQ(
        std::count_if(finished, events.end(),
                      [](const auto& e) { return std::holds_alternative<DiscoveryLanName>(e); }),
        3);
}

TEST_F(DiscoveryNamesTest, OnlyAMatchingPositiveAnswerGivesAName) {
    addHost("198.51.100.2", "02:00:00:00:00:0a");
    const proto::IpAddress asked = addressOf("198.51.100.2");
    const WireName question = "2.100.51.198.in-addr.arpa";
    const auto reply = [](const net::DnsExchange& request) { return replyTo(request.message); };
    using Answer = std::function<net::DnsExchangeResult(const net::DnsExchange&)>;
    struct Case {
        const char* what;
        uint16_t port;
        Answer answer;
        std::string name; // empty: none
    };
    const Case cases[] = {
        {"a PTR target with the root dot", kMdnsPort,
         [&](const auto& r) {
             return answered(
                 reply(r).answer(question, 12, 60, rdataName("printer.local.")).build());
         },
         "printer.local"},
        {"the first of two targets, owner in upper case", kLlmnrPort,
         [&](const auto& r) {
             return answered(reply(r)
                                 .answer("2.100.51.198.IN-ADDR.ARPA", 12, 60, rdataName("A"))
                                 .answer(question, 12, 60, rdataName("B"))
                                 .build());
         },
         "A"},
        {"another id", kMdnsPort,
         [&](const auto& r) {
             return answered(reply(r)
                                 .id(uint16_t(idOf(r.message) + 1))
                                 .answer(question, 12, 60, rdataName("printer.local"))
                                 .build());
         },
         ""},
        {"QR clear", kMdnsPort,
         [&](const auto& r) {
             return answered(
                 reply(r).qr(false).answer(question, 12, 60, rdataName("printer.local")).build());
         },
         ""},
        {"an error code", kLlmnrPort,
         [&](const auto& r) {
             return answered(
                 reply(r).rcode(3).answer(question, 12, 60, rdataName("printer.local")).build());
         },
         ""},
        {"a PTR of another name", kMdnsPort,
         [&](const auto& r) {
             return answered(
                 reply(r)
                     .answer("3.100.51.198.in-addr.arpa", 12, 60, rdataName("printer.local"))
                     .build());
         },
         ""},
        {"no PTR but a CNAME", kMdnsPort,
         [&](const auto& r) {
             return answered(reply(r).answer(question, 5, 60, rdataName("printer.local")).build());
         },
         ""},
        {"bytes that do not parse", kMdnsPort,
         [](const auto&) {
             return answered({0x12, 0x34, 0x81});
         },
         ""},
        {"a time-out", kMdnsPort, [](const auto&) { return withStatus(ExchangeStatus::TimedOut); },
         ""},
        {"a refusal", kLlmnrPort, [](const auto&) { return withStatus(ExchangeStatus::Refused); },
         ""},
        {"a failure", kMdnsPort, [](const auto&) { return withStatus(ExchangeStatus::Error); }, ""},
        {"a node status answer", kNetBiosPort,
         [](const auto& r) {
             return answered(nodeStatusAnswer(
                 idOf(r.message),
                 {{"HOME", 0x00, true}, {"PC", 0x20, false}, {"PC", 0x00, false}}));
         },
         "PC HOME"},
        {"a node status answer with another id", kNetBiosPort,
         [](const auto& r) {
             return answered(
                 nodeStatusAnswer(uint16_t(idOf(r.message) ^ 0x8000), {{"PC", 0x00, false}}));
         },
         ""},
        {"a node status answer without a unique computer name", kNetBiosPort,
         [](const auto& r) {
             return answered(
                 nodeStatusAnswer(idOf(r.message), {{"HOME", 0x00, true}, {"PC", 0x20, false}}));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case answers the name query of its port; everything else times out.
        fakes.dns->exchanges.setScript([&](const net::DnsExchange& request, size_t) {
            const bool nameQuery =
                request.port == c.port &&
                (c.port == kNetBiosPort ||
                 questionOf(request.message).sameAs(proto::DnsName::reverse(asked)));
            return FakeAnswer<net::DnsExchangeResult>{
                nameQuery ? c.answer(request) : withStatus(ExchangeStatus::TimedOut)};
        });
        const auto names = lanNames(run());
        if (c.name.empty()) {
            EXPECT_TRUE(names.empty()) << names.front();
        } else {
            const std::string protocol = std::to_string(c.port == kMdnsPort    ? 0
                                                        : c.port == kLlmnrPort ? 1
                                                                               : 2);
            EXPECT_EQ(names, std::vector<std::string>{"198.51.100.2 " + protocol + " " + c.name});
        }
    }
}

TEST_F(DiscoveryNamesTest, SixteenServiceTypesAreAskedAndEachIsListedOnce) {
    addHost("198.51.100.2", "02:00:00:00:00:0a");
    LanIdentity host{.addresses = {"198.51.100.2"}};
    for (int n = 0; n < 20; ++n)
        host.services.push_back({"_s" + std::to_string(n) + "._tcp", {}});
    host.services[0].instances = {"Office"};
    host.services[1].instances = {"Front Desk", "Back"};
    fakes.dns->exchanges.setScript([&](const net::DnsExchange& request, size_t) {
        const std::string question = questionOf(request.message).toText();
        // Targets with no more labels than the question are no instances.
        if (question == "_s0._tcp.local.")
            return FakeAnswer<net::DnsExchangeResult>{
                answered(replyTo(request.message)
                             .answer("_s0._tcp.local", 12, 60, rdataName("Office._s0._tcp.local"))
                             .answer("_s0._tcp.local", 12, 60, rdataName("_s0._tcp.local"))
                             .answer("_s0._tcp.local", 12, 60, rdataName("local"))
                             .build())};
        if (question == "_s2._tcp.local.") // never answers
            return FakeAnswer<net::DnsExchangeResult>{withStatus(ExchangeStatus::TimedOut)};
        auto reply = lanAnswer(host, request.port, request.message);
        return FakeAnswer<net::DnsExchangeResult>{reply ? answered(std::move(*reply))
                                                        : withStatus(ExchangeStatus::TimedOut)};
    });
    const auto events = run();

    std::vector<std::string> asked;
    for (const std::string& query : queries())
        if (query.find("._tcp.local.") != std::string::npos) asked.push_back(query);
    ASSERT_EQ(asked.size(), 16u);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(std::count(asked.begin(), asked.end(),
                             "198.51.100.2 5353 _s" + std::to_string(n) + "._tcp.local."),
                  1)
            << n;

    const auto services = eventsOf<DiscoveryServices>(events);
    ASSERT_EQ(services.size(), 1u);
    std::vector<std::string> expected = {"_s0._tcp/Office", "_s1._tcp/Back", "_s1._tcp/Front Desk"};
    for (int n = 2; n < 16; ++n)
        expected.push_back("_s" + std::to_string(n) + "._tcp/");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(serviceTexts(services[0]), expected);
}

TEST_F(DiscoveryNamesTest, AtMostFourReverseLookupsAndEightQueriesAreInFlight) {
    fakes.interface->interfaceList.returns({ethernet({entry("198.51.100.1", 28)})});
    for (int n = 2; n <= 7; ++n)
        addHost("198.51.100." + std::to_string(n), "02:00:00:00:00:1" + std::to_string(n));
    fakes.probe->reverseNames.hold();
    fakes.dns->exchanges.holdAll();
    DiscoveryOptions options = naming();
    options.ipv6 = false;
    EventRecorder<DiscoveryEvent> events;
    engine->startDiscovery(options, events.callback());

    ASSERT_TRUE(waitUntil(
        [&] {
            const auto seen = events.events();
            return !eventsOf<DiscoveryFinished>(seen).empty();
        },
        5s));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fakes.probe->reverseNames.count(), 4u);
    EXPECT_EQ(fakes.dns->exchanges.count(), 8u);

    fakes.probe->reverseNames.release();
    EXPECT_TRUE(fakes.probe->reverseNames.waitForFinished(6));
    // Six machines, four queries each; the answers let the rest go out.
    for (size_t answeredSoFar = 0; answeredSoFar < 24; ++answeredSoFar) {
        ASSERT_TRUE(waitUntil([&] { return fakes.dns->exchanges.heldCount() > answeredSoFar; }, 2s))
            << answeredSoFar;
        EXPECT_LE(fakes.dns->exchanges.count(), answeredSoFar + 8);
        fakes.dns->exchanges.answerHeld(answeredSoFar, withStatus(ExchangeStatus::TimedOut));
    }
    EXPECT_TRUE(events.waitForRelease()) << "the session did not end";
    EXPECT_EQ(fakes.dns->exchanges.count(), 24u);
}

TEST_F(DiscoveryNamesTest, AStopDropsLateAnswersAndTheGatheringInProgress) {
    addHost("198.51.100.2", "02:00:00:00:00:0a");
    reverse["198.51.100.2"] = "printer.example";
    fakes.probe->reverseNames.hold();
    // The service types come back at once; everything else waits.
    std::vector<net::DnsExchange> held;
    fakes.dns->exchanges.setScript([&](const net::DnsExchange& request, size_t) {
        auto reply = lanAnswer(kPrinter, request.port, request.message);
        if (describe(request) == "198.51.100.2 5353 types")
            return FakeAnswer<net::DnsExchangeResult>{answered(std::move(*reply))};
        std::lock_guard lock(mutex);
        held.push_back(request);
        return FakeAnswer<net::DnsExchangeResult>{{}, std::nullopt};
    });
    EventRecorder<DiscoveryEvent> events;
    const uint64_t id = engine->startDiscovery(naming(), events.callback());
    // Name, types, LLMNR, NetBIOS, and the two instance queries.
    ASSERT_TRUE(fakes.dns->exchanges.waitForCount(6));
    ASSERT_TRUE(fakes.probe->reverseNames.waitForCount(1));
    engine->stopDiscovery(id);
    const size_t before = events.count();

    fakes.probe->reverseNames.release();
    {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < held.size(); ++i)
            fakes.dns->exchanges.answerHeld(
                i, answered(*lanAnswer(kPrinter, held[i].port, held[i].message)));
    }
    EXPECT_TRUE(events.waitForRelease());
    EXPECT_EQ(events.count(), before);
    EXPECT_EQ(fakes.dns->exchanges.count(), 6u);
}

// ---- On the system's backends ----

class DiscoveryNamesOnALanTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVANE_REQUIRE_NETNS();
        lan = std::make_unique<TestLan>(network, kSelfMac,
                                        std::initializer_list<std::string>{"198.51.100.1/28"});
        replaceEtcFile("/etc/hosts", "127.0.0.1\tlocalhost\n"
                                     "198.51.100.2\tprinter.example\n"
                                     "198.51.100.4\telsewhere.example\n"
                                     "198.51.100.12\telsewhere-2.example\n");
    }

    // A host on the segment with a responder of its own.
    void addMachine(const std::string& name, const std::string& mac,
                    std::initializer_list<std::string> addresses, LanIdentity identity,
                    LanFault fault = LanFault::None) {
        const std::string host = lan->addHost(name, mac, addresses);
        network.runIn(host, [&] {
            responders.push_back(std::make_unique<LanResponder>(std::move(identity), fault));
        });
    }

    // The link-local address of a MAC as its own host names it.
    static std::string linkLocalThere(const std::string& mac) {
        proto::IpAddress network = addressOf("fe80::");
        network.zone = "eth0";
        return macOf(mac).eui64Address(network).toString();
    }

    static constexpr const char* kSelfMac = "02:00:00:00:02:01";
    TestNetwork network;
    std::unique_ptr<TestLan> lan;
    std::vector<std::unique_ptr<LanResponder>> responders;
};

TEST_F(DiscoveryNamesOnALanTest, NamesComeFromTheMachinesAndOnlyFromTheAddressAsked) {
    const std::string nasMac = "02:00:00:00:02:05";
    LanIdentity printer = kPrinter;
    printer.netbiosName.clear(); // asked about below
    addMachine("printer", "02:00:00:00:02:02", {"198.51.100.2/28"}, printer);
    addMachine("liar", "02:00:00:00:02:03", {"198.51.100.3/28"},
               {.addresses = {"198.51.100.3"},
                .mdnsName = "liar.local",
                .llmnrName = "LIAR",
                .netbiosName = "LIAR",
                .services = {{"_ipp._tcp", {"Liar"}}}},
               LanFault::WrongId);
    addMachine("elsewhere", "02:00:00:00:02:04", {"198.51.100.4/28", "198.51.100.12/28"},
               {.addresses = {"198.51.100.4", "198.51.100.12"},
                .mdnsName = "elsewhere.local",
                .llmnrName = "ELSEWHERE",
                .netbiosName = "ELSEWHERE",
                .services = {{"_ipp._tcp", {"Elsewhere"}}}},
               LanFault::OtherAddress);
    // Only IPv6: found by the all-nodes ping, named over its link-local address.
    addMachine(
        "nas", nasMac, {},
        {.addresses = {linkLocalThere(nasMac)}, .mdnsName = "nas.local", .llmnrName = "NAS"});

    FakeBackends fakes;
    engine::Engine engine = fakes.engine({.probe = net::createSystemBackend(),
                                          .dns = net::createSystemDnsBackend(),
                                          .neighbor = net::createSystemNeighborBackend(),
                                          .interface = net::createSystemInterfaceBackend(),
                                          .wifi = nullptr});
    EventRecorder<DiscoveryEvent> events;
    DiscoveryOptions options = naming();
    options.delay = 10ms;
    engine.startDiscovery(options, events.callback());
    ASSERT_TRUE(events.waitForRelease(30s)) << "the session did not end";
    const auto seen = events.events();

    std::vector<std::string> reverseNames;
    for (const auto& name : eventsOf<DiscoveryName>(seen))
        reverseNames.push_back(name.address.toString() + " " + name.name);
    std::sort(reverseNames.begin(), reverseNames.end());
    EXPECT_EQ(reverseNames, (std::vector<std::string>{"198.51.100.12 elsewhere-2.example",
                                                      "198.51.100.2 printer.example",
                                                      "198.51.100.4 elsewhere.example"}));

    const std::string nas = lan->linkLocalOf(nasMac).toString();
    EXPECT_EQ(lanNames(seen),
              (std::vector<std::string>{"198.51.100.2 0 printer.local", "198.51.100.2 1 PRINTER",
                                        nas + " 0 nas.local", nas + " 1 NAS"}));
    const auto services = eventsOf<DiscoveryServices>(seen);
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].address.toString(), "198.51.100.2");
    EXPECT_EQ(serviceTexts(services[0]),
              (std::vector<std::string>{"_http._tcp/", "_ipp._tcp/Lobby", "_ipp._tcp/Office"}));
    expectNamesAfterTheirSightings(seen);

    // The liar and the machine that answers from elsewhere were asked, and
    // did answer, but nothing they said counted.
    for (size_t machine : {size_t{1}, size_t{2}}) {
        std::set<uint16_t> ports;
        for (const auto& query : responders[machine]->received())
            ports.insert(query.port);
        EXPECT_EQ(ports, (std::set<uint16_t>{kMdnsPort, kLlmnrPort, kNetBiosPort})) << machine;
    }
    // NetBIOS is not asked over IPv6.
    for (const auto& query : responders[3]->received())
        EXPECT_NE(query.port, kNetBiosPort);
}

// A node status answer carries no question section, and the system's DNS
// backend passes over every positive answer without one, so this name never
// arrives through it yet. Enable once the backend takes such answers.
TEST_F(DiscoveryNamesOnALanTest, NetBiosNodeStatusGivesTheComputerNameAndWorkgroup) {
    addMachine("printer", "02:00:00:00:02:02", {"198.51.100.2/28"},
               {.addresses = {"198.51.100.2"}, .netbiosName = "PRINTER", .workgroup = "WORKGROUP"});
    FakeBackends fakes;
    engine::Engine engine = fakes.engine({.dns = net::createSystemDnsBackend(),
                                          .neighbor = net::createSystemNeighborBackend(),
                                          .interface = net::createSystemInterfaceBackend(),
                                          .wifi = nullptr});
    EventRecorder<DiscoveryEvent> events;
    DiscoveryOptions options = naming();
    options.ipv6 = false;
    engine.startDiscovery(options, events.callback());
    ASSERT_TRUE(events.waitForRelease(30s)) << "the session did not end";
    EXPECT_EQ(lanNames(events.events()),
              std::vector<std::string>{"198.51.100.2 2 PRINTER WORKGROUP"});
}

} // namespace
} // namespace corvane::test
