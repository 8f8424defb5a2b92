#include "net/neighbor_table.h"

#include "net/socket_address.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace corvane::net {

namespace {

bool isMulticast(const proto::IpAddress& address) {
    return address.isV6() ? address.bytes[0] == 0xff : (address.bytes[0] & 0xf0) == 0xe0;
}

bool isLinkLocalUnicast(const proto::IpAddress& address) {
    return address.isV6() && address.bytes[0] == 0xfe && (address.bytes[1] & 0xc0) == 0x80;
}

bool sameEntry(const Neighbor& entry, const proto::IpAddress& address, uint32_t interfaceIndex) {
    return entry.interfaceIndex == interfaceIndex && entry.address.family == address.family &&
           entry.address.bytes == address.bytes;
}

std::optional<Neighbor> findIn(const std::vector<Neighbor>& table, const proto::IpAddress& address,
                               uint32_t interfaceIndex) {
    auto found = std::find_if(table.begin(), table.end(), [&](const Neighbor& entry) {
        return sameEntry(entry, address, interfaceIndex);
    });
    if (found == table.end()) return std::nullopt;
    return *found;
}

} // namespace

std::optional<Neighbor> decodeNeighbor(ByteView message) {
    if (message.size() < NLMSG_HDRLEN) return std::nullopt;
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    if (header.nlmsg_type != RTM_NEWNEIGH) return std::nullopt;
    ByteView rest;
    const std::optional<ndmsg> entry = familyHeaderOf<ndmsg>(message, &rest);
    if (!entry || (entry->ndm_family != AF_INET && entry->ndm_family != AF_INET6))
        return std::nullopt;
    if (entry->ndm_flags & NTF_PROXY) return std::nullopt;

    const NetlinkAttributes attributes(rest);
    const ByteView destination = attributes.get(NDA_DST);
    const ByteView hardware = attributes.get(NDA_LLADDR);
    const size_t addressBytes = entry->ndm_family == AF_INET ? 4 : 16;
    // The kernel sends a hardware address only for usable entries: one that
    // is still being resolved, or failed, has none.
    if (destination.size() != addressBytes || hardware.size() != 6) return std::nullopt;

    Neighbor neighbor;
    std::copy(hardware.begin(), hardware.end(), neighbor.mac.bytes.begin());
    if ((neighbor.mac.bytes[0] & 0x01) != 0 || neighbor.mac.isZero()) return std::nullopt;

    neighbor.address.family = entry->ndm_family == AF_INET ? proto::IpAddress::Family::IPv4
                                                           : proto::IpAddress::Family::IPv6;
    std::copy(destination.begin(), destination.end(), neighbor.address.bytes.begin());
    if (isMulticast(neighbor.address)) return std::nullopt;

    neighbor.interfaceIndex = uint32_t(entry->ndm_ifindex);
    if (isLinkLocalUnicast(neighbor.address))
        neighbor.address.zone = zoneFromScopeId(neighbor.interfaceIndex);
    neighbor.state = kNeighborState;
    neighbor.flag = (entry->ndm_flags & NTF_ROUTER) != 0;
    return neighbor;
}

namespace {

std::vector<Neighbor> dumpFamily(NetlinkSocket& socket, int family, int* error) {
    NetlinkRequest request(RTM_GETNEIGH, NLM_F_REQUEST | NLM_F_DUMP);
    request.familyHeader<ndmsg>().ndm_family = uint8_t(family);
    NetlinkAnswer answer;
    std::vector<Neighbor> table;
    const int result = socket.exchange(request, answer);
    if (error != nullptr) *error = result;
    if (result != 0) return table;
    table.reserve(answer.messages().size());
    for (const ByteView& message : answer.messages()) {
        if (auto neighbor = decodeNeighbor(message)) {
            // A dump of one family may still hold entries of another.
            if ((family == AF_INET) == neighbor->address.isV4())
                table.push_back(std::move(*neighbor));
        }
    }
    return table;
}

} // namespace

std::vector<Neighbor> readNeighborTable(int family) {
    NetlinkSocket socket(NETLINK_ROUTE);
    if (socket.openError() != 0) return {};
    return dumpFamily(socket, family, nullptr);
}

NeighborLookup lookupNeighbor(NetlinkSocket& socket, const proto::IpAddress& address,
                              uint32_t interfaceIndex, bool& singleUnsupported) {
    NeighborLookup lookup;
    const int family = address.isV4() ? AF_INET : AF_INET6;
    if (!singleUnsupported) {
        NetlinkRequest request(RTM_GETNEIGH, NLM_F_REQUEST);
        ndmsg& header = request.familyHeader<ndmsg>();
        header.ndm_family = uint8_t(family);
        header.ndm_ifindex = int(interfaceIndex);
        request.addAttribute(NDA_DST, address.bytes.data(), address.isV4() ? 4 : 16);
        NetlinkAnswer answer;
        const int error = socket.exchange(request, answer);
        if (error == 0) {
            for (const ByteView& message : answer.messages()) {
                auto entry = decodeNeighbor(message);
                if (entry && sameEntry(*entry, address, interfaceIndex)) {
                    lookup.entry = std::move(entry);
                    break;
                }
            }
            return lookup;
        }
        if (error == ENOENT) return lookup; // no entry yet
        // Kernels before single-entry gets refuse the request as such.
        if (error != EINVAL && error != EOPNOTSUPP) {
            lookup.error = error;
            return lookup;
        }
        singleUnsupported = true;
    }
    int error = 0;
    lookup.entry = findIn(dumpFamily(socket, family, &error), address, interfaceIndex);
    lookup.error = error;
    return lookup;
}

} // namespace corvane::net
