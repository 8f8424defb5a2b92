// The interfaces tool's reads: the IP configuration and the synchronous route
// read, on the caller's thread, and the route lookup session, which resolves
// a host and then asks the system for its route on a worker.

#include "engine/engine.h"
#include "engine/route_lookup_types.h"

namespace corvane::engine {

struct Engine::RouteLookupSession {
    uint64_t id = 0;
    std::function<void(const RouteLookupEvent&)> callback;
    bool stopped = false;
};

IpConfiguration Engine::ipConfiguration() {
    IpConfiguration configuration;
    configuration.time = eventTimeNow();
    net::HostName name = interfaceBackend->hostName();
    configuration.hostName = std::move(name.host);
    configuration.domain = std::move(name.domain);
    configuration.interfaces = interfaceBackend->interfaces();
    configuration.routes = interfaceBackend->routes();
    return configuration;
}

net::RouteLookup Engine::routeTo(const proto::IpAddress& address) {
    return interfaceBackend->lookupRoute(address);
}

uint64_t Engine::startRouteLookup(const std::string& host,
                                  std::function<void(const RouteLookupEvent&)> callback) {
    auto session = std::make_shared<RouteLookupSession>();
    session->callback = std::move(callback);
    return startSession(
        routeLookupSessions, std::move(session),
        [this, host](const std::shared_ptr<RouteLookupSession>& session) {
            resolveServer(host, [this, session](const net::ResolveResult& result) {
                if (session->stopped) return;
                if (!result.address) {
                    emit(*session,
                         RouteLookupEvent(std::in_place_type<RouteLookupFailed>,
                                          static_cast<int>(result.status), result.message));
                    endRouteLookup(session->id);
                    return;
                }
                // The system is asked on a worker; without one the lookup
                // comes back with the reason and no route.
                const proto::IpAddress address = *result.address;
                readForSession(
                    session,
                    [backend = interfaceBackend, address] { return backend->lookupRoute(address); },
                    [this, address](const std::shared_ptr<RouteLookupSession>& session,
                                    net::RouteLookup& lookup) {
                        emit(*session, RouteLookupEvent(std::in_place_type<RouteFound>, address,
                                                        std::move(lookup)));
                        endRouteLookup(session->id);
                    },
                    [](std::string reason) {
                        net::RouteLookup lookup;
                        lookup.message = std::move(reason);
                        return lookup;
                    });
            });
        });
}

void Engine::stopRouteLookup(uint64_t id) {
    stopSession(routeLookupSessions, id, &Engine::endRouteLookup);
}

void Engine::endRouteLookup(uint64_t id) {
    endSession(routeLookupSessions, id);
}

} // namespace corvane::engine
