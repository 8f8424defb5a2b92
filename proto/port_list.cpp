#include "proto/port_list.h"

#include "proto/typed_list.h"

#include <algorithm>
#include <array>

namespace corvane::proto {

namespace {

struct Service {
    uint16_t port;
    std::string_view name;
};

constexpr std::array<Service, 53> kServices{{
    {21, "ftp"},
    {22, "ssh"},
    {23, "telnet"},
    {25, "smtp"},
    {53, "domain"},
    {80, "http"},
    {88, "kerberos"},
    {110, "pop3"},
    {111, "sunrpc"},
    {119, "nntp"},
    {135, "epmap"},
    {139, "netbios-ssn"},
    {143, "imap"},
    {179, "bgp"},
    {389, "ldap"},
    {443, "https"},
    {445, "microsoft-ds"},
    {465, "submissions"},
    {515, "printer"},
    {548, "afpovertcp"},
    {554, "rtsp"},
    {587, "submission"},
    {631, "ipp"},
    {636, "ldaps"},
    {873, "rsync"},
    {993, "imaps"},
    {995, "pop3s"},
    {1080, "socks"},
    {1194, "openvpn"},
    {1433, "ms-sql-s"},
    {1723, "pptp"},
    {1883, "mqtt"},
    {2049, "nfs"},
    {2375, "docker"},
    {2376, "docker-s"},
    {3306, "mysql"},
    {3389, "ms-wbt-server"},
    {3690, "svn"},
    {4369, "epmd"},
    {5060, "sip"},
    {5061, "sips"},
    {5222, "xmpp-client"},
    {5432, "postgresql"},
    {5672, "amqp"},
    {5900, "rfb"},
    {5985, "wsman"},
    {5986, "wsmans"},
    {6379, "redis"},
    {8080, "http-alt"},
    {8883, "secure-mqtt"},
    {9418, "git"},
    {11211, "memcache"},
    {27017, "mongodb"},
}};

static_assert(std::is_sorted(kServices.begin(), kServices.end(),
                             [](const Service& a, const Service& b) { return a.port < b.port; }));

// One or more decimal digits, leading zeros skipped, value 1 to 65535.
std::optional<uint16_t> parsePortNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::optional<std::vector<PortRange>> fail(PortListError* error, int code, std::string_view token) {
    if (error) {
        error->code = code;
        error->token = token;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<PortRange>> parsePortList(std::string_view text, PortListError* error) {
    const std::string normalized = normalizeTypedList(text);
    const std::vector<std::string_view> items = splitTypedList(normalized);
    if (items.empty()) return fail(error, 1, {});

    std::vector<PortRange> ranges;
    ranges.reserve(items.size());
    for (std::string_view item : items) {
        size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            auto port = parsePortNumber(item);
            if (!port) return fail(error, 2, item);
            ranges.push_back({*port, *port});
            continue;
        }
        std::string_view left = item.substr(0, dash);
        std::string_view right = item.substr(dash + 1);
        auto first = left.empty() ? std::optional<uint16_t>(1) : parsePortNumber(left);
        auto last = right.empty() ? std::optional<uint16_t>(65535) : parsePortNumber(right);
        if (!first || !last) return fail(error, 2, item);
        if (*last < *first) return fail(error, 3, item);
        ranges.push_back({*first, *last});
    }

    std::sort(ranges.begin(), ranges.end(),
              [](const PortRange& a, const PortRange& b) { return a.first < b.first; });
    std::vector<PortRange> merged;
    for (const PortRange& range : ranges) {
        if (!merged.empty() && uint32_t{range.first} <= uint32_t{merged.back().last} + 1)
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    if (error) {
        error->code = 0;
        error->token.clear();
    }
    return merged;
}

uint64_t portCount(const std::vector<PortRange>& ranges) {
    uint64_t count = 0;
    for (const PortRange& range : ranges)
        if (range.last >= range.first) count += uint64_t{range.last} - range.first + 1;
    return count;
}

std::string portListText(const std::vector<PortRange>& ranges) {
    std::string text;
    for (const PortRange& range : ranges) {
        if (!text.empty()) text.push_back(',');
        text += std::to_string(range.first);
        if (range.last != range.first) {
            text.push_back('-');
            text += std::to_string(range.last);
        }
    }
    return text;
}

std::string_view tcpServiceName(uint16_t port) {
    auto it = std::lower_bound(kServices.begin(), kServices.end(), port,
                               [](const Service& s, uint16_t p) { return s.port < p; });
    if (it != kServices.end() && it->port == port) return it->name;
    return {};
}

std::optional<uint16_t> tcpServicePort(std::string_view name) {
    for (const Service& service : kServices)
        if (service.name == name) return service.port;
    return std::nullopt;
}

const std::vector<uint16_t>& commonTcpPorts() {
    static const std::vector<uint16_t> ports = [] {
        std::vector<uint16_t> list;
        list.reserve(kServices.size());
        for (const Service& service : kServices)
            list.push_back(service.port);
        return list;
    }();
    return ports;
}

} // namespace corvane::proto
