#pragma once
// Scriptable stand-ins for the eight backends, for tests that run the engine
// without touching the system. Every operation records its calls with the
// steady-clock time they came in; answers follow a script that tests set.
//
// Asynchronous operations (FakeRequests) answer as the real ones do: never
// inside the call, exactly once, on the loop thread, either as soon as the loop
// gets to it, after a delay (a loop timer), or never until the test releases
// the held request. Blocking operations (FakeCall) return the scripted value,
// optionally after a delay or while held until the test releases them.
//
// All of it is safe to use from the test thread while the loop thread calls in.

#include "engine/engine.h"
#include "net/backends.h"
#include "net/event_loop.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace corvane::test {

using SteadyTime = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

// How one asynchronous request is answered.
template <class Result> struct FakeAnswer {
    Result result{};
    // After this long (0: as soon as the loop gets to it); empty: held until
    // FakeRequests::answerHeld.
    std::optional<milliseconds> delay = milliseconds(0);
};

// The requests of one asynchronous operation.
template <class Request, class Result> class FakeRequests {
public:
    struct Call {
        Request request;
        SteadyTime at;
    };
    // Called on the loop thread, inside the operation, with the request and
    // its index (from 0). It may block to stand for a slow call.
    using Script = std::function<FakeAnswer<Result>(const Request&, size_t index)>;

    explicit FakeRequests(Script script = nullptr) : script_(std::move(script)) {}

    void setScript(Script script) {
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }
    // Every request gets this result after the delay (empty: held).
    void answerAll(Result result, std::optional<milliseconds> delay = milliseconds(0)) {
        setScript([result = std::move(result), delay](const Request&, size_t) {
            return FakeAnswer<Result>{result, delay};
        });
    }
    void holdAll() { answerAll(Result{}, std::nullopt); }
    // While set, the operation throws std::system_error like a backend whose
    // thread could not start; the request is still recorded.
    void setThreadStartFails(bool fails) {
        std::lock_guard lock(mutex_);
        threadStartFails_ = fails;
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Waits until at least n requests came in.
    bool waitForCount(size_t n, milliseconds timeout = milliseconds(5000)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= n; });
    }
    // Requests held so far (answered or not), in order of arrival.
    size_t heldCount() const {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Answers a held request on its loop; false when there is no such request
    // or it was answered before.
    bool answerHeld(size_t index, Result result) {
        std::lock_guard lock(mutex_);
        if (index >= held_.size() || !held_[index].callback) return false;
        auto callback = std::move(held_[index].callback);
        held_[index].callback = nullptr;
        return held_[index].poster.post(
            [callback = std::move(callback), result = std::move(result)] { callback(result); });
    }

    // The operation itself; the fake backends forward to it.
    void handle(net::EventLoop& loop, const Request& request,
                std::function<void(const Result&)> callback) {
        Script script;
        size_t index = 0;
        {
            std::lock_guard lock(mutex_);
            index = calls_.size();
            calls_.push_back({request, std::chrono::steady_clock::now()});
            script = script_;
            if (threadStartFails_) {
                changed_.notify_all();
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again),
                    "thread constructor failed");
            }
        }
        changed_.notify_all();
        FakeAnswer<Result> answer = script ? script(request, index) : FakeAnswer<Result>{};
        if (!answer.delay) {
            std::lock_guard lock(mutex_);
            held_.push_back({loop.poster(), std::move(callback)});
            return;
        }
        if (answer.delay->count() <= 0) {
            loop.post([callback = std::move(callback), result = std::move(answer.result)] {
                callback(result);
            });
            return;
        }
        // Armed on the loop thread, against a deadline taken now.
        const net::EventLoop::TimePoint deadline = std::chrono::steady_clock::now() + *answer.delay;
        loop.post([&loop, deadline, callback = std::move(callback),
                   result = std::move(answer.result)]() mutable {
            loop.startTimer(deadline, [callback = std::move(callback), result = std::move(result)] {
                callback(result);
            });
        });
    }

private:
    struct Held {
        net::EventLoop::Poster poster;
        std::function<void(const Result&)> callback;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Script script_;
    bool threadStartFails_ = false;
    std::vector<Call> calls_;
    std::vector<Held> held_;
};

// One blocking operation: returns the scripted value (default: Result{}).
template <class Result, class... Args> class FakeCall {
public:
    struct Call {
        std::tuple<Args...> args;
        SteadyTime at;
    };
    using Script = std::function<Result(const Args&...)>;

    void returns(Result value) {
        setScript([value = std::move(value)](const Args&...) { return value; });
    }
    void setScript(Script script) {
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }
    // Each call waits this long before it answers.
    void setDelay(milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    // Calls block from now on until release().
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Calls that have returned.
    size_t finished() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    bool waitForCount(size_t n, milliseconds timeout = milliseconds(5000)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= n; });
    }
    bool waitForFinished(size_t n, milliseconds timeout = milliseconds(5000)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return finished_ >= n; });
    }

    Result operator()(const Args&... args) {
        Script script;
        milliseconds delay{};
        {
            std::unique_lock lock(mutex_);
            calls_.push_back({std::tuple<Args...>(args...), std::chrono::steady_clock::now()});
            changed_.notify_all();
            changed_.wait(lock, [&] { return !held_; });
            script = script_;
            delay = delay_;
        }
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        Result result = script ? script(args...) : Result{};
        {
            std::lock_guard lock(mutex_);
            ++finished_;
        }
        changed_.notify_all();
        return result;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Script script_;
    milliseconds delay_{};
    bool held_ = false;
    size_t finished_ = 0;
    std::vector<Call> calls_;
};

// Name resolution, reverse names and echoes. Names answer from a table that
// addHost fills: a known name gives its address of the family asked for, or
// NoAddress without a message; an unknown one gives NoSuchName with the
// resolver's usual text. Echoes are answered at once with a reply from the
// target (round trip 1 ms, TTL 64) unless scripted otherwise.
class FakeProbeBackend final : public net::ProbeBackend {
public:
    FakeProbeBackend();

    // Adds an address to a name (one per family).
    void addHost(const std::string& name, const proto::IpAddress& address);

    FakeCall<net::ResolveResult, std::string, proto::IpAddress::Family> resolves;
    FakeCall<std::string, proto::IpAddress> reverseNames;
    FakeRequests<net::ProbeRequest, net::ProbeResult> echoes;

    net::ResolveResult resolveHost(const std::string& host,
                                   proto::IpAddress::Family family) override {
        return resolves(host, family);
    }
    std::string reverseName(const proto::IpAddress& address) override {
        return reverseNames(address);
    }
    void sendEcho(net::EventLoop& loop, const net::ProbeRequest& request,
                  std::function<void(const net::ProbeResult&)> callback) override {
        echoes.handle(loop, request, std::move(callback));
    }

    // The answer the default script gives to an echo.
    static net::ProbeResult replyFrom(const proto::IpAddress& responder, double roundTripMs = 1.0);
    // The answer the default script gives to a lookup, for scripts that
    // change only some names.
    net::ResolveResult tableAnswer(const std::string& host, proto::IpAddress::Family family) const;
    // Lets go of held lookups with a "no such name" answer and waits for
    // them: a session held in its resolution while a test played its events
    // ends there, instead of probing on behind the test (and past its end).
    // True once every lookup so far has returned.
    bool endHeldResolutions();

private:
    mutable std::mutex tableMutex;
    std::multimap<std::string, proto::IpAddress> table;
};

// Connects answer at once as Open after 1 ms unless scripted otherwise.
class FakeConnectBackend final : public net::ConnectBackend {
public:
    FakeConnectBackend();

    FakeRequests<net::ConnectRequest, net::ConnectResult> connects;

    void connect(net::EventLoop& loop, const net::ConnectRequest& request,
                 std::function<void(const net::ConnectResult&)> callback) override {
        connects.handle(loop, request, std::move(callback));
    }
};

class FakeDnsBackend final : public net::DnsBackend {
public:
    FakeCall<std::vector<net::SystemDnsServer>> servers;
    FakeRequests<net::DnsExchange, net::DnsExchangeResult> exchanges;

    std::vector<net::SystemDnsServer> systemServers() override { return servers(); }
    void exchange(net::EventLoop& loop, const net::DnsExchange& request,
                  std::function<void(const net::DnsExchangeResult&)> callback) override {
        exchanges.handle(loop, request, std::move(callback));
    }
};

class FakeWhoisBackend final : public net::WhoisBackend {
public:
    FakeRequests<net::WhoisRequest, net::WhoisResult> queries;

    void query(net::EventLoop& loop, const net::WhoisRequest& request,
               std::function<void(const net::WhoisResult&)> callback) override {
        queries.handle(loop, request, std::move(callback));
    }
};

class FakeNeighborBackend final : public net::NeighborBackend {
public:
    FakeCall<std::vector<net::Neighbor>> neighborTable;
    FakeRequests<net::NeighborRequest, net::NeighborResult> resolves;
    FakeRequests<net::AllNodesRequest, net::AllNodesResult> allNodes;
    FakeCall<net::WakeResult, net::WakeRequest> wakes;

    std::vector<net::Neighbor> neighbors() override { return neighborTable(); }
    void resolveNeighbor(net::EventLoop& loop, const net::NeighborRequest& request,
                         std::function<void(const net::NeighborResult&)> callback) override {
        resolves.handle(loop, request, std::move(callback));
    }
    void pingAllNodes(net::EventLoop& loop, const net::AllNodesRequest& request,
                      std::function<void(const net::AllNodesResult&)> callback) override {
        allNodes.handle(loop, request, std::move(callback));
    }
    net::WakeResult sendWake(const net::WakeRequest& request) override { return wakes(request); }

    // A LAN of the given machines: a look-up is answered from `hosts` (by the
    // address's text, read under `mutex`), any other address is not found; no
    // answers to the all-nodes ping and an empty neighbour table.
    void serveHosts(std::mutex& mutex, const std::map<std::string, net::NeighborResult>& hosts) {
        resolves.setScript([&mutex, &hosts](const net::NeighborRequest& request, size_t) {
            std::lock_guard lock(mutex);
            auto host = hosts.find(request.address.toString());
            net::NeighborResult missing;
            missing.status = net::NeighborResult::Status::NotFound;
            return FakeAnswer<net::NeighborResult>{host == hosts.end() ? missing : host->second};
        });
        allNodes.answerAll({});
        neighborTable.returns({});
    }
};

class FakeSocketTableBackend final : public net::SocketTableBackend {
public:
    FakeCall<net::SocketTable> table;

    net::SocketTable sockets() override { return table(); }
};

class FakeInterfaceBackend final : public net::InterfaceBackend {
public:
    // The request record of a DNS cache flush, which takes none.
    struct FlushRequest {};

    FakeCall<std::vector<net::NetworkInterface>> interfaceList;
    FakeCall<net::HostName> host;
    FakeCall<std::vector<net::Route>> routeTable;
    FakeCall<net::RouteLookup, proto::IpAddress> routeLookups;
    FakeCall<std::optional<net::SystemConnectivity>> connectivity;
    FakeRequests<FlushRequest, net::DnsCacheFlushResult> flushes;

    std::vector<net::NetworkInterface> interfaces() override { return interfaceList(); }
    net::HostName hostName() override { return host(); }
    std::vector<net::Route> routes() override { return routeTable(); }
    net::RouteLookup lookupRoute(const proto::IpAddress& destination) override {
        return routeLookups(destination);
    }
    std::optional<net::SystemConnectivity> systemConnectivity() override { return connectivity(); }
    void flushDnsCache(net::EventLoop& loop,
                       std::function<void(const net::DnsCacheFlushResult&)> callback) override {
        flushes.handle(loop, FlushRequest{}, std::move(callback));
    }
};

class FakeWifiBackend final : public net::WifiBackend {
public:
    FakeCall<net::WifiAdapterList> adapterList;
    FakeCall<net::WifiSnapshot> scans;

    net::WifiAdapterList adapters() override { return adapterList(); }
    net::WifiSnapshot scan() override { return scans(); }
};

using Backends = net::BackendSet;

// The system's backends, as the application makes its engine.
Backends systemBackends();
// An engine on the backends.
std::unique_ptr<engine::Engine> makeEngine(const Backends& backends);

// What a test puts in place of the fakes: each backend it names, null
// included, replaces its fake; the others stay fakes. Name them in order:
// {.neighbor = net::createSystemNeighborBackend(), .wifi = nullptr}.
struct Replacing {
    std::optional<std::shared_ptr<net::ProbeBackend>> probe = std::nullopt;
    std::optional<std::shared_ptr<net::DnsBackend>> dns = std::nullopt;
    std::optional<std::shared_ptr<net::ConnectBackend>> connect = std::nullopt;
    std::optional<std::shared_ptr<net::NeighborBackend>> neighbor = std::nullopt;
    std::optional<std::shared_ptr<net::SocketTableBackend>> socketTable = std::nullopt;
    std::optional<std::shared_ptr<net::WhoisBackend>> whois = std::nullopt;
    std::optional<std::shared_ptr<net::InterfaceBackend>> interface = std::nullopt;
    std::optional<std::shared_ptr<net::WifiBackend>> wifi = std::nullopt;
};

// One fake of each backend, and engines built on them.
struct FakeBackends {
    std::shared_ptr<FakeProbeBackend> probe = std::make_shared<FakeProbeBackend>();
    std::shared_ptr<FakeDnsBackend> dns = std::make_shared<FakeDnsBackend>();
    std::shared_ptr<FakeConnectBackend> connect = std::make_shared<FakeConnectBackend>();
    std::shared_ptr<FakeNeighborBackend> neighbor = std::make_shared<FakeNeighborBackend>();
    std::shared_ptr<FakeSocketTableBackend> socketTable =
        std::make_shared<FakeSocketTableBackend>();
    std::shared_ptr<FakeWhoisBackend> whois = std::make_shared<FakeWhoisBackend>();
    std::shared_ptr<FakeInterfaceBackend> interface = std::make_shared<FakeInterfaceBackend>();
    std::shared_ptr<FakeWifiBackend> wifi = std::make_shared<FakeWifiBackend>();

    // These fakes, but for the ones replaced.
    Backends backends(const Replacing& replacing = {}) const;
    // An engine on them, on the heap or (engine) in place.
    std::unique_ptr<engine::Engine> makeEngine(const Replacing& replacing = {}) const;
    engine::Engine engine(const Replacing& replacing = {}) const;
};

// Waits until nothing but `owner` holds the object (worker threads that kept
// a share have ended). False after the time-out.
template <class T>
bool waitForSoleOwner(const std::shared_ptr<T>& owner, milliseconds timeout = milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (owner.use_count() > 1) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

} // namespace corvane::test
