#include "net/route_table.h"

#include "net/error_text.h"
#include "net/netlink.h"
#include "net/socket_address.h"
#include "net/unique_fd.h"

#include <linux/rtnetlink.h>

#include <algorithm>
#include <cerrno>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::net {

namespace {

using proto::IpAddress;

struct Hop {
    uint32_t interfaceIndex = 0;
    std::optional<IpAddress> gateway;
};

// One RTM_NEWROUTE message, decoded.
struct RouteEntry {
    uint32_t table = 0;
    uint8_t type = RTN_UNSPEC;
    uint8_t protocol = RTPROT_UNSPEC;
    uint8_t prefixLength = 0;
    uint32_t flags = 0;
    IpAddress destination;
    uint32_t priority = 0;
    std::vector<Hop> hops;
    std::optional<IpAddress> preferredSource;
};

int familyOf(const IpAddress& address) {
    return address.isV6() ? AF_INET6 : AF_INET;
}

std::optional<IpAddress> gatewayOf(const NetlinkAttributes& attributes, int family,
                                   uint32_t interfaceIndex) {
    if (attributes.has(RTA_GATEWAY)) {
        const ByteView data = attributes.get(RTA_GATEWAY);
        return kernelAddress(family, data.data(), data.size(), interfaceIndex);
    }
    if (attributes.has(RTA_VIA)) { // a next hop of the other family
        const ByteView data = attributes.get(RTA_VIA);
        if (data.size() < sizeof(__kernel_sa_family_t)) return std::nullopt;
        __kernel_sa_family_t viaFamily;
        std::memcpy(&viaFamily, data.data(), sizeof viaFamily);
        return kernelAddress(viaFamily, data.data() + sizeof viaFamily,
                             data.size() - sizeof viaFamily, interfaceIndex);
    }
    return std::nullopt;
}

std::optional<RouteEntry> decodeRoute(ByteView message) {
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    if (header.nlmsg_type != RTM_NEWROUTE) return std::nullopt;
    ByteView rest;
    const std::optional<rtmsg> route = familyHeaderOf<rtmsg>(message, &rest);
    if (!route || (route->rtm_family != AF_INET && route->rtm_family != AF_INET6))
        return std::nullopt;
    const int family = route->rtm_family;
    const NetlinkAttributes attributes(rest);

    RouteEntry entry;
    entry.table = attributes.value<uint32_t>(RTA_TABLE).value_or(route->rtm_table);
    entry.type = route->rtm_type;
    entry.protocol = route->rtm_protocol;
    entry.prefixLength = route->rtm_dst_len;
    entry.flags = route->rtm_flags;
    entry.priority = attributes.value<uint32_t>(RTA_PRIORITY).value_or(0);
    entry.destination.family =
        family == AF_INET6 ? IpAddress::Family::IPv6 : IpAddress::Family::IPv4;
    if (attributes.has(RTA_DST)) {
        const ByteView data = attributes.get(RTA_DST);
        if (auto destination = kernelAddress(family, data.data(), data.size(), 0))
            entry.destination = *destination;
    }

    if (attributes.has(RTA_MULTIPATH)) {
        ByteView hops = attributes.get(RTA_MULTIPATH);
        while (hops.size() >= sizeof(rtnexthop)) {
            rtnexthop hop;
            std::memcpy(&hop, hops.data(), sizeof hop);
            if (hop.rtnh_len < sizeof hop || hop.rtnh_len > hops.size()) break;
            const uint32_t index = uint32_t(hop.rtnh_ifindex);
            const NetlinkAttributes hopAttributes(
                hops.subspan(RTNH_ALIGN(sizeof hop), hop.rtnh_len - RTNH_ALIGN(sizeof hop)));
            entry.hops.push_back({index, gatewayOf(hopAttributes, family, index)});
            hops = hops.subspan(std::min<size_t>(RTNH_ALIGN(hop.rtnh_len), hops.size()));
        }
    } else {
        const uint32_t index = attributes.value<uint32_t>(RTA_OIF).value_or(0);
        entry.hops.push_back({index, gatewayOf(attributes, family, index)});
    }

    if (attributes.has(RTA_PREFSRC)) {
        const ByteView data = attributes.get(RTA_PREFSRC);
        const uint32_t index = entry.hops.empty() ? 0 : entry.hops.front().interfaceIndex;
        entry.preferredSource = kernelAddress(family, data.data(), data.size(), index);
    }
    return entry;
}

std::vector<RouteEntry> dumpRoutes(NetlinkSocket& socket, int family) {
    NetlinkRequest request(RTM_GETROUTE, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<rtmsg>().rtm_family = uint8_t(family);
    NetlinkAnswer answer;
    std::vector<RouteEntry> entries;
    if (socket.exchange(request, answer) != 0) return entries;
    entries.reserve(answer.messages().size());
    for (const ByteView message : answer.messages())
        if (auto entry = decodeRoute(message)) entries.push_back(std::move(*entry));
    return entries;
}

// Every table's entries, whatever they do with the traffic; only the
// kernel's cached copies of looked-up routes stay out.
bool shownInTable(const RouteEntry& entry) {
    if (entry.flags & RTM_F_CLONED) return false;
    switch (entry.type) {
    case RTN_UNICAST:
    case RTN_LOCAL:
    case RTN_BROADCAST:
    case RTN_ANYCAST:
    case RTN_MULTICAST:
    case RTN_BLACKHOLE:
    case RTN_UNREACHABLE:
    case RTN_PROHIBIT:
    case RTN_THROW:
        return true;
    default:
        return false;
    }
}

Route::Kind kindOf(uint8_t type) {
    switch (type) {
    case RTN_BLACKHOLE:
        return Route::Kind::Blackhole;
    case RTN_UNREACHABLE:
        return Route::Kind::Unreachable;
    case RTN_PROHIBIT:
        return Route::Kind::Prohibit;
    case RTN_THROW:
        return Route::Kind::Throw;
    default:
        return Route::Kind::Delivers;
    }
}

bool isZero(const IpAddress& address) {
    return std::all_of(address.bytes.begin(), address.bytes.end(),
                       [](uint8_t b) { return b == 0; });
}

Route toRoute(const RouteEntry& entry, const Hop& hop) {
    Route route;
    route.destination = entry.destination;
    route.prefixLength = entry.prefixLength;
    route.gateway = hop.gateway;
    route.interfaceIndex = hop.interfaceIndex;
    route.metric = int32_t(std::min<uint32_t>(entry.priority, INT32_MAX));
    // Routes the kernel made itself (subnet, local and router-advertised ones)
    // are the system's; those an administrator or a daemon added carry none.
    route.origin = entry.protocol == RTPROT_KERNEL || entry.protocol == RTPROT_RA
                       ? Route::Origin::System
                       : Route::Origin::None;
    route.kind = kindOf(entry.type);
    route.table = entry.table;
    return route;
}

Hop firstHop(const RouteEntry& entry) {
    return entry.hops.empty() ? Hop{} : entry.hops.front();
}

bool isNoRouteError(int error) {
    return error == ENETUNREACH || error == EHOSTUNREACH || error == ESRCH;
}

// A one-route answer to RTM_GETROUTE for the destination, or the errno that
// came instead (ETIMEDOUT when the kernel stayed silent).
int getRoute(NetlinkSocket& socket, const IpAddress& destination, bool fibMatch,
             RouteEntry& entry) {
    NetlinkRequest request(RTM_GETROUTE, NLM_F_REQUEST);
    rtmsg& header = request.familyHeader<rtmsg>();
    header.rtm_family = uint8_t(familyOf(destination));
    header.rtm_dst_len = destination.isV6() ? 128 : 32;
    // Without RTM_F_LOOKUP_TABLE the kernel names the main table whichever
    // table the rules chose.
    header.rtm_flags = RTM_F_LOOKUP_TABLE | (fibMatch ? RTM_F_FIB_MATCH : 0);
    request.addAttribute(RTA_DST, destination.bytes.data(), destination.isV6() ? 16 : 4);
    if (destination.isV6() && isLinkLocal(destination))
        if (const uint32_t scope = scopeIdFromZone(destination.zone); scope != 0)
            request.addU32(RTA_OIF, scope);

    NetlinkAnswer answer;
    if (const int error = socket.exchange(request, answer); error != 0) return error;
    for (const ByteView message : answer.messages()) {
        if (auto decoded = decodeRoute(message)) {
            entry = std::move(*decoded);
            return 0;
        }
    }
    return ETIMEDOUT;
}

// The message for an answer that names a route which drops or refuses the
// traffic (IPv6 answers those with the route itself, IPv4 with an error).
std::optional<std::string> refusalText(const RouteEntry& entry) {
    switch (entry.type) {
    case RTN_UNICAST:
    case RTN_LOCAL:
    case RTN_BROADCAST:
    case RTN_ANYCAST:
    case RTN_MULTICAST:
        return std::nullopt;
    case RTN_PROHIBIT:
        return errorText(EACCES);
    case RTN_BLACKHOLE:
        return std::string(kBlackholeText);
    default:
        return std::string(kNoRouteText);
    }
}

// The route type behind a lookup's error, when a reject route can give that
// error.
std::optional<uint8_t> rejectTypeOf(int error) {
    switch (error) {
    case EINVAL:
        return RTN_BLACKHOLE;
    case EHOSTUNREACH:
    case ENETUNREACH:
        return RTN_UNREACHABLE;
    case EACCES:
        return RTN_PROHIBIT;
    default:
        return std::nullopt;
    }
}

bool covers(const RouteEntry& entry, const IpAddress& destination) {
    if (entry.destination.family != destination.family) return false;
    const int bits = std::clamp(int(entry.prefixLength), 0, destination.isV6() ? 128 : 32);
    for (int bit = 0; bit < bits; ++bit) {
        const uint8_t mask = uint8_t(0x80 >> (bit % 8));
        if ((entry.destination.bytes[size_t(bit / 8)] & mask) !=
            (destination.bytes[size_t(bit / 8)] & mask))
            return false;
    }
    return true;
}

// The reject route of that type that refused the destination: the kernel
// names only its type (or only the error), so it is the longest matching
// entry of that type, of the given table when the answer named one.
std::optional<RouteEntry> rejectEntry(NetlinkSocket& socket, const IpAddress& destination,
                                      uint8_t type, std::optional<uint32_t> table) {
    std::optional<RouteEntry> best;
    for (RouteEntry& entry : dumpRoutes(socket, familyOf(destination))) {
        if (entry.type != type || (entry.flags & RTM_F_CLONED) || !covers(entry, destination))
            continue;
        if (table && entry.table != *table) continue;
        if (!best || entry.prefixLength > best->prefixLength ||
            (entry.prefixLength == best->prefixLength && entry.priority < best->priority))
            best = std::move(entry);
    }
    return best;
}

std::string lookupErrorText(int error) {
    if (isNoRouteError(error)) return kNoRouteText;
    if (error == ETIMEDOUT) return kNoRouteAnswerText;
    return errorText(error);
}

} // namespace

bool isLinkLocal(const IpAddress& address) {
    if (!address.isV6()) return false;
    const uint8_t b0 = address.bytes[0], b1 = address.bytes[1];
    return (b0 == 0xfe && (b1 & 0xc0) == 0x80) || (b0 == 0xff && (b1 & 0x0f) == 0x02);
}

std::optional<IpAddress> kernelAddress(int family, const uint8_t* data, size_t length,
                                       uint32_t interfaceIndex) {
    if (family == AF_INET && length == 4) {
        IpAddress address;
        std::copy(data, data + 4, address.bytes.begin());
        return address;
    }
    if (family == AF_INET6 && length == 16) {
        IpAddress address;
        address.family = IpAddress::Family::IPv6;
        std::copy(data, data + 16, address.bytes.begin());
        if (isLinkLocal(address)) address.zone = zoneFromScopeId(interfaceIndex);
        return address;
    }
    return std::nullopt;
}

std::vector<Route> readRoutes() {
    std::vector<Route> routes;
    NetlinkSocket socket(NETLINK_ROUTE);
    for (const int family : {AF_INET, AF_INET6}) {
        std::vector<RouteEntry> entries = dumpRoutes(socket, family);
        std::stable_partition(entries.begin(), entries.end(),
                              [](const RouteEntry& e) { return e.table == RT_TABLE_MAIN; });
        for (const RouteEntry& entry : entries) {
            if (!shownInTable(entry)) continue;
            for (const Hop& hop : entry.hops)
                routes.push_back(toRoute(entry, hop));
        }
    }
    return routes;
}

std::vector<InterfaceGateway> readDefaultGateways() {
    std::vector<InterfaceGateway> gateways;
    NetlinkSocket socket(NETLINK_ROUTE);
    for (const int family : {AF_INET, AF_INET6}) {
        for (const RouteEntry& entry : dumpRoutes(socket, family)) {
            if (entry.table != RT_TABLE_MAIN || entry.type != RTN_UNICAST ||
                entry.prefixLength != 0 || !isZero(entry.destination))
                continue;
            for (const Hop& hop : entry.hops)
                if (hop.gateway) gateways.push_back({hop.interfaceIndex, *hop.gateway});
        }
    }
    return gateways;
}

RouteLookup lookupRouteTo(const IpAddress& destination) {
    RouteLookup lookup;
    NetlinkSocket socket(NETLINK_ROUTE);
    if (socket.openError() != 0) {
        lookup.message = errorText(socket.openError());
        return lookup;
    }

    // The plain lookup says where a packet would go and from which source;
    // the table entry behind it is what the user sees as the route.
    RouteEntry taken;
    if (const int error = getRoute(socket, destination, false, taken); error != 0) {
        const std::optional<uint8_t> type = rejectTypeOf(error);
        const std::optional<RouteEntry> reject =
            type ? rejectEntry(socket, destination, *type, std::nullopt) : std::nullopt;
        if (reject) {
            lookup.message = *refusalText(*reject);
            lookup.rejectedBy = toRoute(*reject, firstHop(*reject));
        } else {
            lookup.message = lookupErrorText(error);
        }
        return lookup;
    }
    if (auto refused = refusalText(taken)) {
        lookup.message = std::move(*refused);
        if (const auto reject = rejectEntry(socket, destination, taken.type, taken.table))
            lookup.rejectedBy = toRoute(*reject, firstHop(*reject));
        return lookup;
    }
    RouteEntry matched;
    if (const int error = getRoute(socket, destination, true, matched); error != 0) {
        lookup.message = lookupErrorText(error);
        return lookup;
    }
    if (auto refused = refusalText(matched); refused || matched.hops.empty()) {
        lookup.message = refused ? std::move(*refused) : std::string(kNoRouteText);
        return lookup;
    }

    // Of a multipath entry, the hop the plain lookup took. When the packet
    // leaves by none of the entry's hops (this host's own addresses go by lo,
    // multicast leaves without a gateway), the plain lookup's own hop is the
    // one it takes, and it goes with the source that lookup picked.
    const Hop* hop = &matched.hops.front();
    if (!taken.hops.empty()) {
        const Hop& used = taken.hops.front();
        hop = &used;
        for (const Hop& candidate : matched.hops) {
            const bool sameGateway =
                candidate.gateway.has_value() == used.gateway.has_value() &&
                (!candidate.gateway ||
                 proto::compareAddresses(*candidate.gateway, *used.gateway) == 0);
            if (candidate.interfaceIndex == used.interfaceIndex && sameGateway) {
                hop = &candidate;
                break;
            }
        }
    }
    lookup.route = toRoute(matched, *hop);
    lookup.source = taken.preferredSource;
    lookup.interfaceMtu = interfaceMtu(lookup.route->interfaceIndex);
    return lookup;
}

uint32_t outgoingInterface(const IpAddress& destination) {
    NetlinkSocket socket(NETLINK_ROUTE);
    RouteEntry taken;
    if (getRoute(socket, destination, false, taken) != 0 || refusalText(taken) ||
        taken.hops.empty())
        return 0;
    return taken.hops.front().interfaceIndex;
}

int32_t interfaceMtu(uint32_t index) {
    char name[IF_NAMESIZE] = {};
    if (index == 0 || ::if_indextoname(index, name) == nullptr) return 0;
    const UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket) return 0;
    ifreq request{};
    std::memcpy(request.ifr_name, name, std::min(sizeof request.ifr_name - 1, sizeof name));
    return ::ioctl(socket.get(), SIOCGIFMTU, &request) == 0 ? request.ifr_mtu : 0;
}

} // namespace corvane::net
