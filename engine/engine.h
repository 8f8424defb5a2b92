#pragma once
// The measurement engine: one object that runs every tool's work as sessions
// on its own event-loop thread and reports typed events through callbacks.
//
// Every session kind follows one pattern:
// - startX(inputs, options, callback), from any thread, clamps a copy of the
//   options, takes the next id (shared by all kinds, from 1), posts the start
//   step and returns the id at once. The start step puts the session in its
//   map and, for kinds with a target, resolves it.
// - Events come through the callback, on the loop thread only, as a const
//   reference to the kind's event variant that is valid during the call.
// - stopX(id) from another thread blocks until the loop thread has ended the
//   session; on the loop thread (inside a callback) it ends it at once. Either
//   way no callback of that session runs after stopX returns. Unknown ids are
//   ignored.
//
// Adding a session kind X:
// 1. Its options and event records go in engine/x_types.h, declared below;
//    only the files that use the kind include it.
// 2. Its session record is defined in engine/x.cpp as `struct Engine::XSession`
//    (declared below) with `uint64_t id`, its `options`, the `callback`, and
//    `bool stopped`; a kind with a pacing timer adds `uint64_t timer` and
//    `bool timerArmed`, which endSession cancels.
// 3. startX makes the record, fills options and callback, and returns
//    startSession(xSessions, session, startStep), or, for a kind with a
//    target host, startResolvedSession(xSessions, session, host, failed,
//    &Engine::beginX, &Engine::endX). endX is endSession(xSessions,
//    id) (cancelling any further timers of the returned session), and stopX is
//    stopSession(xSessions, id, &Engine::endX).
// 4. Events go out through emit(session, event), which tells whether the
//    session is still running; blocking work goes through runWorker (a
//    session's table, file and dump reads through readForSession: the loop
//    thread never blocks) and every asynchronous backend request through
//    callBackend, so a thread that cannot start still ends its request with a
//    failure.

#include "net/backends.h"
#include "net/error_text.h"
#include "net/event_loop.h"
#include "proto/dns_name.h"
#include "proto/dns_tables.h"
#include "proto/ip_address.h"
#include "proto/whois_referral.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace corvane::engine {

// The sessions' options and events, declared only: each kind's
// engine/x_types.h reaches just the files that use that kind.
struct DiagnosisOptions;
struct DiagnosisCheck;
struct DiagnosisEvent;
struct DiscoveryOptions;
struct NeighborSighting;
struct DiscoveryEvent;
struct DnsCacheFlushed;
struct DnsQuery;
struct DnsQueryOptions;
struct DnsTryFailed;
enum class DnsTryReason : int;
struct DnsFailed;
struct DnsEvent;
struct PathMtuOptions;
struct PathMtuStarted;
struct PathMtuProbe;
struct PathMtuEvent;
struct PingOptions;
struct PingEvent;
struct PortScanOptions;
struct PortProbe;
struct PortScanEvent;
struct IpConfiguration;
struct RouteLookupEvent;
struct SocketWatchOptions;
struct SocketWatchEvent;
struct TraceOptions;
struct TraceProbe;
struct TraceEvent;
struct WakeSent;
struct WhoisOptions;
struct WhoisFailed;
struct WhoisEvent;
struct WifiWatchOptions;
struct WifiWatchEvent;

// A LAN name query of a discovery session (engine/discovery_session.h).
struct LanQuery;

class Engine {
public:
    // The first seven backends must be set; the Wi-Fi backend may be empty.
    // The engine shares them for its whole life and ends its loop before it
    // lets them go, so no posted callable or loop timer of a backend outlives
    // it; a worker thread still running keeps its backend alive itself.
    // Throws when the random device cannot be read or the loop thread cannot
    // start.
    Engine(std::shared_ptr<net::ProbeBackend> probeBackend,
           std::shared_ptr<net::DnsBackend> dnsBackend,
           std::shared_ptr<net::ConnectBackend> connectBackend,
           std::shared_ptr<net::NeighborBackend> neighborBackend,
           std::shared_ptr<net::SocketTableBackend> socketTableBackend,
           std::shared_ptr<net::WhoisBackend> whoisBackend,
           std::shared_ptr<net::InterfaceBackend> interfaceBackend,
           std::shared_ptr<net::WifiBackend> wifiBackend);
    // Ends the loop thread first; must not run on it. Worker threads still
    // running are not waited for; their results are dropped.
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs fn on the loop thread and returns once it has run (inline on the
    // loop thread); once the loop has stopped it returns without running it.
    void runAndWait(std::function<void()> fn);

    // ---- Ping (engine/ping.cpp) ----
    uint64_t startPing(const std::string& host, const PingOptions& options,
                       std::function<void(const PingEvent&)> callback);
    void stopPing(uint64_t id);

    // ---- Traceroute (engine/trace.cpp) ----
    uint64_t startTrace(const std::string& host, const TraceOptions& options,
                        std::function<void(const TraceEvent&)> callback);
    void stopTrace(uint64_t id);

    // ---- DNS query (engine/dns_query.cpp) ----
    uint64_t startDnsQuery(std::vector<DnsQuery> queries, const DnsQueryOptions& options,
                           std::function<void(const DnsEvent&)> callback);
    // One query per type, in the order given, none with askZone.
    uint64_t startDnsQuery(const proto::DnsName& name, const std::vector<proto::DnsType>& types,
                           const DnsQueryOptions& options,
                           std::function<void(const DnsEvent&)> callback);
    // Drops queries that have not started yet; returns at once.
    void dropDnsQueries(uint64_t id, std::vector<int> queries);
    void stopDnsQuery(uint64_t id);
    // The system's DNS servers in its order, read on the calling thread.
    std::vector<net::SystemDnsServer> systemDnsServers();

    // ---- Port scan (engine/port_scan.cpp) ----
    // The ports are tried in the order given, each as often as it is listed.
    uint64_t startPortScan(const std::string& host, const std::vector<uint16_t>& ports,
                           const PortScanOptions& options,
                           std::function<void(const PortScanEvent&)> callback);
    void stopPortScan(uint64_t id);

    // ---- Discovery (engine/discovery*.cpp) ----
    // Sweeps the planned ranges and watches the neighbour cache; events come
    // until the sweep and its name lookups are done (watch clear) or the stop.
    uint64_t startDiscovery(const DiscoveryOptions& options,
                            std::function<void(const DiscoveryEvent&)> callback);
    void stopDiscovery(uint64_t id);
    // The interfaces with only their preferred and deprecated addresses, read
    // on the calling thread: what discovery plans with.
    std::vector<net::NetworkInterface> networkInterfaces();

    // ---- Wake (engine/wake.cpp) ----
    // Sends one magic packet for the MAC out of the interface, to the directed
    // broadcast of each of its IPv4 networks and to ff02::1 on its link, from
    // a worker; one WakeSent comes, then the session ends. A stop while the
    // worker runs drops the event, not the packet.
    uint64_t startWake(uint32_t interfaceIndex, const proto::MacAddress& mac,
                       std::function<void(const WakeSent&)> callback);
    void stopWake(uint64_t id);

    // ---- Socket watch (engine/socket_watch.cpp) ----
    // The callback may move what it keeps out of the event: a snapshot's
    // table is tens of thousands of entries, too many to copy on the loop.
    uint64_t startSocketWatch(const SocketWatchOptions& options,
                              std::function<void(SocketWatchEvent&)> callback);
    void stopSocketWatch(uint64_t id);

    // ---- Whois (engine/whois.cpp) ----
    uint64_t startWhois(std::string query, const WhoisOptions& options,
                        std::function<void(const WhoisEvent&)> callback);
    void stopWhois(uint64_t id);

    // ---- DNS cache flush (engine/dns_cache_flush.cpp) ----
    // Empties the system's DNS cache; one DnsCacheFlushed comes, then the
    // session ends. A stop drops the result of a flush that runs on.
    uint64_t startDnsCacheFlush(std::function<void(const DnsCacheFlushed&)> callback);
    void stopDnsCacheFlush(uint64_t id);

    // ---- Route lookup (engine/route_lookup.cpp) ----
    // Resolves the host (IPv4 first, IPv6 when it has no IPv4 address) and
    // asks the system for its route there, on a worker; one event comes,
    // then the session ends.
    uint64_t startRouteLookup(const std::string& host,
                              std::function<void(const RouteLookupEvent&)> callback);
    void stopRouteLookup(uint64_t id);
    // Host name, interfaces and routes, read on the calling thread.
    IpConfiguration ipConfiguration();
    // The system's route to the address, read on the calling thread.
    net::RouteLookup routeTo(const proto::IpAddress& address);

    // ---- Path MTU (engine/path_mtu.cpp) ----
    uint64_t startPathMtu(const std::string& host, const PathMtuOptions& options,
                          std::function<void(const PathMtuEvent&)> callback);
    void stopPathMtu(uint64_t id);

    // ---- Diagnosis (engine/diagnosis.cpp) ----
    // Runs the ten checks in their fixed order, each reported as a
    // DiagnosisStepStarted and its DiagnosisCheck (the outside checks only
    // with a host, the resolution only for a name), then DiagnosisFinished.
    uint64_t startDiagnosis(const DiagnosisOptions& options,
                            std::function<void(const DiagnosisEvent&)> callback);
    void stopDiagnosis(uint64_t id);

    // ---- Wi-Fi watch (engine/wifi.cpp) ----
    // One scheduler shares each scan among the watches that are due; scans
    // start at least 5 s apart, counted from the end of the previous one.
    uint64_t startWifiWatch(const WifiWatchOptions& options,
                            std::function<void(const WifiWatchEvent&)> callback);
    void stopWifiWatch(uint64_t id);

    // ---- Wi-Fi adapter read (engine/wifi.cpp) ----
    // Reads the adapters once, on a worker thread, and delivers the list.
    uint64_t startWifiAdapterRead(std::function<void(const net::WifiAdapterList&)> callback);
    void stopWifiAdapterRead(uint64_t id);

private:
    // Tests drive the resolution steps directly on the loop thread.
    friend struct EngineTestAccess;

    // ---- Loop thread only, for the sessions ----

    // An address literal is answered at once, inside the call, with its own
    // family whatever family asks for; a name is looked up by the probe
    // backend on a worker thread and answered later on the loop thread.
    void resolve(const std::string& host, proto::IpAddress::Family family,
                 std::function<void(const net::ResolveResult&)> continuation);
    // IPv4 first; IPv6 only when the name has no IPv4 address.
    void resolveServer(const std::string& host,
                       std::function<void(const net::ResolveResult&)> continuation);

    // Ends a session: marks it stopped, cancels its timers and drops it from
    // its map. Unknown and ended ids are ignored.
    void endPing(uint64_t id);
    void endTrace(uint64_t id);
    void endDnsQuery(uint64_t id);
    void endPortScan(uint64_t id);
    void endDiscovery(uint64_t id);
    void endWake(uint64_t id);
    void endSocketWatch(uint64_t id);
    void endWhois(uint64_t id);
    void endDnsCacheFlush(uint64_t id);
    void endRouteLookup(uint64_t id);
    void endPathMtu(uint64_t id);
    void endDiagnosis(uint64_t id);
    void endWifiWatch(uint64_t id);
    void endWifiAdapterRead(uint64_t id);

    template <class Session>
    using SessionMap = std::unordered_map<uint64_t, std::shared_ptr<Session>>;

    // The session records, defined in each kind's source file.
    struct PingSession;
    struct TraceSession;
    struct DnsSession;
    struct PortScanSession;
    struct DiscoverySession;
    struct WakeSession;
    struct SocketWatchSession;
    struct WhoisSession;
    struct DnsCacheFlushSession;
    struct RouteLookupSession;
    struct PathMtuSession;
    struct DiagnosisSession;
    struct WifiWatchSession;
    struct WifiAdapterReadSession;

    // Which ids have had their start step run: all below `settled`, and those
    // in `above`. Start steps run nearly in id order, so `above` stays small.
    class StartLedger {
    public:
        void markStarted(uint64_t id);
        bool hasStarted(uint64_t id) const { return id < settled || above.contains(id); }

    private:
        uint64_t settled = 1;
        std::set<uint64_t> above;
    };

    // ---- The session pattern ----

    // Takes the next id for the session and posts its start step, which puts
    // the session in its map and calls step(session). Returns the id.
    template <class Session, class Step>
    uint64_t startSession(SessionMap<Session>& sessions, std::shared_ptr<Session> session,
                          Step step);

    // endX's work: marks the session stopped, cancels `timer` when armed and
    // erases the entry. Returns the session (empty for an unknown id), so that
    // a kind with further timers can cancel them.
    template <class Session>
    std::shared_ptr<Session> endSession(SessionMap<Session>& sessions, uint64_t id);

    // stopX's work: ends the session through end, at once on the loop thread,
    // else blocking until the loop thread has done it. A session stopped
    // before its start step ran is kept from starting.
    template <class Session>
    void stopSession(SessionMap<Session>& sessions, uint64_t id, void (Engine::*end)(uint64_t));

    // startSession for a kind with a target host: its start step resolves
    // the host in the options' family and goes on with begin(session,
    // address), or, when the host does not resolve, emits failed(result) and
    // ends the session through end.
    template <class Session, class Failed>
    uint64_t startResolvedSession(SessionMap<Session>& sessions, std::shared_ptr<Session> session,
                                  std::string host, Failed failed,
                                  void (Engine::*begin)(const std::shared_ptr<Session>&,
                                                        const proto::IpAddress&),
                                  void (Engine::*end)(uint64_t));

    // Hands one event to the session's callback. False when the callback
    // stopped the session, after which the caller takes no further step.
    template <class Session, class Event> static bool emit(const Session& session, Event&& event);

    // Runs work() on a detached thread and hands its result to done on the
    // loop thread. work must not touch the engine, as it may outlive it. When
    // no thread can be started, done gets failed(reason) instead, also later
    // on the loop thread. Nothing comes once the loop has stopped.
    template <class Work, class Done, class Fail> void runWorker(Work work, Done done, Fail failed);

    // A blocking backend read of a session (tables, files, dumps), so that
    // the loop thread never waits for it: work() runs on a worker, then
    // done(session, result) on the loop thread while the session still runs.
    // done may take the result by non-const reference and move from it. The
    // worker holds the session only weakly, so a stop neither waits for it
    // nor keeps the session's callback alive; the late result is dropped,
    // and freed off the loop thread.
    template <class Session, class Work, class Done, class Fail>
    void readForSession(const std::shared_ptr<Session>& session, Work work, Done done, Fail failed);
    // Frees what a read left on a worker (tens of thousands of socket
    // entries take milliseconds to free); without a worker, here.
    template <class Value> void freeOffLoop(Value value);

    // Hands a request to an asynchronous backend operation: call(callback)
    // calls the backend with the callback given. Should the backend throw
    // because it could not start its thread, done gets failed(reason) later on
    // the loop thread instead, so the request still ends.
    template <class Result, class Call, class Done, class Fail>
    void callBackend(Call call, Done done, Fail failed);

    // One echo through the probe backend; done gets its result on the loop
    // thread, an Error result with the reason when the backend could not
    // start it. Loop thread only: the backend arms the echo's time-out as a
    // timer of this loop, and its timer refers to the backend, which the
    // engine keeps until the loop has ended.
    void sendEcho(const net::ProbeRequest& request,
                  std::function<void(const net::ProbeResult&)> done);

    // interval after from, or now when that is past; held at the clock's end
    // instead of overflowing.
    static net::EventLoop::TimePoint pacedAfter(std::chrono::steady_clock::time_point from,
                                                std::chrono::milliseconds interval);
    // Arms the session's pacing timer (`timer`, `timerArmed`) for step:
    // interval after the session's `lastSend`, or at once when that is past.
    template <class Session>
    void afterInterval(const std::shared_ptr<Session>& session, std::chrono::milliseconds interval,
                       std::function<void()> step);

    // Start-step gate: false when the session was stopped before its start
    // step ran (it must then not start). `kind` is the session's map, so that
    // a stop of one kind never holds back a session of another.
    bool admit(const void* kind, uint64_t id);
    // A stop that found no session in the map `kind`: remembers it when the
    // id's start step is still to come.
    void stopBeforeStart(const void* kind, uint64_t id);

    // ---- Ping ----
    void beginPing(const std::shared_ptr<PingSession>& session, const proto::IpAddress& address);
    void probe(const std::shared_ptr<PingSession>& session);

    // ---- Traceroute ----
    void beginTrace(const std::shared_ptr<TraceSession>& session, const proto::IpAddress& address);
    void traceRound(const std::shared_ptr<TraceSession>& session);
    void traceProbe(const std::shared_ptr<TraceSession>& session, int ttl, int attempt);
    void traced(const std::shared_ptr<TraceSession>& session, TraceProbe probe);
    // An answer to a probe already reported as timed out.
    void tracedLate(const std::shared_ptr<TraceSession>& session, TraceProbe probe);
    // Moves the horizon by an outcome and sends it; false once stopped.
    bool reportProbe(const std::shared_ptr<TraceSession>& session, TraceProbe probe);
    // The round's next probe after its latest one, or the round's end.
    void traceNext(const std::shared_ptr<TraceSession>& session);
    void endTraceRound(const std::shared_ptr<TraceSession>& session);
    void finishTraceWhenQuiet(const std::shared_ptr<TraceSession>& session);
    void lookUpNames(const std::shared_ptr<TraceSession>& session);
    void endTraceIfDone(const std::shared_ptr<TraceSession>& session);

    // ---- DNS query ----
    void setUpDnsQuery(const std::shared_ptr<DnsSession>& session);
    void startDnsQueries(const std::shared_ptr<DnsSession>& session);
    void askDns(const std::shared_ptr<DnsSession>& session, size_t index);
    void dnsExchanged(const std::shared_ptr<DnsSession>& session, size_t index,
                      const net::DnsExchangeResult& result);
    void dnsTryFailed(const std::shared_ptr<DnsSession>& session, size_t index, DnsTryReason reason,
                      std::string message, double elapsed);
    void dnsQueryEnded(const std::shared_ptr<DnsSession>& session);
    void finishDnsQueryIfDone(const std::shared_ptr<DnsSession>& session);
    void failDns(const std::shared_ptr<DnsSession>& session, DnsFailed failed);
    bool dropDependentsOfFailedSession(const std::shared_ptr<DnsSession>& session);
    void dropDnsQueriesNow(const std::shared_ptr<DnsSession>& session,
                           const std::vector<int>& queries);

    // ---- Port scan ----
    void beginPortScan(const std::shared_ptr<PortScanSession>& session,
                       const proto::IpAddress& address);
    void scanPorts(const std::shared_ptr<PortScanSession>& session);
    void connectPort(const std::shared_ptr<PortScanSession>& session, uint16_t port);
    void portScanned(const std::shared_ptr<PortScanSession>& session, PortProbe probe);
    void reportPorts(const std::shared_ptr<PortScanSession>& session);
    // When a batch begun now goes out: 100 ms on, or a little later to share
    // the wake-up of a pacing slot.
    static std::chrono::steady_clock::time_point reportDue(const PortScanSession& scan);

    // ---- Discovery ----
    void beginDiscovery(const std::shared_ptr<DiscoverySession>& session);
    // Plans from the interfaces read, lists the targets and starts the sweep.
    void planSweep(const std::shared_ptr<DiscoverySession>& session,
                   const std::vector<net::NetworkInterface>& interfaces);
    // Starts as many resolutions as the pacing and the free workers allow.
    void sweepNeighbors(const std::shared_ptr<DiscoverySession>& session);
    void resolveNeighbor(const std::shared_ptr<DiscoverySession>& session, size_t target);
    void neighborResolved(const std::shared_ptr<DiscoverySession>& session, size_t target,
                          const net::NeighborResult& result);
    // Sends the progress when something changed, and disarms the batch timer.
    void reportDiscovery(const std::shared_ptr<DiscoverySession>& session);
    void scheduleDiscoveryReport(const std::shared_ptr<DiscoverySession>& session);
    void finishDiscoveryIfDone(const std::shared_ptr<DiscoverySession>& session);
    void watchNeighbors(const std::shared_ptr<DiscoverySession>& session);
    void endDiscoveryIfDone(const std::shared_ptr<DiscoverySession>& session);
    // One read of the neighbour cache; entries of the responders count as
    // answers to the all-nodes ping.
    void readNeighborCache(const std::shared_ptr<DiscoverySession>& session,
                           const std::vector<proto::IpAddress>& responders);
    void pingAllNodes(const std::shared_ptr<DiscoverySession>& session,
                      const net::NetworkInterface& interface);
    void allNodesAnswered(const std::shared_ptr<DiscoverySession>& session, uint32_t interfaceIndex,
                          const net::AllNodesResult& result);
    // Merges one sighting into what the session knows, reporting it when it
    // is news.
    void sighted(const std::shared_ptr<DiscoverySession>& session, NeighborSighting sighting);
    // Name lookups of new neighbours (engine/discovery_names.cpp).
    void lookUpNeighborNames(const std::shared_ptr<DiscoverySession>& session);
    void askLanNames(const std::shared_ptr<DiscoverySession>& session, uint32_t interfaceIndex,
                     const proto::MacAddress& mac, const proto::IpAddress& address);
    void sendLanQueries(const std::shared_ptr<DiscoverySession>& session);
    // One LAN name query's outcome; id is the query's, sent to query.address.
    void lanNameAnswered(const std::shared_ptr<DiscoverySession>& session, const LanQuery& query,
                         uint16_t id, const net::DnsExchangeResult& result);

    // ---- Wake ----
    void wake(const std::shared_ptr<WakeSession>& session, uint32_t interfaceIndex,
              const proto::MacAddress& mac);

    // ---- Socket watch ----
    // One read on a worker; back on the loop thread its snapshot, the lookups
    // it queued, and the next read's timer.
    void readSockets(const std::shared_ptr<SocketWatchSession>& session);
    // Starts the next queued read unless one runs.
    void startSocketRead();
    // A read's snapshot, the lookups it queued, and the next read's timer.
    struct SocketRead;
    void socketsRead(const std::shared_ptr<SocketWatchSession>& session, SocketRead& read);
    // Starts queued reverse lookups while fewer than four run.
    void lookUpSocketNames(const std::shared_ptr<SocketWatchSession>& session);

    // ---- Whois ----
    void beginWhois(const std::shared_ptr<WhoisSession>& session);
    void askWhois(const std::shared_ptr<WhoisSession>& session, const proto::WhoisServer& server);
    void whoisAnswered(const std::shared_ptr<WhoisSession>& session,
                       const proto::WhoisServer& server, const proto::IpAddress& address,
                       const net::WhoisResult& result);
    void failWhois(const std::shared_ptr<WhoisSession>& session, WhoisFailed failed);
    void finishWhois(const std::shared_ptr<WhoisSession>& session);

    // ---- Path MTU ----
    // Reads the route and interface MTU on a worker, sends PathMtuStarted
    // and the first probe.
    void beginPathMtu(const std::shared_ptr<PathMtuSession>& session,
                      const proto::IpAddress& address);
    // Sets the search's bounds from what the worker read, then as above.
    void startPathMtuSearch(const std::shared_ptr<PathMtuSession>& session, PathMtuStarted started);
    void probePathMtu(const std::shared_ptr<PathMtuSession>& session);
    void pathMtuProbed(const std::shared_ptr<PathMtuSession>& session, PathMtuProbe probe);

    // ---- Diagnosis ----
    // Reads the interfaces and routes on a worker, works out both setup
    // checks, and runs the sequencer.
    void beginDiagnosis(const std::shared_ptr<DiagnosisSession>& session);
    // Starts the next check, or ends the session after the last one.
    void diagnoseNext(const std::shared_ptr<DiagnosisSession>& session);
    // Reports the current check and goes on with the next.
    void diagnosed(const std::shared_ptr<DiagnosisSession>& session);
    void diagnoseGateway(const std::shared_ptr<DiagnosisSession>& session,
                         const DiagnosisCheck& setup);
    void diagnoseDnsServers(const std::shared_ptr<DiagnosisSession>& session);
    void askDiagnosisDnsServers(const std::shared_ptr<DiagnosisSession>& session,
                                std::vector<net::SystemDnsServer> servers);
    void diagnoseSystemConnectivity(const std::shared_ptr<DiagnosisSession>& session);
    void diagnoseResolution(const std::shared_ptr<DiagnosisSession>& session);
    void diagnoseOutside(const std::shared_ptr<DiagnosisSession>& session,
                         const std::vector<proto::IpAddress>& targets);
    // The outside check's echoes and connect, once its route is known.
    void reachOutside(const std::shared_ptr<DiagnosisSession>& session,
                      const proto::IpAddress& target);
    // Up to three echoes a second apart, fewer after two replies or an error;
    // then the continuation.
    void diagnosisPing(const std::shared_ptr<DiagnosisSession>& session,
                       const proto::IpAddress& target, std::function<void()> continuation);

    // ---- Wi-Fi watch ----
    // The shared scheduler: lets due watches join a running scan, or starts
    // one, or arms its timer for the next due time. Runs at every watch
    // start, on its timer and after every scan.
    void scheduleWifiScan();
    // A finished scan's hand-over to the watches that wait for it.
    void wifiScanned(net::WifiSnapshot snapshot);

    // Members, in this order: the loop is built last and destroyed first, so
    // nothing queued or armed on it can reach a member that is gone.
    std::shared_ptr<net::ProbeBackend> probeBackend;
    std::shared_ptr<net::DnsBackend> dnsBackend;
    std::shared_ptr<net::ConnectBackend> connectBackend;
    std::shared_ptr<net::NeighborBackend> neighborBackend;
    std::shared_ptr<net::SocketTableBackend> socketTableBackend;
    std::shared_ptr<net::WhoisBackend> whoisBackend;
    std::shared_ptr<net::InterfaceBackend> interfaceBackend;
    std::shared_ptr<net::WifiBackend> wifiBackend;

    SessionMap<PingSession> pingSessions;
    SessionMap<TraceSession> traceSessions;
    SessionMap<DnsSession> dnsSessions;
    SessionMap<PortScanSession> portScanSessions;
    SessionMap<DiscoverySession> discoverySessions;
    SessionMap<WakeSession> wakeSessions;
    SessionMap<SocketWatchSession> socketWatchSessions;
    SessionMap<WhoisSession> whoisSessions;
    SessionMap<DnsCacheFlushSession> dnsCacheFlushSessions;
    SessionMap<RouteLookupSession> routeLookupSessions;
    SessionMap<PathMtuSession> pathMtuSessions;
    SessionMap<DiagnosisSession> diagnosisSessions;
    SessionMap<WifiWatchSession> wifiWatchSessions;
    SessionMap<WifiAdapterReadSession> wifiAdapterReadSessions;

    // Socket watch reads waiting for the one that runs, oldest first.
    std::deque<std::weak_ptr<SocketWatchSession>> socketReadQueue;
    bool socketReadRunning = false;

    // The shared Wi-Fi scan scheduler.
    bool wifiScanRunning = false;
    std::chrono::steady_clock::time_point wifiNextScan{};
    std::chrono::system_clock::time_point wifiScanStart{};
    uint64_t wifiTimer = 0;
    bool wifiTimerArmed = false;

    // DNS message ids; loop thread only.
    std::mt19937 random;
    std::atomic<uint64_t> nextId{1};

    // A watching discovery remembers at most this many addresses, machines
    // and names of each kind (twice the most addresses one sweep lists);
    // tests make it small.
    static constexpr size_t kDiscoveryKeyLimit = 131072;
    std::atomic<size_t> discoveryKeyLimit{kDiscoveryKeyLimit};

    // Loop thread only: stops that came before their session's start step.
    StartLedger started;
    std::set<std::pair<const void*, uint64_t>> stoppedEarly;

    net::EventLoop loop;
};

// ---- Template members ----

template <class Session, class Step>
uint64_t Engine::startSession(SessionMap<Session>& sessions, std::shared_ptr<Session> session,
                              Step step) {
    const uint64_t id = nextId.fetch_add(1);
    session->id = id;
    // Once the loop has stopped the step is dropped and no event ever comes.
    loop.post([this, &sessions, session = std::move(session), step = std::move(step)] {
        if (!admit(&sessions, session->id)) return;
        sessions.emplace(session->id, session);
        step(session);
    });
    return id;
}

template <class Session>
std::shared_ptr<Session> Engine::endSession(SessionMap<Session>& sessions, uint64_t id) {
    auto found = sessions.find(id);
    if (found == sessions.end()) return {};
    std::shared_ptr<Session> session = std::move(found->second);
    sessions.erase(found);
    session->stopped = true;
    if constexpr (requires { session->timerArmed; }) {
        if (session->timerArmed) {
            loop.cancelTimer(session->timer);
            session->timerArmed = false;
        }
    }
    return session;
}

template <class Session>
void Engine::stopSession(SessionMap<Session>& sessions, uint64_t id,
                         void (Engine::*end)(uint64_t)) {
    // The same step either way; runAndWait runs it inline on the loop thread.
    loop.runAndWait([this, &sessions, id, end] {
        if (sessions.contains(id))
            (this->*end)(id);
        else
            stopBeforeStart(&sessions, id);
    });
}

template <class Session, class Failed>
uint64_t Engine::startResolvedSession(
    SessionMap<Session>& sessions, std::shared_ptr<Session> session, std::string host,
    Failed failed, void (Engine::*begin)(const std::shared_ptr<Session>&, const proto::IpAddress&),
    void (Engine::*end)(uint64_t)) {
    return startSession(
        sessions, std::move(session),
        [this, host = std::move(host), failed = std::move(failed), begin,
         end](const std::shared_ptr<Session>& session) {
            resolve(host, session->options.family,
                    [this, session, failed, begin, end](const net::ResolveResult& result) {
                        if (session->stopped) return;
                        if (!result.address) {
                            emit(*session, failed(result));
                            (this->*end)(session->id);
                            return;
                        }
                        (this->*begin)(session, *result.address);
                    });
        });
}

template <class Session, class Event> bool Engine::emit(const Session& session, Event&& event) {
    session.callback(std::forward<Event>(event));
    return !session.stopped;
}

template <class Work, class Done, class Fail>
void Engine::runWorker(Work work, Done done, Fail failed) {
    using Result = std::decay_t<std::invoke_result_t<Work&>>;
    // Shared with the thread, so that it is still here should the thread not start.
    auto finish = std::make_shared<Done>(std::move(done));
    net::EventLoop::Poster poster = loop.poster();
    try {
        std::thread([poster, work = std::move(work), finish]() mutable {
            Result result = work();
            // When the loop has stopped the callable, and done with it, is
            // destroyed here unrun.
            poster.post([finish = std::move(finish), result = std::move(result)]() mutable {
                (*finish)(result);
            });
        }).detach();
    } catch (const std::system_error& error) {
        poster.post([finish, result = failed(net::threadFailureText(error))]() mutable {
            (*finish)(result);
        });
    }
}

template <class Session, class Work, class Done, class Fail>
void Engine::readForSession(const std::shared_ptr<Session>& session, Work work, Done done,
                            Fail failed) {
    using Result = std::decay_t<std::invoke_result_t<Work&>>;
    runWorker(
        std::move(work),
        [this, weak = std::weak_ptr<Session>(session),
         done = std::move(done)](Result& result) mutable {
            const std::shared_ptr<Session> session = weak.lock();
            if (session && !session->stopped)
                done(session, result);
            else
                freeOffLoop(std::move(result));
        },
        std::move(failed));
}

template <class Value> void Engine::freeOffLoop(Value value) {
    runWorker(
        [value = std::move(value)]() mutable {
            Value gone = std::move(value);
            return 0;
        },
        [](int) {}, [](std::string) { return 0; });
}

template <class Result, class Call, class Done, class Fail>
void Engine::callBackend(Call call, Done done, Fail failed) {
    // The backend gets a copy: one that throws may have taken it and let it
    // go, and the failure still needs it. One allocation a request.
    try {
        call(std::function<void(const Result&)>(done));
    } catch (const std::system_error& error) {
        loop.post([done = std::move(done),
                   result = failed(net::threadFailureText(error))]() mutable { done(result); });
    }
}

template <class Session>
void Engine::afterInterval(const std::shared_ptr<Session>& session,
                           std::chrono::milliseconds interval, std::function<void()> step) {
    session->timer =
        loop.startTimer(pacedAfter(session->lastSend, interval), [session, step = std::move(step)] {
            session->timerArmed = false;
            step();
        });
    session->timerArmed = true;
}

} // namespace corvane::engine
