#pragma once
// Raw ICMP and ICMPv6 sockets: the fallback of the echo senders where the
// system refuses ping sockets but the process holds CAP_NET_RAW.

#include "net/unique_fd.h"
#include "proto/ip_address.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::net {

// The errnos of a ping socket that the system refuses (ping_group_range).
bool pingSocketRefused(int error);

// A raw socket of the family whose receive filter passes only echo replies and
// the errors the echo codec reads; none with the errno in error when it cannot
// be made (EPERM without CAP_NET_RAW).
UniqueFd openRawIcmpSocket(bool v6, int& error);

// A random echo identifier, never 0 and never one that another raw sender of
// this process holds; it is held until released. A raw socket sees every echo
// reply of the host, so the identifier is what keeps senders apart. Safe on
// any thread.
uint16_t reserveRawIdentifier(bool v6);
void releaseRawIdentifier(bool v6, uint16_t identifier);

// Where the echo request quoted by an ICMP error went, read from the quoted IP
// header; the bytes are those the codec accepted as an error (withIpHeader:
// they begin with the outer IPv4 header).
std::optional<proto::IpAddress> quotedDestination(bool v6, std::span<const uint8_t> bytes,
                                                  bool withIpHeader);

// The failure text where neither kind of ICMP socket may be opened: the
// reason, then the two remedies in one sentence.
std::string icmpRefusedText(int error);

} // namespace corvane::net
