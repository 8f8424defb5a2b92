#pragma once
// NetBIOS node status (NBSTAT, RFC 1002): the query for a machine's own name
// table and the reading of its answer.

#include "proto/mac_address.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::proto {

struct NetBiosName {
    std::string name;   // trailing NULs and blanks trimmed, control bytes dropped, UTF-8
    uint8_t suffix = 0; // the service type byte (0x00 workstation or group, 0x20 server, ...)
    bool group = false; // a group name rather than a unique one
};

struct NetBiosNodeStatus {
    std::vector<NetBiosName> names; // in the order of the answer
    std::optional<MacAddress> unitId;

    // The first unique name with suffix 0x00; empty when there is none.
    std::string computerName() const;
    // The first group name with suffix 0x00; empty when there is none.
    std::string workgroup() const;
};

// The 50-byte query for the name table of "*".
std::vector<uint8_t> buildNodeStatusRequest(uint16_t transactionId);

// No value for anything that is not a matching, well-formed positive answer.
std::optional<NetBiosNodeStatus> parseNodeStatusResponse(std::span<const uint8_t> bytes,
                                                         uint16_t expectedId);

} // namespace corvane::proto
