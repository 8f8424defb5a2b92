// Socket watch: the socket table read at start + n × interval until the
// session is stopped, each read reported whole, and the reverse names of the
// remote addresses looked up once per session, at most four at a time.

#include "engine/engine.h"
#include "engine/recent_keys.h"
#include "engine/socket_watch_types.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <utility>

namespace corvane::engine {

namespace {

// A watch may run for days against tens of thousands of peers: the table of
// addresses queued and the queue itself keep the most recently seen.
constexpr size_t kLookedUpLimit = 16384;
constexpr size_t kNameQueueLimit = 1024;

} // namespace

struct Engine::SocketWatchSession {
    uint64_t id = 0;
    SocketWatchOptions options;
    std::function<void(SocketWatchEvent&)> callback;
    // The slot of the read that runs now or comes next.
    std::chrono::steady_clock::time_point nextRead;
    uint64_t timer = 0; // the next read
    bool timerArmed = false;
    // The text forms (with zone) of the remote addresses queued so far, the
    // least recently seen dropped first; a dropped one is queued again when
    // it comes back.
    RecentKeys<std::string> lookedUp{kLookedUpLimit};
    std::deque<proto::IpAddress> nameQueue; // oldest first
    int32_t lookupsInFlight = 0;
    // The last snapshot's entries once its callback has run, unless it took
    // them: freed by the next read's worker, since freeing tens of thousands of entries (made
    // on another thread) would hold up the loop thread for milliseconds.
    std::vector<net::SocketEntry> spent;
    bool stopped = false;
};

namespace {

using std::chrono::milliseconds;

constexpr int32_t maxLookups = 4;

SocketWatchOptions clamped(const SocketWatchOptions& options) {
    SocketWatchOptions result = options;
    result.interval = std::clamp(options.interval, milliseconds(200), milliseconds(60000));
    return result;
}

// Link-local IPv6 peers and unspecified addresses have no useful name.
bool worthLookingUp(const proto::IpAddress& address) {
    if (address.isV6() && address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80)
        return false;
    const auto end = address.bytes.begin() + (address.isV4() ? 4 : 16);
    return std::any_of(address.bytes.begin(), end, [](uint8_t byte) { return byte != 0; });
}

// A peer as its text tells it apart: the zone counts for IPv6 only.
struct PeerKey {
    proto::AddressKey address;
    bool v6 = false;
    std::string zone;

    static PeerKey of(const proto::IpAddress& peer) {
        return {proto::addressKey(peer), peer.isV6(), peer.isV6() ? peer.zone : std::string()};
    }
    bool operator==(const PeerKey&) const = default;

    struct Hash {
        size_t operator()(const PeerKey& key) const {
            const uint64_t mixed =
                (key.address.high * 0x9e3779b97f4a7c15u) ^ key.address.low ^ uint64_t(key.v6) << 63;
            return std::hash<uint64_t>()(mixed) ^
                   (key.zone.empty() ? 0 : std::hash<std::string>()(key.zone));
        }
    };
};

} // namespace

uint64_t Engine::startSocketWatch(const SocketWatchOptions& options,
                                  std::function<void(SocketWatchEvent&)> callback) {
    auto session = std::make_shared<SocketWatchSession>();
    session->options = clamped(options);
    session->callback = std::move(callback);
    return startSession(socketWatchSessions, std::move(session),
                        [this](const std::shared_ptr<SocketWatchSession>& session) {
                            session->nextRead = std::chrono::steady_clock::now();
                            readSockets(session);
                        });
}

void Engine::stopSocketWatch(uint64_t id) {
    stopSession(socketWatchSessions, id, &Engine::endSocketWatch);
}

void Engine::endSocketWatch(uint64_t id) {
    // Lookups still running are not cancelled; their results find the session stopped.
    const std::shared_ptr<SocketWatchSession> session = endSession(socketWatchSessions, id);
    if (session && !session->spent.empty()) freeOffLoop(std::move(session->spent));
}

// One read as the worker hands it over: the table, its time, and the distinct
// remote addresses worth a name in table order, with their texts, so that the
// loop thread does not walk tens of thousands of entries.
struct Engine::SocketRead {
    net::SocketTable table;
    EventTime time;
    std::vector<std::pair<std::string, proto::IpAddress>> peers;
};

void Engine::readSockets(const std::shared_ptr<SocketWatchSession>& session) {
    socketReadQueue.push_back(session);
    startSocketRead();
}

void Engine::startSocketRead() {
    // One read at a time for all watches: the owner scan is one shared pass
    // anyway, and a watch stopped while it waits costs no read at all.
    while (!socketReadRunning && !socketReadQueue.empty()) {
        const std::shared_ptr<SocketWatchSession> session = socketReadQueue.front().lock();
        socketReadQueue.pop_front();
        if (!session || session->stopped) continue;
        socketReadRunning = true;
        runWorker(
            [backend = socketTableBackend, withPeers = session->options.reverseDns,
             spent = std::move(session->spent)]() mutable {
                spent = {};
                SocketRead read;
                read.table = backend->sockets();
                read.time = eventTimeNow();
                if (!withPeers) return read;
                // By address, not by text: tens of thousands of sockets share
                // a few thousand peers, and only a new one needs its text.
                std::unordered_set<PeerKey, PeerKey::Hash> seen;
                for (const net::SocketEntry& entry : read.table.sockets) {
                    if (!entry.remoteAddress) continue;
                    const proto::IpAddress& peer = *entry.remoteAddress;
                    if (seen.insert(PeerKey::of(peer)).second && worthLookingUp(peer))
                        read.peers.emplace_back(peer.toString(), peer);
                }
                return read;
            },
            [this, weak = std::weak_ptr<SocketWatchSession>(session)](SocketRead& read) {
                socketReadRunning = false;
                const std::shared_ptr<SocketWatchSession> session = weak.lock();
                if (session && !session->stopped)
                    socketsRead(session, read);
                else
                    freeOffLoop(std::move(read));
                startSocketRead();
            },
            [](std::string reason) {
                SocketRead read;
                read.table.error = std::move(reason);
                read.time = eventTimeNow();
                return read;
            });
    }
}

void Engine::socketsRead(const std::shared_ptr<SocketWatchSession>& session, SocketRead& read) {
    for (auto& [text, address] : read.peers) {
        if (!session->lookedUp.insert(text)) continue;
        session->nameQueue.push_back(std::move(address));
        if (session->nameQueue.size() > kNameQueueLimit) {
            // The oldest waiting address goes, to be queued again should it stay.
            session->lookedUp.erase(session->nameQueue.front().toString());
            session->nameQueue.pop_front();
        }
    }

    SocketWatchEvent event(
        SocketSnapshot{read.time, std::move(read.table.sockets), std::move(read.table.error)});
    const bool running = emit(*session, event);
    session->spent = std::move(std::get<SocketSnapshot>(event).sockets);
    if (!running) return;
    lookUpSocketNames(session);

    // A read that ended after its successor's slot is followed at
    // once; the slots it missed are not made up.
    session->nextRead =
        std::max(std::chrono::steady_clock::now(), session->nextRead + session->options.interval);
    session->timer = loop.startTimer(session->nextRead, [this, session] {
        session->timerArmed = false;
        readSockets(session);
    });
    session->timerArmed = true;
}

void Engine::lookUpSocketNames(const std::shared_ptr<SocketWatchSession>& session) {
    while (session->lookupsInFlight < maxLookups && !session->nameQueue.empty()) {
        proto::IpAddress address = std::move(session->nameQueue.front());
        session->nameQueue.pop_front();
        ++session->lookupsInFlight;
        runWorker([backend = probeBackend, address] { return backend->reverseName(address); },
                  [this, session, address](const std::string& name) {
                      --session->lookupsInFlight;
                      if (session->stopped) return;
                      if (!name.empty()) {
                          SocketWatchEvent event(SocketName{address, name});
                          if (!emit(*session, event)) return;
                      }
                      lookUpSocketNames(session);
                  },
                  // No thread for the lookup: the address goes without a name.
                  [](const std::string&) { return std::string(); });
    }
}

} // namespace corvane::engine
