#pragma once
// Port lists as the user types them ("22, 80-90, 8000-"), their compact text,
// and the built-in table of well-known TCP service names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::proto {

// An inclusive range of ports; a single port has first == last.
struct PortRange {
    uint16_t first = 0;
    uint16_t last = 0;
    friend bool operator==(const PortRange&, const PortRange&) = default;
};

struct PortListError {
    // 0 no error, 1 no item, 2 an item is no port or port range, 3 a range
    // ends before it starts.
    int code = 0;
    std::string token; // the offending item after normalisation
};

// Sorted, merged ranges; the error, when given, is always written.
std::optional<std::vector<PortRange>> parsePortList(std::string_view text,
                                                    PortListError* error = nullptr);

uint64_t portCount(const std::vector<PortRange>& ranges);

// "22,80-90,8000-65535", in the given order.
std::string portListText(const std::vector<PortRange>& ranges);

// The table's name for the port, empty when the port is not in the table.
std::string_view tcpServiceName(uint16_t port);
// The port whose name equals the text exactly (case-sensitive).
std::optional<uint16_t> tcpServicePort(std::string_view name);
// The table's ports in ascending order.
const std::vector<uint16_t>& commonTcpPorts();

} // namespace corvane::proto
